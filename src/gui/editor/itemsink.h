// The drawing operations canvas items are made of. Each item describes itself once through
// this interface; a QPainter carries it out for the canvas and the PNG (PainterSink), and the
// SVG export writes it as vector shapes and text (SvgChartWriter), so the two cannot drift apart.
#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace brenvo {

// How an outline or a line is stroked. Shapes are drawn without smoothing, as QPainter draws
// them: a pen of odd width covers the pixels right of and below the geometric line.
struct Stroke {
    QColor colour;         // invalid: no outline
    int width = 1;         // in pixels
    bool roundCap = false; // line ends rounded (else square)

    static Stroke none() { return Stroke{}; }
};

class ItemSink
{
public:
    virtual ~ItemSink() = default;

    // Everything the item draws after this is cut at rect (item coordinates).
    virtual void clip(const QRect &rect) = 0;
    // Fills rect with colour, no outline.
    virtual void fillRect(const QRect &rect, const QColor &colour) = 0;
    // A rectangle as QPainter::drawRect draws it (the outline runs along rect's left and top
    // edges and one pixel past its right and bottom ones), the whole inside filled with fill
    // (none when invalid).
    virtual void rect(const QRect &rect, const Stroke &stroke, const QColor &fill) = 0;
    // The ellipse inscribed in rect.
    virtual void ellipse(const QRectF &rect, const Stroke &stroke, const QColor &fill) = 0;
    // The closed polygon through vertices, every corner pixel of its outline set.
    virtual void polygon(const std::vector<QPoint> &vertices, const Stroke &stroke, const QColor &fill) = 0;
    virtual void line(const QLineF &line, const Stroke &stroke) = 0;
    // One line of text whose baseline starts at origin.
    virtual void text(const QPointF &origin, const QString &text, const QFont &font, const QColor &colour) = 0;

    // What the chart is drawn on, where items clear the room around their outlines: invalid
    // for the canvas's own colour, white for paper.
    QColor ground() const { return m_ground; }
    void setGround(const QColor &colour) { m_ground = colour; }

private:
    QColor m_ground; // the colour of the ground, invalid: the canvas's
};

} // namespace brenvo
