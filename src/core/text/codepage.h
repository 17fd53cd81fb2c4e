// Conversion between QString and the single-byte Greek code page (windows-1253) that project
// files, the run log and other classic text files use, with the UTF-8 fallback for texts that
// the code page cannot hold.
#pragma once

#include <QByteArray>
#include <QString>

namespace brenvo {

class CodePage
{
public:
    // Decodes windows-1253 bytes. Bytes the code page leaves undefined map to the code point of
    // the same value, so they survive a round trip.
    static QString decode1253(const QByteArray &bytes);

    // Encodes to windows-1253. Characters outside the code page become '?'; *lossless (when
    // given) tells whether every character could be kept.
    static QByteArray encode1253(const QString &text, bool *lossless = nullptr);

    // Decodes a classic text file: UTF-8 when it starts with the UTF-8 byte-order mark (the mark
    // is dropped), windows-1253 otherwise.
    static QString decodeFile(const QByteArray &bytes);

    // Decodes a project file as decodeFile does, except that bytes without the mark that are
    // valid UTF-8 and hold non-ASCII characters (as text editors save them) are read as UTF-8;
    // *unmarkedUtf8 (when given) tells whether that happened. Greek windows-1253 text is
    // practically never valid UTF-8, so classic files keep reading as before.
    static QString decodeProjectFile(const QByteArray &bytes, bool *unmarkedUtf8 = nullptr);

    // Encodes a whole classic text file: windows-1253 when that keeps every character, else UTF-8
    // with a byte-order mark, so that nothing is silently lost.
    static QByteArray encodeFile(const QString &text);

    // Decodes cp737 bytes (every byte is defined).
    static QString decode737(const QByteArray &bytes);
    // Whether bytes are valid UTF-8.
    static bool isUtf8(const QByteArray &bytes);
    // A file name as the file system gives it: UTF-8 when it is valid UTF-8, else whichever of
    // windows-1253 and cp737 reads as more Greek letters (windows-1253 when even).
    static QString decodeFileName(const QByteArray &bytes);
};

} // namespace brenvo
