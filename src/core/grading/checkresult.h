// The result of one structural check of a submission.
#pragma once

#include <QString>

namespace brenvo {

struct CheckResult {
    QString rule;          // as pack.toml writes it
    bool passed = false;
    QString message;       // why it failed (the teacher's text or the default); empty on a pass
    double points = 0;     // points earned
    double maxPoints = 0;  // points it is worth
    bool required = true;  // a failure makes the score 0
};

} // namespace brenvo
