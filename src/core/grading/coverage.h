// Which blocks of a chart and which branches of its decisions a pack's tests ran: for every
// submission and for the solution.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace brenvo {

class Document;
class RunEvents;

struct Coverage {
    struct Block {
        QString tag;           // TagID
        QString symbol;        // its caption, on one line
        bool decision = false; // a decision: its two branches are counted
        bool ran = false;      // some test ran it
        bool yes = false;      // some test took its "Ναι" branch
        bool no = false;       // some test took its "Όχι" branch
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
};

} // namespace brenvo
