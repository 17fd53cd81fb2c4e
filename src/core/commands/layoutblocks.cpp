// Layout command.
#include "commands/layoutblocks.h"

#include "layout/chartlayout.h"
#include "model/chart.h"

namespace brenvo {

LayoutBlocks::LayoutBlocks(const QStringList &tags)
    : m_tags(tags)
{
}

QString LayoutBlocks::text() const
{
    return QStringLiteral("Τακτοποίηση διαγράμματος");
}

// Computes target corners first and gives up before any field changes if that fails, reporting the
// reason. Returning false means no block was moved.
bool LayoutBlocks::apply(Chart &chart)
{
    std::vector<ChartLayout::Placement> placements;
    QString error;
    if (!ChartLayout::compute(chart, m_tags, &placements, &error)) {
        chart.report(error);
        return false;
    }
    // The request has been read by now, so the list is reused for the blocks that really move. It
    // grows together with both position lists, which keeps index i the same block in all three.
    m_tags.clear();
    m_before.clear();
    m_after.clear();
    for (const ChartLayout::Placement &p : placements) {
        cBlock *block = chart.theBlockCollection.item(p.tag);
        // The comparison is exact, so even a tiny shift counts as a move.
        if (!block || (block->shapeLeft() == p.left && block->shapeTop() == p.top))
            continue;
        m_tags << p.tag;
        m_before.push_back(BlockPositions::Position{block->shapeLeft(), block->shapeTop()});
        m_after.push_back(BlockPositions::Position{p.left, p.top});
    }
    if (m_tags.isEmpty())
        return false;
    BlockPositions::put(chart, m_tags, m_after);
    return true;
}

void LayoutBlocks::undo(Chart &chart)
{
    BlockPositions::put(chart, m_tags, m_before);
}

void LayoutBlocks::redo(Chart &chart)
{
    BlockPositions::put(chart, m_tags, m_after);
}

} // namespace brenvo
