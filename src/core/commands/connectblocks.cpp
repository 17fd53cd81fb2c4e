// Connect command.
#include "commands/connectblocks.h"

#include "model/chart.h"

namespace brenvo {

ConnectBlocks::ConnectBlocks(const QString &fromTag, const QString &toTag, bool silent)
    : m_from(fromTag)
    , m_to(toTag)
    , m_silent(silent)
{
}

QString ConnectBlocks::text() const
{
    return QStringLiteral("Σύνδεση αντικειμένων");
}

bool ConnectBlocks::isDecisionSource(const QString &zAction)
{
    // The prefix is matched with its case, so "if_" does not count.
    return zAction.startsWith(QStringLiteral("IF_"));
}

QString ConnectBlocks::branchCaption(const Line_Collection &lines, const QString &sourceTag)
{
    for (const cLine *l : lines.lines()) {
        // Only lines leaving the decision are looked at; a "Ναι" on an incoming line has no
        // effect.
        if (l->sFrom() != sourceTag)
            continue;
        const QString upper = l->sCaption().toUpper();
        // The first branch gets "Ναι", the second and third "Όχι". If the "Ναι" line is
        // recaptioned to something else, the next branch is "Ναι" again.
        if (upper == QStringLiteral("ΝΑΙ") || upper == QStringLiteral("YES"))
            return QStringLiteral("Όχι");
    }
    return QStringLiteral("Ναι");
}

bool ConnectBlocks::apply(Chart &chart)
{
    const Block_Collection &blocks = chart.theBlockCollection;
    const cBlock *source = blocks.blockAtElement(blocks.getIndexFromTag(m_from));
    const cBlock *target = blocks.blockAtElement(blocks.getIndexFromTag(m_to));
    // Without the GUI the blocks are looked up by tag in the collection, and these results replace
    // the lookups through canvas elements.
    if (!chart.bLoadGUI()) {
        source = blocks.item(m_from);
        target = blocks.item(m_to);
    }
    if (m_from.isEmpty() || m_to.isEmpty() || !source || !target) {
        chart.report(QStringLiteral("Πρέπει να επιλεχθούν δύο αντικείμενα!"));
        return false;
    }
    Line_Collection &lines = chart.theLineCollection;
    if (lines.joins(m_from, m_to)) {
        // Silent mode mutes only this message; a missing block or an error from AddLine is still
        // reported.
        if (!m_silent)
            chart.report(QStringLiteral("Τα αντικείμενα είναι ήδη συνδεδεμένα!"));
        return false;
    }
    // The caption is chosen before AddLine, so the new line can't be counted as an existing
    // branch. It is kept in m_caption for redo.
    m_caption = isDecisionSource(source->zAction) ? branchCaption(lines, m_from) : QString();
    QString error;
    cLine *line = lines.AddLine(m_from, m_to, m_caption, &error);
    if (!line) {
        if (!error.isEmpty())
            chart.report(error);
        // A line that could not be routed must not stay behind half made.
        if (lines.Count() > 0 && lines.item(lines.Count())->sFrom() == m_from)
            lines.withdrawLine(lines.Count() - 1);
        return false;
    }
    // Recorded only once the line exists, so that redo can put it back at the same position on the
    // same element set.
    m_position = lines.positionOf(line);
    m_element = line->elementIndex();
    return true;
}

void ConnectBlocks::undo(Chart &chart)
{
    Line_Collection &lines = chart.theLineCollection;
    const cLine *line = lines.item(m_position + 1);
    // Both ends are compared first, so a different line found at that position is left alone.
    if (line && line->sFrom() == m_from && line->sTo() == m_to)
        lines.withdrawLine(m_position);
}

void ConnectBlocks::redo(Chart &chart)
{
    // Uses the stored caption instead of asking branchCaption again, so redo gives the same label
    // as apply.
    chart.theLineCollection.restoreLine(m_position, m_element, m_from, m_to, m_caption);
}

} // namespace brenvo
