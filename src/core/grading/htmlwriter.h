// Results as one self-contained HTML page for the teacher, readable offline and without scripts:
// a row per submission with its score and a coloured cell per test and check (the title gives the
// status in Greek with its id, the message, the expected and actual output and the hint), then a
// histogram of the scores and each test's share of passes. Checks head their columns with what
// they ask in Greek, the rule in the title.
#pragma once

#include "grading/resultwriter.h"

#include <vector>

namespace brenvo {

class HtmlWriter : public ResultWriter
{
public:
    using ResultWriter::ResultWriter;
    void begin(const ResultHeader &header) override;
    void write(const SubmissionResult &result) override;
    void end() override;

    static QString escape(const QString &text);

private:
    static constexpr int kBins = 10;
    std::vector<int> m_passes;      // per test then per check: submissions that passed it
    int m_bins[kBins + 1] = {};     // scores per tenth of the maximum (the last: full marks)
    int m_count = 0;
};

} // namespace brenvo
