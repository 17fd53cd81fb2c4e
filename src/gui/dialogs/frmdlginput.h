// The input dialog "Διάβασε": the prompt message and the variable that receives the line read.
#pragma once

#include "dialogs/messagedialog.h"

namespace brenvo {

class frmDlgInput : public MessageDialog
{
    Q_OBJECT
public:
    frmDlgInput(BlockDialogs &dialogs, QWidget *owner);
};

} // namespace brenvo
