// The SVG elements charts are drawn with, written through one XML writer: outlines as rect,
// ellipse and polygon elements, lines as line elements, each text as one text element holding
// the text itself. The editor's SVG export and the grader's pictures of charts both write
// through it, so the two files read alike. Coordinates are written as given (at most two
// decimals); colours are "#rrggbb" names or "none".
#pragma once

#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QXmlStreamWriter>
#include <vector>

class QIODevice;

namespace brenvo {

class SvgShapes
{
public:
    // How an outline or a line is stroked.
    struct Pen {
        QString colour;        // empty: no outline
        qreal width = 1;       // in pixels
        bool roundCap = false; // line ends rounded (else square; lines only)
        QString dashes;        // stroke-dasharray, empty for a solid stroke
    };
    // The font of a text element.
    struct Font {
        QString family;        // font-family value (see familyList)
        qreal pixels = 12;     // font-size in the document's pixels
        QString weight = QStringLiteral("normal");
        bool italic = false;
        QString anchor;        // text-anchor ("middle"), empty for the start
    };

    explicit SvgShapes(QIODevice &out);

    QXmlStreamWriter &xml() { return m_xml; }

    // The svg element, width x height pixels showing viewBox (empty: "0 0 width height"),
    // with a title when one is given. Closed by endDocument.
    void beginDocument(qreal width, qreal height, const QString &viewBox, const QString &title);
    void endDocument();
    // A group; with a title (a viewer's tool tip) and a class when given. Closed by endGroup.
    void beginGroup(const QString &title = QString(), const QString &cssClass = QString());
    void endGroup();
    // A clip path of rect and a group cut by it; closed by endGroup.
    void beginClip(const QRectF &rect);
    // A nested svg element over rect, in the same coordinates, cutting what it holds at rect's
    // edges without an id (pictures on one page cannot clash); closed by endGroup.
    void beginViewport(const QRectF &rect);

    void rect(const QRectF &rect, const Pen &pen, const QString &fill);
    void ellipse(const QPointF &centre, qreal rx, qreal ry, const Pen &pen, const QString &fill);
    void polygon(const std::vector<QPointF> &vertices, const Pen &pen, const QString &fill);
    void line(const QLineF &line, const Pen &pen);
    // One line of text whose baseline starts (or is centred, by the font's anchor) at origin.
    void text(const QPointF &origin, const QString &text, const Font &font, const QString &colour);

    // A coordinate or length as an attribute value: at most two decimals, no trailing zeros.
    static QString number(qreal v);
    // The text with every character XML 1.0 cannot hold (control characters other than tab and
    // line breaks, unpaired surrogates, U+FFFE and U+FFFF) replaced by U+FFFD.
    static QString xmlSafe(const QString &text);
    // A font-family value: the family itself, then the generic family (e.g. "sans-serif").
    static QString familyList(const QString &family, const QString &generic);

private:
    void paintAttributes(const Pen &pen, const QString &fill);

    QXmlStreamWriter m_xml; // the document being written
    int m_clipCount = 0;    // clip paths written so far, for their ids
};

} // namespace brenvo
