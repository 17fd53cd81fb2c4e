// Connector line and its routing.
#include "model/cline.h"

#include "model/block_collection.h"
#include "model/line_collection.h"
#include "model/textmeasurer.h"
#include "model/chart.h"

#include <cmath>

namespace brenvo {

namespace {

bool sameWholeParts(const QPointF &a, const QPointF &b)
{
    // Truncation makes 10.2 and 10.9 the same pixel, so movement within a pixel doesn't count as a
    // move.
    return std::trunc(a.x()) == std::trunc(b.x()) && std::trunc(a.y()) == std::trunc(b.y());
}

QRectF rectOf(const cBlock *b)
{
    return QRectF(b->shapeLeft(), b->shapeTop(), b->shapeWidth(), b->shapeHeight());
}

} // namespace

void cLine::setSCaption(const QString &caption)
{
    m_caption = caption;
    // Raised even when the text is the same or the line has no element, as there is no equality
    // test here.
    ++m_geometry.labelRevision;
    if (m_element > 0) {
        const TextMeasurer *measurer = m_owner->chart().measurer();
        m_geometry.labelSize = measurer ? measurer->lineLabelSize(caption) : QSizeF();
        m_geometry.labelVisible = !caption.isEmpty();
    }
    m_owner->notifyChanged(this, true);
}

void cLine::setSTo(const QString &tag)
{
    // The comparison is exact, so a change of letter case alone still goes through to the owner.
    if (m_to == tag)
        return;
    // The old tag is kept because the owner is told after m_to has changed and could no longer
    // read it from the line.
    const QString old = m_to;
    m_to = tag;
    m_owner->tagChanged(this, old, tag);
}

void cLine::setSFrom(const QString &tag)
{
    if (m_from == tag)
        return;
    const QString old = m_from;
    m_from = tag;
    m_owner->tagChanged(this, old, tag);
}

void cLine::centreLabel(bool force)
{
    const QPointF &p1 = m_geometry.p1;
    const QPointF &p2 = m_geometry.p2;
    // From (0, 0) to (100, 40) with a label of 20 x 10 the corner is (40, 15).
    const QPointF pos(p1.x() + (p2.x() - p1.x()) / 2.0 - m_geometry.labelSize.width() / 2.0,
                      p1.y() + (p2.y() - p1.y()) / 2.0 - m_geometry.labelSize.height() / 2.0);
    // Unless forced, a label already placed moves only when its corner reaches another whole
    // pixel.
    if (force || !m_geometry.labelPlaced || !sameWholeParts(pos, m_geometry.labelTopLeft)) {
        m_geometry.labelTopLeft = pos;
        m_geometry.labelPlaced = true;
    }
}

bool cLine::updateLine(QString *error)
{
    const Chart &chart = m_owner->chart();
    if (!chart.bLoadGUI())
        return true;
    const Block_Collection &blocks = chart.theBlockCollection;
    const cBlock *a = blocks.blockAtElement(blocks.getIndexFromTag(m_from));
    const cBlock *b = blocks.blockAtElement(blocks.getIndexFromTag(m_to));
    // Both ends are looked up before any geometry is written, so a failure leaves the line as
    // drawn.
    if (!a || !b) {
        // When both blocks are absent the source tag is the one named. The three texts go in by a
        // single arg() call, so a tag containing a percent marker is not expanded again.
        if (error)
            *error = QStringLiteral("Η γραμμή %1,%2 δείχνει σε αντικείμενο που δεν υπάρχει: %3")
                         .arg(m_from, m_to, a ? m_to : m_from);
        return false;
    }
    QPointF p1, p2;
    LineRoute::endPoints(rectOf(a), rectOf(b), &p1, &p2);

    // The label follows the middle of the new segment, whether it is shown or not.
    const LineGeometry before = m_geometry;
    m_geometry.p1 = p1;
    m_geometry.p2 = p2;
    centreLabel(false);
    const bool labelMoved = m_geometry.labelTopLeft != before.labelTopLeft;

    // The drawn end points are put back so that later calls compare with what is on screen. A
    // start drawn at 10.2 stays there for 10.9, but 11.1 redraws it; small moves can't add up
    // unnoticed.
    if (before.placed && sameWholeParts(p1, before.p1) && sameWholeParts(p2, before.p2)) {
        // The line stays where it was drawn.
        m_geometry.p1 = before.p1;
        m_geometry.p2 = before.p2;
        if (labelMoved)
            m_owner->notifyChanged(this, false);
        return true;
    }
    m_geometry.placed = true;
    // The dot is 60 twips wide, which is 4 pixels at 15 twips per pixel.
    const double dot = 60.0 / chart.twipsPerPixel();
    m_geometry.dotSize = QSizeF(dot, dot);
    LineRoute::arrowHead(p1, p2, &m_geometry);
    ++m_geometry.arrowRevision;
    m_owner->notifyChanged(this, false);
    return true;
}

} // namespace brenvo
