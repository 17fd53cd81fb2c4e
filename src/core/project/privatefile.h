// Files of our own in a shared folder (the temporary folder): created new, never through a
// link, never truncating a file that is there, and readable by their owner only.
#pragma once

#include <QByteArray>
#include <QString>

namespace brenvo {

class PrivateFile
{
public:
    // Creates a new file at `path` (owner read and write only) and writes `bytes` into it. When
    // something of that name is already there (a file or a link), the names "<stem>_2.<ext>",
    // "<stem>_3.<ext>", ... are tried instead. Returns the path written, empty on failure.
    static QString createNew(const QString &path, const QByteArray &bytes);

    // Appends `bytes` to the file at `path`, which must be a regular file and not a link.
    static bool append(const QString &path, const QByteArray &bytes);

    // `path` with "_<n>" put before its extension ("a/b.txt", 2 → "a/b_2.txt").
    static QString numbered(const QString &path, int n);
};

} // namespace brenvo
