// Group move command.
#include "commands/moveblocks.h"

#include "model/chart.h"

namespace brenvo {

MoveBlocks::MoveBlocks(const QStringList &tags, float dx, float dy, quint64 gesture)
    : m_tags(tags)
    , m_dx(dx)
    , m_dy(dy)
    , m_gesture(gesture)
{
}

QString MoveBlocks::text() const
{
    return QStringLiteral("Μετακίνηση αντικειμένων");
}

bool MoveBlocks::apply(Chart &chart)
{
    // Leaves before the position lists are cleared, so a move by (0, 0) touches nothing.
    if (m_dx == 0.0f && m_dy == 0.0f)
        return false;
    Block_Collection &blocks = chart.theBlockCollection;
    m_before.clear();
    m_after.clear();
    QStringList present;
    for (const QString &tag : std::as_const(m_tags)) {
        cBlock *block = blocks.item(tag);
        if (!block)
            continue;
        // Tags that name no block drop out here, so each position recorded below shares its index
        // with a tag in the new list.
        present << tag;
        m_before.push_back(BlockPositions::Position{block->shapeLeft(), block->shapeTop()});
        block->moveTo(block->shapeLeft() + m_dx, block->shapeTop() + m_dy);
        // Read back from the block rather than computed, so redo restores the corner the block
        // really took.
        m_after.push_back(BlockPositions::Position{block->shapeLeft(), block->shapeTop()});
    }
    m_tags = present;
    if (m_tags.isEmpty())
        return false;
    // Runs after the whole group has moved, since a line may join two of its blocks and needs both
    // ends in their final place.
    for (const QString &tag : std::as_const(m_tags))
        chart.theLineCollection.updateConntectedLines(tag);
    return true;
}

void MoveBlocks::undo(Chart &chart)
{
    BlockPositions::put(chart, m_tags, m_before);
}

void MoveBlocks::redo(Chart &chart)
{
    BlockPositions::put(chart, m_tags, m_after);
}

bool MoveBlocks::mergeWith(const ChartCommand &next)
{
    const auto *later = dynamic_cast<const MoveBlocks *>(&next);
    // Tags are compared in order, and gesture 0 never merges.
    if (!later || m_gesture == 0 || later->m_gesture != m_gesture || later->m_tags != m_tags)
        return false;
    // The old start is kept and only the end replaced: a drag from 0 to 5 and then to 12 undoes to
    // 0 and redoes to 12.
    m_after = later->m_after;
    return true;
}

} // namespace brenvo
