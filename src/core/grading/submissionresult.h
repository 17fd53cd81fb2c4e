// Everything graded about one submission: tests, checks, score, and the pack and program that
// graded it.
#pragma once

#include "grading/chartsketch.h"
#include "grading/checkresult.h"
#include "grading/coverage.h"
#include "grading/testresult.h"

#include <QString>
#include <vector>

namespace brenvo {

struct SubmissionResult {
    QString submission;     // its id: file name without extension, or folder name
    double score = 0;
    double maxScore = 0;
    std::vector<TestResult> tests;
    std::vector<CheckResult> checks;
    Coverage coverage;      // what the tests ran of the main chart (known only when it was read)
    // The solution's blocks, each marked as its counterpart in the main chart ran (known when
    // the pack has a solution and the main chart was read); see Coverage::counterparts.
    Coverage solutionCoverage;
    ChartSketch sketch;     // the main chart marked with its coverage, when a test failed
    QString packId;
    QString packSha256;
    QString brenvo;         // the grading program's version
};

} // namespace brenvo
