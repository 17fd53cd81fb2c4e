// Paste command.
#include "commands/pasteblocks.h"

#include "model/chart.h"

#include <QStringList>

namespace brenvo {

// Adds a group of blocks to a chart, then the lines between them, noting where each one went and
// which canvas element it took. apply fills the position and element lists in parallel with
// m_blocks and m_lines, and undo and redo walk them by index, so both need a successful apply
// first. Lines refer to blocks by tag, so blocks go in before lines and come out after them.
PasteBlocks::PasteBlocks(std::vector<cBlock::State> blocks, std::vector<Line> lines)
    : m_blocks(std::move(blocks))
    , m_lines(std::move(lines))
{
}

QString PasteBlocks::text() const
{
    return QStringLiteral("Επικόλληση αντικειμένων");
}

QStringList PasteBlocks::tags() const
{
    QStringList out;
    out.reserve(int(m_blocks.size()));
    for (const cBlock::State &s : m_blocks)
        out << s.tag;
    return out;
}

bool PasteBlocks::apply(Chart &chart)
{
    if (m_blocks.empty())
        return false;
    Block_Collection &blocks = chart.theBlockCollection;
    Line_Collection &lines = chart.theLineCollection;
    m_blockPositions.clear();
    m_blockElements.clear();
    m_linePositions.clear();
    m_lineElements.clear();
    for (cBlock::State &s : m_blocks) {
        QString error;
        cBlock *block = blocks.AddShape(s.shape, s.tag, s.left, s.top, &error);
        // m_blockPositions has one entry per block already added, so undo withdraws exactly those:
        // if the third block fails, two are taken back. No line has been added yet at this point.
        if (!block) {
            // Take back what was added; the chart stays as it was.
            m_blocks.resize(m_blockPositions.size());
            undo(chart);
            if (!error.isEmpty())
                chart.report(error);
            return false;
        }
        block->setState(s);
        // Keeps the state the block reports after the assignment, since redo restores from it.
        s = block->state();
        m_blockPositions.push_back(blocks.Count() - 1);
        m_blockElements.push_back(block->elementIndex());
    }
    for (const Line &l : m_lines) {
        cLine *made = lines.AddLine(l.from, l.to, l.caption);
        // Stored positions count from 0 but item() counts from 1: with five lines, the last is
        // position 4 and item(5).
        m_linePositions.push_back(lines.Count() - 1);
        m_lineElements.push_back(made ? made->elementIndex() : lines.item(lines.Count())->elementIndex());
    }
    return true;
}

void PasteBlocks::undo(Chart &chart)
{
    Line_Collection &lines = chart.theLineCollection;
    // Going from the last position to the first keeps the remaining positions valid, as each
    // withdrawal only shifts later lines.
    for (size_t i = m_linePositions.size(); i-- > 0;)
        lines.withdrawLine(m_linePositions[i]);
    Block_Collection &blocks = chart.theBlockCollection;
    for (size_t i = m_blockPositions.size(); i-- > 0;)
        blocks.withdrawShape(m_blocks[i].tag);
}

void PasteBlocks::redo(Chart &chart)
{
    for (size_t i = 0; i < m_blocks.size(); ++i)
        chart.theBlockCollection.restoreShape(m_blocks[i], m_blockPositions[i], m_blockElements[i]);
    for (size_t i = 0; i < m_lines.size(); ++i)
        chart.theLineCollection.restoreLine(m_linePositions[i], m_lineElements[i], m_lines[i].from, m_lines[i].to,
                                            m_lines[i].caption);
}

} // namespace brenvo
