// The common ground of the commands that change one block in place (move, size, colours,
// action and parameters): the block's whole state before and after, so undo and redo put back
// exactly what was there, captions and widening included, and re-route the block's lines.
#pragma once

#include "commands/chartcommand.h"
#include "model/cblock.h"

namespace brenvo {

class BlockStateCommand : public ChartCommand
{
public:
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;

    // Merges a command of the same kind, on the same block and of the same non-zero gesture.
    bool mergeWith(const ChartCommand &next) override;

    // The tag of the block changed.
    const QString &tag() const { return m_tag; }

protected:
    // `gesture` numbers the user's gesture (a drag, a showing of the size dialog) whose changes
    // make one step; 0 for a change of its own.
    explicit BlockStateCommand(const QString &tag, quint64 gesture = 0);
    // Makes the change on the block (called once, by apply).
    virtual void change(cBlock &block) = 0;

private:
    void put(Chart &chart, const cBlock::State &state);

    QString m_tag;            // the block changed
    quint64 m_gesture;        // the gesture the change belongs to, 0 for none
    cBlock::State m_before;   // the block before the change
    cBlock::State m_after;    // the block after it
};

} // namespace brenvo
