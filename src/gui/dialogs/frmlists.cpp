// Recent lists of the block dialogs.
#include "dialogs/frmlists.h"

#include "services/windowplacement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>

namespace brenvo {

frmLists::frmLists(QWidget *parent)
    : QDialog(parent)
    , m_varsVals(new QListWidget(this))
    , m_functions(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmLists"));
    WindowPlacement::centreOnOwner(this);
    setWindowTitle(QStringLiteral("Λίστα"));
    m_varsVals->setObjectName(QStringLiteral("ListBox_vars_vals"));
    m_functions->setObjectName(QStringLiteral("ListBox_functions"));
    auto *row = new QHBoxLayout(this);
    row->addWidget(m_varsVals);
    row->addWidget(m_functions);
    // The built-in functions come first, so a student can pick them before typing any name.
    for (const char *name : {"Fix", "FileDialog", "Clear", "ExtractFileName"})
        m_functions->addItem(QString::fromLatin1(name));
}

void frmLists::fillCombo(const QListWidget *list, QComboBox *combo)
{
    // Saved first, because clear() also empties the edit field.
    const QString kept = combo->currentText();
    combo->clear();
    combo->addItems(texts(list));
    // Adding entries to an empty combo selects the first one. The selection is dropped before the
    // text is restored, since setting the index to -1 empties the edit field too.
    combo->setCurrentIndex(-1);
    combo->setEditText(kept);
}

void frmLists::addRecent(QListWidget *list, const QString &text)
{
    if (text.isEmpty())
        return;
    // A repeated text keeps its old place: adding "a", "b", "a" leaves "a", "b".
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text)
            return;
    }
    list->addItem(text);
}

QStringList frmLists::texts(const QListWidget *list)
{
    QStringList out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void frmLists::fillCombo_var_val(QComboBox *combo) const
{
    fillCombo(m_varsVals, combo);
}

void frmLists::fillCombo_func(QComboBox *combo) const
{
    fillCombo(m_functions, combo);
}

void frmLists::addRecentVarVal(const QString &text)
{
    addRecent(m_varsVals, text);
}

void frmLists::addRecentFunc(const QString &text)
{
    addRecent(m_functions, text);
}

QStringList frmLists::recentValues() const
{
    return texts(m_varsVals);
}

QStringList frmLists::functionNames() const
{
    return texts(m_functions);
}

} // namespace brenvo
