// Function dialog.
#include "dialogs/frmdlgfunction.h"

#include "dialogs/blockdialogs.h"
#include "dialogs/frmlists.h"
#include "model/actiontable.h"
#include "services/twips.h"

#include <QPushButton>
#include <QComboBox>
#include <QLabel>

namespace brenvo {

// Edits a function block through three labelled combo boxes. A block's name, argument and result
// enter through fill and leave through content, which puts them into the first, second and third
// parameter in that order. The recent lists supply the suggestions of all three fields, and one
// set of label and field pairs serves both the placing of the rows and the reckoning of their
// width.
frmDlgFunction::frmDlgFunction(BlockDialogs &dialogs, QWidget *owner)
    : BlockDialog(dialogs, owner, "frmDlgFunction", QStringLiteral("Συνάρτηση"), 3885, 2490)
{
    m_lblFunctionName = label("lblFunctionName", QStringLiteral("Όνομα συνάρτησης:"));
    m_cboxFunctionName = editableCombo("cboxFunctionName");
    m_lblParam1 = label("lblParam1", QStringLiteral("Μεταβλητές:"));
    m_cboxParam1 = editableCombo("cboxParam1");
    m_lblResult = label("lblResult", QStringLiteral("Καταχώρηση σε:"));
    m_cboxResult = editableCombo("cboxResult");
    // Screen readers name each field by its label.
    m_lblFunctionName->setBuddy(m_cboxFunctionName);
    m_lblParam1->setBuddy(m_cboxParam1);
    m_lblResult->setBuddy(m_cboxResult);
    setTabOrder(m_cboxFunctionName, m_cboxParam1);
    setTabOrder(m_cboxParam1, m_cboxResult);
    setTabOrder(m_cboxResult, cmdOK());
    finishLoading();
}

std::vector<BlockDialog::Row> frmDlgFunction::rows() const
{
    return {{m_lblFunctionName, m_cboxFunctionName}, {m_lblParam1, m_cboxParam1}, {m_lblResult, m_cboxResult}};
}

QWidget *frmDlgFunction::firstField() const
{
    return m_cboxFunctionName;
}

void frmDlgFunction::fill(const QString &name, const QString &argument, const QString &result)
{
    m_cboxFunctionName->setEditText(name);
    m_cboxParam1->setEditText(argument);
    m_cboxResult->setEditText(result);
}

bool frmDlgFunction::content(BlockContent &current)
{
    // The action code is fixed, and the texts are passed on as typed: empty fields are not
    // refused, and the result is true in every case.
    current.zAction = ActionTable::codeOf(ActionKind::Function);
    current.zParam1 = m_cboxFunctionName->currentText();
    current.zParam2 = m_cboxParam1->currentText();
    current.zParam3 = m_cboxResult->currentText();
    return true;
}

void frmDlgFunction::addToRecentLists()
{
    // Only the function name is remembered. The argument and result are offered recent values but
    // add none from here.
    dialogs().lists().addRecentFunc(m_cboxFunctionName->currentText());
}

void frmDlgFunction::refillCombos()
{
    const frmLists &lists = dialogs().lists();
    lists.fillCombo_func(m_cboxFunctionName);
    lists.fillCombo_var_val(m_cboxParam1);
    lists.fillCombo_var_val(m_cboxResult);
}

void frmDlgFunction::layoutFields(int width, int)
{
    layoutRows(rows(), margin(), margin(), width - margin(), Twips::toPixels(190));
}

int frmDlgFunction::fieldsHeight() const
{
    // The 3 must equal the number of pairs in rows(); a row added there needs its height counted
    // here.
    return margin() + rowsHeight(3);
}

int frmDlgFunction::fieldsWidth() const
{
    return margin() + rowsWidth(rows(), Twips::toPixels(1500)) + Twips::toPixels(190);
}

} // namespace brenvo
