// SVG chart writer.
#include "editor/svgchartwriter.h"

#include "editor/chartitem.h"

#include <QFontInfo>
#include <QGraphicsScene>
#include <QIODevice>
#include <cmath>

namespace brenvo {

namespace {

// Turns the drawing calls of chart items into SVG elements. write() opens the document, paints the
// background, then lets each visible ChartItem draw itself through the ItemSink methods, which
// hand their shapes to m_svg. beginItem() sets the offset that x() and y() add to every
// coordinate, and endItem() closes the clip groups counted in m_openGroups, so each item's drawing
// has to stand between the two. The helpers here translate Qt colours, strokes and font weights
// into SVG's terms.
QString colourName(const QColor &c)
{
    return c.isValid() ? c.name() : QStringLiteral("none");
}

// Half a pixel for strokes of odd width: QPainter, drawing without smoothing, puts such a pen's
// pixels right of and below the line, where an SVG stroke would straddle it.
qreal strokeShift(const Stroke &stroke)
{
    // A visible stroke 1 or 3 wide gives 0.5, one 2 wide gives 0, and a stroke without a valid
    // colour gives 0 whatever its width.
    return stroke.colour.isValid() && stroke.width % 2 == 1 ? 0.5 : 0.0;
}

SvgShapes::Pen penOf(const Stroke &stroke)
{
    SvgShapes::Pen pen;
    // Without a valid colour the pen keeps its default colour; width and cap are copied all the
    // same.
    if (stroke.colour.isValid())
        pen.colour = colourName(stroke.colour);
    pen.width = stroke.width;
    pen.roundCap = stroke.roundCap;
    return pen;
}

QString weightName(const QFont &font)
{
    // SVG's font-weight takes these keywords or a number, so other weights go out as their numeric
    // value.
    switch (font.weight()) {
    case QFont::Normal:
        return QStringLiteral("normal");
    case QFont::Bold:
        return QStringLiteral("bold");
    default:
        return QString::number(int(font.weight()));
    }
}

} // namespace

SvgChartWriter::SvgChartWriter(QIODevice &out, int dpi)
    : m_svg(out)
    , m_dpi(dpi)
{
}

void SvgChartWriter::write(const QGraphicsScene &scene, const QRect &area, const QColor &background, int dpi,
                           const QString &title, QIODevice &out)
{
    SvgChartWriter w(out, dpi);
    // The XML declaration has to be the first thing in the file, so it goes out before the svg
    // element is begun.
    w.m_svg.xml().writeStartDocument();
    w.m_svg.beginDocument(area.width(), area.height(), QString(), title);

    // SVG paints in document order, so the background comes first and everything else lies over
    // it. It is placed at offset (0, 0) because its rectangle is already in document coordinates.
    w.beginItem(QPointF(0, 0));
    w.fillRect(QRect(QPoint(0, 0), area.size()), background);
    w.endItem();
    // Bottom to top, as the canvas stacks them.
    const QList<QGraphicsItem *> items = scene.items(Qt::AscendingOrder);
    for (const QGraphicsItem *item : items) {
        // Other scene items, such as the SelectorItem frame, are no ChartItem and stay out of the
        // file, as do hidden blocks.
        const auto *chartItem = dynamic_cast<const ChartItem *>(item);
        if (!chartItem || !item->isVisible())
            continue;
        // With area starting at (100, 50), an item at (130, 90) gets offset (30, 40), so its own
        // point (10, 0) is written at (40, 40).
        w.beginItem(item->scenePos() - QPointF(area.topLeft()));
        chartItem->draw(w);
        w.endItem();
    }
    w.m_svg.endDocument();
}

void SvgChartWriter::beginItem(const QPointF &offset)
{
    m_offset = offset;
    m_openGroups = 0;
}

void SvgChartWriter::endItem()
{
    // Every clip() opened one group. Closing them all keeps the XML balanced and stops this item's
    // clip from cutting the next one.
    for (; m_openGroups > 0; --m_openGroups)
        m_svg.endGroup();
}

qreal SvgChartWriter::x(qreal value, const Stroke &stroke) const
{
    return value + m_offset.x() + strokeShift(stroke);
}

qreal SvgChartWriter::y(qreal value, const Stroke &stroke) const
{
    return value + m_offset.y() + strokeShift(stroke);
}

void SvgChartWriter::clip(const QRect &rect)
{
    // The clip holds for everything the item draws until endItem(); a second clip nests inside the
    // first, so only their common part shows.
    m_svg.beginClip(QRectF(x(rect.x()), y(rect.y()), rect.width(), rect.height()));
    ++m_openGroups;
}

void SvgChartWriter::fillRect(const QRect &rect, const QColor &colour)
{
    // The parameter hides the method of the same name, hence this->.
    this->rect(rect, Stroke::none(), colour);
}

void SvgChartWriter::rect(const QRect &rect, const Stroke &stroke, const QColor &fill)
{
    // The shift moves the corner and leaves the size alone: at offset (30, 40) a 100 x 50
    // rectangle at (0, 0) with a 1-pixel stroke starts at (30.5, 40.5) and is still 100 x 50.
    m_svg.rect(QRectF(x(rect.x(), stroke), y(rect.y(), stroke), rect.width(), rect.height()), penOf(stroke),
               colourName(fill));
}

void SvgChartWriter::ellipse(const QRectF &rect, const Stroke &stroke, const QColor &fill)
{
    // Shifting the centre moves the whole outline; the radii are halves of the real size, so a
    // width of 25 gives 12.5.
    const QPointF c = rect.center();
    m_svg.ellipse(QPointF(x(c.x(), stroke), y(c.y(), stroke)), rect.width() / 2, rect.height() / 2, penOf(stroke),
                  colourName(fill));
}

void SvgChartWriter::polygon(const std::vector<QPoint> &vertices, const Stroke &stroke, const QColor &fill)
{
    std::vector<QPointF> points;
    points.reserve(vertices.size());
    for (const QPoint &v : vertices)
        points.emplace_back(x(v.x(), stroke), y(v.y(), stroke));
    m_svg.polygon(points, penOf(stroke), colourName(fill));
}

void SvgChartWriter::line(const QLineF &line, const Stroke &stroke)
{
    m_svg.line(QLineF(x(line.x1(), stroke), y(line.y1(), stroke), x(line.x2(), stroke), y(line.y2(), stroke)),
               penOf(stroke));
}

void SvgChartWriter::text(const QPointF &origin, const QString &text, const QFont &font, const QColor &colour)
{
    // Point sizes become pixels at the resolution the canvas measures texts at.
    SvgShapes::Font f;
    // pixelSize() is -1 for a font set in points, which is then converted: 12 points at 96 dpi
    // give 16 pixels.
    f.pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_dpi / 72.0;
    // QFontInfo describes the font actually found on this machine, so the generic fallback follows
    // its pitch and not the requested family's.
    f.family = SvgShapes::familyList(font.family(), QFontInfo(font).fixedPitch() ? QStringLiteral("monospace")
                                                                                 : QStringLiteral("sans-serif"));
    f.weight = weightName(font);
    f.italic = font.italic();
    m_svg.text(QPointF(x(origin.x()), y(origin.y())), text, f, colourName(colour));
}

} // namespace brenvo
