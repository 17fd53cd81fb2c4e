// Results as GitHub Classroom's grading reporter reads them, for one submission: the bare base64
// of {"version": 1, "status", "max_score", "tests": [{"name", "status", "score", "max_score",
// "message"}]}, each status "pass", "fail" or "error" (an unreadable chart), the checks as tests
// "check/RULE".
#pragma once

#include "grading/resultwriter.h"

namespace brenvo {

class GithubClassroomWriter : public ResultWriter
{
public:
    using ResultWriter::ResultWriter;
    void write(const SubmissionResult &result) override;

    // The JSON before its base64 encoding.
    static QByteArray json(const SubmissionResult &result);
};

} // namespace brenvo
