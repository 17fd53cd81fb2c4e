// Submissions as given: existence, ids, legacy names, machine paths out of results.
#include "grading/submissionlist.h"

#include "grading/pathargument.h"
#include "grading/submissionresult.h"
#include "text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brenvo {

namespace {

// The parts of an absolute path, "." and ".." taken away as written.
QList<QByteArray> absoluteParts(const QByteArray &path)
{
    QByteArray full = path;
#ifdef Q_OS_UNIX
    if (!full.startsWith('/')) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd))
            full = QByteArray(cwd) + '/' + full;
    }
#endif
    QList<QByteArray> parts;
    // Doubled and trailing slashes give empty parts, which are dropped: "/a//b/../c/" becomes "a",
    // "c".
    for (const QByteArray &p : full.split('/')) {
        if (p.isEmpty() || p == ".")
            continue;
        if (p == "..") {
            // As in the file system, ".." at the top stays at the top.
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << p;
    }
    return parts;
}

// A file's name without its last extension ("x.brv" -> "x").
QString withoutExtension(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is part of the name, so ".brv" stays whole; "a.b.brv" becomes "a.b".
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

SubmissionList::SubmissionList() = default;
// Defined here, where QTemporaryDir is a complete type, as destroying m_scratch requires.
SubmissionList::~SubmissionList() = default;

// Gives a submission whose path is not UTF-8 a copy under a name that a QString can hold. The
// scratch folder is made at the first need and shared by later copies; the paths returned are good
// only while m_scratch lives.
QString SubmissionList::copyOut(const QByteArray &raw, const QString &name, bool folder)
{
    if (!m_scratch)
        m_scratch = std::make_unique<QTemporaryDir>();
    if (!m_scratch->isValid())
        return QString();
    // load adds each item after its copy is made, so within one load the count gives every copy
    // its own subfolder and equal names do not meet.
    const QString copy = m_scratch->filePath(QString::number(m_items.size())) + QLatin1Char('/') + name;
    // The || binds before the ?:, so a folder gets its path whatever the copy returned, and a file
    // only when it was copied.
    return PathArgument::copyOut(raw, copy, folder) || folder ? copy : QString();
}

// Works in two passes, because an id is the path below the folder common to all submissions, which
// is known only when every path has been read.
bool SubmissionList::load(const QList<QByteArray> &paths, QString *error)
{
    struct Given {
        QByteArray raw;
        QStringList parts; // the absolute path's parts, decoded
        bool folder = false;
    };
    std::vector<Given> given;
    for (const QByteArray &raw : paths) {
        Given g;
        g.raw = raw;
        for (const QByteArray &p : absoluteParts(raw))
            g.parts << CodePage::decodeFileName(p);
        const QString shown = CodePage::decodeFileName(raw);
#ifdef Q_OS_UNIX
        struct stat st;
        if (::stat(raw.constData(), &st) != 0) {
            if (error)
                *error = QStringLiteral("η υποβολή \"%1\" δεν υπάρχει.").arg(shown);
            return false;
        }
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            if (error)
                *error = QStringLiteral("η υποβολή \"%1\" δεν είναι αρχείο ούτε φάκελος.").arg(shown);
            return false;
        }
        g.folder = S_ISDIR(st.st_mode);
#else
        g.folder = QFileInfo(QString::fromUtf8(raw)).isDir();
#endif
        // Only "/" leaves no parts, and the code below takes the last part of every path.
        if (g.parts.isEmpty()) {
            if (error)
                *error = QStringLiteral("η υποβολή \"%1\" δεν μπορεί να είναι ο αρχικός φάκελος.").arg(shown);
            return false;
        }
        m_inputs.add(raw, shown);
        given.push_back(g);
    }
    // The folder every submission lies in.
    QStringList common = given.empty() ? QStringList() : given.front().parts.mid(0, given.front().parts.size() - 1);
    // Shortens the common folder to what each path shares. The last part is never counted, so
    // every id keeps at least one: "/s/a/x.brv" and "/s/b/x.brv" share "s" and become "a/x" and
    // "b/x", while a single "/s/a/x.brv" becomes "x".
    for (const Given &g : given) {
        int n = 0;
        while (n < common.size() && n < g.parts.size() - 1 && common.at(n) == g.parts.at(n))
            ++n;
        common = common.mid(0, n);
    }
    m_items.clear();
    for (const Given &g : given) {
        QStringList rel = g.parts.mid(common.size());
        // A folder keeps its dots: "v1.2" is a whole name, not a name with an extension.
        if (!g.folder)
            rel.last() = withoutExtension(rel.last());
        ParallelGrader::Item item;
        item.id = rel.join(QLatin1Char('/'));
        if (CodePage::isUtf8(g.raw)) {
            item.path = QString::fromUtf8(g.raw);
        } else {
            item.path = copyOut(g.raw, g.parts.last(), g.folder);
            if (item.path.isEmpty()) {
                if (error)
                    *error = QStringLiteral("η υποβολή \"%1\" δεν μπορεί να διαβαστεί.").arg(g.parts.join(QLatin1Char('/')));
                return false;
            }
        }
        item.shown = QLatin1Char('/') + g.parts.join(QLatin1Char('/'));
        m_items.push_back(item);
    }
    m_items = ParallelGrader::sorted(std::move(m_items));
    // Comparing neighbours is enough only while sorting puts equal ids side by side. "x.brv" and
    // "x.txt" in one folder clash, both being "x", and so does a submission given twice.
    for (size_t i = 1; i < m_items.size(); ++i)
        if (m_items[i].id == m_items[i - 1].id) {
            if (error)
                *error = QStringLiteral("οι υποβολές \"%1\" και \"%2\" παίρνουν το ίδιο όνομα \"%3\"· μετονομάστε τη μία.")
                             .arg(m_items[i - 1].shown, m_items[i].shown, m_items[i].id);
            return false;
        }
    return true;
}

// Takes the submission's folder and the temporary folder out of the messages of tests and checks,
// leaving paths relative. For a single file the folder is the one that holds it.
void SubmissionList::relativize(SubmissionResult &result, const QString &path)
{
    const QFileInfo info(path);
    const QString absolute = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    // A message may spell the folder with its links or without, so both forms are looked for. The
    // canonical form is empty when the folder does not exist, and is then removed from the list.
    QStringList roots{absolute, QFileInfo(absolute).canonicalFilePath(), QDir::tempPath()};
    roots.removeAll(QString());
    roots.removeDuplicates();
    // Longer roots first, so that a root inside another is taken whole.
    std::sort(roots.begin(), roots.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    auto scrub = [&](QString &text) {
        for (const QString &root : roots) {
            if (root == QDir::tempPath()) {
                // A scratch folder under the temporary folder: its own name goes too.
                static const QRegularExpression scratch(QStringLiteral("/[^/\\s\"]+/"));
                int at;
                // With "/tmp" as the temporary folder, "/tmp/run-1/x.brv" loses "/tmp/run-1/" and
                // becomes "x.brv". Each removal shortens the text, so the loop ends.
                while ((at = text.indexOf(root + QLatin1Char('/'))) >= 0) {
                    const QRegularExpressionMatch m = scratch.match(text, at + root.size());
                    // "/tmp/x.brv" has no folder after the root. The text would stay unchanged and
                    // the same place be found again, hence the break.
                    if (!m.hasMatch() || m.capturedStart() != at + root.size())
                        break;
                    text.remove(at, m.capturedEnd() - at);
                }
                continue;
            }
            // The slash belongs to the match, so the root "/s/a" leaves "/s/ab/x.brv" alone.
            text.replace(root + QLatin1Char('/'), QString());
        }
    };
    for (TestResult &t : result.tests)
        scrub(t.message);
    for (CheckResult &c : result.checks)
        scrub(c.message);
}

} // namespace brenvo
