// Error marker.
#include "editor/errormarkeritem.h"

#include "editor/itemsink.h"

#include <cmath>

namespace brenvo {

ErrorMarkerItem::ErrorMarkerItem()
{
    setVisible(false);
}

QColor ErrorMarkerItem::colour()
{
    return QColor(220, 0, 0);
}

void ErrorMarkerItem::ring(const QRectF &element)
{
    const int outside = kGap + kRingWidth;
    const QRectF whole(std::floor(element.x() + 0.5) - outside, std::floor(element.y() + 0.5) - outside,
                       std::round(element.width()) + 2 * outside, std::round(element.height()) + 2 * outside);
    if (whole != m_frame) {
        prepareGeometryChange();
        m_frame = whole;
    }
    setVisible(true);
    update();
}

void ErrorMarkerItem::draw(ItemSink &sink) const
{
    const QRect r = m_frame.toRect();
    const int t = kRingWidth;
    if (!isVisible() || r.width() <= 2 * t || r.height() <= 2 * t)
        return;
    const QColor c = colour();
    sink.fillRect(QRect(r.left(), r.top(), r.width(), t), c);
    sink.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), c);
    sink.fillRect(QRect(r.left(), r.top() + t, t, r.height() - 2 * t), c);
    sink.fillRect(QRect(r.right() - t + 1, r.top() + t, t, r.height() - 2 * t), c);
}

} // namespace brenvo
