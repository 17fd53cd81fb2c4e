// The limits a pack puts on each test run.
#pragma once

#include <QtGlobal>

namespace brenvo {

struct PackLimits {
    qint64 steps = 1000000;  // blocks executed; the bound that keeps results deterministic
    qint64 timeMs = 2000;    // CPU time of the running thread: a safety net only
    qint64 outputKb = 64;    // console output
    qint64 memoryMb = 256;   // the texts of the run's variables and stack, 2 bytes a character
};

} // namespace brenvo
