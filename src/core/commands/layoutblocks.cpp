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

bool LayoutBlocks::apply(Chart &chart)
{
    std::vector<ChartLayout::Placement> placements;
    QString error;
    if (!ChartLayout::compute(chart, m_tags, &placements, &error)) {
        chart.report(error);
        return false;
    }
    m_tags.clear();
    m_before.clear();
    m_after.clear();
    for (const ChartLayout::Placement &p : placements) {
        cBlock *block = chart.theBlockCollection.item(p.tag);
        if (!block || (block->shapeLeft() == p.left && block->shapeTop() == p.top))
            continue;
        m_tags << p.tag;
        m_before.push_back(Position{block->shapeLeft(), block->shapeTop()});
        m_after.push_back(Position{p.left, p.top});
    }
    if (m_tags.isEmpty())
        return false;
    put(chart, m_after);
    return true;
}

void LayoutBlocks::undo(Chart &chart)
{
    put(chart, m_before);
}

void LayoutBlocks::redo(Chart &chart)
{
    put(chart, m_after);
}

void LayoutBlocks::put(Chart &chart, const std::vector<Position> &positions)
{
    Block_Collection &blocks = chart.theBlockCollection;
    for (int i = 0; i < m_tags.size(); ++i) {
        if (cBlock *block = blocks.item(m_tags[i]))
            block->moveTo(positions[size_t(i)].left, positions[size_t(i)].top);
    }
    for (const QString &tag : std::as_const(m_tags))
        chart.theLineCollection.updateConntectedLines(tag);
}

} // namespace brenvo
