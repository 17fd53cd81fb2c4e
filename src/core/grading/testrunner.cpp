// One test run under limits.
#include "grading/testrunner.h"

#include "engine/engine.h"
#include "grading/capturehost.h"
#include "grading/submissionguard.h"
#include "project/document.h"
#include "project/pathutil.h"
#include "project/projectfile.h"

#include <QFileInfo>

#include <time.h>

namespace brenvo {

// Runs one chart on one input and sorts the way it ended into a status. run first settles whether
// the chart may be read, loads it into a Document, steps an Engine in a loop that watches the
// limits, and then picks one status from the loop's flags and from what the CaptureHost gathered.
// The host links the parts, as load messages, output, refusals and run-time errors are all read
// back from it. threadCpuMs is the clock of the time limit; only the difference of two readings on
// one thread counts.
qint64 TestRunner::threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

TestOutcome TestRunner::run(const QString &chartPath, const QString &input, const PackLimits &limits,
                            const SubmissionGuard *guard, const std::atomic<bool> *cancel)
{
    TestOutcome out;
    CaptureHost host(input, limits.outputKb * 1024, guard);
    if (guard && !guard->allows(PathUtil::getFolderPart(chartPath), PathUtil::getFileNamePart(chartPath), nullptr,
                                &out.message)) {
        out.status = TestStatus::Unreadable;
        return out;
    }
    if (!QFileInfo(chartPath).isFile()) {
        out.status = TestStatus::Unreadable;
        out.message = QStringLiteral("Το αρχείο: ") + PathUtil::getFileNamePart(chartPath) + QStringLiteral("\nΔεν υπάρχει.");
        return out;
    }
    Document doc;
    doc.setLoadGUI(false);
    // Connected before loading, since messages raised by a failed load become the outcome's
    // message.
    QObject::connect(&doc, &Document::messageRaised, [&host](const QString &text) { host.showMessage(text); });
    if (!ProjectFile::load_FILE(doc, chartPath)) {
        out.status = TestStatus::Unreadable;
        out.message = host.messages().join(QLatin1Char('\n'));
        return out;
    }

    Engine engine(doc, host);
    const qint64 cpuStart = threadCpuMs();
    engine.startRun();
    bool stepLimit = false, timeLimit = false, outputLimit = false;
    while (engine.isTimerEnabled()) {
        // Tested before the step, so with a limit of 1000 exactly 1000 steps can run; a chart that
        // finishes on its 1000th leaves by the loop condition and is not over the limit.
        if (out.steps >= limits.steps) {
            stepLimit = true;
            break;
        }
        // The clock is read every few hundred steps: a step is short, the clock is not free.
        if ((out.steps & 255) == 255
            && (threadCpuMs() - cpuStart > limits.timeMs || (cancel && cancel->load(std::memory_order_relaxed)))) {
            // Time and cancellation are looked at after 255 steps, then 511, 767 and so on, so a
            // run that ends sooner is never timed out.
            timeLimit = true;
            break;
        }
        engine.step();
        ++out.steps;
        if (host.outputExceeded()) {
            outputLimit = true;
            break;
        }
    }
    // After a break the engine is still in mid-run and has to be ended.
    if (engine.isRunActive() || engine.isTimerEnabled())
        engine.TerminateExecution();

    out.output = host.output();
    const QString messages = host.messages().join(QLatin1Char('\n'));
    // The order decides: a limit wins over anything the host recorded, and a refusal wins over an
    // error number, which leaves errorNumber at 0 for a refused call.
    if (stepLimit) {
        out.status = TestStatus::StepLimit;
        out.message = QStringLiteral("Η εκτέλεση σταμάτησε μετά από %1 βήματα.").arg(limits.steps);
    } else if (timeLimit) {
        out.status = TestStatus::TimeLimit;
        out.message = QStringLiteral("Η εκτέλεση ξεπέρασε τα %1 ms.").arg(limits.timeMs);
    } else if (outputLimit) {
        out.status = TestStatus::OutputLimit;
        out.message = QStringLiteral("Η έξοδος ξεπέρασε τα %1 KB.").arg(limits.outputKb);
    } else if (!host.refusal().isEmpty()) {
        out.status = TestStatus::Error;
        out.message = host.refusal();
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
