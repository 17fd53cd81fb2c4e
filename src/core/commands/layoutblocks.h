// Τακτοποίηση: the chart (or the selected blocks) laid out anew as one undo step; undo puts
// every block back exactly where it stood.
#pragma once

#include "commands/blockpositions.h"
#include "commands/chartcommand.h"

#include <QStringList>
#include <vector>

namespace brenvo {

class LayoutBlocks : public ChartCommand
{
public:
    // Lays out the blocks `tags`, every block of the chart when empty.
    explicit LayoutBlocks(const QStringList &tags = QStringList());

    QString text() const override;
    // False when the layout moves nothing, or fails (reported through the chart).
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;

private:
    QStringList m_tags;             // the blocks asked for, then the blocks moved
    std::vector<BlockPositions::Position> m_before; // by m_tags: where each block stood
    std::vector<BlockPositions::Position> m_after;  // by m_tags: where the layout put it
};

} // namespace brenvo
