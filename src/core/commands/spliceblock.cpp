// Splice command.
#include "commands/spliceblock.h"

#include "commands/connectblocks.h"
#include "model/chart.h"

namespace brenvo {

// Puts a block into an existing line by ending that line at the block and adding a second line
// from the block to the old target. apply checks that chart and command still agree, then records
// the new line's position, element and caption. undo and redo rely on those records and move the
// first line's end back and forth through retarget.
SpliceBlock::SpliceBlock(const QString &blockTag, int linePosition, const QString &fromTag, const QString &toTag)
    : m_block(blockTag)
    , m_linePosition(linePosition)
    , m_from(fromTag)
    , m_to(toTag)
{
}

QString SpliceBlock::text() const
{
    return QStringLiteral("Παρεμβολή αντικειμένου σε γραμμή");
}

bool SpliceBlock::apply(Chart &chart)
{
    Line_Collection &lines = chart.theLineCollection;
    const cBlock *block = chart.theBlockCollection.item(m_block);
    const cLine *line = lines.item(m_linePosition + 1);
    // A position alone could now belong to another line, so both ends must match as well.
    if (!block || !line || line->sFrom() != m_from || line->sTo() != m_to)
        return false;
    // Only a block that stands alone is spliced: its own lines would be left hanging otherwise.
    m_block = block->TagID();
    // Splicing an end of the line into it would make a line from a block to itself, such as P to
    // P.
    if (lines.touches(m_block) || m_block == m_from || m_block == m_to)
        return false;
    m_newCaption = ConnectBlocks::isDecisionSource(block->zAction) ? ConnectBlocks::branchCaption(lines, m_block)
                                                                   : QString();
    retarget(chart, m_block);
    QString error;
    cLine *made = lines.AddLine(m_block, m_to, m_newCaption, &error);
    if (!made) {
        // A failed AddLine may still leave a line at the end of the collection. The block had no
        // lines before, so a last line starting at it can only be that one.
        if (lines.Count() > 0 && lines.item(lines.Count())->sFrom() == m_block)
            lines.withdrawLine(lines.Count() - 1);
        retarget(chart, m_to);
        if (!error.isEmpty())
            chart.report(error);
        return false;
    }
    m_newPosition = lines.positionOf(made);
    m_newElement = made->elementIndex();
    return true;
}

void SpliceBlock::retarget(Chart &chart, const QString &to)
{
    if (cLine *line = chart.theLineCollection.item(m_linePosition + 1)) {
        line->setSTo(to);
        line->updateLine();
    }
}

void SpliceBlock::undo(Chart &chart)
{
    Line_Collection &lines = chart.theLineCollection;
    const cLine *made = lines.item(m_newPosition + 1);
    // The ends are compared first so that a different line at this position is not withdrawn.
    if (made && made->sFrom() == m_block && made->sTo() == m_to)
        lines.withdrawLine(m_newPosition);
    retarget(chart, m_to);
}

void SpliceBlock::redo(Chart &chart)
{
    retarget(chart, m_block);
    chart.theLineCollection.restoreLine(m_newPosition, m_newElement, m_block, m_to, m_newCaption);
}

} // namespace brenvo
