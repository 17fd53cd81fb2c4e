// Selection frame.
#include "editor/selectoritem.h"

#include <QPainter>
#include <cmath>

namespace brenvo {

// Draws a hollow frame on the canvas, hidden until someone shows it. setFrame snaps the rectangle
// to whole pixels and stores it, and both boundingRect and paint read that stored value, so what
// is drawn stays inside the area the scene repaints.
SelectorItem::SelectorItem()
{
    setVisible(false);
}

void SelectorItem::setFrame(const QRectF &rect)
{
    const QRectF whole(std::floor(rect.x() + 0.5), std::floor(rect.y() + 0.5), std::round(rect.width()),
                       std::round(rect.height()));
    if (whole == m_frame)
        return;
    // Has to come before m_frame changes, because the scene still needs the old boundingRect to
    // erase the frame there.
    prepareGeometryChange();
    m_frame = whole;
}

QRectF SelectorItem::boundingRect() const
{
    return m_frame;
}

void SelectorItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QColor colour(64, 0, 64);
    const QRect r = m_frame.toRect();
    const int t = 2; // ring width
    if (r.width() <= 2 * t || r.height() <= 2 * t) {
        painter->fillRect(r, colour);
        return;
    }
    painter->fillRect(QRect(r.left(), r.top(), r.width(), t), colour);
    // QRect::bottom() is the last row inside: top 0 and height 10 give 9, so this strip covers
    // rows 8 and 9.
    painter->fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), colour);
    painter->fillRect(QRect(r.left(), r.top() + t, t, r.height() - 2 * t), colour);
    painter->fillRect(QRect(r.right() - t + 1, r.top() + t, t, r.height() - 2 * t), colour);
}

} // namespace brenvo
