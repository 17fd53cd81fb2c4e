// Block item: draws a block as its element shows it.
#include "editor/blockitem.h"

#include "editor/chartscene.h"
#include "editor/itemsink.h"
#include "editor/wincolour.h"
#include "model/blockoutline.h"
#include "model/cblock.h"

#include <cmath>

namespace brenvo {

BlockItem::BlockItem(cBlock *block)
    : m_block(block)
{
    setFlag(ItemUsesExtendedStyleOption, false);
}

int BlockItem::elementIndex() const
{
    return m_block ? m_block->elementIndex() : 0;
}

qreal BlockItem::displayCoordinate(float v)
{
    // Elements sit on whole pixels; fractions of the stored position are only shown rounded.
    return std::floor(double(v) + 0.5);
}

void BlockItem::sync()
{
    if (!m_block)
        return;
    bool redraw = m_block->appearanceRevision() != m_drawnRevision;
    m_drawnRevision = m_block->appearanceRevision();
    const QRectF bounds(0, 0, qMax(0, m_block->shapeWidth()), qMax(0, m_block->shapeHeight()));
    if (bounds != m_bounds) {
        prepareGeometryChange();
        m_bounds = bounds;
        redraw = true;
    }
    applyCacheMode();
    setPos(displayCoordinate(m_block->shapeLeft()), displayCoordinate(m_block->shapeTop()));
    setVisible(m_block->Visible());
    if (redraw)
        update();
}

void BlockItem::detach()
{
    m_block = nullptr;
    setVisible(false);
    // A hidden item keeps no picture of a block that is gone.
    setCacheMode(NoCache);
}

void BlockItem::setPictureAllowed(bool allowed)
{
    if (allowed == m_pictureAllowed)
        return;
    m_pictureAllowed = allowed;
    if (m_block)
        applyCacheMode();
}

void BlockItem::applyCacheMode()
{
    // Text is what costs to draw: a block without it (a junction) draws faster than a picture of
    // it could be made, and a thousand pasted junctions would each need one.
    const bool hasText = !m_block->sCaption().isEmpty() || !m_block->sCaptionUp().isEmpty();
    const CacheMode mode = m_pictureAllowed && BlockOutline::isKnownShape(m_block->Shape()) && hasText
        ? DeviceCoordinateCache
        : NoCache;
    if (cacheMode() != mode)
        setCacheMode(mode);
}

void BlockItem::attach(cBlock *block)
{
    m_block = block;
    m_drawnRevision = ~quint64(0);
}

int BlockItem::captionWidth(const QFontMetrics &fm, const QString &text, int which) const
{
    // The canvas's caption font never changes, so the text alone decides the width.
    if (m_measured[which] != text) {
        m_measured[which] = text;
        m_measuredWidth[which] = fm.horizontalAdvance(text);
    }
    return m_measuredWidth[which];
}

void BlockItem::draw(ItemSink &sink) const
{
    auto *chart = static_cast<ChartScene *>(scene());
    if (!m_block || !chart)
        return;
    const int width = m_block->shapeWidth();
    const int height = m_block->shapeHeight();
    if (width <= 0 || height <= 0)
        return;

    const QRect element(0, 0, width, height);
    sink.clip(element);
    // Clear to the ground's colour, so the corners outside the outline hide the lines beneath.
    sink.fillRect(element, sink.ground().isValid() ? sink.ground() : chart->canvasColour());

    const BlockOutline outline = BlockOutline::of(m_block->Shape(), width, height);
    const QColor fill = WinColour::toQColor(m_block->BGColor());
    const Stroke border{WinColour::toQColor(m_block->BorderColor()), 1, false};
    switch (outline.kind) {
    case BlockOutline::Kind::Box:
        sink.rect(QRect(0, 0, outline.w, outline.h), border, fill);
        break;
    case BlockOutline::Kind::Ellipse:
        sink.ellipse(QRectF(outline.centre.x() - outline.rx, outline.centre.y() - outline.ry, 2 * outline.rx,
                            2 * outline.ry),
                     border, fill);
        break;
    case BlockOutline::Kind::Polygon:
        sink.polygon(outline.vertices, border, fill);
        break;
    case BlockOutline::Kind::None:
        chart->reportBadShape(m_block->Shape());
        break;
    }

    if (chart->showsBreakpoint(m_block->TagID())) {
        // A breakpoint: a red dot in the element's top left corner.
        const QColor red(0xe0, 0x10, 0x10);
        sink.ellipse(QRectF(1, 1, kBreakpointDot, kBreakpointDot), Stroke{QColor(0x80, 0, 0), 1, false}, red);
    }

    const QString upper = m_block->sCaptionUp();
    const QString caption = m_block->sCaption();
    if (upper.isEmpty() && caption.isEmpty())
        return;
    const QFontMetrics &fm = chart->captionMetrics();
    const CaptionPlacement place = CaptionPlacement::of(outline.cx, outline.cy, !upper.isEmpty(), captionWidth(fm, upper, 0),
                                                        fm.height(), captionWidth(fm, caption, 1), fm.height());
    const QColor ink = WinColour::toQColor(m_block->TextColor());
    auto drawAt = [&](const QPointF &topLeft, const QString &text) {
        // Text starts on whole pixels, halves going to the even neighbour.
        const QPointF at(BlockOutline::roundHalfEven(topLeft.x()), BlockOutline::roundHalfEven(topLeft.y()) + fm.ascent());
        sink.text(at, text, chart->captionFont(), ink);
    };
    if (!upper.isEmpty())
        drawAt(place.upper, upper);
    drawAt(place.caption, caption);
}

} // namespace brenvo
