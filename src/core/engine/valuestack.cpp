// Value stack.
#include "engine/valuestack.h"

#include "engine/changejournal.h"

#include <QMetaMethod>

namespace brenvo {

ValueStack::ValueStack(QObject *parent)
    : QObject(parent)
{
    fillUnused();
}

// Every cell gets the same text, so the character total is set as a product instead of being
// summed cell by cell.
void ValueStack::fillUnused()
{
    m_cells.fill(unusedCell());
    m_textChars = qint64(kRows) * unusedCell().size();
}

// The new mark is stored before either row is announced, so a listener reading it back already
// finds it moved.
void ValueStack::moveMark(int row)
{
    if (row == m_markRow)
        return;
    const int old = m_markRow;
    m_markRow = row;
    rowChangedIfHeard(old);
    rowChangedIfHeard(row);
}

void ValueStack::clearStack()
{
    fillUnused();
    m_sp = kEmptySP;
    m_markRow = kEmptySP;
    ++m_changes;
    emit cleared();
}

bool ValueStack::push(const QString &value)
{
    // The journal must hear the old pointer, mark and cell text before they change. At SP 0 no
    // cell will be overwritten, so only the pointer is recorded.
    if (m_journal) {
        m_journal->stackPointerChanging(m_sp, m_markRow);
        if (m_sp > 0 && m_sp <= kRows)
            m_journal->stackCellChanging(m_sp - 1, m_cells[size_t(m_sp - 1)]);
    }
    // With SP at 0 the mark stays in slot 0 through the overflow that follows.
    --m_sp;
    // A failed push leaves SP negative: from 0 it becomes -1, and pop() then answers Unusable
    // until the pointer is restored or the stack cleared.
    if (m_sp < 0)
        return false;
    ++m_changes;
    setCell(m_sp, value);
    const int old = m_markRow;
    m_markRow = m_sp;
    if (old != m_sp)
        rowChangedIfHeard(old);
    rowChangedIfHeard(m_sp);
    return true;
}

ValueStack::PopResult ValueStack::pop(QString &value)
{
    if (m_sp == kEmptySP)
        return PopResult::Empty;
    if (m_sp < 0 || m_sp > kEmptySP)
        return PopResult::Unusable;
    // The popped cell keeps its text, so undoing a pop needs only the pointer and mark.
    value = m_cells[size_t(m_sp)];
    if (m_journal)
        m_journal->stackPointerChanging(m_sp, m_markRow);
    ++m_sp;
    ++m_changes;
    moveMark(m_sp);
    return PopResult::Ok;
}

// SP and mark come separately because they differ after an overflow (SP -1, mark 0).
void ValueStack::restorePointer(int sp, int markRow)
{
    m_sp = sp;
    const int old = m_markRow;
    m_markRow = markRow;
    ++m_changes;
    rowChangedIfHeard(old);
    rowChangedIfHeard(markRow);
}

void ValueStack::restoreCell(int row, const QString &text)
{
    setCell(row, text);
    ++m_changes;
    rowChangedIfHeard(row);
}

void ValueStack::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&ValueStack::rowChanged))
        ++m_rowChangedListeners;
}

void ValueStack::disconnectNotify(const QMetaMethod &signal)
{
    // As in VariableStore: a disconnection of several at once is not counted, so the count
    // never falls below the true number.
    if (signal == QMetaMethod::fromSignal(&ValueStack::rowChanged) && m_rowChangedListeners > 0)
        --m_rowChangedListeners;
}

// Depth 0 is the top and larger depths are older values; on false, `value` is left untouched.
bool ValueStack::peekValue(int depth, QString &value) const
{
    const int row = m_sp + depth;
    if (row < 0 || row >= kRows)
        return false;
    value = m_cells[size_t(row)];
    return true;
}

} // namespace brenvo
