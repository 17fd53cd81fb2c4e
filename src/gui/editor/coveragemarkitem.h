// One mark of what the exercise's tests ran, laid over the canvas after a self-check: a block
// the tests ran (a light green wash and frame), a block they never ran (a dashed red frame), or
// a decision's branch they never took (its line dashed in red, its label framed). The tool tip
// says what was never tried. It belongs to the editor's view, not to the chart.
#pragma once

#include <QGraphicsItem>
#include <QPainterPath>
#include <QString>

namespace brenvo {

class CoverageMarkItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 5 };
    enum class Kind {
        Ran,     // a block some test ran
        NotRun,  // a block no test ran
        Untaken  // a decision's branch no test took
    };

    // tag: the block's TagID (for Untaken, the decision's); yes: which branch (Untaken only).
    CoverageMarkItem(Kind kind, const QString &tag, bool yes, QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    Kind kind() const { return m_kind; }
    QString tag() const { return m_tag; }
    bool yes() const { return m_yes; }

    // Lies over the block element at element (canvas pixels) whose outline has shape code shape
    // (the wash fills the outline, the frame goes round the element).
    void overBlock(const QRectF &element, int shape);
    // Lies along the line from p1 to p2, framing its label at label (empty: no label shown).
    void overLine(const QPointF &p1, const QPointF &p2, const QRectF &label);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    static QColor ranColour();
    static QColor untriedColour();

private:
    Kind m_kind;
    QString m_tag;
    bool m_yes;
    QRectF m_rect;  // the block element, or the label of the line
    QPainterPath m_outline; // the block's outline, canvas pixels
    QPointF m_p1;   // the line's segment (Untaken)
    QPointF m_p2;
};

} // namespace brenvo
