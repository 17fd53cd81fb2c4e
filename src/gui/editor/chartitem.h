// Base of the canvas items that show the chart (blocks and the parts of lines): each describes
// its picture once, in draw(), which both the canvas and the SVG export use.
#pragma once

#include <QGraphicsItem>

namespace brenvo {

class ItemSink;

class ChartItem : public QGraphicsItem
{
public:
    // Describes the item's picture in item coordinates. Nothing is drawn when the item no longer
    // shows anything (detached, or off the scene).
    virtual void draw(ItemSink &sink) const = 0;

    // Draws through a PainterSink, without smoothing; painter's state is kept.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) final;
};

} // namespace brenvo
