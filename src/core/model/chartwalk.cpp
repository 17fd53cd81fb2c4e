// Chart walk.
#include "model/chartwalk.h"

#include "model/actiontable.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/cline.h"
#include "model/line_collection.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace brenvo {

namespace {

// Yes before no; lines that are neither keep their file order after them.
void sortBranches(std::vector<cLine *> &lines)
{
    auto rank = [](const cLine *l) {
        const ChartWalk::Branch br = ChartWalk::branchOf(l->sCaption());
        return br == ChartWalk::Branch::Yes ? 0 : (br == ChartWalk::Branch::No ? 1 : 2);
    };
    // The sort has to be stable: lines of equal rank, such as several without a yes or no caption,
    // would otherwise lose their file order.
    std::stable_sort(lines.begin(), lines.end(), [&](const cLine *a, const cLine *b) { return rank(a) < rank(b); });
}

} // namespace

bool ChartWalk::sameTag(const QString &a, const QString &b)
{
    // order() applies the same rule through case-folded hash keys; a change here must be made
    // there too.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

ChartWalk::Branch ChartWalk::branchOf(const QString &caption)
{
    // Upper-casing keeps the Greek accent, so "Όχι" becomes "ΌΧΙ" and "οχι" becomes "ΟΧΙ"; that is
    // why the no branch is tested in both spellings.
    const QString upper = caption.trimmed().toUpper();
    if (upper == QStringLiteral("ΝΑΙ") || upper == QStringLiteral("YES"))
        return Branch::Yes;
    if (upper == QStringLiteral("ΌΧΙ") || upper == QStringLiteral("ΟΧΙ") || upper == QStringLiteral("NO"))
        return Branch::No;
    return Branch::None;
}

cBlock *ChartWalk::startBlock(const Block_Collection &blocks)
{
    for (cBlock *b : blocks.blocks())
        if (ActionTable::kindOf(b->zAction) == ActionKind::Start)
            return b;
    return nullptr;
}

std::vector<cLine *> ChartWalk::outgoing(const Line_Collection &lines, const QString &tag)
{
    std::vector<cLine *> out;
    // Scans every line on each call, which suits a query about one block; order() builds an index
    // instead.
    for (cLine *l : lines.lines())
        if (sameTag(l->sFrom(), tag))
            out.push_back(l);
    sortBranches(out);
    return out;
}

std::vector<cLine *> ChartWalk::incoming(const Line_Collection &lines, const QString &tag)
{
    std::vector<cLine *> in;
    for (cLine *l : lines.lines())
        if (sameTag(l->sTo(), tag))
            in.push_back(l);
    return in;
}

cLine *ChartWalk::branchLine(const Line_Collection &lines, const QString &tag, Branch branch)
{
    // The first match in file order wins. With Branch::None this finds a leaving line whose
    // caption is neither yes nor no.
    for (cLine *l : lines.lines())
        if (sameTag(l->sFrom(), tag) && branchOf(l->sCaption()) == branch)
            return l;
    return nullptr;
}

std::vector<cBlock *> ChartWalk::order(const Block_Collection &blocks, const Line_Collection &lines)
{
    std::vector<cBlock *> result;
    result.reserve(blocks.blocks().size());
    QSet<const cBlock *> seen;
    // Outgoing lines by source tag, built once: charts of thousands of blocks stay linear.
    QHash<QString, std::vector<cLine *>> out;
    for (cLine *l : lines.lines())
        out[l->sFrom().toCaseFolded()].push_back(l);

    if (cBlock *start = startBlock(blocks)) {
        // An explicit stack: long chains must not exhaust the call stack.
        std::vector<cBlock *> stack{start};
        while (!stack.empty()) {
            cBlock *b = stack.back();
            stack.pop_back();
            // A block can be on the stack more than once when several lines lead to it before it
            // is visited. This test keeps it to one place in the result and also ends loops in the
            // chart.
            if (seen.contains(b))
                continue;
            seen.insert(b);
            result.push_back(b);
            // value() returns a copy, empty for a block without leaving lines, so sorting it
            // doesn't touch the index.
            std::vector<cLine *> leaving = out.value(b->TagID().toCaseFolded());
            sortBranches(leaving);
            // Pushed in reverse, so the first line is walked first.
            for (auto it = leaving.rbegin(); it != leaving.rend(); ++it)
                if (cBlock *next = blocks.item((*it)->sTo()); next && !seen.contains(next))
                    stack.push_back(next);
        }
    }
    // With no start block the walk adds nothing, and this loop returns the whole chart in file
    // order.
    for (cBlock *b : blocks.blocks())
        if (!seen.contains(b))
            result.push_back(b);
    return result;
}

} // namespace brenvo
