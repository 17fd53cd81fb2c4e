// Line routing rules and arrow-head geometry.
#include "model/lineroute.h"

#include <algorithm>
#include <cmath>

namespace brenvo {

namespace {

// Edge midpoints of a rectangle, with sums taken in single precision.
QPointF rightMiddle(const QRectF &r) { return {float(r.left()) + float(r.width()), float(r.top()) + float(r.height()) / 2.0f}; }
QPointF bottomMiddle(const QRectF &r) { return {float(r.left()) + float(r.width()) / 2.0f, float(r.top()) + float(r.height())}; }
QPointF leftMiddle(const QRectF &r) { return {float(r.left()), float(r.top()) + float(r.height()) / 2.0f}; }
QPointF topMiddle(const QRectF &r) { return {float(r.left()) + float(r.width()) / 2.0f, float(r.top())}; }

float rightOf(const QRectF &r) { return float(r.left()) + float(r.width()); }
float bottomOf(const QRectF &r) { return float(r.top()) + float(r.height()); }

// The point on `from` that faces `to`, by the first rule that holds.
QPointF facingPoint(const QRectF &from, const QRectF &to)
{
    if (rightOf(from) < float(to.left()))
        return rightMiddle(from);
    if (bottomOf(from) < float(to.top()))
        return bottomMiddle(from);
    if (rightOf(to) < float(from.left()))
        return leftMiddle(from);
    return topMiddle(from);
}

} // namespace

void LineRoute::endPoints(const QRectF &a, const QRectF &b, QPointF *start, QPointF *end)
{
    *start = facingPoint(a, b);
    // The end rules are the start rules with the blocks exchanged, but tried in the order
    // "A right of B", "A below B", "A left of B", top: facingPoint(b, a) is exactly that.
    *end = facingPoint(b, a);
}

double LineRoute::asn(double x)
{
    if (x == 1.0)
        return 1.570796326795;
    if (x == -1.0)
        return -1.570796326795;
    return std::atan(x / std::sqrt(1.0 - x * x));
}

double LineRoute::acs(double x)
{
    if (x == 1.0)
        return 0.0;
    if (x == -1.0)
        return 3.14159265359;
    return std::atan(-x / std::sqrt(1.0 - x * x)) + 2.0 * std::atan(1.0);
}

void LineRoute::arrowHead(const QPointF &p1, const QPointF &p2, LineGeometry *g)
{
    const double dx = p1.x() - p2.x();
    const double dy = p1.y() - p2.y();
    const double len = std::sqrt(dx * dx + dy * dy);
    double c = 0.0;
    double s = 0.0;
    if (len != 0.0) {
        // Kept inside [-1, 1] so the arcsine and arccosine never see a rounding overshoot.
        c = std::clamp(dx / len, -1.0, 1.0);
        s = std::clamp(dy / len, -1.0, 1.0);
    }
    const double sn = asn(s);
    const double cs = acs(c);
    double upCos, upSin, downCos, downSin;
    if (s >= 0 && c >= 0) {
        upCos = std::cos(cs - 0.5); upSin = std::sin(sn - 0.5);
        downCos = std::cos(cs + 0.5); downSin = std::sin(sn + 0.5);
    } else if (s <= 0 && c >= 0) {
        upCos = std::cos(cs + 0.5); upSin = std::sin(sn - 0.5);
        downCos = std::cos(cs - 0.5); downSin = std::sin(sn + 0.5);
    } else if (s >= 0 && c <= 0) {
        upCos = std::cos(cs - 0.5); upSin = std::sin(sn + 0.5);
        downCos = std::cos(cs + 0.5); downSin = std::sin(sn - 0.5);
    } else {
        upCos = std::cos(cs + 0.5); upSin = std::sin(sn + 0.5);
        downCos = std::cos(cs - 0.5); downSin = std::sin(sn - 0.5);
    }
    g->dotTopLeft = QPointF(p2.x() - g->dotSize.width() / 2.0, p2.y() - g->dotSize.height() / 2.0);
    g->upEnd = QPointF(p2.x() + 15.0 * upCos, p2.y() + 15.0 * upSin);
    g->downEnd = QPointF(p2.x() + 15.0 * downCos, p2.y() + 15.0 * downSin);
}

} // namespace brenvo
