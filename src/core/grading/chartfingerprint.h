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
    // The sorted, distinct fingerprints of the chart at mainPath and the charts it calls (through
    // guard; null: its folder). Empty when the chart cannot be read.
    static std::vector<quint64> of(const QString &mainPath, const SubmissionGuard *guard);
};

} // namespace brenvo
