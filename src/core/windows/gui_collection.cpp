// The object collection of a user window.
#include "windows/gui_collection.h"

#include "windows/guicontrol.h"
#include "windows/windowdefinition.h"

namespace brenvo {

// Keeps the objects of a window in a vector, which owns them and fixes their order, beside a hash
// that finds them by lower-case key. Add and Remove must change both together, since the hash
// holds bare pointers into objects the vector owns. Loading an objects text runs each record
// through Add and then overwrites the default text and geometry. Without a Parent objects still
// get created, but have no control and report no messages.
QString GUI_Collection::unknownTypeMessage(const QString &type)
{
    return QStringLiteral("Προσπάθεια εισαγωγής λάθος αντικειμένου: ") + type;
}

QString GUI_Collection::duplicateNameMessage(const QString &name)
{
    return QStringLiteral("Υπάρχει ήδη αντικείμενο με όνομα: ") + name;
}

QString GUI_Collection::numberOverflowMessage(const QString &name)
{
    return QStringLiteral("Λάθος διαστάσεις στο αντικείμενο: ") + name + QStringLiteral("\r\nΥπερχείλιση");
}

cGUI_obj *GUI_Collection::Add(const QString &sID, const QString &sTYPE, const QString &sKey)
{
    ControlType type;
    if (!WindowDefinition::typeFromCode(sTYPE, &type)) {
        if (Parent)
            Parent->showMessage(unknownTypeMessage(sTYPE));
        return nullptr;
    }
    // Lower-casing here, in item and in Remove is what makes "Ok" and "OK" the same key.
    const QString key = sKey.toLower();
    if (!key.isEmpty() && m_byKey.contains(key)) {
        if (Parent)
            Parent->showMessage(duplicateNameMessage(sKey));
        return nullptr;
    }
    auto obj = std::make_unique<cGUI_obj>();
    obj->sID = sID;
    obj->sTYPE = sTYPE;
    if (Parent) {
        obj->objGUI = Parent->createControl(type);
        // A placeholder text for a newly added object; loadWindowObjects replaces it with the text
        // of the record.
        switch (type) {
        case ControlType::Button: obj->setSText(QStringLiteral("button")); break;
        case ControlType::TextArea: obj->setSText(QStringLiteral("text area")); break;
        case ControlType::TextBox: obj->setSText(QStringLiteral("text box")); break;
        case ControlType::Picture: break;
        }
        if (obj->objGUI) {
            obj->objGUI->bringToFront();
            obj->objGUI->setShown(true);
        }
    }
    cGUI_obj *raw = obj.get();
    m_items.push_back({std::move(obj), key});
    if (!key.isEmpty())
        m_byKey.insert(key, raw);
    return raw;
}

cGUI_obj *GUI_Collection::item(const QString &key) const
{
    return m_byKey.value(key.toLower(), nullptr);
}

cGUI_obj *GUI_Collection::item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_items[size_t(position - 1)].obj.get();
}

void GUI_Collection::Remove(const QString &key)
{
    const QString k = key.toLower();
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Objects without a key store an empty one, so an empty search key must match nothing, or
        // it would remove the first of them.
        if (!k.isEmpty() && m_items[i].key == k) {
            Remove(int(i) + 1);
            return;
        }
    }
}

void GUI_Collection::Remove(int position)
{
    if (position < 1 || position > Count())
        return;
    const size_t i = size_t(position - 1);
    // The hash entry goes first: erasing destroys both the key needed here and the object the
    // entry points to.
    if (!m_items[i].key.isEmpty())
        m_byKey.remove(m_items[i].key);
    m_items.erase(m_items.begin() + std::ptrdiff_t(i));
}

cGUI_obj *GUI_Collection::getObjectFromIndex(int Index, const QString &sTYPE) const
{
    for (const Entry &e : m_items) {
        const cGUI_obj *o = e.obj.get();
        if (o->objGUI && o->objGUI->controlIndex() == Index && o->sTYPE == sTYPE)
            return e.obj.get();
    }
    return nullptr;
}

void GUI_Collection::loadWindowObjects(const QString &objectsText, bool keyed)
{
    for (const WindowObjectRecord &r : WindowDefinition::readObjects(objectsText)) {
        // An unknown type is left to Add, so a record with both faults gives one message, the one
        // about the type.
        if (r.overflow && WindowDefinition::typeFromCode(r.type, nullptr)) {
            if (Parent)
                Parent->showMessage(numberOverflowMessage(r.name));
            continue;
        }
        cGUI_obj *o = Add(r.name, r.type, keyed ? r.name : QString());
        if (!o)
            continue;
        o->setSText(r.text);
        // The casts lose nothing, as readNumber yields only values from -32768 to 32767.
        o->setX(qint16(r.x));
        o->setY(qint16(r.y));
        // A size of 0 or less is ignored by the setter, which leaves the control at the size it
        // was created with.
        o->setW(qint16(r.w));
        o->setH(qint16(r.h));
        o->sFunction1 = r.function1;
        o->sFunction2 = r.function2;
    }
}

std::vector<cGUI_obj *> GUI_Collection::objects() const
{
    std::vector<cGUI_obj *> out;
    out.reserve(m_items.size());
    for (const Entry &e : m_items)
        out.push_back(e.obj.get());
    return out;
}

} // namespace brenvo
