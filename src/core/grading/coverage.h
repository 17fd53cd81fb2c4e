// Which blocks of a chart and which branches of its decisions a pack's tests ran: for every
// submission and for the solution.
#pragma once

#include "model/actiontable.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brenvo {

class Document;
class Line_Collection;
class RunEvents;
class cLine;

struct Coverage {
    struct Block {
        QString tag;           // TagID
        QString symbol;        // its caption, on one line
        bool decision = false; // a decision: its two branches are counted
        bool ran = false;      // some test ran it
        bool yes = false;      // some test took its "Ναι" branch
        bool no = false;       // some test took its "Όχι" branch
        // What the block does, for finding its counterpart in another chart (not written out):
        ActionKind kind = ActionKind::Unknown;
        QString action;        // the action code, upper case
        QString params;        // its parameters with blanks joined and letter case folded
    };
    bool known = false;          // the main chart was read: blocks are filled in
    std::vector<Block> blocks;   // the main chart's blocks a run can reach, junctions left out

    // The blocks of the main chart doc shows, none run yet.
    static Coverage ofChart(const Document &doc);
    // Adds what one run ran.
    void add(const RunEvents &events);

    int blocksRun() const;
    int branchCount() const;
    int branchesTaken() const;
    // A Greek sentence for each block no test ran and each branch no test took, in chart order.
    QStringList untried() const;
    // The tags of the blocks no test ran.
    QStringList missedTags() const;
    // A branch of a decision that ran, none of whose runs took the branch.
    struct Branch {
        const Block *block; // the decision
        bool yes;           // its "Ναι" branch (else "Όχι")
    };
    std::vector<Branch> untakenBranches() const;

    // The blocks of solution (a coverage of another chart), each marked as its counterpart in
    // this chart ran: first blocks of the same action with the same parameters (blanks and
    // letter case aside) are paired, the k-th of such blocks in flow order with the k-th; the
    // blocks left over are paired the same way by their kind of action alone (an assignment
    // with another formula), then by their family (any comparison for a decision, any
    // arithmetic for an operation). A block without a counterpart counts as not run.
    Coverage counterparts(const Coverage &solution) const;
    // The family of an action kind: one for every decision, one for the four arithmetic
    // operations, the kind itself otherwise.
    static int family(ActionKind kind);

    // The sentences of a block no test ran and of a branch ("Ναι" when yes) no test took.
    static QString notRunText(const QString &symbol);
    static QString untakenText(bool yes, const QString &symbol);
    // The line a decision's branch follows (as a run picks it: the first from tag with that
    // caption, letter case aside); nullptr when there is none.
    static const cLine *branchLine(const Line_Collection &lines, const QString &tag, bool yes);
};

} // namespace brenvo
