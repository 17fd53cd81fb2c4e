// Out-of-line destructors of the control interfaces.
#include "windows/guicontrol.h"

namespace brenvo {

GuiControl::~GuiControl() = default;
GuiControlParent::~GuiControlParent() = default;

} // namespace brenvo
