// JSON literals.
#include "grading/jsontext.h"

#include <cmath>
#include <cstdio>

namespace brenvo {

// Turns texts and numbers into JSON literals for the writers that assemble their output by hand.
// Quoting works on the UTF-8 bytes: those of multi-byte characters are 0x80 or above, so they pass
// through unchanged.
QByteArray JsonText::quote(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        const uchar c = uchar(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

QString JsonText::number(double value)
{
    // JSON has no literal for infinity or NaN.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The bound keeps the cast within qint64's range.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 12);
}

} // namespace brenvo
