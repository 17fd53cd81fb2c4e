// The structure of a chart's flow as nested statements: straight runs, decisions as if/else,
// loops the chart draws as loops as while loops, and, where the lines do not nest (a jump into
// the middle of a loop), a loop over block numbers for that part only. Found once here, for
// every target language; an emitter only writes the tree out. On request, a chain of decisions
// that only decides between two places is one joined test (ΚΑΙ, Η, ΟΧΙ).
#pragma once

#include <vector>

namespace brenvo {

class FlowGraph;

struct CodeNode;
using CodeBody = std::vector<CodeNode>;

// What an If or While tests: one decision, or decisions joined as the lines of a chain of them
// say ("a ΚΑΙ b": a's "Ναι" leads to b, and b's "Όχι" to where a's "Όχι" leads).
struct CodeTest {
    enum class Kind {
        Decision, // the answer of decision `block`
        And,      // args[0] and then args[1]
        Or,       // args[0] or else args[1]
        Not       // args[0] the other way round: the chain goes on from the decision's other line
    };
    Kind kind = Kind::Decision;
    int block = -1;             // Decision: node index in the FlowGraph
    std::vector<CodeTest> args; // And, Or: two; Not: one

    static CodeTest decision(int block);
    static CodeTest join(Kind kind, CodeTest a, CodeTest b);
    static CodeTest negation(CodeTest a);
    // How many ΟΧΙ it is written with.
    int negations() const;
    // The decisions it asks, in the order a run asks them.
    std::vector<int> blocks() const;
};

struct CodeNode {
    enum class Kind {
        Step,      // the action of `block`; then the next statement of the body (or nothing, when
                   // the block ends the flow itself: end block, window, unknown action, a chart
                   // call without a next block)
        If,        // decision `block`: bodies[0] runs on "Ναι", bodies[1] on "Όχι"
        Loop,      // repeats bodies[0] until a Break leaves it
        While,     // repeats bodies[0] while decision `block` answers "Ναι" (whileYes) or "Όχι";
                   // bodies[1] holds line junctions written just before the loop
        Break,     // leaves the innermost Loop / While
        Continue,  // starts the next round of the innermost Loop / While
        Dead,      // route `route` of `block` leads nowhere: the run ends (the graph says why)
        Dispatch,  // loop over block numbers, starting at `block`: bodies[i] is the case of cases[i]
        Goto,      // inside a Dispatch: go on with the case of `block`
        Leave      // inside a Dispatch: leave it toward `block`, one of its exits
    };
    // What the code after a Dispatch does for one of its exits.
    enum class Exit {
        FallThrough, // the exit is the statement that follows the Dispatch
        Break,       // leaves the enclosing loop
        Continue     // next round of the enclosing loop
    };

    Kind kind = Kind::Step;
    int block = -1;                           // node index in the FlowGraph
    int route = 0;                            // Dead: the route (FlowGraph::Any / Yes / No)
    bool whileYes = true;                     // While: loop while the answer is "Ναι"
    std::vector<CodeBody> bodies;             // If, Loop, While, Dispatch
    CodeTest test;                            // If, While: the decisions tested, `block` first
    std::vector<int> cases;                   // Dispatch: node of each case
    std::vector<std::pair<int, Exit>> exits;  // Dispatch: exit node and what follows it
};

class CodeStructure
{
public:
    // The statements of the chart's flow from its start block; empty without a start block.
    // joinTests: a decision whose one line leads to a decision reached from nowhere else, whose
    // other line joins that decision's line of the same answer (or, "ΟΧΙ", of the other), is
    // tested with it as one joined test; else every If and While tests one decision.
    static CodeBody build(const FlowGraph &graph, bool joinTests = false);

    // Whether the step of a node ends the flow by itself (no statement can follow it).
    static bool endsFlow(const FlowGraph &graph, int node);
};

} // namespace brenvo
