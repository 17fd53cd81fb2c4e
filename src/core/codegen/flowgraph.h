// The flow of one chart as a run walks it: the blocks reachable from its first start block, and
// for each the block every route leads to (or why it leads nowhere). Code export works on this
// graph instead of the document, so every target language sees the chart the same way.
#pragma once

#include "model/actiontable.h"

#include <QString>
#include <vector>

namespace brenvo {

class Document;

// Where one route of a block leads.
struct FlowEdge {
    enum class Kind {
        None,          // the block has no such route (terminal blocks, unused routes)
        Node,          // a line leads to the block `target`
        NotConnected,  // no matching outgoing line: the run reports it and ends
        MissingTarget  // the first matching line names no block: the run ends silently
    };
    Kind kind = Kind::None;
    int target = -1; // node index for Kind::Node
};

// One reachable block, copied out of the chart.
struct FlowNode {
    QString tag;                  // TagID
    QString action;               // zAction as written
    QString p1, p2, p3;           // zParam1 .. zParam3
    ActionKind kind = ActionKind::Unknown;
    bool objectCommand = false;   // a DEFINITION that addresses a window object
    bool builtin = false;         // a FUNCTION served by a built-in function
    FlowEdge route[3];            // per route: any line, "Ναι", "Όχι" (FlowGraph::Any/Yes/No)
};

class FlowGraph
{
public:
    enum Route { Any = 0, Yes = 1, No = 2 };

    // The graph of the chart loaded in doc, from its first start block in collection order.
    static FlowGraph build(const Document &doc);

    // Whether the chart has a start block; without one the graph is empty.
    bool hasStart() const { return m_hasStart; }
    // Node 0 is the start block the run begins with.
    const std::vector<FlowNode> &nodes() const { return m_nodes; }
    const FlowNode &node(int i) const { return m_nodes[size_t(i)]; }
    int size() const { return int(m_nodes.size()); }
    // Local-variable list of the first start block: the one an end block restores.
    const QString &startLocals() const { return m_startLocals; }
    // Every block tag of the chart (reachable or not), as written.
    const std::vector<QString> &allTags() const { return m_allTags; }

    // Whether the block ends the chart's flow by itself (end block, window, unknown action, window-
    // object command): its routes are not followed.
    static bool isTerminal(const FlowNode &n);
    // The node indices the node's routes lead to, in route order (Yes before No).
    std::vector<int> successors(int i) const;

    // Appends a copy of node i (same block, same routes) and returns its index: a writer may copy
    // a few blocks of a part that does not nest so that it does.
    int addCopy(int i);
    // Points route `route` of node i at node `target`.
    void setTarget(int i, int route, int target);

private:
    bool m_hasStart = false;
    std::vector<FlowNode> m_nodes;   // reachable blocks; node 0 = entry
    QString m_startLocals;           // p1 of the first start block
    std::vector<QString> m_allTags;  // tags of all blocks, in collection order
};

} // namespace brenvo
