// Moving several blocks by the same distance: the selected blocks dragged together. The moves of
// one drag share a gesture number and merge into one step; undo puts every block back exactly
// where it stood.
#pragma once

#include "commands/blockpositions.h"
#include "commands/chartcommand.h"

#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace brenvo {

class MoveBlocks : public ChartCommand
{
public:
    // Moves the blocks `tags` by (dx, dy); moves with the same non-zero `gesture` merge.
    MoveBlocks(const QStringList &tags, float dx, float dy, quint64 gesture = 0);

    QString text() const override;
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;
    bool mergeWith(const ChartCommand &next) override;

private:
    QStringList m_tags;              // the blocks moved
    float m_dx;                      // distance of this move
    float m_dy;
    quint64 m_gesture;               // the drag it belongs to, 0 for none
    std::vector<BlockPositions::Position> m_before;  // by m_tags: where each block stood
    std::vector<BlockPositions::Position> m_after;   // by m_tags: where each ended
};

} // namespace brenvo
