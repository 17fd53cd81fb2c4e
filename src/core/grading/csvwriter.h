// Results as CSV: a header row (submission, score, max_score, the test names), then one row per
// submission with a status per test.
#pragma once

#include "grading/resultwriter.h"

namespace brenvo {

class CsvWriter : public ResultWriter
{
public:
    using ResultWriter::ResultWriter;
    void begin(const ResultHeader &header) override;
    void write(const SubmissionResult &result) override;

    // A field quoted when it holds a comma, quote or line break.
    static QString field(const QString &text);
};

} // namespace brenvo
