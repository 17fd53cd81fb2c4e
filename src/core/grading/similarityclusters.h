// Groups of submissions joined by similar pairs: the connected parts of the graph whose edges are
// the pairs `brenvo-grade similar` found, each with its highest score, most similar first. Also
// the file of pairs that similar leaves beside its output for the grading report to read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace brenvo {

class SimilarityClusters
{
public:
    // The name of the pairs file similar writes into the folder of its --out.
    static QString fileName() { return QStringLiteral("similar.jsonl"); }

    struct Pair {
        QString a, b;     // submission ids
        double score = 0; // 0 to 1
    };
    struct Cluster {
        QStringList members; // ids in the order of their UTF-8 bytes
        double top = 0;      // the highest score of a pair inside
        int pairs = 0;       // pairs inside
    };

    // The clusters of the pairs scoring at least minScore, by highest score, then by size, then by
    // their first member: the same list whatever order the pairs come in.
    static std::vector<Cluster> of(const std::vector<Pair> &pairs, double minScore = 0);
    // The pairs of similar's jsonl (one {"a","b","score"} object a line); other lines are skipped.
    static std::vector<Pair> parse(const QByteArray &jsonl);
};

} // namespace brenvo
