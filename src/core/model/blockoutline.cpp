// Block outline geometry.
#include "model/blockoutline.h"

#include "model/blockkindtable.h"

#include <cmath>
#include <limits>

namespace brenvo {

// The fraction is taken from the floor, so negative values follow the same rule: -2.5 has floor -3
// and fraction 0.5, and as -3 is odd the result is -2. The callers in of() pass halves of whole
// numbers, which a double holds exactly, so the test for a tie is reliable.
int BlockOutline::roundHalfEven(double v)
{
    const double down = std::floor(v);
    const double frac = v - down;
    double r;
    if (frac < 0.5)
        r = down;
    else if (frac > 0.5)
        r = down + 1.0;
    else
        r = (std::fmod(down, 2.0) == 0.0) ? down : down + 1.0;
    return int(r);
}

// Must list the same codes as the cases of of(); a code added to only one of them would be
// reported as known yet have no outline, or the reverse.
bool BlockOutline::isKnownShape(int shape)
{
    switch (shape) {
    case ShapeRectangle:
    case ShapeEllipse:
    case ShapeCircle:
    case ShapeParallelogram:
    case ShapeDiamond:
    case ShapeHexagon:
        return true;
    default:
        return false;
    }
}

BlockOutline BlockOutline::of(int shape, int width, int height)
{
    // The extents and centre are filled before the shape is looked at, so an unknown code still
    // yields a usable centre for the captions.
    BlockOutline o;
    o.w = width - 1;
    o.h = height - 1;
    o.cx = o.w / 2.0;
    o.cy = o.h / 2.0;
    const int w = o.w;
    const int h = o.h;
    const int rcx = roundHalfEven(o.cx);
    const int rcy = roundHalfEven(o.cy);

    switch (shape) {
    case ShapeRectangle:
        o.kind = Kind::Box;
        break;
    case ShapeEllipse: {
        // A circle with radius cx and aspect h / w: below 1 the radius is the horizontal
        // semi-axis, from 1 up the vertical one.
        o.kind = Kind::Ellipse;
        o.centre = QPointF(o.cx, o.cy);
        double aspect;
        // A one-pixel-wide element has w = 0; the infinite aspect stands in for the division and
        // ends as rx = 0 below.
        if (w != 0)
            aspect = double(h) / double(w);
        else
            aspect = (h == 0) ? 1.0 : std::numeric_limits<double>::infinity();
        if (aspect < 1.0) {
            o.rx = o.cx;
            o.ry = o.cx * aspect;
        } else {
            o.ry = o.cx;
            o.rx = std::isinf(aspect) ? 0.0 : o.cx / aspect;
        }
        break;
    }
    case ShapeCircle:
        o.kind = Kind::Ellipse;
        o.centre = QPointF(o.cx, o.cy);
        o.rx = o.cx;
        o.ry = o.cx;
        break;
    case ShapeParallelogram:
        o.kind = Kind::Polygon;
        // The slant is a fixed 10 pixels: 100 x 50 gives (10,0), (99,0), (89,49), (0,49).
        o.vertices = {QPoint(10, 0), QPoint(w, 0), QPoint(w - 10, h), QPoint(0, h)};
        break;
    case ShapeDiamond:
        o.kind = Kind::Polygon;
        o.vertices = {QPoint(rcx, 0), QPoint(w, rcy), QPoint(rcx, h), QPoint(0, rcy)};
        break;
    case ShapeHexagon:
        o.kind = Kind::Polygon;
        o.vertices = {QPoint(0, rcy), QPoint(10, 0), QPoint(w - 10, 0),
                      QPoint(w, rcy), QPoint(w - 10, h), QPoint(10, h)};
        break;
    default:
        o.kind = Kind::None;
        break;
    }
    return o;
}

CaptionPlacement CaptionPlacement::of(double cx, double cy, bool hasUpper, double upperWidth, double upperHeight,
                                      double captionWidth, double captionHeight)
{
    CaptionPlacement p;
    // With centre (50, 30), an upper text of 40 x 12 goes to (30, 18) and a caption 60 wide to
    // (20, 30); without the upper text a caption 14 high goes to (20, 23).
    if (hasUpper) {
        p.upper = QPointF(cx - upperWidth / 2.0, cy - upperHeight);
        p.caption = QPointF(cx - captionWidth / 2.0, cy);
    } else {
        p.caption = QPointF(cx - captionWidth / 2.0, cy - captionHeight / 2.0);
    }
    return p;
}

} // namespace brenvo
