// Writing an output file so that a failure never leaves a cut file and never replaces what is not
// a regular file: a regular (or new) target is written beside and renamed over it when complete;
// a character device or a FIFO (/dev/null, /dev/full, a pipe) is written in place; any other
// kind of target (a folder, a block device, a socket) is refused. Every write is checked, and
// the outcome is known only from commit().
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

class QSaveFile;

namespace brenvo {

class SafeFile : public QIODevice
{
public:
    explicit SafeFile(const QString &path = QString());
    ~SafeFile() override;

    void setFileName(const QString &path) { m_path = path; }
    QString fileName() const { return m_path; }
    // The target's name as the file system takes it, when it is not what fileName() encodes to
    // (a name that is not UTF-8, fileName() then being its decoding for messages): every step
    // names the target by these bytes.
    void setNativeName(const QByteArray &bytes) { m_native = bytes; }

    // How a target is written.
    enum class Kind {
        Replaced, // a regular file or none yet: beside, then renamed over it
        InPlace,  // a character device or a FIFO
        Refused,  // a folder, a block device, a socket
    };
    static Kind kindOf(const QString &path);
    static Kind kindOfNative(const QByteArray &path);

    // Opens for writing the whole target anew. With exclusive, the target is first locked
    // against every other process doing the same (a missing target is created empty for it);
    // false with lockedElsewhere() when another holds it.
    bool openReplacing(bool exclusive = false);
    // Opens a regular file for writing in place from its start, locked as with exclusive: a
    // journal whose every flushed line must survive the process being killed.
    bool openJournal();
    // Writes to standard output, every write checked.
    bool openStandardOutput();

    // Hands what was written so far to the target (in place) or to the file beside it.
    bool flush();
    // Ends the writing: true when every write reached the target (renamed over it, for a
    // replaced one). On false the old file is as it was and errorText() says why.
    bool commit();
    // Ends the writing and drops it: the old file stays as it was.
    void cancel();

    bool isSequential() const override { return true; }
    bool lockedElsewhere() const { return m_lockedElsewhere; }
    // The reason of the last failure (Greek), never empty after one.
    QString errorText() const;

    // Writes bytes as the whole of path (named by native when given, as setNativeName); false
    // with the reason in *error (when given).
    static bool writeWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                           const QByteArray &native = QByteArray());

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool fail(int savedErrno);
    bool lockTarget();
    void releaseLock();
    bool flushBuffer();
    // The target's name for the system's calls.
    QByteArray nativeName() const;
    // Opens a new file beside a target whose name is not UTF-8 (QSaveFile cannot name it),
    // to be renamed over it by commit().
    bool openBeside();

    QString m_path;
    QByteArray m_native;               // the target's bytes when set (setNativeName)
    QByteArray m_beside;               // the file beside the target opened by openBeside
    std::unique_ptr<QSaveFile> m_save; // the file beside a replaced target
    int m_fd = -1;                     // the target written in place, or standard output
    bool m_ownsFd = false;             // m_fd is closed at the end
    QByteArray m_buffer;               // bytes not yet handed to the target or the file beside it
    int m_lockFd = -1;                 // the locked target
    bool m_createdForLock = false;     // the target did not exist before the lock made it
    bool m_lockedElsewhere = false;
    bool m_failed = false;
    int m_errno = 0;
    QString m_reason;                  // a reason not given by an error number
};

} // namespace brenvo
