// Pure geometry of a block's picture: the outline for its shape code in the element's own pixel
// coordinates, and where its two captions go. Drawing code turns this into pixels.
#pragma once

#include <QPoint>
#include <QPointF>
#include <vector>

namespace brenvo {

class BlockOutline
{
public:
    enum class Kind {
        None,    // unknown shape code: no outline, captions only
        Box,     // one-pixel frame from (0, 0) to (w, h), filled inside
        Ellipse, // ellipse (also the circle) around centre with semi-axes rx, ry
        Polygon  // closed polygon through the vertices
    };

    Kind kind = Kind::None;
    int w = 0;          // last pixel column (width - 1)
    int h = 0;          // last pixel row (height - 1)
    double cx = 0;      // w / 2, not rounded
    double cy = 0;      // h / 2, not rounded
    QPointF centre;     // ellipse centre
    double rx = 0;      // horizontal semi-axis of the ellipse
    double ry = 0;      // vertical semi-axis of the ellipse
    std::vector<QPoint> vertices; // polygon corners, in drawing order

    // The outline of shape code `shape` in an element of width x height pixels. Polygon vertices
    // that use cx or cy are rounded to the nearest pixel with halves to the even neighbour.
    static BlockOutline of(int shape, int width, int height);
    // Whether the shape code draws an outline at all.
    static bool isKnownShape(int shape);
    // Rounds to the nearest whole number, halves to the even neighbour (34.5 -> 34, 19.5 -> 20).
    static int roundHalfEven(double v);
};

// Top-left corners of the captions of a block, in element pixels (fractions kept).
struct CaptionPlacement {
    QPointF upper;   // sCaptionUp, used only when it is not empty
    QPointF caption; // sCaption

    // cx, cy as in BlockOutline; the sizes are those of the texts in the caption font. With an
    // upper caption it sits just above the middle line and the caption just below; without one
    // the caption is centred both ways.
    static CaptionPlacement of(double cx, double cy, bool hasUpper, double upperWidth, double upperHeight,
                               double captionWidth, double captionHeight);
};

} // namespace brenvo
