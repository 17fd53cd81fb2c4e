// Adding a group of blocks and the lines between them at once: pasted or duplicated blocks.
// The blocks come complete (tags, fields, sizes, colours, positions); undo takes them and their
// lines back, releasing the canvas elements they took.
#pragma once

#include "commands/chartcommand.h"
#include "model/cblock.h"

#include <vector>

namespace brenvo {

class PasteBlocks : public ChartCommand
{
public:
    // A line between two of the added blocks.
    struct Line {
        QString from;     // source tag
        QString to;       // target tag
        QString caption;  // caption
    };

    // Adds `blocks` (in this order, after the chart's blocks) and then `lines`.
    PasteBlocks(std::vector<cBlock::State> blocks, std::vector<Line> lines);

    QString text() const override;
    // Refused, changing nothing, when there is nothing to add or a block cannot be added (a tag
    // already taken, no canvas element left); the reason goes to the message window.
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;

    // The tags of the added blocks, in order.
    QStringList tags() const;

private:
    std::vector<cBlock::State> m_blocks; // the blocks as added
    std::vector<Line> m_lines;           // the lines as added
    std::vector<int> m_blockPositions;   // by m_blocks: place in the order
    std::vector<int> m_blockElements;    // by m_blocks: canvas element
    std::vector<int> m_linePositions;    // by m_lines: place in the order
    std::vector<int> m_lineElements;     // by m_lines: element set
};

} // namespace brenvo
