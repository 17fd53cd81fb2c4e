// The hidden form frmLists: the two lists of recent entries (values and function names) that
// fill the drop-down entries of the block dialogs' combo boxes. They live as long as the
// program runs and are never saved.
#pragma once

#include <QDialog>

class QComboBox;
class QListWidget;

namespace brenvo {

class frmLists : public QDialog
{
    Q_OBJECT
public:
    explicit frmLists(QWidget *parent = nullptr);

    // Refills the combo's entries with the recent values (or function names) in insertion
    // order, keeping the text the combo shows.
    void fillCombo_var_val(QComboBox *combo) const;
    void fillCombo_func(QComboBox *combo) const;
    // Appends a text unless it is empty or already listed (exact, case-sensitive comparison).
    void addRecentVarVal(const QString &text);
    void addRecentFunc(const QString &text);

    // The lists' texts in order.
    QStringList recentValues() const;
    QStringList functionNames() const;

    QListWidget *ListBox_vars_vals() const { return m_varsVals; }
    QListWidget *ListBox_functions() const { return m_functions; }

private:
    static void fillCombo(const QListWidget *list, QComboBox *combo);
    static void addRecent(QListWidget *list, const QString &text);
    static QStringList texts(const QListWidget *list);

    QListWidget *m_varsVals;  // recent variable names, values and operands
    QListWidget *m_functions; // built-in functions first, then confirmed function names
};

} // namespace brenvo
