// The variable store: every variable of a run as a name and a value text, in creation order,
// found by name ignoring letter case. The variables window is a view of it.
#pragma once

#include "engine/changejournal.h"
#include "engine/runerror.h"
#include "engine/savedvariable.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <vector>

namespace brenvo {

class TextWork;

class VariableStore : public QObject
{
    Q_OBJECT
public:
    explicit VariableStore(QObject *parent = nullptr);

    // Titles of the name and value columns (the window's row 0).
    static QString nameTitle() { return QStringLiteral("Μεταβλητή"); }
    static QString valueTitle() { return QStringLiteral("Τιμή"); }
    // Row numbers are 16-bit: a lookup in a store holding more variables than this fails with
    // the overflow error.
    static constexpr int kMaxRows = 32767;

    // Removes every variable.
    void clearVars();
    // A work given to the functions below folds a long name chunk by chunk, asking its host
    // between chunks whether the step must end (see foldKey); once the work is interrupted they
    // change nothing.

    // Sets the variable's value, creating it (addVar) when no name matches ignoring case.
    // False, with *error set, when the lookup overflows; false, changing nothing, when the work
    // was interrupted.
    bool setVar(const QString &sName, const QString &sValue, RunError *error = nullptr, TextWork *work = nullptr);
    // The value of the variable, "0" when there is none.
    QString getVar(const QString &sName, RunError *error = nullptr) const;
    // The value of the variable named by the text, or the text itself when there is none (or
    // when the work was interrupted).
    QString ifVarGetValue(const QString &text, RunError *error = nullptr, TextWork *work = nullptr) const;
    // Appends a variable without looking the name up; names exactly "PARAM" or "RET-OS" are
    // never created, nor any once the work was interrupted.
    void addVar(const QString &name, const QString &value, TextWork *work = nullptr);
    // The row (1 = first variable) whose name matches ignoring case; -1 when none; kLookupFailed
    // when the row counter overflows (with *error set) or the work was interrupted.
    int findVarRow(const QString &name, RunError *error = nullptr, TextWork *work = nullptr) const;
    static constexpr int kLookupFailed = -2;

    // Number of variables (rows below the title row).
    int count() const { return int(m_rows.size()); }
    // Name and value of a variable row (1 .. count()).
    const QString &name(int row) const { return m_rows[size_t(row - 1)].name; }
    const QString &value(int row) const
    {
        const Row &r = m_rows[size_t(row - 1)];
        if (r.textPending)
            writeInteger(r);
        return r.value;
    }
    // The row's value without writing a pending integer's text: true, with the integer, while
    // that text is still to be written (it is then integerText(integer)); false when value(row)
    // holds it. Lets a recorder keep a counting loop's values without making their texts.
    bool pendingIntegerAt(int row, double &integer) const
    {
        const Row &r = m_rows[size_t(row - 1)];
        if (r.textPending)
            integer = r.number;
        return r.textPending;
    }
    // The text of an exact integer (isExactInteger), as the store writes it.
    static QString integerText(double integer) { return QString::number(qint64(integer)); }
    // Replaces the value of an existing row (1 .. count()).
    void setValueAt(int row, const QString &value);
    // Appends the text to the value of an existing row, in place when nobody else holds the
    // value's text: a text grown in a loop is not copied at every step.
    void appendAt(int row, const QString &text);

    // Whole numbers below this magnitude are their own text (digits, optional minus sign), the
    // same under every decimal separator.
    static constexpr double kExactIntegerLimit = 1e15;
    // Whether the value is such a whole number.
    static bool isExactInteger(double v) { return v > -kExactIntegerLimit && v < kExactIntegerLimit && v == double(qint64(v)); }
    // Replaces the value of an existing row by the text of an exact integer (isExactInteger),
    // written only when someone reads the text: a counting loop never makes texts.
    Q_ALWAYS_INLINE void setIntegerAt(int row, double integer)
    {
        integer += 0.0; // -0 is written as 0 (and -0 + 0 is 0)
        if (m_journal)
            journalInteger(row, integer);
        Row &r = m_rows[size_t(row - 1)];
        if (!r.textPending)
            dropText(r);
        r.number = integer;
        r.numberKnown = true;
        r.numberChecked = true;
        r.textPending = true;
        changed(row);
    }
    // setIntegerAt for a row that holds a pending integer already, when nobody is told of changes
    // (no journal, no listener); false, with nothing changed, otherwise.
    bool setIntegerUnheard(int row, double integer)
    {
        Row &r = m_rows[size_t(row - 1)];
        if (m_journal || m_valueChangedListeners > 0 || !r.textPending)
            return false;
        r.number = integer + 0.0; // -0 is written as 0 (and -0 + 0 is 0)
        ++m_changes;
        return true;
    }
    // integerAt of a row whose text was examined already; false when it was not (or is no
    // integer's writing).
    bool knownInteger(int row, double &number) const
    {
        const Row &r = m_rows[size_t(row - 1)];
        if (r.numberKnown)
            number = r.number;
        return r.numberKnown;
    }
    // The row's value as a number when its text is the writing of an exact integer ("42", "-7";
    // not "+7", "07", " 7" or "-0"): then every number reading of the text gives this number.
    bool integerAt(int row, double &number) const
    {
        const Row &r = m_rows[size_t(row - 1)];
        if (!r.numberChecked)
            examineText(r);
        if (r.numberKnown)
            number = r.number;
        return r.numberKnown;
    }

    // The characters of every value text the store holds (a pending integer's text and one
    // written only to be read are not counted: both are short). A run's memory budget is
    // counted with it.
    qint64 textChars() const { return m_textChars; }

    // Changes whenever a row is added or the store is cleared, so cached rows can be checked.
    quint64 revision() const { return m_revision; }
    // Changes with every write (a value, a new row, the clearing), so a view can tell cheaply
    // whether it must redraw without listening to every change.
    quint64 changeCount() const { return m_changes; }

    // A row's value in every form it is held, so that it can be put back exactly.
    using SavedValue = SavedVariable;
    SavedValue savedValue(int row) const;
    // Puts a saved value back into an existing row (a step taken back).
    void restoreValue(int row, const SavedValue &saved);
    // Removes the rows after the first `rows` (variables a step taken back had created).
    void truncate(int rows);
    // Told of every change before it is made (nullptr: nobody records).
    void setJournal(ChangeJournal *journal) { m_journal = journal; }

    // The key under which names are compared: simple case folding, the same rule as
    // QString::compare(..., Qt::CaseInsensitive).
    static QString foldKey(const QString &name);
    // foldKey(name) in key, a chunk at a time with a poll between chunks when the name is longer
    // than TextWork::kChunk and work is given; false (key unchanged) when interrupted.
    static bool foldKey(const QString &name, QString &key, TextWork *work);

signals:
    // The store was emptied.
    void cleared();
    // A row was appended at the end.
    void rowAdded(int row);
    // The value of a row changed.
    void valueChanged(int row);

private:
    struct Row {
        QString name;                 // as created (letter case kept)
        mutable QString value;        // current value; not yet written while textPending
        mutable double number = 0;    // the value, when numberKnown
        mutable bool numberKnown = false; // the value is the text of the exact integer `number`
        mutable bool numberChecked = false; // the text was examined (numberKnown is final)
        mutable bool textPending = false;   // value still to be written from number
        int counted = 0;              // characters of value counted in m_textChars
    };
    // Makes the counted characters of the row those of its present value text.
    void countText(Row &r)
    {
        m_textChars += r.value.size() - r.counted;
        r.counted = int(r.value.size());
    }
    // Writes the pending text of an integer row.
    static void writeInteger(const Row &r);
    // Frees the text of a row about to hold a pending integer.
    void dropText(Row &r);
    // Finds out whether the row's text is the writing of an exact integer (numberChecked).
    static void examineText(const Row &r);
    // Tells the journal of the row's present value; rows without a text (pending integers) are
    // told without making a copy of one.
    void journalValue(int row)
    {
        const Row &r = m_rows[size_t(row - 1)];
        if (r.value.isNull())
            m_journal->variableNumberChanging(row, r.number, r.numberKnown, r.numberChecked, r.textPending);
        else
            journalText(row);
    }
    void journalText(int row);
    // journalValue() for a row about to hold the integer, told to the journal with it.
    void journalInteger(int row, double integer)
    {
        const Row &r = m_rows[size_t(row - 1)];
        if (r.value.isNull())
            m_journal->variableIntegerSetting(row, integer, r.number, r.numberKnown, r.numberChecked, r.textPending);
        else
            journalText(row);
    }
    // Counts a change of the row's value and tells the listeners, if any.
    void changed(int row)
    {
        ++m_changes;
        if (m_valueChangedListeners > 0)
            emit valueChanged(row);
    }

    // Keep m_valueChangedListeners up to date: most runs have no listener, and a step should
    // not pay for a signal nobody receives (the run views poll changeCount()).
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

    std::vector<Row> m_rows;          // variables in creation order; row r lives at r - 1
    QHash<QString, int> m_byKey;      // folded name -> first row with that name
    quint64 m_revision = 0;           // structural change counter
    quint64 m_changes = 0;            // counter of every change
    qint64 m_textChars = 0;           // sum of the rows' counted characters
    int m_valueChangedListeners = 0;  // connections of valueChanged (never fewer than there are)
    ChangeJournal *m_journal = nullptr; // records old values for stepping back, when set
};

} // namespace brenvo
