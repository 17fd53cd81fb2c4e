// Putting blocks back where a command found or left them.
#include "commands/blockpositions.h"

#include "model/chart.h"

namespace brenvo {

void BlockPositions::put(Chart &chart, const QStringList &tags, const std::vector<Position> &positions)
{
    Block_Collection &blocks = chart.theBlockCollection;
    for (int i = 0; i < tags.size() && size_t(i) < positions.size(); ++i) {
        if (cBlock *block = blocks.item(tags[i]))
            block->moveTo(positions[size_t(i)].left, positions[size_t(i)].top);
    }
    for (const QString &tag : tags)
        chart.theLineCollection.updateConntectedLines(tag);
}

} // namespace brenvo
