// Runs a chart on a test's input in this thread, exactly as brenvo-run would, under a pack's
// limits (steps, CPU time of the thread, output, memory of the run's texts) and a submission's
// guard. Time and memory are looked at after every step, and time also between the chunks of a
// step's work on long texts.
#pragma once

#include "engine/textwork.h"
#include "grading/packlimits.h"
#include "grading/testoutcome.h"

#include <QString>
#include <atomic>

namespace brenvo {

class Document;
class RunClock;
class SubmissionGuard;
class TraceSink;

class TestRunner
{
public:
    // Runs chartPath (an absolute path) with the input. guard may be null (every chart allowed).
    // The status is Pass when the run reached the end block: comparing the output is the caller's
    // part. A set cancel flag ends the run early as a time limit. clock: the clocks of the time
    // limit (null: the system's). trace: where the run's trace table goes (null: not recorded).
    static TestOutcome run(const QString &chartPath, const QString &input, const PackLimits &limits,
                           const SubmissionGuard *guard, const std::atomic<bool> *cancel = nullptr,
                           const RunClock *clock = nullptr, TraceSink *trace = nullptr);
    // The same on a document that may have run the chart before: its chart cache reads the file
    // once for all the runs of a submission. sink (optional) hears every step of the run as a
    // trace table's rows. collation (optional): what long comparisons compare by, made before
    // the test's clock starts (TextWork::prepareCollation); without it the first long comparison
    // makes it within the test's time.
    static TestOutcome run(Document &doc, const QString &chartPath, const QString &input, const PackLimits &limits,
                           const SubmissionGuard *guard, const std::atomic<bool> *cancel, const RunClock *clock,
                           TraceSink *sink, const std::shared_ptr<const TextWork::Collation> &collation = nullptr);
};

} // namespace brenvo
