// A broad translucent stroke laid over a connector line: the line a dropped block would be
// spliced into, or the line auto-connect has just made. It sits above every line and below the
// blocks, and follows the line's routed geometry.
#pragma once

#include <QColor>
#include <QGraphicsObject>

namespace brenvo {

class cLine;

class LineHighlightItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit LineHighlightItem(const QColor &colour, QGraphicsItem *parent = nullptr);

    // Lies over `line` (its segment as routed now), or hides for nullptr.
    void showOver(const cLine *line);
    // The element set of the line shown over, 0 when hidden.
    int lineElement() const { return isVisible() ? m_element : 0; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Width of the stroke in canvas pixels.
    static constexpr qreal kWidth = 7.0;
    // Stacking: above every line item, below every block.
    static constexpr qreal kZ = 5e11;

private:
    QColor m_colour;   // stroke colour
    QPointF m_p1;      // segment shown
    QPointF m_p2;
    int m_element = 0; // its line's element set
};

} // namespace brenvo
