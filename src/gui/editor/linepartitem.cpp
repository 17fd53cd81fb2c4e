// Line part items.
#include "editor/linepartitem.h"

#include "editor/chartscene.h"
#include "editor/itemsink.h"
#include "model/cline.h"

#include <cmath>

namespace brenvo {

namespace {

// Shows one part of a connector line, taking all positions from the geometry the line holds.
// sync() compares the revision and bounds with those it stored last, then moves, hides or marks
// the item for redraw; draw() later turns the same geometry into sink operations. Both do nothing
// once detach() has cleared the line pointer. After attach() a sync() is needed before the bounds
// and visibility fit the new line.
const QColor kLineColour(0, 0, 0);
const QColor kBarbColour(128, 0, 0);
const QColor kDotFill(255, 0, 255);
const QColor kDotOutline(0, 255, 0);
const QColor kLabelText(255, 255, 0);
const QColor kLabelBack(64, 64, 64);
constexpr qreal kStrokeMargin = 2.0; // half the 2-pixel pen plus rounding

// The corners may come in either order, so the rectangle is normalized before it grows; (10, 20)
// and (4, 20) give x from 2 to 13 and y from 18 to 23.
QRectF around(const QPointF &a, const QPointF &b)
{
    return QRectF(a, b).normalized().adjusted(-kStrokeMargin, -kStrokeMargin, kStrokeMargin + 1, kStrokeMargin + 1);
}

} // namespace

// Halves round upwards: a left edge of 10.5 goes to 11 and one of -2.5 to -2. The size rounds up
// instead, so a width of 12.2 becomes 13 and no text is lost.
QRectF LinePartItem::labelRect(const LineGeometry &g)
{
    // The label sits on whole pixels.
    return QRectF(std::floor(g.labelTopLeft.x() + 0.5), std::floor(g.labelTopLeft.y() + 0.5),
                  std::ceil(g.labelSize.width()), std::ceil(g.labelSize.height()));
}

LinePartItem::LinePartItem(cLine *line, LinePart part)
    : m_line(line)
    , m_part(part)
{
    // Labels keep their text while lines move them about; drawing text is the costly part.
    if (part == LinePart::Label)
        setCacheMode(DeviceCoordinateCache);
}

QRectF LinePartItem::computeBounds() const
{
    const LineGeometry &g = m_line->geometry();
    switch (m_part) {
    case LinePart::Line:
        return around(g.p1, g.p2);
    case LinePart::Head:
        return around(g.p2, g.upEnd)
            .united(around(g.p2, g.downEnd))
            .united(QRectF(g.dotTopLeft, g.dotSize).adjusted(-1, -1, 1, 1));
    // Starts at (0, 0) because sync() moves the item itself, so a label that only moves keeps
    // equal bounds.
    case LinePart::Label:
        return QRectF(QPointF(0, 0), labelRect(g).size());
    }
    return QRectF();
}

void LinePartItem::sync()
{
    if (!m_line)
        return;
    const LineGeometry &g = m_line->geometry();
    const bool label = m_part == LinePart::Label;
    const bool shown = label ? (g.labelVisible && g.labelPlaced) : g.placed;
    const quint64 revision = label ? g.labelRevision : g.arrowRevision;
    bool redraw = revision != m_drawnRevision;
    m_drawnRevision = revision;
    const QRectF bounds = computeBounds();
    if (bounds != m_bounds) {
        // Must come before m_bounds changes, as the scene still has to find the item under its old
        // bounds.
        prepareGeometryChange();
        m_bounds = bounds;
        redraw = true;
    }
    if (label)
        setPos(labelRect(g).topLeft());
    setVisible(shown);
    if (redraw)
        update();
}

void LinePartItem::detach()
{
    m_line = nullptr;
    setVisible(false);
}

void LinePartItem::attach(cLine *line)
{
    m_line = line;
    // No revision counted up from zero plausibly reaches this value, so the next sync() redraws
    // even if the new line's bounds equal the old ones.
    m_drawnRevision = ~quint64(0);
}

void LinePartItem::draw(ItemSink &sink) const
{
    auto *chart = static_cast<ChartScene *>(scene());
    if (!m_line || !chart)
        return;
    const LineGeometry &g = m_line->geometry();
    switch (m_part) {
    case LinePart::Line:
        sink.line(QLineF(g.p1, g.p2), Stroke{kLineColour, 2, true});
        break;
    case LinePart::Head: {
        sink.line(QLineF(g.p2, g.upEnd), Stroke{kBarbColour, 2, true});
        sink.line(QLineF(g.p2, g.downEnd), Stroke{kBarbColour, 2, true});
        // The outline is one pixel inside the dot's size, as the element is that many pixels across.
        const QSizeF inner(qMax(0.0, g.dotSize.width() - 1), qMax(0.0, g.dotSize.height() - 1));
        sink.ellipse(QRectF(g.dotTopLeft, inner), Stroke{kDotOutline, 1, false}, kDotFill);
        break;
    }
    case LinePart::Label: {
        sink.fillRect(m_bounds.toRect(), kLabelBack);
        // The label is sized to the text's ink (LineLabelLayout), so the text fills it exactly.
        const QString caption = m_line->sCaption();
        sink.text(chart->labelLayout().origin(caption), caption, chart->labelFont(), kLabelText);
        break;
    }
    }
}

} // namespace brenvo
