// What a window object's record needs from the control that shows it, and what a collection
// needs from the window that owns the controls. The run-time window and the designer implement
// both with widgets; the core tests with plain records.
#pragma once

#include "windows/windowdefinition.h"

#include <QString>

namespace brenvo {

class GuiControl
{
public:
    virtual ~GuiControl();
    // Index within its type's control array (1 for the first created; 0 is the template).
    virtual int controlIndex() const = 0;
    virtual ControlType controlType() const = 0;
    // A button's caption, a text box's or text area's contents; pictures have none.
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // Geometry in twips, relative to the owner's client area.
    virtual int left() const = 0;
    virtual int top() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void setLeft(int twips) = 0;
    virtual void setTop(int twips) = 0;
    virtual void setWidth(int twips) = 0;
    virtual void setHeight(int twips) = 0;
    virtual void setShown(bool shown) = 0;
    virtual void bringToFront() = 0;
};

class GuiControlParent
{
public:
    virtual ~GuiControlParent();
    // Creates the next control of the type's array as a copy of its template (index one above
    // the highest in use); the window keeps owning it.
    virtual GuiControl *createControl(ControlType type) = 0;
    // Hands a text to the message window.
    virtual void showMessage(const QString &text) = 0;
};

// The index rule of a control array: element 0 is the template, a new control gets one above
// the highest index in use, and indices are never reused while the window lives.
class ControlFamily
{
public:
    // The index for the next control, now taken.
    int allocate() { return m_next++; }
    // Number of controls of the array, the template included.
    int count() const { return m_next; }

private:
    int m_next = 1; // one above the highest index in use (0, the template, always exists)
};

} // namespace brenvo
