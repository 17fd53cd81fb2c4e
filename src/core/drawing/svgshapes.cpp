// SVG shapes.
#include "drawing/svgshapes.h"

#include <QLineF>
#include <QStringList>
#include <cmath>

namespace brenvo {

namespace {

// Whether SVG's default white-space handling (dropping blanks at the ends, joining runs of them,
// turning tabs and line breaks into blanks) would change what the text shows.
bool blanksMatter(const QString &text)
{
    if (text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')))
        return true;
    return text.contains(QLatin1String("  ")) || text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n'))
           || text.contains(QLatin1Char('\r'));
}

} // namespace

// The writer keeps a pointer to the device, so the device must be open for writing and outlive the
// drawing calls.
SvgShapes::SvgShapes(QIODevice &out)
    : m_xml(&out)
{
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(1);
}

QString SvgShapes::number(qreal v)
{
    // NaN and infinity have no spelling in an SVG number and would spoil the attribute.
    if (!std::isfinite(v))
        return QStringLiteral("0");
    QString s = QString::number(v, 'f', 2);
    // There are always two decimals at this point, so trimming stops at the dot at the latest:
    // "100.00" becomes "100." and then "100", keeping the zeros of the whole part.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    // A small negative such as -0.001 is rounded to "-0.00" and trimmed to "-0"; the sign is
    // dropped here.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Puts U+FFFD in place of each code unit that XML 1.0 cannot carry, so the length stays the same.
// Markup characters such as & and < are left alone, because the XML writer escapes them.
QString SvgShapes::xmlSafe(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        bool bad = (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
        // A high surrogate followed by a low one is a valid character, and the extra step skips
        // its second half so that it is not taken for a stray one. A half without its partner is
        // replaced.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < out.size() && QChar::isLowSurrogate(out.at(i + 1).unicode()))
                ++i;
            else
                bad = true;
        } else if (QChar::isLowSurrogate(c)) {
            bad = true;
        }
        if (bad)
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

QString SvgShapes::familyList(const QString &family, const QString &generic)
{
    // Family names made of plain words need no quotes (and some readers do not take them).
    bool plain = !family.isEmpty() && !family.at(0).isDigit();
    // One character outside letters, digits, blanks and hyphens is enough to require quotes, as is
    // a leading digit, which an unquoted CSS name may not have. "My Font" stays bare, while
    // "3Font" becomes '3Font'.
    for (const QChar c : family)
        plain = plain && (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-'));
    // Apostrophes are removed because one would end the quoted name early. Both values go into a
    // single arg call, so a "%2" inside the family name is not taken for a placeholder.
    if (!plain)
        return QStringLiteral("'%1', %2").arg(QString(family).remove(QLatin1Char('\'')), generic);
    return family + QStringLiteral(", ") + generic;
}

// Opens the root element and leaves it open for the shapes that follow, until endDocument.
// Attributes have to come before the title, since the writer closes the start tag at the first
// child.
void SvgShapes::beginDocument(qreal width, qreal height, const QString &viewBox, const QString &title)
{
    m_xml.writeStartElement(QStringLiteral("svg"));
    m_xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    m_xml.writeAttribute(QStringLiteral("width"), number(width));
    m_xml.writeAttribute(QStringLiteral("height"), number(height));
    // Without a view box one user unit equals one pixel: 200 by 100.5 gives "0 0 200 100.5".
    m_xml.writeAttribute(QStringLiteral("viewBox"),
                         viewBox.isEmpty() ? QStringLiteral("0 0 %1 %2").arg(number(width), number(height)) : viewBox);
    if (!title.isEmpty())
        m_xml.writeTextElement(QStringLiteral("title"), xmlSafe(title));
}

void SvgShapes::endDocument()
{
    // Also closes every element still open, including the root.
    m_xml.writeEndDocument();
}

void SvgShapes::beginGroup(const QString &title, const QString &cssClass)
{
    m_xml.writeStartElement(QStringLiteral("g"));
    if (!cssClass.isEmpty())
        m_xml.writeAttribute(QStringLiteral("class"), cssClass);
    if (!title.isEmpty())
        m_xml.writeTextElement(QStringLiteral("title"), xmlSafe(title));
}

// Closes the innermost open element, whichever it is. That also fits beginClip and beginViewport,
// which each leave exactly one element open.
void SvgShapes::endGroup()
{
    m_xml.writeEndElement();
}

void SvgShapes::beginClip(const QRectF &rect)
{
    // The counter gives each clip its own id (clip1, clip2), because the group below finds its
    // clip path by that id alone.
    const QString id = QStringLiteral("clip%1").arg(++m_clipCount);
    m_xml.writeStartElement(QStringLiteral("clipPath"));
    m_xml.writeAttribute(QStringLiteral("id"), id);
    m_xml.writeEmptyElement(QStringLiteral("rect"));
    m_xml.writeAttribute(QStringLiteral("x"), number(rect.x()));
    m_xml.writeAttribute(QStringLiteral("y"), number(rect.y()));
    m_xml.writeAttribute(QStringLiteral("width"), number(rect.width()));
    m_xml.writeAttribute(QStringLiteral("height"), number(rect.height()));
    // Ends the clipPath; the rect was written as an empty element and needs no end of its own.
    m_xml.writeEndElement();
    m_xml.writeStartElement(QStringLiteral("g"));
    m_xml.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(id));
}

// Opens a nested svg that cuts off what lies outside the rectangle, without needing an id.
void SvgShapes::beginViewport(const QRectF &rect)
{
    m_xml.writeStartElement(QStringLiteral("svg"));
    m_xml.writeAttribute(QStringLiteral("x"), number(rect.x()));
    m_xml.writeAttribute(QStringLiteral("y"), number(rect.y()));
    m_xml.writeAttribute(QStringLiteral("width"), number(rect.width()));
    m_xml.writeAttribute(QStringLiteral("height"), number(rect.height()));
    // The view box repeats the viewport's own rectangle, so nothing is shifted or scaled: with a
    // rectangle at (10, 20), a shape drawn at (15, 25) still appears at (15, 25).
    m_xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("%1 %2 %3 %4")
                                                        .arg(number(rect.x()), number(rect.y()), number(rect.width()),
                                                             number(rect.height())));
    m_xml.writeAttribute(QStringLiteral("overflow"), QStringLiteral("hidden"));
}

// Must follow directly on the start of an element, while attributes can still be written to it.
void SvgShapes::paintAttributes(const Pen &pen, const QString &fill)
{
    // "none" is written out because SVG fills a shape with black when the attribute is absent.
    m_xml.writeAttribute(QStringLiteral("fill"), fill.isEmpty() ? QStringLiteral("none") : fill);
    // With no stroke attribute SVG draws no outline, so width and dashes would have no effect.
    if (pen.colour.isEmpty())
        return;
    m_xml.writeAttribute(QStringLiteral("stroke"), pen.colour);
    m_xml.writeAttribute(QStringLiteral("stroke-width"), number(pen.width));
    if (!pen.dashes.isEmpty())
        m_xml.writeAttribute(QStringLiteral("stroke-dasharray"), pen.dashes);
}

void SvgShapes::rect(const QRectF &rect, const Pen &pen, const QString &fill)
{
    m_xml.writeEmptyElement(QStringLiteral("rect"));
    m_xml.writeAttribute(QStringLiteral("x"), number(rect.x()));
    m_xml.writeAttribute(QStringLiteral("y"), number(rect.y()));
    m_xml.writeAttribute(QStringLiteral("width"), number(rect.width()));
    m_xml.writeAttribute(QStringLiteral("height"), number(rect.height()));
    paintAttributes(pen, fill);
}

void SvgShapes::ellipse(const QPointF &centre, qreal rx, qreal ry, const Pen &pen, const QString &fill)
{
    m_xml.writeEmptyElement(QStringLiteral("ellipse"));
    m_xml.writeAttribute(QStringLiteral("cx"), number(centre.x()));
    m_xml.writeAttribute(QStringLiteral("cy"), number(centre.y()));
    m_xml.writeAttribute(QStringLiteral("rx"), number(rx));
    m_xml.writeAttribute(QStringLiteral("ry"), number(ry));
    paintAttributes(pen, fill);
}

// The vertices become pairs such as "0,0 10,0 5,8". SVG joins the last one to the first, so the
// starting point need not be repeated.
void SvgShapes::polygon(const std::vector<QPointF> &vertices, const Pen &pen, const QString &fill)
{
    QStringList points;
    points.reserve(qsizetype(vertices.size()));
    for (const QPointF &v : vertices)
        points << number(v.x()) + QLatin1Char(',') + number(v.y());
    m_xml.writeEmptyElement(QStringLiteral("polygon"));
    m_xml.writeAttribute(QStringLiteral("points"), points.join(QLatin1Char(' ')));
    paintAttributes(pen, fill);
}

void SvgShapes::line(const QLineF &line, const Pen &pen)
{
    m_xml.writeEmptyElement(QStringLiteral("line"));
    m_xml.writeAttribute(QStringLiteral("x1"), number(line.x1()));
    m_xml.writeAttribute(QStringLiteral("y1"), number(line.y1()));
    m_xml.writeAttribute(QStringLiteral("x2"), number(line.x2()));
    m_xml.writeAttribute(QStringLiteral("y2"), number(line.y2()));
    // The dashes are taken out of a copy because this method writes them itself after the cap; if
    // paintAttributes wrote them too, the attribute would appear twice, which XML forbids.
    Pen solid = pen;
    solid.dashes.clear();
    paintAttributes(solid, QString());
    // Both caps reach half the stroke width beyond the end points, so a line of width 2 looks one
    // unit longer at each end. On a dashed line this applies to each dash and narrows the gaps.
    m_xml.writeAttribute(QStringLiteral("stroke-linecap"), pen.roundCap ? QStringLiteral("round") : QStringLiteral("square"));
    if (!pen.dashes.isEmpty())
        m_xml.writeAttribute(QStringLiteral("stroke-dasharray"), pen.dashes);
}

// The origin lies on the baseline, not at the top of the letters, and the font's anchor decides
// whether the text starts, centres or ends there.
void SvgShapes::text(const QPointF &origin, const QString &text, const Font &font, const QString &colour)
{
    if (text.isEmpty())
        return;
    m_xml.writeStartElement(QStringLiteral("text"));
    // Written only where it changes the result. Even then SVG 1.1 shows a line break or tab as a
    // blank, so the text stays on one line.
    if (blanksMatter(text))
        m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    m_xml.writeAttribute(QStringLiteral("x"), number(origin.x()));
    m_xml.writeAttribute(QStringLiteral("y"), number(origin.y()));
    m_xml.writeAttribute(QStringLiteral("font-family"), font.family);
    m_xml.writeAttribute(QStringLiteral("font-size"), number(font.pixels));
    m_xml.writeAttribute(QStringLiteral("font-weight"), font.weight);
    if (font.italic)
        m_xml.writeAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
    if (!font.anchor.isEmpty())
        m_xml.writeAttribute(QStringLiteral("text-anchor"), font.anchor);
    // An empty colour makes the text invisible instead of falling back to SVG's black.
    m_xml.writeAttribute(QStringLiteral("fill"), colour.isEmpty() ? QStringLiteral("none") : colour);
    m_xml.writeCharacters(xmlSafe(text));
    m_xml.writeEndElement();
}

} // namespace brenvo
