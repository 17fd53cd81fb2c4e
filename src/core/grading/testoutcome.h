// What one run of a chart on a test's input gave.
#pragma once

#include "grading/teststatus.h"

#include <QString>

namespace brenvo {

struct TestOutcome {
    TestStatus status = TestStatus::Pass; // before comparison: Pass means "reached the end block"
    QString output;        // console output as brenvo-run prints it
    QString message;       // why the run did not end well (error message, refusal, messages)
    int errorNumber = 0;   // the run-time error's number for Error (0 for a refused call)
    qint64 steps = 0;      // steps executed
};

} // namespace brenvo
