// SVG chart writer.
#include "editor/svgchartwriter.h"

#include "editor/chartitem.h"

#include <QFontInfo>
#include <QGraphicsScene>
#include <QIODevice>
#include <cmath>

namespace brenvo {

namespace {

// A coordinate or length as an attribute value: at most two decimals, no trailing zeros.
QString number(qreal v)
{
    // Infinity and NaN have no spelling in an SVG number, so they become 0.
    if (!std::isfinite(v))
        return QStringLiteral("0");
    // 12.50 is cut to 12.5. 100.00 loses its two decimals and then the point, leaving 100: the
    // loop stops at the point, so zeros of the whole part survive.
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    // A tiny negative such as -0.001 is formatted as -0.00 and trimmed to -0, which is written as
    // plain 0.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// An invalid QColor means "do not paint" here and becomes SVG's none; a valid one becomes #rrggbb,
// which carries no alpha.
QString colourName(const QColor &c)
{
    return c.isValid() ? c.name() : QStringLiteral("none");
}

// Half a pixel for strokes of odd width: QPainter, drawing without smoothing, puts such a pen's
// pixels right of and below the line, where an SVG stroke would straddle it.
qreal strokeShift(const Stroke &stroke)
{
    // Width 1 or 3 gives 0.5, width 2 gives 0. A shape without a valid stroke colour is not moved,
    // so plain fills keep their whole-pixel edges.
    return stroke.colour.isValid() && stroke.width % 2 == 1 ? 0.5 : 0.0;
}

// The text with every character XML 1.0 cannot hold (control characters other than tab and
// line breaks, unpaired surrogates, U+FFFE and U+FFFF) replaced by U+FFFD.
QString xmlSafe(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        bool bad = (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
        if (QChar::isHighSurrogate(c)) {
            // A proper pair is stepped over as a unit. bad is still false at that point, which
            // matters because i now stands on the low half and the replacement below would hit it.
            if (i + 1 < out.size() && QChar::isLowSurrogate(out.at(i + 1).unicode()))
                ++i;
            else
                bad = true;
        } else if (QChar::isLowSurrogate(c)) {
            // Low halves of proper pairs were skipped above, so one that is met here has no
            // partner.
            bad = true;
        }
        if (bad)
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

// Whether SVG's default white-space handling (dropping blanks at the ends, joining runs of them,
// turning tabs and line breaks into blanks) would change what the text shows.
bool blanksMatter(const QString &text)
{
    if (text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')))
        return true;
    // A single blank between words survives the default handling, so inside the text it takes two
    // in a row, a tab or a line break to matter.
    return text.contains(QLatin1String("  ")) || text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n'))
           || text.contains(QLatin1Char('\r'));
}

// The font-family value: the family itself, then the generic family a viewer without it should use.
QString familyList(const QFont &font)
{
    const QString family = font.family();
    // QFontInfo describes the font actually matched on this machine, so the generic fallback
    // follows what is really used to draw, not just the requested name.
    const QString generic = QFontInfo(font).fixedPitch() ? QStringLiteral("monospace") : QStringLiteral("sans-serif");
    // Family names made of plain words need no quotes (and some readers do not take them).
    bool plain = !family.isEmpty() && !family.at(0).isDigit();
    for (const QChar c : family)
        plain = plain && (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-'));
    // Apostrophes are removed because they delimit the quoted name. Both values go through one
    // arg() call, so a percent sign and digit within the family name are not taken for a
    // placeholder.
    if (!plain)
        return QStringLiteral("'%1', %2").arg(QString(family).remove(QLatin1Char('\'')), generic);
    return family + QStringLiteral(", ") + generic;
}

QString weightName(const QFont &font)
{
    // The two common weights have SVG keywords; other weights are written as Qt's own number.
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
    : m_xml(&out)
    , m_dpi(dpi)
{
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(1);
}

// Writes the document in a single pass: the root element, the optional title, the background, then
// the chart items. Each item is bracketed by beginItem and endItem, so that the drawing calls made
// by its draw method land at its place and its clip groups are closed before the next item starts.
void SvgChartWriter::write(const QGraphicsScene &scene, const QRect &area, const QColor &background, int dpi,
                           const QString &title, QIODevice &out)
{
    SvgChartWriter w(out, dpi);
    QXmlStreamWriter &xml = w.m_xml;
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("width"), QString::number(area.width()));
    xml.writeAttribute(QStringLiteral("height"), QString::number(area.height()));
    // The viewBox has the same size as width and height, so one document unit is one canvas pixel
    // and coordinates need no scaling.
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(area.width()).arg(area.height()));
    if (!title.isEmpty())
        xml.writeTextElement(QStringLiteral("title"), xmlSafe(title));

    // The background is treated as an item at the origin. It goes first because SVG paints in
    // document order and it would otherwise cover the chart.
    w.beginItem(QPointF(0, 0));
    w.fillRect(QRect(QPoint(0, 0), area.size()), background);
    w.endItem();
    // Bottom to top, as the canvas stacks them.
    const QList<QGraphicsItem *> items = scene.items(Qt::AscendingOrder);
    for (const QGraphicsItem *item : items) {
        // Items of other classes on the scene, such as SelectorItem, are not ChartItems and are
        // left out of the document.
        const auto *chartItem = dynamic_cast<const ChartItem *>(item);
        if (!chartItem || !item->isVisible())
            continue;
        // An item at (120, 80) with an area starting at (100, 50) gets the offset (20, 30), so its
        // own point (5, 5) is written as 25 and 35.
        w.beginItem(item->scenePos() - QPointF(area.topLeft()));
        chartItem->draw(w);
        w.endItem();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
}

void SvgChartWriter::beginItem(const QPointF &offset)
{
    m_offset = offset;
    m_openGroups = 0;
}

void SvgChartWriter::endItem()
{
    // Ends the innermost group first and leaves the count at 0. A missed group would swallow the
    // following items and clip them too.
    for (; m_openGroups > 0; --m_openGroups)
        m_xml.writeEndElement();
}

QString SvgChartWriter::x(qreal value, const Stroke &stroke) const
{
    // With an offset of 20, the value 10 becomes 30.5 for a visible stroke of width 1 and 30 for
    // one of width 2.
    return number(value + m_offset.x() + strokeShift(stroke));
}

QString SvgChartWriter::y(qreal value, const Stroke &stroke) const
{
    return number(value + m_offset.y() + strokeShift(stroke));
}

void SvgChartWriter::paintAttributes(const Stroke &stroke, const QColor &fill)
{
    // The fill is written even when there is none, because SVG fills shapes with black by default.
    // A missing stroke can simply be left out, since its default is none.
    m_xml.writeAttribute(QStringLiteral("fill"), colourName(fill));
    if (!stroke.colour.isValid())
        return;
    m_xml.writeAttribute(QStringLiteral("stroke"), colourName(stroke.colour));
    m_xml.writeAttribute(QStringLiteral("stroke-width"), QString::number(stroke.width));
}

void SvgChartWriter::clip(const QRect &rect)
{
    // The counter runs on through the whole document instead of restarting with each item, because
    // ids must be unique: clip1, clip2 and so on.
    const QString id = QStringLiteral("clip%1").arg(++m_clipCount);
    m_xml.writeStartElement(QStringLiteral("clipPath"));
    m_xml.writeAttribute(QStringLiteral("id"), id);
    m_xml.writeEmptyElement(QStringLiteral("rect"));
    m_xml.writeAttribute(QStringLiteral("x"), x(rect.x()));
    m_xml.writeAttribute(QStringLiteral("y"), y(rect.y()));
    m_xml.writeAttribute(QStringLiteral("width"), QString::number(rect.width()));
    m_xml.writeAttribute(QStringLiteral("height"), QString::number(rect.height()));
    m_xml.writeEndElement();
    // This group stays open on purpose, so that whatever the item draws next falls inside it;
    // endItem closes it. A second clip in the same item nests inside the first, and the visible
    // part is then where both overlap.
    m_xml.writeStartElement(QStringLiteral("g"));
    m_xml.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(id));
    ++m_openGroups;
}

void SvgChartWriter::fillRect(const QRect &rect, const QColor &colour)
{
    // The parameter hides the method of the same name, hence the explicit this.
    this->rect(rect, Stroke::none(), colour);
}

void SvgChartWriter::rect(const QRect &rect, const Stroke &stroke, const QColor &fill)
{
    // Attributes written after writeEmptyElement still belong to that element, until something
    // else is written. paintAttributes therefore has to be called before the next element begins.
    m_xml.writeEmptyElement(QStringLiteral("rect"));
    m_xml.writeAttribute(QStringLiteral("x"), x(rect.x(), stroke));
    m_xml.writeAttribute(QStringLiteral("y"), y(rect.y(), stroke));
    m_xml.writeAttribute(QStringLiteral("width"), QString::number(rect.width()));
    m_xml.writeAttribute(QStringLiteral("height"), QString::number(rect.height()));
    paintAttributes(stroke, fill);
}

void SvgChartWriter::ellipse(const QRectF &rect, const Stroke &stroke, const QColor &fill)
{
    // SVG wants centre and radii: a 40 x 20 rectangle at (0, 0) gives centre (20, 10) and radii 20
    // and 10. The stroke shift moves the centre but not the radii, which are lengths.
    const QPointF c = rect.center();
    m_xml.writeEmptyElement(QStringLiteral("ellipse"));
    m_xml.writeAttribute(QStringLiteral("cx"), x(c.x(), stroke));
    m_xml.writeAttribute(QStringLiteral("cy"), y(c.y(), stroke));
    m_xml.writeAttribute(QStringLiteral("rx"), number(rect.width() / 2));
    m_xml.writeAttribute(QStringLiteral("ry"), number(rect.height() / 2));
    paintAttributes(stroke, fill);
}

void SvgChartWriter::polygon(const std::vector<QPoint> &vertices, const Stroke &stroke, const QColor &fill)
{
    QStringList points;
    points.reserve(qsizetype(vertices.size()));
    // Builds "x,y" pairs separated by blanks. The first vertex is not repeated at the end, because
    // the polygon element closes itself.
    for (const QPoint &v : vertices)
        points << x(v.x(), stroke) + QLatin1Char(',') + y(v.y(), stroke);
    m_xml.writeEmptyElement(QStringLiteral("polygon"));
    m_xml.writeAttribute(QStringLiteral("points"), points.join(QLatin1Char(' ')));
    paintAttributes(stroke, fill);
}

void SvgChartWriter::line(const QLineF &line, const Stroke &stroke)
{
    m_xml.writeEmptyElement(QStringLiteral("line"));
    m_xml.writeAttribute(QStringLiteral("x1"), x(line.x1(), stroke));
    m_xml.writeAttribute(QStringLiteral("y1"), y(line.y1(), stroke));
    m_xml.writeAttribute(QStringLiteral("x2"), x(line.x2(), stroke));
    m_xml.writeAttribute(QStringLiteral("y2"), y(line.y2(), stroke));
    // The invalid colour makes the fill none; a line has no inside to paint.
    paintAttributes(stroke, QColor());
    // Written for both caps because SVG's default, butt, would end the line exactly at its end
    // point, whereas round and square caps reach half the stroke width beyond it.
    m_xml.writeAttribute(QStringLiteral("stroke-linecap"), stroke.roundCap ? QStringLiteral("round") : QStringLiteral("square"));
}

void SvgChartWriter::text(const QPointF &origin, const QString &text, const QFont &font, const QColor &colour)
{
    if (text.isEmpty())
        return;
    // Point sizes become pixels at the resolution the canvas measures texts at.
    const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_dpi / 72.0;
    m_xml.writeStartElement(QStringLiteral("text"));
    if (blanksMatter(text))
        m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    m_xml.writeAttribute(QStringLiteral("x"), x(origin.x()));
    // SVG places text by its baseline, so origin has to be the left end of the baseline and not
    // the top left corner of the text.
    m_xml.writeAttribute(QStringLiteral("y"), y(origin.y()));
    m_xml.writeAttribute(QStringLiteral("font-family"), familyList(font));
    // A font set in points reports no positive pixel size, so its size was converted: 9 points at
    // 96 dpi are 9 * 96 / 72 = 12 pixels.
    m_xml.writeAttribute(QStringLiteral("font-size"), number(pixels));
    m_xml.writeAttribute(QStringLiteral("font-weight"), weightName(font));
    if (font.italic())
        m_xml.writeAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
    m_xml.writeAttribute(QStringLiteral("fill"), colourName(colour));
    // writeCharacters escapes markup such as < and &. Characters that XML cannot hold even in
    // escaped form have to be replaced beforehand, which is the part xmlSafe does.
    m_xml.writeCharacters(xmlSafe(text));
    m_xml.writeEndElement();
}

} // namespace brenvo
