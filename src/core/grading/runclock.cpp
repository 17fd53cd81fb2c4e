// The system's clocks for test runs.
#include "grading/runclock.h"

#include <time.h>

namespace brenvo {

namespace {
qint64 read(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
} // namespace

RunClock::~RunClock() = default;

qint64 RunClock::wallNs() const
{
    return read(CLOCK_MONOTONIC);
}

qint64 RunClock::threadCpuNs() const
{
    return read(CLOCK_THREAD_CPUTIME_ID);
}

} // namespace brenvo
