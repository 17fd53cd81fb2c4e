// Test coverage of a chart.
#include "grading/coverage.h"

#include "codegen/flowgraph.h"
#include "engine/tracerecorder.h"
#include "grading/runevents.h"
#include "model/actiontable.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "project/document.h"

#include <QHash>

namespace brenvo {

Coverage Coverage::ofChart(const Document &doc)
{
    Coverage c;
    c.known = true;
    QHash<QString, const cBlock *> byTag;
    for (const cBlock *b : doc.theBlockCollection.blocks())
        byTag.insert(b->TagID(), b);
    const FlowGraph graph = FlowGraph::build(doc);
    for (const FlowNode &n : graph.nodes()) {
        if (n.kind == ActionKind::Intersection)
            continue;
        const cBlock *b = byTag.value(n.tag);
        Block block;
        block.tag = n.tag;
        block.symbol = b ? TraceRecorder::symbolOf(*b) : n.tag;
        block.decision = ActionTable::isDecision(n.kind);
        c.blocks.push_back(block);
    }
    return c;
}

void Coverage::add(const RunEvents &events)
{
    for (Block &b : blocks) {
        b.ran = b.ran || events.blocksRun().contains(b.tag);
        if (b.decision) {
            const int taken = events.branches().value(b.tag);
            b.yes = b.yes || (taken & 1);
            b.no = b.no || (taken & 2);
        }
    }
}

int Coverage::blocksRun() const
{
    int n = 0;
    for (const Block &b : blocks)
        n += b.ran ? 1 : 0;
    return n;
}

int Coverage::branchCount() const
{
    int n = 0;
    for (const Block &b : blocks)
        n += b.decision ? 2 : 0;
    return n;
}

int Coverage::branchesTaken() const
{
    int n = 0;
    for (const Block &b : blocks)
        n += b.decision ? int(b.yes) + int(b.no) : 0;
    return n;
}

QStringList Coverage::untried() const
{
    QStringList lines;
    for (const Block &b : blocks) {
        if (!b.ran) {
            lines << QStringLiteral("το \"%1\" δεν εκτελέστηκε ποτέ").arg(b.symbol);
            continue;
        }
        if (b.decision && !b.yes)
            lines << QStringLiteral("το \"Ναι\" του \"%1\" δεν δοκιμάστηκε ποτέ").arg(b.symbol);
        if (b.decision && !b.no)
            lines << QStringLiteral("το \"Όχι\" του \"%1\" δεν δοκιμάστηκε ποτέ").arg(b.symbol);
    }
    return lines;
}

QStringList Coverage::missedTags() const
{
    QStringList tags;
    for (const Block &b : blocks)
        if (!b.ran)
            tags << b.tag;
    return tags;
}

} // namespace brenvo
