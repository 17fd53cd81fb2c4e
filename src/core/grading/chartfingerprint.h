// The structure of a submission's charts as a set of fingerprints, for finding copied charts:
// the flow graph of the main chart with called charts put in place of their calls, junctions
// passed through, each block reduced to its kind and the kinds of its operands (no names, no
// texts), runs of independent straight-line blocks put in one order, then the Weisfeiler-Lehman
// labels of every block after one and two rounds (the block with what leads to it and from it).
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace brenvo {

class SubmissionGuard;

class ChartFingerprint
{
public:
    // What one block of the main chart gave: its labels after the first and the second round.
    struct BlockPrint {
        QString tag;           // the block's TagID
        quint64 near = 0;      // the block with its neighbours
        quint64 wide = 0;      // the same after a second round (neighbours' neighbours)
    };

    // The sorted, distinct fingerprints of the chart at mainPath and the charts it calls (through
    // guard; null: its folder). Empty when the chart cannot be read. blocks, when given, receives
    // the labels of each of the main chart's own blocks in flow order (the blocks of called charts
    // are not drawn with it), for showing which parts of two charts match.
    static std::vector<quint64> of(const QString &mainPath, const SubmissionGuard *guard,
                                   std::vector<BlockPrint> *blocks = nullptr);
};

} // namespace brenvo
