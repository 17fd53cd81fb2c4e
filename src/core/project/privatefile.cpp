// Private files in shared folders.
#include "project/privatefile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brenvo {

namespace {

// How many numbered names are tried before giving up: more than the windows a test opens within
// one second (each main window starts a log), few enough that a folder filled on purpose cannot
// keep us looping for long.
constexpr int kMaxTries = 10000;

enum class Opened { Ok, Exists, Failed };

#ifdef Q_OS_UNIX
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

Opened writeTo(const QString &path, const QByteArray &bytes, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), flags | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno == EEXIST ? Opened::Exists : Opened::Failed;
    bool ok = true;
    struct stat st;
    // Appending: only to a regular file of our own, never to a device or a FIFO put there.
    if (!(flags & O_CREAT) && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()))
        ok = false;
    ok = ok && writeAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    return ok ? Opened::Ok : Opened::Failed;
}
#else
// Elsewhere an exclusive create refuses any existing name, links included.
Opened writeTo(const QString &path, const QByteArray &bytes, bool create)
{
    if (!create && QFileInfo(path).isSymLink())
        return Opened::Failed;
    QFile file(path);
    const QIODevice::OpenMode mode = create ? QIODevice::WriteOnly | QIODevice::NewOnly
                                            : QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly;
    if (!file.open(mode))
        return create && QFileInfo::exists(path) ? Opened::Exists : Opened::Failed;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.write(bytes) == bytes.size() && file.flush() ? Opened::Ok : Opened::Failed;
}
#endif

Opened createOne(const QString &path, const QByteArray &bytes)
{
#ifdef Q_OS_UNIX
    return writeTo(path, bytes, O_CREAT | O_EXCL);
#else
    return writeTo(path, bytes, true);
#endif
}

} // namespace

QString PrivateFile::numbered(const QString &path, int n)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const int at = dot > slash + 1 ? dot : path.size();
    return path.left(at) + QLatin1Char('_') + QString::number(n) + path.mid(at);
}

QString PrivateFile::createNew(const QString &path, const QByteArray &bytes)
{
    for (int n = 1; n <= kMaxTries; ++n) {
        const QString candidate = n == 1 ? path : numbered(path, n);
        switch (createOne(candidate, bytes)) {
        case Opened::Ok:
            return candidate;
        case Opened::Failed:
            return QString();
        case Opened::Exists:
            break;
        }
    }
    return QString();
}

bool PrivateFile::append(const QString &path, const QByteArray &bytes)
{
#ifdef Q_OS_UNIX
    return writeTo(path, bytes, O_APPEND) == Opened::Ok;
#else
    return writeTo(path, bytes, false) == Opened::Ok;
#endif
}

} // namespace brenvo
