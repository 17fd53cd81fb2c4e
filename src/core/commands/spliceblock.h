// Splicing a block into a line: a block without lines dropped onto the line from P to Q. The line
// keeps its place in the order and its caption (a decision's "Ναι" or "Όχι" stays on the line
// that leaves the decision) and now ends at the block; a new line runs from the block to Q.
#pragma once

#include "commands/chartcommand.h"

namespace brenvo {

class SpliceBlock : public ChartCommand
{
public:
    // Splices block `blockTag` into the line at 0-based `linePosition`, which must still run from
    // `fromTag` to `toTag`. Refused (changing nothing) when the line is not there any more or the
    // block has lines of its own.
    SpliceBlock(const QString &blockTag, int linePosition, const QString &fromTag, const QString &toTag);

    QString text() const override;
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;

    // After apply: the caption of the new line from the block (a branch caption when the block
    // is itself a decision, else empty).
    const QString &newCaption() const { return m_newCaption; }

private:
    void retarget(Chart &chart, const QString &to);

    QString m_block;          // the block spliced in
    int m_linePosition;       // the line cut in two
    QString m_from;           // its source
    QString m_to;             // its old target
    QString m_newCaption;     // caption of the line from the block to the old target
    int m_newPosition = -1;   // position of that line
    int m_newElement = 0;     // its element set
};

} // namespace brenvo
