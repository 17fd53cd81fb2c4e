// The names by which the editor's run-log lines call blocks, looked up from their action code,
// and the test that makes a block the source of decision branches.
#pragma once

#include <QString>

namespace brenvo {

class BlockLabels
{
public:
    // "Αρχή" for START, "Ορισμός" for DEFINITION, ...; any other code is its own label.
    static QString kindLabel(const QString &zAction);
    // Whether lines leaving a block with this action are decision branches ("IF_" codes).
    static bool isDecisionSource(const QString &zAction);
};

} // namespace brenvo
