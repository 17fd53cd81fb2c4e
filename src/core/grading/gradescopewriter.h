// Results as the results.json of Gradescope's autograder, for one submission: score, execution
// time (always 0: results carry no times), an output when a failed required check made the score
// 0, and the tests (secret ones hidden) and checks with their status ("passed" or "failed"),
// points and messages (a failed test's with its expected and actual output and hint).
#pragma once

#include "grading/resultwriter.h"

namespace brenvo {

class GradescopeWriter : public ResultWriter
{
public:
    using ResultWriter::ResultWriter;
    void write(const SubmissionResult &result) override;
};

} // namespace brenvo
