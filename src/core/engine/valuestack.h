// The value stack: 250 text slots holding call frames and saved local variables, growing toward
// slot 0, with the stack pointer SP on the top entry. The stack window is a view of it.
#pragma once

#include <QObject>
#include <QString>
#include <array>

namespace brenvo {

class ChangeJournal;

class ValueStack : public QObject
{
    Q_OBJECT
public:
    explicit ValueStack(QObject *parent = nullptr);

    // Slots 0 .. 249; slot 249 never holds a value, so 249 entries fit.
    static constexpr int kRows = 250;
    static constexpr int kEmptySP = kRows - 1;
    static constexpr int kCapacity = kRows - 1;
    // The pointer mark shown beside the top entry, and the text of a slot not written since the
    // last clearing.
    static QString pointerMark() { return QStringLiteral("SP >"); }
    static QString unusedCell() { return QStringLiteral("?"); }

    enum class PopResult {
        Ok,       // the value was taken
        Empty,    // the stack was empty; nothing changed
        Unusable  // the pointer is below 0 after an overflow; nothing changed
    };

    // Empties the stack and writes "?" into every slot.
    void clearStack();
    // Puts a value on top. False on overflow: the value is dropped and SP stays below 0 (the
    // stack is unusable until the next clearing).
    bool push(const QString &value);
    // Removes the top value into value. A pop leaves the slot's text in place.
    PopResult pop(QString &value);
    // The entry depth places below the top (slot SP + depth) when that slot exists.
    bool peekValue(int depth, QString &value) const;

    // The stack pointer: the slot of the top entry, 249 when empty, below 0 after an overflow.
    int SP() const { return m_sp; }
    // Number of entries.
    int depth() const { return kEmptySP - m_sp; }
    // The text of a slot (0 .. 249).
    const QString &value(int row) const { return m_cells[size_t(row)]; }
    // The slot that shows the pointer mark (0 while SP is below 0).
    int markRow() const { return m_markRow; }
    // Changes with every push, pop and clearing, so a view can tell cheaply whether it must
    // redraw without listening to every change.
    quint64 changeCount() const { return m_changes; }

    // The characters of every slot's text (popped values stay in their slots and count too):
    // a run's memory budget is counted with it.
    qint64 textChars() const { return m_textChars; }

    // Told of every push and pop before it is made (nullptr: nobody records).
    void setJournal(ChangeJournal *journal) { m_journal = journal; }
    // Puts back what a step taken back had changed: the pointer and its mark, and a slot.
    void restorePointer(int sp, int markRow);
    void restoreCell(int row, const QString &text);

signals:
    // Every slot and the mark were reset.
    void cleared();
    // The value or the mark of one slot changed.
    void rowChanged(int row);

private:
    void moveMark(int row);
    // Puts a text into a slot, keeping m_textChars.
    void setCell(int row, const QString &text)
    {
        QString &cell = m_cells[size_t(row)];
        m_textChars += text.size() - cell.size();
        cell = text;
    }
    // Every slot holds the unused mark.
    void fillUnused();
    // Tells the listeners of rowChanged, if any: the run views poll changeCount() instead, and a
    // call's pushes and pops should not pay for signals nobody receives.
    void rowChangedIfHeard(int row)
    {
        if (m_rowChangedListeners > 0)
            emit rowChanged(row);
    }
    // Keep m_rowChangedListeners up to date (as VariableStore does for its valueChanged).
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

    std::array<QString, kRows> m_cells; // slot texts
    int m_sp = kEmptySP;                // stack pointer (16-bit in meaning)
    int m_markRow = kEmptySP;           // slot showing "SP >"
    quint64 m_changes = 0;              // counter of every change
    ChangeJournal *m_journal = nullptr; // records old values for stepping back, when set
    int m_rowChangedListeners = 0;      // connections of rowChanged (never fewer than there are)
    qint64 m_textChars = 0;             // sum of the slots' text lengths
};

} // namespace brenvo
