// A path given on brenvo-grade's command line, as the bytes the file system takes. Names that
// are not UTF-8 (cp1253 and cp737 names from zips made on Windows) are shown decoded, read from
// a bounded copy made under the decoded name (Qt opens files only by UTF-8 names), and written
// by their bytes.
#pragma once

#include <QByteArray>
#include <QString>

class QTemporaryDir;

namespace brenvo {

class PathArgument
{
public:
    explicit PathArgument(const QByteArray &bytes = QByteArray());

    const QByteArray &bytes() const { return m_bytes; }
    // The name for messages and results: the bytes decoded (CodePage::decodeFileName).
    const QString &shown() const { return m_shown; }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    // Whether Qt opens the path by its shown name.
    bool isUtf8() const;
    // The path made absolute (from the working folder), as bytes.
    QByteArray absolute() const;
    // The file of that name in the same folder, absolute.
    PathArgument beside(const QByteArray &name) const;

    // A path that Qt's readers open for what is at the path: the path itself when it is UTF-8,
    // otherwise a copy in a new folder of scratch under the decoded name: of the folder, or of
    // the file (with the charts beside it when chartsBeside, for a chart that may call them).
    // Empty when nothing could be copied.
    QString readable(QTemporaryDir &scratch, bool chartsBeside = false) const;

    // Copies the file or folder at `from` to `to` (names decoded), at most what a pack may hold
    // (PackFiles' limits) and only regular files and folders; false when nothing readable was
    // there.
    static bool copyOut(const QByteArray &from, const QString &to, bool folder);

private:
    QByteArray m_bytes; // as given
    QString m_shown;    // decoded
};

} // namespace brenvo
