// The outcome of one graded test.
#pragma once

#include <QString>

namespace brenvo {

enum class TestStatus {
    Pass,
    WrongOutput,
    Error,           // a run-time error, or a chart call refused by the submission's guard
    NoEnd,           // the run ended without reaching an end block
    InputExhausted,  // the chart asked for more input than the test gives
    StepLimit,
    TimeLimit,
    OutputLimit,
    MemoryLimit,     // the run's texts outgrew the pack's memory budget
    Unreadable       // the chart file is missing or refused by the project reader
};

} // namespace brenvo
