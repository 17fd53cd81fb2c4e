// Deleting several blocks together with every line that touches them. In joining mode a deleted
// block that had exactly one line in and one line out is bridged: its source is joined to its
// target (through a chain of such blocks, to the first block that stays), the new line keeping
// the caption of the line that left the source. Undo puts blocks and lines back at their old
// places in the order, on their old canvas elements.
#pragma once

#include "commands/chartcommand.h"
#include "model/cblock.h"

#include <QStringList>
#include <vector>

namespace brenvo {

class DeleteWithLines : public ChartCommand
{
public:
    // Deletes the blocks `tags` (those that exist) and their lines; joins around them when `join`.
    DeleteWithLines(const QStringList &tags, bool join);

    QString text() const override;
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;

    // After apply: how many blocks and lines went, and how many lines were made to join.
    int deletedBlocks() const { return int(m_blocks.size()); }
    int deletedLines() const { return int(m_lines.size()); }
    int joinLines() const { return int(m_joins.size()); }

private:
    struct LineRecord {
        int position;     // place in the order (before the deletion for removed lines)
        int element;      // element set
        QString from;     // source tag
        QString to;       // target tag
        QString caption;  // caption
    };
    struct BlockRecord {
        cBlock::State state; // the block as it was
        int position;        // its place in the order before the deletion
        int element;         // its canvas element
    };
    // The lines that bridge the deleted blocks, as (source, target, caption), in a fixed order.
    std::vector<LineRecord> bridges(const Chart &chart) const;
    void removeAll(Chart &chart);

    QStringList m_tags;               // the blocks to delete
    bool m_join;                      // bridge blocks with one line in and one out
    std::vector<BlockRecord> m_blocks; // deleted blocks, first position first
    std::vector<LineRecord> m_lines;   // deleted lines, first position first
    std::vector<LineRecord> m_joins;   // lines made, in the order they were appended
};

} // namespace brenvo
