// Work spread over threads by index: the grader's similarity search and its command line share
// this one loop, so the order in which items are done never decides a result.
#pragma once

#include <algorithm>
#include <thread>
#include <vector>

namespace brenvo {

// Runs body(i) for i in [0, count) on up to jobs threads; each i is done once, by thread
// i % jobs. With one job (or one item) everything runs on the calling thread.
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

} // namespace brenvo
