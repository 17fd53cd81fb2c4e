// Coverage marks.
#include "editor/coveragemarkitem.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace brenvo {

namespace {

constexpr qreal kFrame = 2;    // width of a block's frame
constexpr qreal kGap = 1;      // room between the block and its frame
constexpr qreal kLineWidth = 3; // the dashed stroke over an untaken line
constexpr qreal kHover = 10;    // width of the line's area that shows the tool tip

} // namespace

CoverageMarkItem::CoverageMarkItem(Kind kind, const QString &tag, bool yes, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_kind(kind)
    , m_tag(tag)
    , m_yes(yes)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(true);
}

QColor CoverageMarkItem::ranColour()
{
    return QColor(46, 160, 46);
}

QColor CoverageMarkItem::untriedColour()
{
    return QColor(210, 0, 0);
}

void CoverageMarkItem::overBlock(const QRectF &element)
{
    prepareGeometryChange();
    m_rect = element;
}

void CoverageMarkItem::overLine(const QPointF &p1, const QPointF &p2, const QRectF &label)
{
    prepareGeometryChange();
    m_p1 = p1;
    m_p2 = p2;
    m_rect = label;
}

QRectF CoverageMarkItem::boundingRect() const
{
    if (m_kind != Kind::Untaken) {
        const qreal out = kGap + kFrame;
        return m_rect.adjusted(-out, -out, out, out);
    }
    const qreal m = kHover / 2;
    QRectF r = QRectF(m_p1, m_p2).normalized().adjusted(-m, -m, m, m);
    return m_rect.isEmpty() ? r : r.united(m_rect.adjusted(-kFrame, -kFrame, kFrame, kFrame));
}

QPainterPath CoverageMarkItem::shape() const
{
    QPainterPath path;
    if (m_kind != Kind::Untaken) {
        path.addRect(boundingRect());
        return path;
    }
    QPainterPath segment(m_p1);
    segment.lineTo(m_p2);
    QPainterPathStroker stroker;
    stroker.setWidth(kHover);
    path = stroker.createStroke(segment);
    if (!m_rect.isEmpty())
        path.addRect(m_rect.adjusted(-kFrame, -kFrame, kFrame, kFrame));
    return path;
}

void CoverageMarkItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const qreal half = kGap + kFrame / 2;
    switch (m_kind) {
    case Kind::Ran: {
        QColor wash = ranColour();
        wash.setAlpha(60);
        painter->fillRect(m_rect, wash);
        painter->setPen(QPen(ranColour(), kFrame));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(m_rect.adjusted(-half, -half, half, half));
        break;
    }
    case Kind::NotRun:
        painter->setPen(QPen(untriedColour(), kFrame, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(m_rect.adjusted(-half, -half, half, half));
        break;
    case Kind::Untaken:
        painter->setPen(QPen(untriedColour(), kLineWidth, Qt::DashLine, Qt::FlatCap));
        painter->drawLine(m_p1, m_p2);
        if (!m_rect.isEmpty()) {
            painter->setPen(QPen(untriedColour(), kFrame));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(m_rect.adjusted(-kFrame / 2, -kFrame / 2, kFrame / 2, kFrame / 2));
        }
        break;
    }
    painter->restore();
}

} // namespace brenvo
