// The graded result of one test of a submission.
#pragma once

#include "grading/teststatus.h"

#include <QString>

namespace brenvo {

struct TestResult {
    QString name;          // "sample/NAME" or "secret/NAME"
    TestStatus status = TestStatus::Pass;
    double points = 0;     // earned
    double maxPoints = 0;  // worth
    QString message;       // why it did not pass (empty on a pass)
    int errorNumber = 0;   // for error: the run-time error's number (0: a refused call)
    QString output;        // the run's output (not written by every format)
    bool secret = false;
};

} // namespace brenvo
