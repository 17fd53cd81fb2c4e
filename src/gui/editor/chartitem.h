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

protected:
    // Whether draw() may cut its drawing with ItemSink::clip; an item that never does is painted
    // without saving the painter's whole state (an allocation per item and paint).
    virtual bool mayClip() const { return true; }
};

} // namespace brenvo
