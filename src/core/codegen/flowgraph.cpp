// Flow graph of one chart.
#include "codegen/flowgraph.h"

#include "engine/builtins.h"
#include "engine/flowcache.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/cline.h"
#include "model/line_collection.h"
#include "project/document.h"

#include <QHash>

#include <algorithm>

namespace brenvo {

// These four kinds get an empty route list in build, so their edges stay at Kind::None and
// successors returns nothing for them. A DEFINITION counts only when its objectCommand flag is
// set, so that flag must be filled before this is asked.
bool FlowGraph::isTerminal(const FlowNode &n)
{
    return n.kind == ActionKind::Stop || n.kind == ActionKind::Window || n.kind == ActionKind::Unknown
        || (n.kind == ActionKind::Definition && n.objectCommand);
}

// Only edges of kind Node are listed; routes that are not connected or name a missing block drop
// out. A decision whose two branches lead to the same block lists that block twice.
std::vector<int> FlowGraph::successors(int i) const
{
    std::vector<int> out;
    for (const FlowEdge &e : m_nodes[size_t(i)].route)
        if (e.kind == FlowEdge::Kind::Node)
            out.push_back(e.target);
    return out;
}

int FlowGraph::addCopy(int i)
{
    // The copy keeps its tag and targets, while edges that led to the original still lead there
    // until setTarget moves them. Growing the vector may move the nodes, so references from node()
    // must not be kept across this call.
    const FlowNode copy = m_nodes[size_t(i)];
    m_nodes.push_back(copy);
    return int(m_nodes.size()) - 1;
}

void FlowGraph::setTarget(int i, int route, int target)
{
    // Kind and target change together, so a route that was not connected becomes a followed one.
    // Neither index is checked here.
    FlowEdge &e = m_nodes[size_t(i)].route[route];
    e.kind = FlowEdge::Kind::Node;
    e.target = target;
}

FlowGraph FlowGraph::build(const Document &doc)
{
    FlowGraph g;
    // The tags are gathered before the start block is looked for, so allTags is complete even when
    // the graph stays empty.
    const std::vector<cBlock *> &blocks = doc.theBlockCollection.blocks();
    for (const cBlock *b : blocks)
        g.m_allTags.push_back(b->TagID());

    const cBlock *start = nullptr;
    for (const cBlock *b : blocks) {
        if (ActionTable::kindOf(b->zAction) == ActionKind::Start) {
            start = b;
            break;
        }
    }
    if (!start)
        return g;
    g.m_hasStart = true;
    g.m_startLocals = start->zParam1;

    // Lines by exact source tag, in collection order: the first matching line wins.
    QHash<QString, std::vector<const cLine *>> outgoing;
    for (const cLine *line : doc.theLineCollection.lines())
        outgoing[line->sFrom()].push_back(line);
    QHash<const cBlock *, int> position;
    for (int i = 0; i < int(blocks.size()); ++i)
        position.insert(blocks[size_t(i)], i);

    // The block a route leads to: nullptr with kind set when it leads nowhere.
    auto follow = [&](const cBlock *b, int route, FlowEdge::Kind &kind) -> const cBlock * {
        const QString caption = FlowCache::routeCaption(route);
        const auto it = outgoing.constFind(b->TagID());
        if (it != outgoing.constEnd()) {
            // The first line with a fitting caption decides, even when it names no block; later
            // lines with that caption are not tried. An empty caption accepts whichever line comes
            // first.
            for (const cLine *line : it.value()) {
                if (caption.isEmpty() || line->sCaption().compare(caption, Qt::CaseInsensitive) == 0) {
                    const cBlock *target = doc.theBlockCollection.item(line->sTo());
                    kind = target ? FlowEdge::Kind::Node : FlowEdge::Kind::MissingTarget;
                    return target;
                }
            }
        }
        kind = FlowEdge::Kind::NotConnected;
        return nullptr;
    };
    auto routesOf = [](const FlowNode &n) -> std::vector<int> {
        if (isTerminal(n))
            return {};
        if (ActionTable::isDecision(n.kind))
            return {Yes, No};
        return {Any};
    };

    // Reachable blocks: the start block first, the others in collection order.
    std::vector<const cBlock *> found{start};
    QHash<const cBlock *, bool> seen{{start, true}};
    // One entry per found block, in order of discovery. Targets are kept as block pointers because
    // the final node indices are known only after the sort below.
    std::vector<std::vector<std::pair<int, std::pair<FlowEdge::Kind, const cBlock *>>>> edges;
    // The list grows while it is walked, so the loop goes by index and reads its size afresh on
    // each turn.
    for (size_t i = 0; i < found.size(); ++i) {
        const cBlock *b = found[i];
        FlowNode n;
        n.kind = ActionTable::kindOf(b->zAction);
        n.objectCommand = n.kind == ActionKind::Definition && FlowCache::isObjectCommand(*b);
        std::vector<std::pair<int, std::pair<FlowEdge::Kind, const cBlock *>>> routes;
        for (int r : routesOf(n)) {
            FlowEdge::Kind kind = FlowEdge::Kind::None;
            const cBlock *t = follow(b, r, kind);
            routes.push_back({r, {kind, t}});
            if (t && !seen.contains(t)) {
                seen.insert(t, true);
                found.push_back(t);
            }
        }
        edges.push_back(std::move(routes));
    }
    std::vector<size_t> order(found.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorting begins at the second entry to keep the start block as node 0. With found blocks at
    // collection positions 3, 5 and 1, order becomes 0, 2, 1.
    std::sort(order.begin() + 1, order.end(),
              [&](size_t a, size_t b) { return position.value(found[a]) < position.value(found[b]); });
    QHash<const cBlock *, int> index;
    for (size_t k = 0; k < order.size(); ++k)
        index.insert(found[order[k]], int(k));

    g.m_nodes.resize(found.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const cBlock *b = found[order[k]];
        FlowNode &n = g.m_nodes[k];
        n.tag = b->TagID();
        n.action = b->zAction;
        n.p1 = b->zParam1;
        n.p2 = b->zParam2;
        n.p3 = b->zParam3;
        n.kind = ActionTable::kindOf(b->zAction);
        n.objectCommand = n.kind == ActionKind::Definition && FlowCache::isObjectCommand(*b);
        n.builtin = n.kind == ActionKind::Function && Builtins::builtinName(n.p1) != Builtins::Name::None;
        for (const auto &r : edges[order[k]]) {
            FlowEdge &e = n.route[r.first];
            e.kind = r.second.first;
            // Without a block the target stays -1 and only the kind tells why.
            if (r.second.second)
                e.target = index.value(r.second.second);
        }
    }
    return g;
}

} // namespace brenvo
