// Which charts a submission's run may open.
#include "grading/submissionguard.h"

#include "engine/engine.h"
#include "project/pathutil.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>

namespace brenvo {

// Decides whether a chart may be opened, by following its path to the real file and comparing
// device and inode with what was recorded when the guard was made. A guard is built either for a
// folder or, through forFile, for one chart. A call's name is first turned into a candidate path,
// then resolved, then checked for ownership, kind and size in that order. The main chart goes
// through a shorter check of its own. Callers should open the resolved path handed back, since
// that is the one the checks were made on.
SubmissionGuard::SubmissionGuard(const QString &root, const Given &given)
    : m_given(given)
{
    m_rootValid = resolve(root, &m_root, &m_rootId) && !m_rootId.regular;
}

// The chart answers to two names: for a link "a.brv" to "b.brv", a call of either one means the
// chart itself. If the file does not resolve, m_filePath stays empty and ownChart accepts nothing.
SubmissionGuard SubmissionGuard::forFile(const QString &chart, const Given &given)
{
    SubmissionGuard g;
    g.m_singleFile = true;
    g.m_given = given;
    g.m_fileValid = resolve(chart, &g.m_filePath, &g.m_fileId) && g.m_fileId.regular;
    g.m_ownNames << PathUtil::getFileNamePart(QFileInfo(chart).absoluteFilePath());
    if (g.m_fileValid)
        g.m_ownNames << PathUtil::getFileNamePart(g.m_filePath);
    return g;
}

QString SubmissionGuard::refusalMessage(const QString &fileName, const QString &why)
{
    return QStringLiteral("Η κλήση του διαγράμματος \"%1\" απορρίφθηκε: %2").arg(fileName, why);
}

QString SubmissionGuard::tooLargeMessage(const QString &fileName)
{
    return QStringLiteral("Το αρχείο \"%1\" είναι μεγαλύτερο από %2 MB και δεν διαβάζεται.")
        .arg(fileName)
        .arg(kMaxChartBytes / (1024 * 1024));
}

bool SubmissionGuard::resolve(const QString &path, QString *canonical, Identity *id)
{
    const QByteArray native = QFile::encodeName(path);
    // A name holding a NUL would be cut short by the system: it names no file of ours.
    if (path.isEmpty() || native.contains('\0'))
        return false;
    char *real = ::realpath(native.constData(), nullptr);
    if (!real)
        return false;
    // Copy the bytes before freeing: realpath with a null buffer allocates the result, and the
    // caller must free it.
    const QByteArray realPath(real);
    std::free(real);
    struct stat st;
    // Stat the resolved path, so that the identity and *canonical speak of the same file. The
    // outputs are written only after this last check.
    if (::stat(realPath.constData(), &st) != 0)
        return false;
    *canonical = QFile::decodeName(realPath);
    id->device = quint64(st.st_dev);
    id->inode = quint64(st.st_ino);
    id->size = qint64(st.st_size);
    id->regular = S_ISREG(st.st_mode);
    return true;
}

bool SubmissionGuard::insideRoot(const QString &canonical) const
{
    if (!m_rootValid)
        return false;
    // Each folder above the file, up to "/", compared with the root by identity.
    QByteArray folder = QFile::encodeName(canonical);
    // For "/srv/a/x.brv" the folders compared are "/srv/a", "/srv" and "/"; the loop ends once "/"
    // has been tried. The path itself is not compared, so the root does not count as inside
    // itself. Cutting at slashes gives the true parents only because the path has no links or ".."
    // left.
    while (folder.size() > 1) {
        const qsizetype slash = folder.lastIndexOf('/');
        if (slash < 0)
            return false;
        // A slash at position 0 is kept, so the last step yields "/" and not an empty name.
        folder.truncate(slash > 0 ? slash : 1);
        struct stat st;
        if (::stat(folder.constData(), &st) != 0)
            return false;
        if (quint64(st.st_dev) == m_rootId.device && quint64(st.st_ino) == m_rootId.inode)
            return true;
    }
    return false;
}

// Case is ignored, but the path is built with the listed spelling: on Linux a call of "FACT.brv"
// must still open the copy named "fact.brv".
QString SubmissionGuard::givenChart(const QString &fileName) const
{
    for (const QString &name : m_given.names)
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return PathUtil::addTrailingSlash(m_given.folder) + name;
    return QString();
}

bool SubmissionGuard::ownChart(const QString &canonical, const Identity &id) const
{
    if (m_singleFile)
        return m_fileValid && id == m_fileId;
    return insideRoot(canonical);
}

bool SubmissionGuard::allowsMain(const QString &path, QString *resolved, QString *reason) const
{
    QString canonical;
    Identity id;
    if (!resolve(path, &canonical, &id)) {
        if (resolved)
            *resolved = path;
        return true;
    }
    // Given charts have no exception here, unlike in allows: the main chart must be the
    // submission's own.
    if (!ownChart(canonical, id)) {
        if (reason)
            *reason = QStringLiteral("Το κύριο διάγραμμα οδηγεί έξω από τον φάκελο της υποβολής.");
        return false;
    }
    if (!id.regular) {
        if (reason)
            *reason = QStringLiteral("Το κύριο διάγραμμα δεν είναι κανονικό αρχείο.");
        return false;
    }
    if (resolved)
        *resolved = canonical;
    return true;
}

bool SubmissionGuard::allows(const QString &fileName, QString *resolved, QString *reason) const
{
    auto refuse = [&](const QString &message) {
        if (reason)
            *reason = message;
        return false;
    };
    // The engine refuses these itself; the structure reader must see the same.
    if (!PathUtil::getFolderPart(fileName).isEmpty())
        return refuse(Engine::subfolderCallMessage(fileName));

    QString path;
    bool given = false;
    // Here the chart's own names come before the given charts; in a folder submission, below, a
    // given chart comes before the submission's file of the same name.
    if (m_singleFile) {
        for (const QString &own : m_ownNames)
            if (own.compare(fileName, Qt::CaseInsensitive) == 0)
                path = m_filePath;
        if (path.isEmpty()) {
            path = givenChart(fileName);
            given = !path.isEmpty();
        }
        if (path.isEmpty())
            return refuse(refusalMessage(fileName, QStringLiteral("η υποβολή είναι ένα μόνο διάγραμμα· καλεί μόνο τον εαυτό "
                                                                  "της και τα διαγράμματα που δίνει η άσκηση.")));
    } else {
        path = givenChart(fileName);
        given = !path.isEmpty();
        // The name exactly as the engine would look it up: on Linux "a\\b" is one file name.
        if (!given)
            path = PathUtil::chartPath(PathUtil::addTrailingSlash(m_root), fileName);
    }
    QString canonical;
    Identity id;
    if (!resolve(path, &canonical, &id))
        return refuse(refusalMessage(fileName, QStringLiteral("το διάγραμμα δεν υπάρχει στην υποβολή.")));
    // Given charts lie in the pack's folder, so ownership is not asked of them; the checks of kind
    // and size below still apply.
    if (!given && !ownChart(canonical, id))
        return refuse(refusalMessage(fileName, QStringLiteral("ο σύνδεσμος οδηγεί έξω από τον φάκελο της υποβολής.")));
    // Checked before anything opens the file, because opening a FIFO for reading can block the
    // run.
    if (!id.regular)
        return refuse(refusalMessage(fileName, QStringLiteral("δεν είναι κανονικό αρχείο.")));
    // A file of exactly 4194304 bytes still passes.
    if (id.size > kMaxChartBytes)
        return refuse(tooLargeMessage(fileName));
    if (resolved)
        *resolved = canonical;
    return true;
}

} // namespace brenvo
