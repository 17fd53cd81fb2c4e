// Reading a chart as a path: the order in which keyboard users and screen readers meet its
// blocks (from the start block along the lines, decisions "Ναι" before "Όχι", then every block
// not reached in file order), and the lines that leave or reach one block.
#pragma once

#include <QString>
#include <vector>

namespace brenvo {

class Block_Collection;
class Line_Collection;
class cBlock;
class cLine;

class ChartWalk
{
public:
    // Which branch of a decision a line is, by its caption.
    enum class Branch { None, Yes, No };

    // Every block once: the depth-first walk from the first start block along outgoing lines
    // (a decision's "Ναι" branch before its "Όχι" branch, other lines in file order), then the
    // blocks the walk did not reach, in file order.
    static std::vector<cBlock *> order(const Block_Collection &blocks, const Line_Collection &lines);
    // The first block whose action is START, or nullptr.
    static cBlock *startBlock(const Block_Collection &blocks);
    // The lines leaving / reaching the block tagged `tag`, in file order (a decision's leaving
    // lines "Ναι" first).
    static std::vector<cLine *> outgoing(const Line_Collection &lines, const QString &tag);
    static std::vector<cLine *> incoming(const Line_Collection &lines, const QString &tag);
    // The line of branch `branch` leaving `tag`, or nullptr.
    static cLine *branchLine(const Line_Collection &lines, const QString &tag, Branch branch);
    // "Ναι"/"Yes" and "Όχι"/"Οχι"/"No" in any letter case; anything else is no branch.
    static Branch branchOf(const QString &caption);
    // Whether two block tags name the same block (tags compare ignoring letter case).
    static bool sameTag(const QString &a, const QString &b);
};

} // namespace brenvo
