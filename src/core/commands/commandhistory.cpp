// Undo history.
#include "commands/commandhistory.h"

namespace brenvo {

CommandHistory::CommandHistory(QObject *parent)
    : QObject(parent)
{
}

CommandHistory::~CommandHistory() = default;

void CommandHistory::push(Step step)
{
    if (!step.command)
        return;
    // With three steps and m_index at 1, steps 1 and 2 are erased and only step 0 stays.
    if (m_index < int(m_steps.size())) {
        // The undone steps can no longer be redone; a clean position among them is lost.
        m_steps.erase(m_steps.begin() + m_index, m_steps.end());
        // A clean position equal to m_index survives, since the steps leading to it are kept.
        if (m_clean > m_index)
            m_clean = -1;
    }
    // Merging into the step at the clean position would make the file's state unreachable.
    if (m_index > 0 && m_clean != m_index) {
        Step &last = m_steps.back();
        if (last.command->mergeWith(*step.command)) {
            // Only the later selection is taken over; before stays as it was when the gesture
            // began, so one undo restores that.
            last.after = step.after;
            emit changed();
            return;
        }
    }
    m_steps.push_back(std::move(step));
    m_index = int(m_steps.size());
    emit changed();
}

const CommandHistory::Step *CommandHistory::undo(Chart &chart)
{
    if (!canUndo())
        return nullptr;
    // After the decrement m_index names the step being undone, which is also the one redo takes
    // next.
    --m_index;
    Step &step = m_steps[size_t(m_index)];
    step.command->undo(chart);
    emit changed();
    // The pointer refers into m_steps, so it must not be kept across a later push or clear.
    return &step;
}

const CommandHistory::Step *CommandHistory::redo(Chart &chart)
{
    if (!canRedo())
        return nullptr;
    Step &step = m_steps[size_t(m_index)];
    ++m_index;
    step.command->redo(chart);
    emit changed();
    return &step;
}

QString CommandHistory::undoText() const
{
    return canUndo() ? m_steps[size_t(m_index - 1)].command->text() : QString();
}

QString CommandHistory::redoText() const
{
    return canRedo() ? m_steps[size_t(m_index)].command->text() : QString();
}

void CommandHistory::clear()
{
    m_steps.clear();
    m_index = 0;
    m_clean = 0;
    emit changed();
}

void CommandHistory::setClean()
{
    if (m_clean == m_index)
        return;
    m_clean = m_index;
    emit changed();
}

void CommandHistory::setCleanUnreachable()
{
    if (m_clean == -1)
        return;
    // m_index never drops below 0, so -1 can't match it and isClean stays false until setClean or
    // clear.
    m_clean = -1;
    emit changed();
}

} // namespace brenvo
