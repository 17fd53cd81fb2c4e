// Coverage marks.
#include "editor/coveragemarkitem.h"

#include "model/blockoutline.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace brenvo {

namespace {

// boundingRect and paint both derive from these widths, so a change here must keep the strokes
// inside the bounds. For a block, the frame's pen is centred kGap + kFrame / 2 = 2 pixels outside
// the element and covers 1 to 3 pixels; the bounds reach out 3.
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
    // Mouse presses pass through the mark to the items under it.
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

void CoverageMarkItem::overBlock(const QRectF &element, int shape)
{
    // Must come before m_rect changes: the scene has to learn of the move while boundingRect still
    // gives the old area.
    prepareGeometryChange();
    m_rect = element;
    // The outline is built as if the element's corner were at (0, 0), and moved to its canvas
    // position at the end.
    const BlockOutline o = BlockOutline::of(shape, int(element.width()), int(element.height()));
    QPainterPath path;
    switch (o.kind) {
    case BlockOutline::Kind::Ellipse:
        path.addEllipse(o.centre, o.rx, o.ry);
        break;
    case BlockOutline::Kind::Polygon: {
        QPolygonF polygon;
        for (const QPoint &v : o.vertices)
            polygon << QPointF(v);
        path.addPolygon(polygon);
        path.closeSubpath();
        break;
    }
    // A shape without an outline of its own is washed as a full rectangle.
    case BlockOutline::Kind::Box:
    case BlockOutline::Kind::None:
        path.addRect(QRectF(0, 0, element.width(), element.height()));
        break;
    }
    m_outline = path.translated(element.topLeft());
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
    // Block marks use m_rect as the element, Untaken marks as the label, hence the two
    // computations.
    if (m_kind != Kind::Untaken) {
        const qreal out = kGap + kFrame;
        return m_rect.adjusted(-out, -out, out, out);
    }
    const qreal m = kHover / 2;
    // normalized() handles lines running left or up. From (100, 80) to (100, 20) the height is
    // -60; normalized and widened by 5 this gives x 95 to 105, y 15 to 85.
    QRectF r = QRectF(m_p1, m_p2).normalized().adjusted(-m, -m, m, m);
    // Growing an empty label rectangle would give a small area at the origin and stretch the
    // bounds to it, so it is left out.
    return m_rect.isEmpty() ? r : r.united(m_rect.adjusted(-kFrame, -kFrame, kFrame, kFrame));
}

QPainterPath CoverageMarkItem::shape() const
{
    QPainterPath path;
    if (m_kind != Kind::Untaken) {
        path.addRect(boundingRect());
        return path;
    }
    // Only a 10 pixel band along the line counts as hit, since the bounding rectangle of a slanted
    // line covers much canvas beside it.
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
        // An alpha of 60 out of 255 lets the block and its caption show through.
        wash.setAlpha(60);
        painter->fillPath(m_outline, wash);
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
        // The label stays readable: the dashes stop at its frame.
        if (!m_rect.isEmpty())
            painter->setClipRegion(QRegion(boundingRect().toAlignedRect()) - QRegion(m_rect.toAlignedRect()));
        painter->setPen(QPen(untriedColour(), kLineWidth, Qt::DashLine, Qt::FlatCap));
        painter->drawLine(m_p1, m_p2);
        // The clip has to go before the label's frame is drawn, or it could cut into the frame at
        // the label's edge.
        painter->setClipping(false);
        if (!m_rect.isEmpty()) {
            painter->setPen(QPen(untriedColour(), kFrame));
            painter->setBrush(Qt::NoBrush);
            // Moved out by half the pen width, the frame lies just outside the label and within
            // the kFrame margin of boundingRect.
            painter->drawRect(m_rect.adjusted(-kFrame / 2, -kFrame / 2, kFrame / 2, kFrame / 2));
        }
        break;
    }
    painter->restore();
}

} // namespace brenvo
