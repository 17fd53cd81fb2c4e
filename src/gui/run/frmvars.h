// The variables window frmVars: a small tool window whose grid shows every variable of the run,
// name and value, in creation order under the title row. Its close box only hides it.
#pragma once

#include <QWidget>

class QTableView;

namespace brenvo {

class VariableStore;
class VariablesModel;

class frmVars : public QWidget
{
    Q_OBJECT
public:
    frmVars(const VariableStore &store, QWidget *owner);

    QTableView *grid() const { return m_grid; }
    VariablesModel *model() const { return m_model; }
    // Shows the store's present state (the run calls it at its own pace).
    void refresh();
    // Shows the window modeless (where it opens is the run's choice).
    void showWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTableView *m_grid;       // grid
    VariablesModel *m_model;  // the store as the grid sees it
};

} // namespace brenvo
