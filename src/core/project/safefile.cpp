// Checked, atomic writing of output files (QSaveFile beside the target, POSIX in place).
#include "project/safefile.h"

#include "project/fileerrortext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brenvo {

namespace {

// Bytes gathered before a write to a target written in place.
constexpr int kBufferSize = 64 * 1024;

} // namespace

SafeFile::SafeFile(const QString &path)
    : m_path(path)
{
}

// An open file that was not committed is given up. The lock goes last, after the temporary file is
// dealt with; commit() itself does not release it.
SafeFile::~SafeFile()
{
    if (isOpen())
        cancel();
    releaseLock();
}

SafeFile::Kind SafeFile::kindOf(const QString &path)
{
    return kindOfNative(QFile::encodeName(path));
}

// The name as bytes for the system calls: the one set explicitly, or else m_path in the file
// system's encoding.
QByteArray SafeFile::nativeName() const
{
    return m_native.isEmpty() ? QFile::encodeName(m_path) : m_native;
}

SafeFile::Kind SafeFile::kindOfNative(const QByteArray &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    // A name that cannot be examined, above all one that does not exist yet, is treated as a file
    // to create; other causes show up when it is opened. stat follows links, so a link is judged
    // by what it points to.
    if (::stat(path.constData(), &st) != 0)
        return Kind::Replaced;
    if (S_ISREG(st.st_mode))
        return Kind::Replaced;
    // Renaming over a device or a pipe would put a regular file in its place, so these are written
    // directly.
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
        return Kind::InPlace;
    return Kind::Refused;
#else
    return Kind::Replaced;
#endif
}

bool SafeFile::fail(int savedErrno)
{
    m_failed = true;
    // The first failure is the one reported; later ones, often its consequences, do not overwrite
    // it. The result is always false, so callers can return the call itself.
    if (m_errno == 0 && m_reason.isEmpty())
        m_errno = savedErrno;
    return false;
}

QString SafeFile::errorText() const
{
    if (!m_reason.isEmpty())
        return m_reason;
    const QString known = FileErrorText::forErrno(m_errno);
    // A code without a text of its own falls back to the general write error.
    return known.isEmpty() ? FileErrorText::forKind(QFileDevice::WriteError) : known;
}

bool SafeFile::lockTarget()
{
#ifdef Q_OS_UNIX
    const QByteArray name = nativeName();
    // A second run may create, lock or replace the target between these steps: the lock counts
    // only when it is held on the file the path names once it is held.
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool created = false;
        int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            // O_EXCL makes sure that `created` is true only for a file this run made. If another
            // run was quicker, EEXIST leads to a new attempt that opens its file.
            fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST)
                continue;
        }
        if (fd < 0)
            return fail(errno);
        // Does not wait: a target held by another run fails at once, with a reason of its own.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved first, since close may change errno.
            const int reason = errno;
            ::close(fd);
            if (reason == EWOULDBLOCK) {
                m_lockedElsewhere = true;
                m_reason = QCoreApplication::translate("FileErrorText", "το αρχείο γράφεται ήδη από άλλη εκτέλεση");
            }
            return fail(reason);
        }
        struct stat held;
        struct stat named;
        // Suppose this run opens inode 10 and another renames inode 11 to the name before the lock
        // is taken: the lock on 10 then guards nothing. The numbers differ, the descriptor is
        // closed and the next attempt opens 11.
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_lockFd = fd;
            m_createdForLock = created;
            return true;
        }
        ::close(fd);
    }
    return fail(EBUSY);
#else
    return true;
#endif
}

void SafeFile::releaseLock()
{
#ifdef Q_OS_UNIX
    if (m_lockFd < 0)
        return;
    // The empty file made only to hold the lock goes again when nothing replaced it.
    if (m_createdForLock) {
        struct stat held;
        struct stat named;
        const QByteArray name = nativeName();
        // Removed only while the name still leads to the locked file and it is empty; a file
        // renamed over it or one with content stays. This happens before the descriptor is closed,
        // so the lock is still held.
        if (::fstat(m_lockFd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino && named.st_size == 0)
            ::unlink(name.constData());
    }
    ::close(m_lockFd);
    // Makes a second call, such as the destructor's after a failed open, do nothing.
    m_lockFd = -1;
#endif
}

bool SafeFile::openReplacing(bool exclusive)
{
    m_failed = false;
    const QByteArray name = nativeName();
    const Kind kind = kindOfNative(name);
    if (kind == Kind::Refused) {
        // A folder is named as such (the reason a chart's save has always given).
#ifdef Q_OS_UNIX
        struct stat st;
        if (::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return fail(EISDIR);
#endif
        m_reason = QCoreApplication::translate("FileErrorText", "δεν είναι κανονικό αρχείο· δεν αντικαθίσταται");
        // The reason is already set and takes precedence in errorText(), so no code is passed.
        return fail(0);
    }
#ifdef Q_OS_UNIX
    if (kind == Kind::InPlace) {
        // O_NOCTTY keeps a terminal opened as target from becoming the controlling terminal of the
        // process.
        m_fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0)
            return fail(errno);
        m_ownsFd = true;
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
#endif
    if (exclusive && !lockTarget())
        return false;
#ifdef Q_OS_UNIX
    // QSaveFile is given m_path, which does not lead to this name when the two encodings differ;
    // such a target gets its temporary file from openBeside().
    if (name != QFile::encodeName(m_path))
        return openBeside();
#endif
    m_save = std::make_unique<QSaveFile>(m_path);
    errno = 0;
    // Unbuffered: a buffered QSaveFile can lose the failure of its last write (a full disk)
    // and still rename the cut file over the target; the bytes are gathered here instead.
    if (!m_save->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int reason = errno;
        m_reason = FileErrorText::describe(*m_save, reason);
        m_save.reset();
        releaseLock();
        return fail(reason);
    }
    // Opens this device itself, which makes isOpen() true and lets write() reach writeData().
    // Unbuffered, so m_buffer is the only place bytes wait.
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool SafeFile::openJournal()
{
    m_failed = false;
    const QByteArray name = nativeName();
    const Kind kind = kindOfNative(name);
    if (kind != Kind::Replaced)
        return openReplacing(false);
#ifdef Q_OS_UNIX
    // The lock must come before the tail is cut, or a line another run is just writing could be
    // dropped.
    if (!lockTarget())
        return false;
    m_fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (m_fd < 0) {
        const int reason = errno;
        releaseLock();
        return fail(reason);
    }
    m_ownsFd = true;
    // A line cut by a run that was killed is dropped; complete lines stay.
    struct stat st;
    if (::fstat(m_fd, &st) == 0 && st.st_size > 0) {
        const int readFd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        off_t keep = st.st_size;
        char c = 0;
        // Steps back a byte at a time to the last line break: for "a\nbc" keep goes from 4 to 2,
        // leaving "a\n". Without any break it reaches 0 and the file is emptied. If the second
        // descriptor cannot be opened, nothing is cut.
        while (readFd >= 0 && keep > 0 && ::pread(readFd, &c, 1, keep - 1) == 1 && c != '\n')
            --keep;
        if (readFd >= 0)
            ::close(readFd);
        if (keep != st.st_size && ::ftruncate(m_fd, keep) != 0)
            return fail(errno);
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
#else
    return openReplacing(false);
#endif
}

bool SafeFile::openBeside()
{
#ifdef Q_OS_UNIX
    // A hidden file of the target's folder, given the target's permissions (or a new file's).
    const QByteArray name = nativeName();
    const int slash = name.lastIndexOf('/');
    // "/a/b.txt" gives "/a/.b.txt.XXXXXX"; without a slash lastIndexOf returns -1 and the folder
    // part is empty. The same folder is needed because rename does not work across file systems.
    QByteArray beside = name.left(slash + 1) + '.' + name.mid(slash + 1) + ".XXXXXX";
    m_fd = ::mkostemp(beside.data(), O_CLOEXEC);
    if (m_fd < 0) {
        const int reason = errno;
        releaseLock();
        return fail(reason);
    }
    m_ownsFd = true;
    // Taken after mkostemp, which has replaced the X's in the array with the real name.
    m_beside = beside;
    struct stat st;
    mode_t mode = 0;
    if (::stat(name.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022
        // the mode becomes 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(m_fd, mode) != 0) {
        const int reason = errno;
        // Called here directly, because the device is not open yet and the destructor would not
        // cancel it.
        cancel();
        releaseLock();
        return fail(reason);
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
#else
    return fail(ENOSYS);
#endif
}

bool SafeFile::openStandardOutput()
{
    m_failed = false;
    // Output still waiting in stdio goes first; the writes below bypass that buffer and would
    // overtake it.
    std::fflush(stdout);
#ifdef Q_OS_UNIX
    m_fd = STDOUT_FILENO;
    // Keeps commit() and cancel() from closing the process's standard output.
    m_ownsFd = false;
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
#else
    return false;
#endif
}

qint64 SafeFile::readData(char *, qint64)
{
    return -1;
}

qint64 SafeFile::writeData(const char *data, qint64 size)
{
    if (m_failed)
        return -1;
    // Bytes merely gathered count as written, so their failure shows only in a later write, flush
    // or commit. A caller has to check commit() and not just write().
    m_buffer.append(data, size);
    if (m_buffer.size() >= kBufferSize && !flushBuffer())
        return -1;
    return size;
}

bool SafeFile::flushBuffer()
{
    if (m_save) {
        errno = 0;
        // A short count is a failure here and is not continued.
        if (!m_buffer.isEmpty() && m_save->write(m_buffer) != m_buffer.size()) {
            const int reason = errno;
            m_reason = FileErrorText::describe(*m_save, reason);
            m_buffer.clear();
            return fail(reason);
        }
        m_buffer.clear();
        return !m_failed;
    }
#ifdef Q_OS_UNIX
    qsizetype done = 0;
    // write may take only part of the bytes, so it goes on from `done`; a call interrupted by a
    // signal is repeated. A result of 0 is reported as EIO, which avoids looping forever.
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.constData() + done, size_t(m_buffer.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_buffer.clear();
            return fail(n < 0 ? errno : EIO);
        }
        done += n;
    }
#endif
    m_buffer.clear();
    return !m_failed;
}

// Hands the gathered bytes to the system. With a target that is replaced they reach only the
// temporary file; the target changes in commit().
bool SafeFile::flush()
{
    if (m_failed)
        return false;
    return flushBuffer();
}

bool SafeFile::commit()
{
    if (!isOpen())
        return false;
    bool ok = flushBuffer() && !m_failed;
    if (m_save) {
        errno = 0;
        if (ok && !m_save->commit()) {
            const int reason = errno;
            m_reason = FileErrorText::describe(*m_save, reason);
            ok = fail(reason);
        }
        if (!ok)
            m_save->cancelWriting();
        m_save.reset();
    } else {
#ifdef Q_OS_UNIX
        // The content must be on disk before the rename; otherwise a crash could leave the new
        // name on a file without its data.
        if (!m_beside.isEmpty() && ok && ::fsync(m_fd) != 0)
            ok = fail(errno);
        // close stands before `ok` in the condition so that the descriptor is closed after an
        // earlier failure too. Its own error counts, as some file systems report a failed write
        // only here.
        if (m_ownsFd && m_fd >= 0 && ::close(m_fd) != 0 && ok)
            ok = fail(errno);
        if (!m_beside.isEmpty()) {
            if (ok && ::rename(m_beside.constData(), nativeName().constData()) != 0)
                ok = fail(errno);
            if (!ok)
                ::unlink(m_beside.constData());
            m_beside.clear();
        }
#endif
        m_fd = -1;
    }
    QIODevice::close();
    // The target is now a finished result, so releaseLock() must keep it even if it is empty.
    if (ok)
        m_createdForLock = false;
    return ok;
}

// Drops the temporary file and the gathered bytes. What was already flushed to a target written in
// place or to a journal stays there.
void SafeFile::cancel()
{
    if (m_save) {
        m_save->cancelWriting();
        m_save.reset();
    }
#ifdef Q_OS_UNIX
    if (m_ownsFd && m_fd >= 0)
        ::close(m_fd);
    if (!m_beside.isEmpty())
        ::unlink(m_beside.constData());
    m_beside.clear();
#endif
    m_fd = -1;
    m_buffer.clear();
    QIODevice::close();
}

bool SafeFile::writeWhole(const QString &path, const QByteArray &bytes, QString *error, const QByteArray &native)
{
    SafeFile file(path);
    file.setNativeName(native);
    // Stops at the first step that fails; the destructor then cancels whatever was opened.
    if (file.openReplacing() && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorText();
    return false;
}

} // namespace brenvo
