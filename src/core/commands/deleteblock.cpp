// Block deletion command.
#include "commands/deleteblock.h"

#include "model/chart.h"

namespace brenvo {

DeleteBlock::DeleteBlock(const QString &tag)
    : m_tag(tag)
{
}

QString DeleteBlock::text() const
{
    return QStringLiteral("Διαγραφή αντικειμένου");
}

bool DeleteBlock::apply(Chart &chart)
{
    Block_Collection &blocks = chart.theBlockCollection;
    const int element = blocks.getIndexFromTag(m_tag);
    const cBlock *block = blocks.blockAtElement(element);
    if (!block)
        return false;
    // State, position and element are read before removeShape, while the block is still in the
    // collection.
    m_state = block->state();
    m_position = blocks.positionOf(block);
    m_element = element;
    // The result of the removal is passed on, so a refused deletion returns false and is not
    // recorded as a step.
    return blocks.removeShape(element);
}

void DeleteBlock::undo(Chart &chart)
{
    chart.theBlockCollection.restoreShape(m_state, m_position, m_element);
}

void DeleteBlock::redo(Chart &chart)
{
    // The element number still fits because undo restored the block on that same element.
    chart.theBlockCollection.removeShape(m_element);
}

} // namespace brenvo
