// Line highlight.
#include "editor/linehighlightitem.h"

#include "model/cline.h"

#include <QPainter>

namespace brenvo {

LineHighlightItem::LineHighlightItem(const QColor &colour, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_colour(colour)
{
    setZValue(kZ);
    setVisible(false);
    // Mouse presses pass through to the items underneath.
    setAcceptedMouseButtons(Qt::NoButton);
}

void LineHighlightItem::showOver(const cLine *line)
{
    // A line that has not been routed yet has no usable segment, so it hides the highlight just as
    // nullptr does.
    if (!line || !line->geometry().placed) {
        setVisible(false);
        m_element = 0;
        return;
    }
    const QPointF p1 = line->geometry().p1;
    const QPointF p2 = line->geometry().p2;
    // The scene must be told before the points change, because boundingRect is computed from them.
    if (p1 != m_p1 || p2 != m_p2) {
        prepareGeometryChange();
        m_p1 = p1;
        m_p2 = p2;
    }
    m_element = line->elementIndex();
    setVisible(true);
}

QRectF LineHighlightItem::boundingRect() const
{
    // The stroke reaches 3.5 pixels from the segment; a margin of 7 also leaves room for round
    // ends and smoothing.
    const qreal m = kWidth;
    return QRectF(m_p1, m_p2).normalized().adjusted(-m, -m, m, m);
}

void LineHighlightItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(m_colour, kWidth, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(m_p1, m_p2);
    painter->restore();
}

} // namespace brenvo
