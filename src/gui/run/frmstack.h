// The stack window frmStack: a tool window whose grid shows the 250 slots of the value stack,
// each with its number, the "SP >" mark beside the top entry and the slot's value ("?" for a
// slot unused since the last clearing). Its close box only hides it.
#pragma once

#include <QWidget>

class QTableView;

namespace brenvo {

class StackModel;
class ValueStack;

class frmStack : public QWidget
{
    Q_OBJECT
public:
    frmStack(const ValueStack &stack, QWidget *owner);

    QTableView *grid() const { return m_grid; }
    StackModel *model() const { return m_model; }
    // Shows the stack's present state (the run calls it at its own pace).
    void refresh();
    // Shows the window modeless.
    void showWindow();

    // Column widths in twips: the row number and the mark; the value column takes the rest of
    // the grid less kSlackTwips.
    static constexpr int kNumberTwips = 500;
    static constexpr int kMarkTwips = 600;
    static constexpr int kSlackTwips = 500;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTableView *m_grid;    // grid
    StackModel *m_model;   // the stack as the grid sees it
};

} // namespace brenvo
