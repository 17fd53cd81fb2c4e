// Condition dialog.
#include "dialogs/frmdlgif.h"

#include "dialogs/blockdialogs.h"
#include "dialogs/frmlists.h"
#include "services/twips.h"

#include <QPushButton>
#include <QComboBox>

namespace brenvo {

// Edits a decision block as one row: operand, comparison, operand. The vector returned here ties
// the parts together: the constructor builds the operator list from it, and content() passes it to
// chosenAction() to turn the chosen entry back into an action. Both must use the same vector,
// since its order is the order of the list. fill() goes the other way, from an action to the
// operator shown.
const std::vector<ActionKind> &frmDlgIf::decisions()
{
    static const std::vector<ActionKind> kinds = {ActionKind::IfEqual,        ActionKind::IfLess,
                                                  ActionKind::IfGreater,      ActionKind::IfGreaterEqual,
                                                  ActionKind::IfLessEqual,    ActionKind::IfDifferent};
    return kinds;
}

frmDlgIf::frmDlgIf(BlockDialogs &dialogs, QWidget *owner)
    : BlockDialog(dialogs, owner, "frmDlgIf", QStringLiteral("Συνθήκη Ελέγχου"), 4635, 1185)
{
    m_cboxOperand1 = editableCombo("cboxOperand1");
    m_cboxOperation = operatorList("cboxOperation", operatorsOf(decisions()));
    m_cboxOperand2 = editableCombo("cboxOperand2");
    // The row has no labels: screen readers are told what each field is.
    m_cboxOperand1->setAccessibleName(QStringLiteral("Τελεσταίος 1"));
    m_cboxOperation->setAccessibleName(QStringLiteral("Σύγκριση"));
    m_cboxOperand2->setAccessibleName(QStringLiteral("Τελεσταίος 2"));
    setTabOrder(m_cboxOperand1, m_cboxOperation);
    setTabOrder(m_cboxOperation, m_cboxOperand2);
    setTabOrder(m_cboxOperand2, cmdOK());
    finishLoading();
}

QWidget *frmDlgIf::firstField() const
{
    return m_cboxOperand1;
}

void frmDlgIf::fill(const QString &operand1, ActionKind decision, const QString &operand2)
{
    m_cboxOperand1->setEditText(operand1);
    chooseOperator(m_cboxOperation, decision);
    m_cboxOperand2->setEditText(operand2);
}

bool frmDlgIf::content(BlockContent &current)
{
    // The comparison is not stored as text but as the action code: choosing the second entry, "<",
    // stores the code of ActionKind::IfLess. zParam3 is left as it was.
    current.zAction = ActionTable::codeOf(chosenAction(m_cboxOperation, decisions()));
    current.zParam1 = m_cboxOperand1->currentText();
    current.zParam2 = m_cboxOperand2->currentText();
    return true;
}

// The operator combo is not refilled, because its entries are fixed by decisions().
void frmDlgIf::refillCombos()
{
    dialogs().lists().fillCombo_var_val(m_cboxOperand1);
    dialogs().lists().fillCombo_var_val(m_cboxOperand2);
}

void frmDlgIf::layoutFields(int width, int)
{
    layoutOperandRow(m_cboxOperand1, m_cboxOperation, m_cboxOperand2, margin(), margin(), width);
}

int frmDlgIf::fieldsHeight() const
{
    return margin() + rowHeight();
}

int frmDlgIf::fieldsWidth() const
{
    // Reserves 1200 twips for each of the two operands beside the operator combo at its current
    // width.
    return margin() + m_cboxOperation->width() + Twips::toPixels(270) + 2 * Twips::toPixels(1200);
}

} // namespace brenvo
