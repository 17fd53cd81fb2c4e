// Block state command.
#include "commands/blockstatecommand.h"

#include "model/chart.h"

#include <typeinfo>

namespace brenvo {

// Takes a snapshot of the block on each side of the derived class's change() and restores one or
// the other later, so apply must succeed before undo or redo. The block is found by tag each time,
// not kept as a pointer.
BlockStateCommand::BlockStateCommand(const QString &tag, quint64 gesture)
    : m_tag(tag)
    , m_gesture(gesture)
{
}

bool BlockStateCommand::mergeWith(const ChartCommand &next)
{
    if (typeid(next) != typeid(*this))
        return false;
    const auto &later = static_cast<const BlockStateCommand &>(next);
    if (m_gesture == 0 || later.m_gesture != m_gesture || later.m_tag != m_tag)
        return false;
    // m_before stays: moves from 10 to 20 and 20 to 35 become one step, undone straight to 10.
    m_after = later.m_after;
    return true;
}

bool BlockStateCommand::apply(Chart &chart)
{
    cBlock *block = chart.theBlockCollection.item(m_tag);
    if (!block)
        return false;
    m_before = block->state();
    change(*block);
    m_after = block->state();
    if (m_after == m_before)
        return false;
    chart.theLineCollection.updateConntectedLines(block->TagID());
    return true;
}

void BlockStateCommand::undo(Chart &chart)
{
    put(chart, m_before);
}

void BlockStateCommand::redo(Chart &chart)
{
    put(chart, m_after);
}

void BlockStateCommand::put(Chart &chart, const cBlock::State &state)
{
    cBlock *block = chart.theBlockCollection.item(m_tag);
    if (!block)
        return;
    block->setState(state);
    chart.theLineCollection.updateConntectedLines(block->TagID());
}

} // namespace brenvo
