// Line hit test.
#include "model/linehit.h"

#include "model/cline.h"
#include "model/line_collection.h"

#include <algorithm>
#include <cmath>

namespace brenvo {

// Finds the placed line closest to a canvas point by scanning the collection in order and dropping
// candidates through cheap tests before measuring the distance to the segment itself.
double LineHit::distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double lengthSquared = dx * dx + dy * dy;
    // Stays 0 for a zero-length segment, which measures to a. Otherwise the projection is clamped
    // to the ends: with a (0,0), b (10,0) and p (13,4), 1.3 becomes 1 and the distance is 5.
    double t = 0.0;
    if (lengthSquared > 0.0)
        t = std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

cLine *LineHit::nearest(const Line_Collection &lines, const QPointF &point, double tolerance, const QString &exceptTag)
{
    cLine *best = nullptr;
    double bestDistance = tolerance;
    for (cLine *line : lines.lines()) {
        const LineGeometry &g = line->geometry();
        if (!g.placed)
            continue;
        if (!exceptTag.isEmpty() && (line->sFrom() == exceptTag || line->sTo() == exceptTag))
            continue;
        // A cheap box test first: charts hold thousands of lines and this runs on every move.
        if (point.x() < std::min(g.p1.x(), g.p2.x()) - tolerance || point.x() > std::max(g.p1.x(), g.p2.x()) + tolerance
            || point.y() < std::min(g.p1.y(), g.p2.y()) - tolerance || point.y() > std::max(g.p1.y(), g.p2.y()) + tolerance)
            continue;
        const double d = distanceToSegment(point, g.p1, g.p2);
        // The limit starts at the tolerance, so a distance equal to it counts; of equally near
        // lines the later one wins.
        if (d <= bestDistance) {
            best = line;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace brenvo
