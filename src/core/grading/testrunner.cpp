// One test run under limits.
#include "grading/testrunner.h"

#include "engine/engine.h"
#include "engine/tracerecorder.h"
#include "grading/capturehost.h"
#include "grading/runclock.h"
#include "grading/submissionguard.h"
#include "project/chartcache.h"
#include "project/document.h"
#include "project/pathutil.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <memory>

namespace brenvo {

// Runs a chart step by step under a pack's limits and turns the way it stopped into a status and a
// message. This overload makes a document without GUI for a single run and hands over to the other
// one, which checks the file, loads the chart and drives the engine until it stops or a limit is
// hit. A CaptureHost gives the input and gathers the output, messages and faults. A limit hit in
// the loop only sets a flag; the status is chosen after the run is closed.
TestOutcome TestRunner::run(const QString &chartPath, const QString &input, const PackLimits &limits,
                            const SubmissionGuard *guard, const std::atomic<bool> *cancel, const RunClock *clock,
                            TraceSink *trace)
{
    Document doc;
    doc.setLoadGUI(false);
    return run(doc, chartPath, input, limits, guard, cancel, clock, trace);
}

// A chart that cannot be opened or loaded returns early as Unreadable. Both clocks are first read
// after the load, so reading the chart is not charged to the test.
TestOutcome TestRunner::run(Document &doc, const QString &chartPath, const QString &input, const PackLimits &limits,
                            const SubmissionGuard *guard, const std::atomic<bool> *cancel, const RunClock *clock,
                            TraceSink *sink, const std::shared_ptr<const TextWork::Collation> &collation)
{
    TestOutcome out;
    CaptureHost host(input, limits.outputKb * 1024, guard);
    // The guard may put another path here, and that is the one opened; the messages below name the
    // file by chartPath, as the caller gave it.
    QString path = chartPath;
    if (guard && !guard->allowsMain(chartPath, &path, &out.message)) {
        out.status = TestStatus::Unreadable;
        return out;
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        out.status = TestStatus::Unreadable;
        out.message = QStringLiteral("Το αρχείο: ") + PathUtil::getFileNamePart(chartPath) + QStringLiteral("\nΔεν υπάρχει.");
        return out;
    }
    // Asked before the load, so that an oversized file is never read into memory.
    if (info.size() > SubmissionGuard::kMaxChartBytes) {
        out.status = TestStatus::Unreadable;
        out.message = SubmissionGuard::tooLargeMessage(PathUtil::getFileNamePart(chartPath));
        return out;
    }
    // Connected before the load, because the messages raised while the chart is read are the
    // reason given when it fails.
    const QMetaObject::Connection heard =
        QObject::connect(&doc, &Document::messageRaised, [&host](const QString &text) { host.showMessage(text); });
    // The document may outlive this run, while the connected lambda refers to the local host. Left
    // connected, the next message would reach a host that is gone.
    const auto disconnect = qScopeGuard([&heard] { QObject::disconnect(heard); });
    if (!doc.chartCache().load(path)) {
        out.status = TestStatus::Unreadable;
        out.message = host.messages().join(QLatin1Char('\n'));
        return out;
    }

    const RunClock systemClock;
    const RunClock &clk = clock ? *clock : systemClock;
    const qint64 limitNs = limits.timeMs * 1000000;
    // Texts are counted in characters of two bytes.
    const qint64 memoryChars = limits.memoryMb * (1024 * 1024 / 2);
    Engine engine(doc, host);
    engine.shareCollation(collation);
    std::unique_ptr<TraceRecorder> trace;
    if (sink) {
        trace = std::make_unique<TraceRecorder>(engine.store(), *sink);
        engine.setTrace(trace.get());
    }
    const qint64 cpuStart = clk.threadCpuNs();
    // The thread cannot use more CPU time than passes on the wall clock: its CPU time is read
    // only once the wall clock reaches what is left of the limit.
    qint64 wallDeadline = clk.wallNs() + limitNs;
    const auto timeUp = [&]() {
        // Asked before any clock, so a cancelled run stops at the next look however little time it
        // has used. Relaxed order is enough, as no other data is read on the strength of the flag.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return true;
        const qint64 now = clk.wallNs();
        if (now < wallDeadline)
            return false;
        const qint64 used = clk.threadCpuNs() - cpuStart;
        if (used >= limitNs)
            return true;
        // With a limit of 1000 ms, a thread that has used 300 ms when the wall clock reaches 1000
        // is next looked at when it reaches 1700: before that it cannot have used the 700 ms it
        // has left.
        wallDeadline = now + (limitNs - used);
        return false;
    };
    // Looked at after every step, and between the chunks of a step's work on long texts, so
    // that no single step runs on long past the limit.
    host.setInterruptCheck(timeUp);
    engine.startRun();
    bool stepLimit = false, timeLimit = false, outputLimit = false, memoryLimit = false;
    while (engine.isTimerEnabled()) {
        // Asked before the step, so a limit of 100 allows exactly 100 steps, and a run that stops
        // by itself on the 100th leaves the loop without meeting the limit.
        if (out.steps >= limits.steps) {
            stepLimit = true;
            break;
        }
        engine.step();
        // A step broken off by the interrupt check is not counted in steps.
        if (engine.stepInterrupted()) {
            timeLimit = true;
            break;
        }
        ++out.steps;
        if (host.outputExceeded()) {
            outputLimit = true;
            break;
        }
        if (engine.store().textChars() + engine.stack().textChars() > memoryChars) {
            memoryLimit = true;
            break;
        }
        if (timeUp()) {
            timeLimit = true;
            break;
        }
    }
    // After a limit breaks the loop the engine's run is still open; it is closed here, before the
    // output and messages are read.
    if (engine.isRunActive() || engine.isTimerEnabled())
        engine.TerminateExecution();
    // The recorder is declared after the engine and so destroyed before it; the engine must let go
    // of it first.
    engine.setTrace(nullptr);

    out.output = host.output();
    const QString messages = host.messages().join(QLatin1Char('\n'));
    // The order decides when several causes hold. Limits come first, since they cut the run short.
    // A fault comes before an error number, so errorNumber stays 0 for it. Exhausted input comes
    // before the end block, so a chart that asked for too much input does not pass even if it went
    // on to reach the end.
    if (stepLimit) {
        out.status = TestStatus::StepLimit;
        out.message = QStringLiteral("Η εκτέλεση σταμάτησε μετά από %1 βήματα.").arg(limits.steps);
    } else if (timeLimit) {
        out.status = TestStatus::TimeLimit;
        out.message = QStringLiteral("Η εκτέλεση ξεπέρασε τα %1 ms.").arg(limits.timeMs);
    } else if (outputLimit) {
        out.status = TestStatus::OutputLimit;
        out.message = QStringLiteral("Η έξοδος ξεπέρασε τα %1 KB.").arg(limits.outputKb);
    } else if (memoryLimit) {
        out.status = TestStatus::MemoryLimit;
        out.message = QStringLiteral("Τα κείμενα της εκτέλεσης ξεπέρασαν τα %1 MB μνήμης.").arg(limits.memoryMb);
    } else if (!host.fault().isEmpty()) {
        out.status = TestStatus::Error;
        out.message = host.fault();
    } else if (host.errorNumber() != 0) {
        out.status = TestStatus::Error;
        out.errorNumber = host.errorNumber();
        out.message = QStringLiteral("Σφάλμα %1: %2").arg(host.errorNumber()).arg(host.errorDescription());
    } else if (host.inputExhausted()) {
        out.status = TestStatus::InputExhausted;
        out.message = QStringLiteral("Το διάγραμμα ζήτησε περισσότερη είσοδο από όση δίνει το τεστ.");
    } else if (engine.endedAtEnd()) {
        out.status = TestStatus::Pass;
    } else {
        out.status = TestStatus::NoEnd;
        out.message = messages.isEmpty() ? QStringLiteral("Η εκτέλεση τελείωσε χωρίς να φτάσει στο Τέλος.") : messages;
    }
    return out;
}

} // namespace brenvo
