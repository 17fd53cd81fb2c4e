// Output dialog.
#include "dialogs/frmdlgoutput.h"

#include "model/actiontable.h"
#include "services/fonts.h"

#include <QLineEdit>

namespace brenvo {

// Sets up the shared message form for output blocks and gives the message field the dialog text
// font before finishLoading() runs.
frmDlgOutput::frmDlgOutput(BlockDialogs &dialogs, QWidget *owner)
    : MessageDialog(dialogs, owner, "frmDlgOutput", QStringLiteral("Εμφάνισε"), 4005, 1680,
                    ActionTable::codeOf(ActionKind::Output))
{
    txtText()->setFont(Fonts::dialogText());
    finishLoading();
}

} // namespace brenvo
