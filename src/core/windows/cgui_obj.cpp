// The properties of a window object, read from and written to its control.
#include "windows/cgui_obj.h"

#include "windows/guicontrol.h"

namespace brenvo {

// Passes text and geometry straight through to the control, keeping no copy, so what is read is
// what the control holds now. Without a control reads give an empty text or 0 and writes do
// nothing. This test guards both text accessors, which makes a "PIC" object ignore texts.
bool cGUI_obj::hasText() const
{
    return objGUI && (sTYPE == QLatin1String("BUTTON") || sTYPE == QLatin1String("TAREA")
                      || sTYPE == QLatin1String("TBOX"));
}

QString cGUI_obj::sText() const
{
    return hasText() ? objGUI->text() : QString();
}

void cGUI_obj::setSText(const QString &text)
{
    if (hasText())
        objGUI->setText(text);
}

qint16 cGUI_obj::X() const { return objGUI ? qint16(objGUI->left()) : 0; }
qint16 cGUI_obj::Y() const { return objGUI ? qint16(objGUI->top()) : 0; }
qint16 cGUI_obj::w() const { return objGUI ? qint16(objGUI->width()) : 0; }
qint16 cGUI_obj::h() const { return objGUI ? qint16(objGUI->height()) : 0; }

void cGUI_obj::setX(qint16 twips)
{
    if (objGUI)
        objGUI->setLeft(twips);
}

void cGUI_obj::setY(qint16 twips)
{
    if (objGUI)
        objGUI->setTop(twips);
}

void cGUI_obj::setW(qint16 twips)
{
    // Only sizes are tested for sign; positions may be negative.
    if (objGUI && twips > 0)
        objGUI->setWidth(twips);
}

void cGUI_obj::setH(qint16 twips)
{
    if (objGUI && twips > 0)
        objGUI->setHeight(twips);
}

} // namespace brenvo
