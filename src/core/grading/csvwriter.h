// Results as CSV: a header row (submission, score, max_score, the test names, "check/" and the
// check rules, then "NAME message" per test), then one row per submission: a status per test
// ("pass", "wrong-output", ...), "pass" or "fail" per check, and per test why it failed (its
// message, the expected and actual output, the hint).
#pragma once

#include "grading/resultwriter.h"

namespace brenvo {

class CsvWriter : public ResultWriter
{
public:
    using ResultWriter::ResultWriter;
    void begin(const ResultHeader &header) override;
    void write(const SubmissionResult &result) override;

    // A field quoted when it holds a comma, quote or line break, and led by "'" when it begins with
    // = + - @, a tab or CR, which a spreadsheet would take for a formula.
    static QString field(const QString &text);
};

} // namespace brenvo
