// One object of a user window: its name, type and flows, and the control that holds its text
// and geometry (the only copy of them).
#pragma once

#include <QString>

namespace brenvo {

class GuiControl;

class cGUI_obj
{
public:
    GuiControl *objGUI = nullptr; // the control showing the object (owned by the window)
    QString sID;                  // the object's name
    QString sFunction1;           // left-click flow
    QString sFunction2;           // right-click flow
    QString sTYPE;                // type code

    // Caption of a button, contents of a text area or box; nothing for any other type.
    QString sText() const;
    void setSText(const QString &text);
    // Geometry in twips, 16-bit signed. Writing a width or height of 0 or less is ignored.
    qint16 X() const;
    void setX(qint16 twips);
    qint16 Y() const;
    void setY(qint16 twips);
    qint16 w() const;
    void setW(qint16 twips);
    qint16 h() const;
    void setH(qint16 twips);

    // The name a designer gives an object it deletes.
    static QString deletedName() { return QStringLiteral("<DELETED>"); }
    bool isDeleted() const { return sID == deletedName(); }

private:
    bool hasText() const;
};

} // namespace brenvo
