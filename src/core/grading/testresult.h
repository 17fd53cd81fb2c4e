// The graded result of one test of a submission.
#pragma once

#include "grading/compareoptions.h"
#include "grading/divergence.h"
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
    // Why a test that ran failed, for every format: excerpts of the expected and the actual
    // output (each at most FailureText::kExcerptLimit characters, "…" at the end when cut), both
    // beginning at line excerptLine, and the first line that differs.
    bool compared = false; // the test ran and failed: the fields below are filled in
    QString expected;      // excerpt of the expected output (of the pattern in regex mode)
    QString actual;        // excerpt of the run's output
    int excerptLine = 1;   // 1-based line of the full texts where both excerpts begin
    int diffLine = 0;      // 1-based first line that differs as the comparison reads them (0: none)
    CompareOptions::Mode compare = CompareOptions::Mode::Lines; // how the output was compared
    QString hint;          // the pack's hint for the test (may be empty)
    Divergence divergence; // for a failed test: where the run left the solution's run
};

} // namespace brenvo
