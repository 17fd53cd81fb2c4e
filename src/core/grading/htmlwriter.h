// Results as one self-contained HTML page for the teacher, readable offline and without scripts:
// a row per submission with its score and a coloured cell per test and check (the title gives the
// status in Greek with its id, the message, the expected and actual output and the hint), then a
// histogram of the scores and each test's share of passes. Checks head their columns with what
// they ask in Greek, the rule in the title; then, per test, how many failed it and the wrong
// output most of them printed; last, when given, the clusters of similar submissions.
#pragma once

#include "grading/resultwriter.h"
#include "grading/similarityclusters.h"

#include <QHash>
#include <QString>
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
    // The clusters of similar submissions the page ends with (those of similar's pairs file).
    void setClusters(std::vector<SimilarityClusters::Cluster> clusters);

private:
    static constexpr int kBins = 10;
    std::vector<int> m_passes;      // per test then per check: submissions that passed it
    int m_bins[kBins + 1] = {};     // scores per tenth of the maximum (the last: full marks)
    int m_count = 0;
    // The most distinct wrong outputs counted per test: enough to find the commonest of a class.
    static constexpr int kMaxWrongOutputs = 1000;
    std::vector<int> m_failed;                   // per test: submissions that failed it
    std::vector<QHash<QString, int>> m_wrong;    // per test: wrong output -> submissions that printed it
    bool m_hasClusters = false;                  // similar's pairs were found beside the page
    std::vector<SimilarityClusters::Cluster> m_clusters; // their clusters, most similar first
};

} // namespace brenvo
