// Which charts a submission's run may open.
#include "grading/submissionguard.h"

#include "project/pathutil.h"

#include <QDir>
#include <QFileInfo>

namespace brenvo {

// Decides whether a called chart may be opened, keeping a run within its submission's folder.
// allows first refuses names by their text, then resolves the path and has isInside compare
// canonical paths, so that links are followed to where they really lead. The root is made
// canonical once, here, and is empty if the folder does not exist.
SubmissionGuard::SubmissionGuard(const QString &root)
    : m_root(QFileInfo(root).canonicalFilePath())
{
}

QString SubmissionGuard::refusalMessage(const QString &fileName, const QString &why)
{
    return QStringLiteral("Η κλήση του διαγράμματος \"%1\" απορρίφθηκε: %2").arg(fileName, why);
}

bool SubmissionGuard::isInside(const QString &path) const
{
    // With an empty root the prefix below would be just "/", which every absolute Unix path starts
    // with.
    if (m_root.isEmpty())
        return false;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && (canonical == m_root || canonical.startsWith(m_root + QLatin1Char('/')));
}

bool SubmissionGuard::allows(const QString &folder, const QString &fileName, QString *resolved, QString *reason) const
{
    auto refuse = [&](const QString &why) {
        if (reason)
            *reason = refusalMessage(fileName, why);
        return false;
    };
    QString name = fileName;
    // Done before the tests below, so "..\x.brv" is caught just like "../x.brv".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return refuse(QStringLiteral("ένα διάγραμμα καλεί μόνο διαγράμματα του φακέλου του, όχι απόλυτες διαδρομές."));
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")))
        return refuse(QStringLiteral("ένα διάγραμμα καλεί μόνο διαγράμματα του φακέλου του (το \"..\" δεν επιτρέπεται)."));
    // The folder the file is looked up in must itself be inside, links followed, before it is
    // listed for a name differing in letter case.
    const QString target = PathUtil::addTrailingSlash(folder) + name;
    const QString dir = PathUtil::getFolderPart(target);
    // A missing folder has no canonical path and would look like one outside, so existence is
    // tested first.
    if (QFileInfo::exists(dir) && !isInside(dir))
        return refuse(QStringLiteral("ο φάκελος οδηγεί έξω από τον φάκελο της υποβολής."));
    const QString path = PathUtil::chartPath(dir, PathUtil::getFileNamePart(target));
    // The folder may be inside while the file itself is a link leading out, so the file gets its
    // own check. A chart that does not exist is allowed, and its path is still handed back.
    if (QFileInfo::exists(path) && !isInside(path))
        return refuse(QStringLiteral("ο σύνδεσμος οδηγεί έξω από τον φάκελο της υποβολής."));
    if (resolved)
        *resolved = path;
    return true;
}

} // namespace brenvo
