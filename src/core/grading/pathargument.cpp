// Command-line paths by their bytes.
#include "grading/pathargument.h"

#include "grading/packfiles.h"
#include "text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// What copies may still hold.
struct CopyBudget {
    // One budget is passed by reference through a whole folder copy, so the limits bound the copy
    // and not each folder in it. Every regular file takes an entry, and so does every subfolder
    // entered.
    int entries = PackFiles::kMaxEntries;
    qint64 bytes = PackFiles::kMaxBytes;
};

#ifdef Q_OS_UNIX
bool copyFileBytes(const QByteArray &from, const QString &to, CopyBudget &budget)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the fstat()
    // below then sees that it is not a regular file.
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    QByteArray bytes;
    // The order matters: only a regular file uses up an entry. The test is on the open descriptor,
    // so it concerns the very file that is read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && --budget.entries >= 0) {
        char buffer[1 << 16];
        ssize_t n;
        while (budget.bytes > 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0) {
            // The last chunk is cut to what is left: with 100 bytes of budget, a read of 65536
            // adds 100 and drives the budget below zero, which ends the loop.
            bytes.append(buffer, int(std::min<qint64>(n, budget.bytes)));
            budget.bytes -= n;
        }
    }
    ::close(fd);
    QFile out(to);
    // flush() brings out write errors that buffering would hide until the file closes.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
}

// Copies the regular files and folders under `from` (with subfolders when deep, else only the
// charts), names decoded; links and other kinds of file are left behind.
void copyFolderBytes(const QByteArray &from, const QString &to, CopyBudget &budget, int depth, bool deep)
{
    // Stops runaway nesting; the starting folder is depth 0.
    if (depth > 32 || !QDir().mkpath(to))
        return;
    DIR *dir = ::opendir(from.constData());
    if (!dir)
        return;
    while (dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == ".." || budget.entries <= 0)
            continue;
        const QByteArray path = from + '/' + name;
        // The source path keeps its raw bytes, since the system knows the file only by them; just
        // the target gets the decoded name.
        const QString target = to + QLatin1Char('/') + CodePage::decodeFileName(name);
        struct stat st;
        // lstat() describes a link itself, so a link counts as neither folder nor regular file
        // below.
        if (::lstat(path.constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode) && deep) {
            --budget.entries;
            copyFolderBytes(path, target, budget, depth + 1, deep);
        } else if (S_ISREG(st.st_mode) && (deep || name.toLower().endsWith(".brv"))) {
            copyFileBytes(path, target, budget);
        }
    }
    ::closedir(dir);
}
#endif

} // namespace

PathArgument::PathArgument(const QByteArray &bytes)
    : m_bytes(bytes)
    , m_shown(CodePage::decodeFileName(bytes))
{
}

bool PathArgument::isUtf8() const
{
    return CodePage::isUtf8(m_bytes);
}

// Puts the working directory in front: "a.brv" in "/home/class" becomes "/home/class/a.brv". Parts
// such as ".." are not resolved, and if getcwd() fails the bytes come back as given.
QByteArray PathArgument::absolute() const
{
#ifdef Q_OS_UNIX
    if (!m_bytes.startsWith('/')) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd))
            return QByteArray(cwd) + '/' + m_bytes;
    }
#endif
    return m_bytes;
}

PathArgument PathArgument::beside(const QByteArray &name) const
{
    const QByteArray path = absolute();
    // For "/c/a.brv" the part up to the last slash is "/c/". Without a slash, lastIndexOf() gives
    // -1, the prefix is empty and the bare name remains.
    return PathArgument(path.left(path.lastIndexOf('/') + 1) + name);
}

bool PathArgument::copyOut(const QByteArray &from, const QString &to, bool folder)
{
    CopyBudget budget;
#ifdef Q_OS_UNIX
    if (folder) {
        copyFolderBytes(from, to, budget, 0, true);
        // For a folder, true says only that the target exists, not that everything was copied.
        return QFileInfo::exists(to);
    }
    const int slash = to.lastIndexOf(QLatin1Char('/'));
    return QDir().mkpath(to.left(slash)) && copyFileBytes(from, to, budget);
#else
    Q_UNUSED(from)
    Q_UNUSED(to)
    Q_UNUSED(folder)
    return false;
#endif
}

QString PathArgument::readable(QTemporaryDir &scratch, bool chartsBeside) const
{
    // A UTF-8 path is used in place. Any other is copied into scratch, which must outlive the use
    // of the returned path; an empty string means failure.
    if (isUtf8())
        return m_shown;
    if (!scratch.isValid())
        return QString();
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(m_bytes.constData(), &st) != 0)
        return QString();
    QByteArray path = m_bytes;
    // Without this "dir/" would give an empty name; a lone "/" is kept.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const int slash = path.lastIndexOf('/');
    const QString name = CodePage::decodeFileName(path.mid(slash + 1));
    // A new folder for each copy: two arguments may decode to one name.
    int n = 0;
    while (QFileInfo::exists(scratch.filePath(QString::number(n))))
        ++n;
    const QString place = scratch.filePath(QString::number(n));
    const QString copy = place + QLatin1Char('/') + name;
    if (S_ISDIR(st.st_mode))
        return copyOut(m_bytes, copy, true) ? copy : QString();
    if (chartsBeside) {
        // The charts beside it first, then the file itself over its own copy.
        CopyBudget budget;
        // "a.brv" gives ".", "/a.brv" gives "/" and "/x/a.brv" gives "/x".
        const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
        copyFolderBytes(folder, place, budget, 0, false);
    }
    // copyOut() starts a budget of its own, so neighbouring charts cannot use up the share of the
    // file asked for.
    return copyOut(m_bytes, copy, false) ? copy : QString();
#else
    return QString();
#endif
}

} // namespace brenvo
