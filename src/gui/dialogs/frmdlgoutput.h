// The output dialog "Εμφάνισε": the message printed and the variable whose value follows it.
#pragma once

#include "dialogs/messagedialog.h"

namespace brenvo {

class frmDlgOutput : public MessageDialog
{
    Q_OBJECT
public:
    frmDlgOutput(BlockDialogs &dialogs, QWidget *owner);
};

} // namespace brenvo
