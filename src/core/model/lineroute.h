// Geometry of a connector line: where it leaves its source block and enters its target block,
// the arrow head at the target end and the position of its caption label.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

namespace brenvo {

// Everything drawn for one line, in canvas pixels.
struct LineGeometry {
    bool placed = false;     // the line item has end points (false until the first routing)
    QPointF p1;              // start on the source block
    QPointF p2;              // end on the target block: the arrow tip
    QPointF dotTopLeft;      // top-left of the end dot
    QSizeF dotSize;          // size of the end dot
    QPointF upEnd;           // far end of the first barb (arrUp)
    QPointF downEnd;         // far end of the second barb (arrDown)
    bool labelPlaced = false;// the label has been positioned
    QPointF labelTopLeft;    // top-left of the caption label
    QSizeF labelSize;        // size of the caption label
    bool labelVisible = false; // shown while the caption is not empty
    quint64 arrowRevision = 0; // counts redraws of the line and arrow head (views bring them to front)
    quint64 labelRevision = 0; // counts changes of the label's text or size (not of its position)
};

class LineRoute
{
public:
    // Start point on A facing B and end point on B facing A, tested right, below, left, top.
    static void endPoints(const QRectF &a, const QRectF &b, QPointF *start, QPointF *end);
    // Places the dot and the two 15-pixel barbs at the tip p2 of a line from p1.
    static void arrowHead(const QPointF &p1, const QPointF &p2, LineGeometry *g);
    // The arcsine and arccosine used for the barbs, with their exact values at +-1.
    static double asn(double x);
    static double acs(double x);
};

} // namespace brenvo
