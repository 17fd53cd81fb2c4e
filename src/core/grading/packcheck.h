// One structural check of an exercise pack, as its [[check]] table gives it.
#pragma once

#include <QString>

namespace brenvo {

struct PackCheck {
    QString rule;          // exactly as pack.toml writes it ("Not:UsesLoop", "MaxBlocks:8")
    double points = 0;     // points when it passes
    bool required = true;  // a failure makes the whole score 0
    QString message;       // the teacher's own text for a failure (empty: the default one)
};

} // namespace brenvo
