// windows-1253 and cp737 tables, the file-level encoding rule and the decoding of file names.
#include "text/codepage.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace brenvo {

namespace {

// Code points of bytes 0x80..0xFF; 0 marks a byte the code page leaves undefined.
const char16_t kHigh[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0000, 0x2039, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0000, 0x203A, 0x0000, 0x0000, 0x0000, 0x0000,
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x0000, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,
    0x03A0, 0x03A1, 0x0000, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0x0000,
};

char16_t highCodePoint(int byteIndex)
{
    // A zero entry falls back to the byte's own value: index 1 (byte 0x81) holds 0 and gives
    // U+0081, while index 0 (byte 0x80) gives U+20AC.
    const char16_t cp = kHigh[byteIndex];
    return cp ? cp : char16_t(0x80 + byteIndex);
}

const QHash<char16_t, char> &reverseTable()
{
    // Built once, on the first call, and shared afterwards. It goes through highCodePoint() rather
    // than kHigh, so the undefined bytes have entries too: U+0081 encodes back to 0x81. No two
    // bytes give the same code point, so no insert replaces an earlier one.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(highCodePoint(i), char(0x80 + i));
        return t;
    }();
    return table;
}

// cp737 (the Greek code page of DOS, still used for file names in zips made on Windows): code
// points of bytes 0x80..0xFF.
const char16_t k737High[128] = {
    0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398,
    0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F, 0x03A0,
    0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9,
    0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7, 0x03B8,
    0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0,
    0x03C1, 0x03C3, 0x03C2, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03C9, 0x03AC, 0x03AD, 0x03AE, 0x03CA, 0x03AF, 0x03CC, 0x03CD,
    0x03CB, 0x03CE, 0x0386, 0x0388, 0x0389, 0x038A, 0x038C, 0x038E,
    0x038F, 0x00B1, 0x2265, 0x2264, 0x03AA, 0x03AB, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// How many of a text's characters are Greek letters: the measure of which code page a name was
// written in.
int greekLetters(const QString &text)
{
    int n = 0;
    // The range runs from U+0386 to U+03CE and also holds U+0387, a punctuation mark; isLetter()
    // keeps it out of the count.
    for (const QChar ch : text)
        if (ch.unicode() >= 0x0386 && ch.unicode() <= 0x03CE && ch.isLetter())
            ++n;
    return n;
}

// Bytes of a single-byte code page whose upper half `high` gives (by byte - 0x80); ASCII below.
QString decodeSingleByte(const QByteArray &bytes, char16_t (*high)(int))
{
    QString out;
    // Each byte gives exactly one UTF-16 unit, so the text gets its final size once and is filled
    // through a pointer. A `high` function must therefore return one unit for every index from 0
    // to 127.
    out.resize(bytes.size());
    QChar *dst = out.data();
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would pass
        // the ASCII test below and never reach `high`.
        const auto b = static_cast<unsigned char>(c);
        *dst++ = QChar(b < 0x80 ? char16_t(b) : high(b - 0x80));
    }
    return out;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

} // namespace

QString CodePage::decode1253(const QByteArray &bytes)
{
    return decodeSingleByte(bytes, highCodePoint);
}

QByteArray CodePage::encode1253(const QString &text, bool *lossless)
{
    QByteArray out;
    out.reserve(text.size());
    bool kept = true;
    const auto &table = reverseTable();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // ASCII is the same in both encodings and has no entries in the reverse table, which
        // covers the upper half only.
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        const auto it = table.constFind(u);
        if (it != table.constEnd()) {
            out.append(it.value());
        } else {
            out.append('?');
            kept = false;
        }
    }
    if (lossless)
        *lossless = kept;
    return out;
}

QString CodePage::decodeFile(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return QString::fromUtf8(bytes.constData() + kUtf8Bom.size(), bytes.size() - kUtf8Bom.size());
    return decode1253(bytes);
}

QString CodePage::decodeProjectFile(const QByteArray &bytes, bool *unmarkedUtf8)
{
    // Cleared before any return, so the caller's flag is set on every path.
    if (unmarkedUtf8)
        *unmarkedUtf8 = false;
    // Pure ASCII is also valid UTF-8, but it reads the same either way and must not be reported as
    // unmarked UTF-8. An empty file counts as ASCII here.
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || bytes.startsWith(kUtf8Bom))
        return decodeFile(bytes);
    QStringDecoder utf8(QStringConverter::Utf8);
    // decode() gives a lazy result that is converted when it is stored in a QString, so hasError()
    // means something only after this line. A byte such as 0xC1, a capital alpha in windows-1253,
    // is never valid in UTF-8 and sends the whole file to decode1253().
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return decode1253(bytes);
    if (unmarkedUtf8)
        *unmarkedUtf8 = true;
    return text;
}

QByteArray CodePage::encodeFile(const QString &text)
{
    bool lossless = false;
    // When a character does not fit, this result holds '?' in its place and is dropped for the
    // UTF-8 form below. That form needs the mark, because decodeFile() would otherwise read it as
    // windows-1253.
    QByteArray classic = encode1253(text, &lossless);
    if (lossless)
        return classic;
    return kUtf8Bom + text.toUtf8();
}

QString CodePage::decode737(const QByteArray &bytes)
{
    return decodeSingleByte(bytes, [](int byteIndex) { return k737High[byteIndex]; });
}

bool CodePage::isUtf8(const QByteArray &bytes)
{
    // Decoding turns an invalid sequence into U+FFFD, which encodes as EF BF BD and so no longer
    // matches the input. Plain ASCII and empty names pass.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QString CodePage::decodeFileName(const QByteArray &bytes)
{
    if (isUtf8(bytes))
        return QString::fromUtf8(bytes);
    // Both readings always succeed, so the letter counts decide. The single byte 0x80 is a capital
    // alpha in cp737 and the euro sign in windows-1253: 1 against 0 picks cp737.
    const QString windows = decode1253(bytes);
    const QString dos = decode737(bytes);
    return greekLetters(dos) > greekLetters(windows) ? dos : windows;
}

} // namespace brenvo
