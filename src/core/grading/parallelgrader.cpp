// Grading with worker threads, results in id order.
#include "grading/parallelgrader.h"

#include "grading/grader.h"
#include "grading/submissionlist.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

namespace brenvo {

std::vector<ParallelGrader::Item> ParallelGrader::sorted(std::vector<Item> items)
{
    // Ids compared by their UTF-8 bytes: the same order on every machine and locale.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        const QByteArray x = a.id.toUtf8(), y = b.id.toUtf8();
        if (x != y)
            return x < y;
        return (a.shown.isEmpty() ? a.path : a.shown).toUtf8() < (b.shown.isEmpty() ? b.path : b.shown).toUtf8();
    });
    return items;
}

// With count 3 and index 1, positions 1, 4 and 7 are taken. count must be above zero; an index
// outside 0 to count - 1 gives an empty part.
std::vector<ParallelGrader::Item> ParallelGrader::shard(const std::vector<Item> &items, int index, int count)
{
    std::vector<Item> part;
    for (size_t p = 0; p < items.size(); ++p)
        if (int(p % size_t(count)) == index)
            part.push_back(items[p]);
    return part;
}

void ParallelGrader::grade(const ExercisePack &pack, const std::vector<Item> &items, int jobs,
                           const std::function<void(const SubmissionResult &)> &sink)
{
    const Grader grader(pack);
    // Results name files relative to the submission, never by the grading machine's folders.
    auto gradeOne = [&grader](const Item &item) {
        SubmissionResult r = grader.grade(item.path, item.id);
        SubmissionList::relativize(r, item.path);
        return r;
    };
    jobs = std::max(1, std::min(jobs, int(items.size())));
    if (jobs <= 1) {
        for (const Item &item : items)
            sink(gradeOne(item));
        return;
    }
    // Workers take items in order but never run further ahead of the writer than the window.
    const size_t window = size_t(jobs) * 4;
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0;     // next item a worker takes
    size_t written = 0;  // items handed to the sink
    std::map<size_t, SubmissionResult> ready;

    std::vector<std::unique_ptr<QThread>> threads;
    for (int j = 0; j < jobs; ++j) {
        threads.emplace_back(QThread::create([&] {
            for (;;) {
                size_t i;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait(lock, [&] { return next >= items.size() || next < written + window; });
                    if (next >= items.size())
                        return;
                    i = next++;
                }
                SubmissionResult r = gradeOne(items[i]);
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    ready.emplace(i, std::move(r));
                }
                changed.notify_all();
            }
        }));
        threads.back()->start();
    }
    while (written < items.size()) {
        SubmissionResult r;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return ready.count(written) != 0; });
            auto it = ready.find(written);
            r = std::move(it->second);
            ready.erase(it);
        }
        sink(r);
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++written;
        }
        changed.notify_all();
    }
    for (auto &t : threads)
        t->wait();
}

} // namespace brenvo
