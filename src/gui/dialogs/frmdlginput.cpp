// Input dialog.
#include "dialogs/frmdlginput.h"

#include "model/actiontable.h"

namespace brenvo {

// Gives the shared message form the caption, size and action code of an input block.
frmDlgInput::frmDlgInput(BlockDialogs &dialogs, QWidget *owner)
    : MessageDialog(dialogs, owner, "frmDlgInput", QStringLiteral("Διάβασε"), 3600, 1665,
                    ActionTable::codeOf(ActionKind::Input))
{
    finishLoading();
}

} // namespace brenvo
