// The objects of one user window, in insertion order, optionally keyed by name (keys compared
// without regard to case), and the loading of an objects text into them.
#pragma once

#include "windows/cgui_obj.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace brenvo {

class GuiControlParent;

class GUI_Collection
{
public:
    explicit GUI_Collection(GuiControlParent *parent = nullptr) : Parent(parent) {}

    GuiControlParent *Parent; // the window that owns the control arrays

    // Creates an object and its control. Unknown type: message, nothing created, nullptr. A key
    // already in use: message, nothing created, nullptr. An empty key adds without key.
    cGUI_obj *Add(const QString &sID, const QString &sTYPE, const QString &sKey);
    // By name (any case) or by 1-based position; nullptr when there is none.
    cGUI_obj *item(const QString &key) const;
    cGUI_obj *item(int position) const;
    int Count() const { return int(m_items.size()); }
    // Removes the element from the collection (its control stays with the window).
    void Remove(const QString &key);
    void Remove(int position);

    // The first object whose control has this index within its array and whose type is sTYPE.
    cGUI_obj *getObjectFromIndex(int Index, const QString &sTYPE) const;

    // Fills the collection from an objects text; keyed adds each object under its name. An
    // object whose type is unknown, whose name is taken or whose numbers overflow is skipped
    // after a message, and loading goes on with the next one.
    void loadWindowObjects(const QString &objectsText, bool keyed);

    static QString unknownTypeMessage(const QString &type);
    static QString duplicateNameMessage(const QString &name);
    static QString numberOverflowMessage(const QString &name);

    // The objects in insertion order.
    std::vector<cGUI_obj *> objects() const;

private:
    struct Entry {
        std::unique_ptr<cGUI_obj> obj;
        QString key; // lower-case key, empty when added without one
    };
    std::vector<Entry> m_items;
    QHash<QString, cGUI_obj *> m_byKey; // lower-case key -> object
};

} // namespace brenvo
