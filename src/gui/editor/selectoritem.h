// The selection frame shp_Selector: a 2-pixel dark purple ring drawn inside its own rectangle,
// beneath the block elements, so it shows as a ring around the framed block.
#pragma once

#include <QGraphicsItem>

namespace brenvo {

class SelectorItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 3 };

    SelectorItem();

    int type() const override { return Type; }
    // Places the frame; the rectangle is the frame's outer edge in canvas pixels.
    void setFrame(const QRectF &rect);
    QRectF frame() const { return m_frame; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF m_frame; // outer edge of the ring, whole pixels
};

} // namespace brenvo
