// Moving a block to a new top-left corner. The moves of one drag share a gesture number and
// merge into one step.
#pragma once

#include "commands/blockstatecommand.h"

#include <QtGlobal>

namespace brenvo {

class MoveBlock : public BlockStateCommand
{
public:
    // Moves block `tag` to (left, top); moves with the same non-zero `gesture` merge.
    MoveBlock(const QString &tag, float left, float top, quint64 gesture = 0);

    QString text() const override;

protected:
    void change(cBlock &block) override;

private:
    float m_left;       // new left
    float m_top;        // new top
};

} // namespace brenvo
