// Conversion between the model's colours (0x00BBGGRR, red in the low byte) and QColor.
#pragma once

#include <QColor>
#include <QtGlobal>

namespace brenvo {

class WinColour
{
public:
    static QColor toQColor(qint32 c)
    {
        return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    static qint32 fromQColor(const QColor &c)
    {
        return qint32(c.red()) | (qint32(c.green()) << 8) | (qint32(c.blue()) << 16);
    }
};

} // namespace brenvo
