// Results as the results.json of Gradescope's autograder, for one submission: score, and the
// tests (secret ones hidden) and checks with their points and messages.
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
