// Similar submissions.
#include "grading/similarityfinder.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <thread>
#include <unordered_map>

namespace brenvo {

namespace {

quint64 mix(quint64 x)
{
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Runs body(i) for i in [0, count) on up to jobs threads; each i is done once.
template <typename F>
void parallelFor(int count, int jobs, F body)
{
    jobs = std::max(1, std::min(jobs, count));
    if (jobs == 1) {
        for (int i = 0; i < count; ++i)
            body(i);
        return;
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back([=, &body] {
            for (int i = t; i < count; i += jobs)
                body(i);
        });
    for (std::thread &t : threads)
        t.join();
}

} // namespace

std::vector<SimilarityFinder::Pair> SimilarityFinder::find(const std::vector<Submission> &subs,
                                                           const std::vector<quint64> &start,
                                                           const std::vector<quint64> &solution, double minScore,
                                                           int jobs)
{
    const int n = int(subs.size());
    // How many charts hold each fingerprint.
    std::unordered_map<quint64, int> df;
    for (const Submission &s : subs)
        for (quint64 p : s.prints)
            ++df[p];
    // A fingerprint's weight in the union; shared, it counts fully unless the solution holds it
    // too (every correct chart may), then a quarter.
    auto weight = [&](quint64 p) {
        if (std::binary_search(start.begin(), start.end(), p))
            return 0.0;
        const auto it = df.find(p);
        return std::max(0.0, std::log((n + 1.0) / ((it == df.end() ? 0 : it->second) + 0.5)));
    };
    auto sharedWeight = [&](quint64 p) {
        const double w = weight(p);
        return std::binary_search(solution.begin(), solution.end(), p) ? w * 0.25 : w;
    };

    // MinHash signatures, then the band buckets.
    std::vector<std::array<quint64, kHashes>> sig(static_cast<size_t>(n));
    parallelFor(n, jobs, [&](int i) {
        sig[size_t(i)].fill(std::numeric_limits<quint64>::max());
        for (quint64 p : subs[size_t(i)].prints) {
            if (std::binary_search(start.begin(), start.end(), p))
                continue; // everyone was given it
            for (int h = 0; h < kHashes; ++h)
                sig[size_t(i)][size_t(h)] = std::min(sig[size_t(i)][size_t(h)], mix(p ^ (0x9E3779B97F4A7C15ULL * quint64(h + 1))));
        }
    });
    std::vector<std::pair<int, int>> candidates;
    for (int band = 0; band < kHashes / kRows; ++band) {
        std::unordered_map<quint64, std::vector<int>> buckets;
        for (int i = 0; i < n; ++i) {
            if (subs[size_t(i)].prints.empty())
                continue;
            quint64 key = quint64(band);
            for (int r = 0; r < kRows; ++r)
                key = mix(key ^ sig[size_t(i)][size_t(band * kRows + r)]);
            buckets[key].push_back(i);
        }
        for (const auto &bucket : buckets) {
            const std::vector<int> &m = bucket.second;
            if (m.size() < 2 || int(m.size()) > kMaxBucket)
                continue;
            for (size_t x = 0; x < m.size(); ++x)
                for (size_t y = x + 1; y < m.size(); ++y)
                    candidates.push_back({m[x], m[y]});
        }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    // Each candidate's weighted Jaccard over the merged sorted fingerprints.
    std::vector<double> scores(candidates.size());
    parallelFor(int(candidates.size()), jobs, [&](int c) {
        const std::vector<quint64> &a = subs[size_t(candidates[size_t(c)].first)].prints;
        const std::vector<quint64> &b = subs[size_t(candidates[size_t(c)].second)].prints;
        double both = 0, either = 0;
        size_t i = 0, j = 0;
        while (i < a.size() || j < b.size()) {
            if (j == b.size() || (i < a.size() && a[i] < b[j])) {
                either += weight(a[i++]);
            } else if (i == a.size() || b[j] < a[i]) {
                either += weight(b[j++]);
            } else {
                both += sharedWeight(a[i]);
                either += weight(a[i]);
                ++i;
                ++j;
            }
        }
        scores[size_t(c)] = either > 0 ? both / either : 0;
    });
    std::vector<Pair> pairs;
    for (size_t c = 0; c < candidates.size(); ++c)
        if (scores[c] >= minScore)
            pairs.push_back(Pair{candidates[c].first, candidates[c].second, scores[c]});
    std::sort(pairs.begin(), pairs.end(), [&](const Pair &x, const Pair &y) {
        if (x.score != y.score)
            return x.score > y.score;
        if (subs[size_t(x.a)].id != subs[size_t(y.a)].id)
            return subs[size_t(x.a)].id < subs[size_t(y.a)].id;
        return subs[size_t(x.b)].id < subs[size_t(y.b)].id;
    });
    return pairs;
}

} // namespace brenvo
