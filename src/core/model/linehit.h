// Finding the connector line that passes under a point of the canvas: a block dropped there is
// spliced into that line.
#pragma once

#include <QPointF>
#include <QString>

namespace brenvo {

class Line_Collection;
class cLine;

class LineHit
{
public:
    // The routed line whose segment passes nearest `point` and no farther than `tolerance`
    // (canvas pixels); lines that start or end at `exceptTag` are skipped. nullptr when none.
    static cLine *nearest(const Line_Collection &lines, const QPointF &point, double tolerance,
                          const QString &exceptTag = QString());
    // Distance from p to the segment from a to b.
    static double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b);
};

} // namespace brenvo
