// Similar submissions.
#include "grading/similarityfinder.h"

#include "grading/parallelfor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace brenvo {

namespace {

quint64 mix(quint64 x)
{
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

std::vector<SimilarityFinder::Pair> SimilarityFinder::find(const std::vector<Submission> &subs,
                                                           const std::vector<quint64> &start,
                                                           const std::vector<quint64> &solution, double minScore,
                                                           int jobs)
{
    const int n = int(subs.size());
    // The distinct fingerprints of the class in order, each with how many charts hold it.
    std::vector<quint64> prints;
    for (const Submission &s : subs)
        prints.insert(prints.end(), s.prints.begin(), s.prints.end());
    std::sort(prints.begin(), prints.end());
    std::vector<int> holders;
    {
        size_t out = 0;
        for (size_t i = 0; i < prints.size();) {
            size_t j = i;
            while (j < prints.size() && prints[j] == prints[i])
                ++j;
            prints[out++] = prints[i];
            holders.push_back(int(j - i));
            i = j;
        }
        prints.resize(out);
    }
    // A fingerprint's weight in the union, computed once: nothing when everyone was given it,
    // else the rarer the heavier. Shared by a pair it counts fully unless the solution holds it
    // too (every correct chart may), then a quarter.
    const size_t u = prints.size();
    std::vector<double> weight(u), sharedWeight(u);
    std::vector<char> given(u);
    for (size_t p = 0; p < u; ++p) {
        given[p] = std::binary_search(start.begin(), start.end(), prints[p]);
        weight[p] = given[p] ? 0.0 : std::max(0.0, std::log((n + 1.0) / (holders[p] + 0.5)));
        sharedWeight[p] = std::binary_search(solution.begin(), solution.end(), prints[p]) ? weight[p] * 0.25 : weight[p];
    }
    // Each chart's fingerprints as positions in that list (still in order).
    std::vector<std::vector<int>> local(static_cast<size_t>(n));
    parallelFor(n, jobs, [&](int i) {
        std::vector<int> &l = local[size_t(i)];
        l.reserve(subs[size_t(i)].prints.size());
        for (quint64 p : subs[size_t(i)].prints)
            l.push_back(int(std::lower_bound(prints.begin(), prints.end(), p) - prints.begin()));
    });

    // Charts with the same fingerprints (copies however disguised) are one group: only one of
    // each takes part in the hashing and the scoring, so a class of many copies costs what its
    // distinct structures cost, plus the pairs written.
    std::vector<int> order;
    std::vector<quint64> setHash(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (local[size_t(i)].empty())
            continue;
        quint64 h = local[size_t(i)].size();
        for (int p : local[size_t(i)])
            h = mix(h ^ quint64(p));
        setHash[size_t(i)] = h;
        order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&](int x, int y) {
        if (setHash[size_t(x)] != setHash[size_t(y)])
            return setHash[size_t(x)] < setHash[size_t(y)];
        if (local[size_t(x)] != local[size_t(y)])
            return local[size_t(x)] < local[size_t(y)];
        return x < y;
    });
    std::vector<std::vector<int>> groups; // members in index order
    for (size_t k = 0; k < order.size(); ++k) {
        if (k == 0 || local[size_t(order[k])] != local[size_t(order[k - 1])])
            groups.emplace_back();
        groups.back().push_back(order[k]);
    }
    std::sort(groups.begin(), groups.end()); // by first member: an order that depends on nothing else
    const int g = int(groups.size());
    auto printsOf = [&](int group) -> const std::vector<int> & { return local[size_t(groups[size_t(group)].front())]; };

    // MinHash signatures of the groups, then the band buckets.
    constexpr int kBands = kHashes / kRows;
    std::vector<std::array<quint64, kHashes>> sig(static_cast<size_t>(g));
    std::vector<std::array<quint64, kBands>> bandKey(static_cast<size_t>(g));
    parallelFor(g, jobs, [&](int i) {
        std::array<quint64, kHashes> &s = sig[size_t(i)];
        s.fill(std::numeric_limits<quint64>::max());
        for (int p : printsOf(i)) {
            if (given[size_t(p)])
                continue; // everyone was given it
            for (int h = 0; h < kHashes; ++h)
                s[size_t(h)] = std::min(s[size_t(h)], mix(prints[size_t(p)] ^ (0x9E3779B97F4A7C15ULL * quint64(h + 1))));
        }
        for (int band = 0; band < kBands; ++band) {
            quint64 key = quint64(band);
            for (int r = 0; r < kRows; ++r)
                key = mix(key ^ s[size_t(band * kRows + r)]);
            bandKey[size_t(i)][size_t(band)] = key;
        }
    });
    // A pair is proposed by the first band that puts both in one bucket small enough to propose
    // pairs, so no pair is held twice.
    std::vector<std::pair<int, int>> candidates;
    std::vector<std::array<bool, kBands>> proposes(static_cast<size_t>(g)); // per group: its bucket in each band proposed pairs
    std::vector<std::pair<quint64, int>> keyed(static_cast<size_t>(g));
    for (int band = 0; band < kBands; ++band) {
        for (int i = 0; i < g; ++i)
            keyed[size_t(i)] = {bandKey[size_t(i)][size_t(band)], i};
        std::sort(keyed.begin(), keyed.end());
        for (size_t from = 0; from < keyed.size();) {
            size_t to = from;
            while (to < keyed.size() && keyed[to].first == keyed[from].first)
                ++to;
            const bool proposing = int(to - from) <= kMaxBucket;
            for (size_t x = from; x < to; ++x)
                proposes[size_t(keyed[x].second)][size_t(band)] = proposing;
            if (proposing)
                for (size_t x = from; x < to; ++x)
                    for (size_t y = x + 1; y < to; ++y) {
                        const int gx = keyed[x].second, gy = keyed[y].second;
                        bool earlier = false;
                        for (int b = 0; b < band && !earlier; ++b)
                            earlier = bandKey[size_t(gx)][size_t(b)] == bandKey[size_t(gy)][size_t(b)] && proposes[size_t(gx)][size_t(b)];
                        if (!earlier)
                            candidates.push_back({gx, gy});
                    }
            from = to;
        }
    }

    // Each candidate's weighted Jaccard over the merged fingerprints; a group's own score is that
    // of two of its members (all of whose fingerprints are shared).
    std::vector<double> scores(candidates.size());
    parallelFor(int(candidates.size()), jobs, [&](int c) {
        const std::vector<int> &a = printsOf(candidates[size_t(c)].first);
        const std::vector<int> &b = printsOf(candidates[size_t(c)].second);
        double both = 0, either = 0;
        size_t i = 0, j = 0;
        while (i < a.size() || j < b.size()) {
            if (j == b.size() || (i < a.size() && a[i] < b[j])) {
                either += weight[size_t(a[i++])];
            } else if (i == a.size() || b[j] < a[i]) {
                either += weight[size_t(b[j++])];
            } else {
                both += sharedWeight[size_t(a[i])];
                either += weight[size_t(a[i])];
                ++i;
                ++j;
            }
        }
        scores[size_t(c)] = either > 0 ? both / either : 0;
    });
    std::vector<Pair> pairs;
    for (int i = 0; i < g; ++i) {
        const std::vector<int> &members = groups[size_t(i)];
        if (members.size() < 2)
            continue;
        double both = 0, either = 0;
        for (int p : printsOf(i)) {
            both += sharedWeight[size_t(p)];
            either += weight[size_t(p)];
        }
        const double score = either > 0 ? both / either : 0;
        if (score >= minScore)
            for (size_t x = 0; x < members.size(); ++x)
                for (size_t y = x + 1; y < members.size(); ++y)
                    pairs.push_back(Pair{members[x], members[y], score});
    }
    for (size_t c = 0; c < candidates.size(); ++c)
        if (scores[c] >= minScore)
            for (int a : groups[size_t(candidates[c].first)])
                for (int b : groups[size_t(candidates[c].second)])
                    pairs.push_back(Pair{std::min(a, b), std::max(a, b), scores[c]});
    // Most similar first, then by the ids (ranked once instead of compared for every pair).
    std::vector<int> byId(static_cast<size_t>(n));
    std::iota(byId.begin(), byId.end(), 0);
    std::stable_sort(byId.begin(), byId.end(), [&](int x, int y) { return subs[size_t(x)].id < subs[size_t(y)].id; });
    std::vector<int> rank(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        rank[size_t(byId[size_t(r)])] = r;
    std::sort(pairs.begin(), pairs.end(), [&](const Pair &x, const Pair &y) {
        if (x.score != y.score)
            return x.score > y.score;
        if (rank[size_t(x.a)] != rank[size_t(y.a)])
            return rank[size_t(x.a)] < rank[size_t(y.a)];
        return rank[size_t(x.b)] < rank[size_t(y.b)];
    });
    return pairs;
}

} // namespace brenvo
