// The clocks a graded test run reads for its time limit: a cheap monotonic clock after every
// step, and the thread's CPU time only when the monotonic clock says the limit may be reached.
// Tests drive a clock of their own.
#pragma once

#include <QtGlobal>

namespace brenvo {

class RunClock
{
public:
    virtual ~RunClock();

    // Monotonic wall time in nanoseconds.
    virtual qint64 wallNs() const;
    // CPU time of the calling thread in nanoseconds.
    virtual qint64 threadCpuNs() const;
};

} // namespace brenvo
