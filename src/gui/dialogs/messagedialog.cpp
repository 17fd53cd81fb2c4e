// Input and output dialogs' shared form.
#include "dialogs/messagedialog.h"

#include "dialogs/blockdialogs.h"
#include "dialogs/frmlists.h"
#include "services/twips.h"

#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace brenvo {

MessageDialog::MessageDialog(BlockDialogs &dialogs, QWidget *owner, const char *objectName, const QString &caption,
                             int twipsWidth, int twipsHeight, const QString &action)
    : BlockDialog(dialogs, owner, objectName, caption, twipsWidth, twipsHeight)
    , m_action(action)
{
    m_lblText = label("lblText", QStringLiteral("Μήνυμα:"));
    m_txtText = new QLineEdit(this);
    m_txtText->setObjectName(QStringLiteral("txtText"));
    m_lblVarName = label("lblVarName", QStringLiteral("Όνομα μεταβλητής:"));
    m_cboxVarName = editableCombo("cboxVarName");
    // Screen readers name each field by its label.
    m_lblText->setBuddy(m_txtText);
    m_lblVarName->setBuddy(m_cboxVarName);
    setTabOrder(m_txtText, m_cboxVarName);
    setTabOrder(m_cboxVarName, cmdOK());
}

std::vector<BlockDialog::Row> MessageDialog::rows() const
{
    return {{m_lblText, m_txtText}, {m_lblVarName, m_cboxVarName}};
}

QWidget *MessageDialog::firstField() const
{
    return m_txtText;
}

void MessageDialog::fill(const QString &message, const QString &varName)
{
    m_txtText->setText(message);
    m_cboxVarName->setEditText(varName);
}

bool MessageDialog::content(BlockContent &current)
{
    // The code given at construction replaces whatever action the block had; zParam3 is left as it
    // was.
    current.zAction = m_action;
    current.zParam1 = m_txtText->text();
    current.zParam2 = m_cboxVarName->currentText();
    return true;
}

// The variable name is remembered but the message is not. The list it joins also fills the operand
// combos of the condition dialog.
void MessageDialog::addToRecentLists()
{
    dialogs().lists().addRecentVarVal(m_cboxVarName->currentText());
}

void MessageDialog::refillCombos()
{
    dialogs().lists().fillCombo_var_val(m_cboxVarName);
}

void MessageDialog::layoutFields(int width, int)
{
    layoutRows(rows(), margin(), margin(), width - margin(), Twips::toPixels(190));
}

int MessageDialog::fieldsHeight() const
{
    // The 2 must match the number of entries in rows().
    return margin() + rowsHeight(2);
}

int MessageDialog::fieldsWidth() const
{
    return margin() + rowsWidth(rows(), Twips::toPixels(1500)) + Twips::toPixels(190);
}

} // namespace brenvo
