// Test coverage of a chart.
#include "grading/coverage.h"

#include "codegen/flowgraph.h"
#include "engine/tracerecorder.h"
#include "grading/runevents.h"
#include "model/actiontable.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/cline.h"
#include "model/line_collection.h"
#include "project/document.h"

#include <QHash>

namespace brenvo {

// Builds the list of blocks a run can reach from a chart's flow graph, gathers into it what each
// test run did, and reads counts, Greek sentences and gaps back out. ofChart comes first, then add
// once per run; add only turns marks on, so the order of the runs doesn't matter. counterparts
// carries the marks of one chart over to the blocks of another by pairing blocks that do the same
// or nearly the same thing.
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
        // A node whose tag has no block in the collection gets nullptr from byTag and is shown by
        // its tag.
        block.symbol = b ? TraceRecorder::symbolOf(*b) : n.tag;
        block.decision = ActionTable::isDecision(n.kind);
        block.kind = n.kind;
        block.action = n.action.trimmed().toUpper();
        QStringList params;
        for (const QString *p : {&n.p1, &n.p2, &n.p3})
            params << p->simplified().toCaseFolded();
        // The separator keeps the parameters apart: without it "ab" followed by an empty one would
        // equal "a" followed by "b".
        block.params = params.join(QChar(0x1f));
        c.blocks.push_back(block);
    }
    return c;
}

void Coverage::add(const RunEvents &events)
{
    for (Block &b : blocks) {
        b.ran = b.ran || events.blocksRun().contains(b.tag);
        if (b.decision) {
            // Bit 1 is the yes branch and bit 2 the no branch, so 3 marks both; a tag with no
            // entry gives 0 and marks neither.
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
            // A decision that never ran gives this one sentence, not two more for its branches.
            lines << notRunText(b.symbol);
            continue;
        }
        if (b.decision && !b.yes)
            lines << untakenText(true, b.symbol);
        if (b.decision && !b.no)
            lines << untakenText(false, b.symbol);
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

std::vector<Coverage::Branch> Coverage::untakenBranches() const
{
    // A decision never run is not counted here: it is missed itself.
    std::vector<Branch> out;
    for (const Block &b : blocks) {
        if (!b.decision || !b.ran)
            continue;
        // The pointer goes into this object's blocks, so the result is valid only while this
        // Coverage lives and its vector isn't changed.
        if (!b.yes)
            out.push_back(Branch{&b, true});
        if (!b.no)
            out.push_back(Branch{&b, false});
    }
    return out;
}

QString Coverage::notRunText(const QString &symbol)
{
    return QStringLiteral("το \"%1\" δεν εκτελέστηκε ποτέ").arg(symbol);
}

QString Coverage::untakenText(bool yes, const QString &symbol)
{
    return QStringLiteral("το \"%1\" του \"%2\" δεν δοκιμάστηκε ποτέ")
        .arg(yes ? QStringLiteral("Ναι") : QStringLiteral("Όχι"), symbol);
}

const cLine *Coverage::branchLine(const Line_Collection &lines, const QString &tag, bool yes)
{
    const QString caption = yes ? QStringLiteral("Ναι") : QStringLiteral("Όχι");
    for (const cLine *line : lines.lines())
        if (line->sFrom() == tag && line->sCaption().compare(caption, Qt::CaseInsensitive) == 0)
            return line;
    return nullptr;
}

int Coverage::family(ActionKind kind)
{
    // The two shared families are negative to stay apart from the kinds' own numbers returned
    // below, which holds as long as no ActionKind is negative.
    if (ActionTable::isDecision(kind))
        return -1;
    switch (kind) {
    case ActionKind::Add:
    case ActionKind::Subtract:
    case ActionKind::Multiply:
    case ActionKind::Divide:
        return -2;
    default:
        return static_cast<int>(kind);
    }
}

Coverage Coverage::counterparts(const Coverage &solution) const
{
    Coverage c = solution;
    // The solution's own marks are wiped in the copy, so a block that finds no partner stays not
    // run.
    for (Block &b : c.blocks)
        b.ran = b.yes = b.no = false;
    if (!known)
        return c;
    // Both lists outlive the three passes: a block paired by a stricter pass is out of reach for
    // the looser ones, and none is paired twice.
    std::vector<bool> used(blocks.size(), false);
    std::vector<bool> matched(c.blocks.size(), false);
    auto pair = [&](auto same) {
        for (size_t i = 0; i < c.blocks.size(); ++i) {
            if (matched[i])
                continue;
            for (size_t j = 0; j < blocks.size(); ++j) {
                if (used[j] || !same(c.blocks[i], blocks[j]))
                    continue;
                used[j] = matched[i] = true;
                c.blocks[i].ran = blocks[j].ran;
                c.blocks[i].yes = c.blocks[i].decision && blocks[j].decision && blocks[j].yes;
                c.blocks[i].no = c.blocks[i].decision && blocks[j].decision && blocks[j].no;
                break;
            }
        }
    };
    // The strictest test goes first. With x=1, y=2 in the solution and y=2, x=3 in this chart, y=2
    // finds its equal here and x=1 is left for x=3; pairing by kind first would join x=1 to y=2.
    pair([](const Block &a, const Block &b) { return a.action == b.action && a.params == b.params; });
    pair([](const Block &a, const Block &b) { return a.kind == b.kind; });
    // Last, a decision with another comparison (a < b for a > b) or an operation with another
    // arithmetic: students' wrong charts differ from the solution exactly there.
    pair([](const Block &a, const Block &b) { return family(a.kind) == family(b.kind); });
    return c;
}

} // namespace brenvo
