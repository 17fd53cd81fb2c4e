// Clusters of similar submissions.
#include "grading/similarityclusters.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <numeric>

namespace brenvo {

namespace {

// Joins similar pairs into clusters with a union-find over numbered ids, and reads the pairs back
// from JSON lines. Ids are compared by their UTF-8 bytes throughout, the same order the map of
// numbers uses, so that numbering, member order and the final sort agree.
bool idLess(const QString &a, const QString &b)
{
    return a.toUtf8() < b.toUtf8();
}

// Follows parents up to the root, pointing each visited entry at its grandparent to shorten later
// walks. For 3→2→1→0 it sets 3→1, steps to 1 and then reaches 0.
int findRoot(std::vector<int> &parent, int i)
{
    while (parent[size_t(i)] != i) {
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

} // namespace

std::vector<SimilarityClusters::Cluster> SimilarityClusters::of(const std::vector<Pair> &pairs, double minScore)
{
    // Ids numbered in their sorted order, so that the roots and the result do not depend on the
    // order of the pairs.
    std::map<QByteArray, int> number;
    // Each pass over the pairs uses this same score test; a looser one later would make
    // number.at() throw on an id that was never numbered.
    for (const Pair &p : pairs)
        if (p.score >= minScore) {
            number.emplace(p.a.toUtf8(), 0);
            number.emplace(p.b.toUtf8(), 0);
        }
    std::vector<QString> ids;
    for (auto &entry : number) {
        entry.second = int(ids.size());
        ids.push_back(QString::fromUtf8(entry.first));
    }
    std::vector<int> parent(ids.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (const Pair &p : pairs)
        if (p.score >= minScore) {
            const int x = findRoot(parent, number.at(p.a.toUtf8())), y = findRoot(parent, number.at(p.b.toUtf8()));
            // The smaller number stays the root, which the gathering below relies on to meet a
            // root before its other members.
            if (x != y)
                parent[size_t(std::max(x, y))] = std::min(x, y);
        }
    // Members in id order, gathered under their root (the root is the first member).
    std::vector<int> clusterOf(ids.size(), -1);
    std::vector<Cluster> clusters;
    for (int i = 0; i < int(ids.size()); ++i) {
        const int root = findRoot(parent, i);
        if (clusterOf[size_t(root)] < 0) {
            clusterOf[size_t(root)] = int(clusters.size());
            clusters.emplace_back();
        }
        clusters[size_t(clusterOf[size_t(root)])].members << ids[size_t(i)];
    }
    for (const Pair &p : pairs)
        if (p.score >= minScore) {
            // Both ends of a pair lie in one cluster, so looking up a is enough. Pairs a–b at 0.9
            // and b–c at 0.7 give one cluster of three with top 0.9 and pairs 2.
            Cluster &c = clusters[size_t(clusterOf[size_t(findRoot(parent, number.at(p.a.toUtf8())))])];
            c.top = std::max(c.top, p.score);
            ++c.pairs;
        }
    std::sort(clusters.begin(), clusters.end(), [](const Cluster &x, const Cluster &y) {
        if (x.top != y.top)
            return x.top > y.top;
        if (x.members.size() != y.members.size())
            return x.members.size() > y.members.size();
        // No id is in two clusters, so first members differ and this settles every tie.
        return idLess(x.members.first(), y.members.first());
    });
    return clusters;
}

std::vector<SimilarityClusters::Pair> SimilarityClusters::parse(const QByteArray &jsonl)
{
    std::vector<Pair> pairs;
    for (const QByteArray &text : jsonl.split('\n')) {
        if (text.trimmed().isEmpty())
            continue;
        // A line that is not valid JSON gives an empty object, which the type checks below then
        // skip.
        const QJsonObject o = QJsonDocument::fromJson(text).object();
        const QJsonValue a = o.value(QLatin1String("a")), b = o.value(QLatin1String("b")), score = o.value(QLatin1String("score"));
        if (!a.isString() || !b.isString() || !score.isDouble() || a.toString() == b.toString())
            continue;
        const double v = score.toDouble();
        if (!(v >= 0 && v <= 1))
            continue;
        pairs.push_back(Pair{a.toString(), b.toString(), v});
    }
    return pairs;
}

} // namespace brenvo
