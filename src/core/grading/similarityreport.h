// The teacher's HTML page of similar submissions: the clusters (groups joined by similar pairs)
// and the pairs, most similar first, and for the first pairs the two main charts side by side
// with the blocks whose structure matches filled with the same colour in both (a block and its
// neighbours' neighbours alike: full colour; only its near neighbours: the pale one). Submission
// ids and charts are untrusted: every text is escaped, and the page holds no script.
#pragma once

#include "grading/chartfingerprint.h"
#include "grading/similarityclusters.h"
#include "grading/similarityfinder.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace brenvo {

class SimilarityReport
{
public:
    // Pairs listed in the page's table; the pairs file beside it holds every pair.
    static constexpr int kListedPairs = 2000;
    // Pairs whose charts are drawn.
    static constexpr int kDrawnPairs = 50;

    // One submission, as the page shows it.
    struct Chart {
        QString id;
        QString path;                                  // its main chart, empty when it is not drawn
        std::vector<ChartFingerprint::BlockPrint> blocks; // the main chart's blocks, for the colours
    };

    // The submissions (by index) of the pairs whose charts are drawn, in order, each once.
    static std::vector<int> drawn(const std::vector<SimilarityFinder::Pair> &pairs);
    // The page. charts: every submission by index (path and blocks needed only for those drawn);
    // start: the fingerprints of the pack's starting chart, which match nothing.
    // The HTML table of clusters: number, members, pairs, highest score (every id escaped).
    static QString clusterTable(const std::vector<SimilarityClusters::Cluster> &clusters);
    static QByteArray html(const std::vector<Chart> &charts, const std::vector<SimilarityFinder::Pair> &pairs,
                           const std::vector<quint64> &start);
};

} // namespace brenvo
