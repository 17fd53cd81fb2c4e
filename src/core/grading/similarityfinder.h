// Pairs of submissions whose charts share structure beyond what the exercise forces: each chart's
// fingerprints (ChartFingerprint), candidate pairs from MinHash signatures banded for locality-
// sensitive hashing, and each candidate scored by the weighted Jaccard of their fingerprints, a
// fingerprint weighing the rarer it is in the class (log of the class over the charts holding it),
// nothing when the pack's starting chart holds it, and shared by a pair a quarter when the pack's
// solution holds it too (two charts that are the solution have not copied each other). Charts
// with the same fingerprints are hashed and scored once, as a group, and each pair is proposed by
// one band only, so the work grows with the class's distinct structures and the pairs found. The
// same pairs and scores for any number of threads.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace brenvo {

class SimilarityFinder
{
public:
    struct Submission {
        QString id;
        std::vector<quint64> prints; // sorted, distinct
    };
    struct Pair {
        int a = 0, b = 0;  // indices of the submissions, a < b
        double score = 0;  // 0 to 1
    };

    // Signature length and its banding: 16 bands of 4 rows find pairs from about 0.5 up.
    static constexpr int kHashes = 64;
    static constexpr int kRows = 4;
    // A band bucket holding more charts than this is structure most of the class shares: it
    // proposes no pairs.
    static constexpr int kMaxBucket = 256;

    // start, solution: the pack's fingerprints (empty without a pack).
    static std::vector<Pair> find(const std::vector<Submission> &subs, const std::vector<quint64> &start,
                                  const std::vector<quint64> &solution, double minScore, int jobs);
};

} // namespace brenvo
