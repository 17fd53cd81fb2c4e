// brenvo-run: runs a chart without any window, as a stand-alone copy would at delay 0. The
// console is standard output and input, messages go to standard error.
#include "engine/engine.h"
#include "engine/stdiohost.h"
#include "engine/tracerecorder.h"
#include "project/chartcache.h"
#include "project/document.h"
#include "project/pathutil.h"
#include "project/projectfile.h"
#include "trace/tracecsvwriter.h"

#include <QFileInfo>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

const char kUsage[] =
    "Usage: brenvo-run [--max-steps N] [--trace OUT.csv [--trace-view changes|full]] CHART\n"
    "Runs the flowchart CHART (.brv) without windows, from its first start block.\n"
    "Printed lines go to standard output, input blocks read lines from standard input,\n"
    "messages go to standard error. Charts that CHART calls are found in its folder.\n"
    "  --max-steps N   stop the run after N steps\n"
    "  --trace OUT.csv write the run as a trace table (CSV, UTF-8): a row per executed\n"
    "                  block but junctions, a column per variable\n"
    "  --trace-view V  changes (default: a value only where it was set) or full\n"
    "                  (every value after each step)\n"
    "Exit status: 0 when the run ended at the end block of CHART, 1 when it ended any\n"
    "other way (or the trace could not be written), 2 when the command line is wrong or\n"
    "CHART cannot be loaded.\n";

// Gives back 2 so that main can return it directly. The reason and the whole usage text go to
// standard error, which leaves standard output to the chart.
int usageError(const char *what)
{
    std::fprintf(stderr, "brenvo-run: %s\n%s", what, kUsage);
    return 2;
}

// The value of an option given as "--name value" or "--name=value"; false when it is missing.
bool optionValue(const QString &arg, int argc, char *argv[], int &i, QString &value)
{
    // Only the first "=" splits, so "--trace=a=b.csv" gives "a=b.csv". "--trace=" succeeds here
    // with an empty value, and the callers refuse it themselves.
    const int eq = arg.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        value = arg.mid(eq + 1);
        return true;
    }
    if (i + 1 >= argc)
        return false;
    // Moves the caller's index on to the value, so that main's loop does not go on to read it as
    // the chart's name.
    value = QString::fromLocal8Bit(argv[++i]);
    return true;
}

bool isOption(const QString &arg, const char *name)
{
    // The name must be the whole argument or be followed by "=". A plain prefix test would take
    // "--trace-view" for "--trace".
    return arg == QLatin1String(name) || arg.startsWith(QLatin1String(name) + QLatin1Char('='));
}

// A positive whole number of steps.
bool parseSteps(const QString &text, qint64 &steps)
{
    bool ok = false;
    // Text that is no number, or one too large for 64 bits, leaves ok false. Zero is refused as
    // well, because main uses 0 for a run without a limit.
    steps = text.toLongLong(&ok);
    return ok && steps > 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qint64 maxSteps = 0;
    QString tracePath;
    bool traceChangesOnly = true;
    QString chart;
    bool haveChart = false;
    // Options may stand before or after the chart, and a repeated option replaces its earlier
    // value. --trace-view alone is accepted but has no effect, as it is used only when a trace
    // file is made.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == QLatin1String("--version")) {
            std::printf("brenvo-run %s\n", BRENVO_VERSION);
            return 0;
        }
        if (isOption(arg, "--max-steps")) {
            QString value;
            if (!optionValue(arg, argc, argv, i, value))
                return usageError("--max-steps needs a number");
            if (!parseSteps(value, maxSteps))
                return usageError("--max-steps needs a positive whole number");
            continue;
        }
        if (isOption(arg, "--trace")) {
            if (!optionValue(arg, argc, argv, i, tracePath) || tracePath.isEmpty())
                return usageError("--trace needs a file name");
            continue;
        }
        if (isOption(arg, "--trace-view")) {
            QString value;
            if (!optionValue(arg, argc, argv, i, value) || (value != QLatin1String("changes") && value != QLatin1String("full")))
                return usageError("--trace-view needs changes or full");
            traceChangesOnly = value == QLatin1String("changes");
            continue;
        }
        // An argument with a single dash other than -h, such as "-x", passes this test and is
        // taken as the chart's name.
        if (arg.startsWith(QLatin1String("--")) && arg.size() > 2)
            return usageError("unknown option");
        if (haveChart)
            return usageError("only one chart can be run");
        chart = arg;
        haveChart = true;
    }
    // An empty argument sets haveChart too, hence the second test.
    if (!haveChart || chart.isEmpty())
        return usageError("no chart given");

    // A closed pipe is an output failure to report, not a silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    const bool interactive = ::isatty(STDIN_FILENO) == 1;
    // Output to a file or pipe is collected in blocks of 65536 bytes instead of by line. setvbuf
    // has to come before the first write to the stream, and --help and --version, which print,
    // have already returned.
    if (::isatty(STDOUT_FILENO) != 1)
        std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);

    brenvo::Document doc;
    doc.setLoadGUI(false);
    brenvo::StdioHost host(stdin, stdout, stderr, interactive);
    // Connected before the load, so that the reasons for a refused chart reach the user.
    QObject::connect(&doc, &brenvo::Document::messageRaised, [&host](const QString &text) { host.showMessage(text); });

    // Called charts are looked up in the folder of the chart's full path, whatever the current
    // folder is.
    const QString path = QFileInfo(chart).absoluteFilePath();
    // Tested apart from the load, so that the message can name the chart as it was typed and not
    // by its full path.
    if (!QFileInfo::exists(path)) {
        host.showMessage(QStringLiteral("Το αρχείο: ") + chart + QStringLiteral("\r\nΔεν υπάρχει."));
        return 2;
    }
    if (!doc.chartCache().load(path)) {
        host.flush();
        return 2;
    }

    // The trace never replaces the chart it describes.
    if (!tracePath.isEmpty() && brenvo::PathUtil::sameFile(tracePath, path)) {
        host.showMessage(QStringLiteral("brenvo-run: ο πίνακας τιμών δεν γράφεται πάνω στο διάγραμμα ") + chart + QLatin1Char('.'));
        return 2;
    }
    // Opened before the first step: a path that cannot be written ends with status 2 and nothing
    // run, while a failure in finish() later gives 1. Declared before the recorder, which holds on
    // to it, so it is destroyed after it.
    std::unique_ptr<brenvo::TraceCsvWriter> traceFile;
    if (!tracePath.isEmpty()) {
        traceFile = std::make_unique<brenvo::TraceCsvWriter>(tracePath, traceChangesOnly);
        if (!traceFile->open()) {
            host.showMessage(QStringLiteral("brenvo-run: ") + traceFile->error());
            return 2;
        }
    }

    brenvo::Engine engine(doc, host);
    std::unique_ptr<brenvo::TraceRecorder> trace;
    if (traceFile) {
        trace = std::make_unique<brenvo::TraceRecorder>(engine.store(), *traceFile);
        // Attached before startRun, so that the recorder is in place when the run begins.
        engine.setTrace(trace.get());
    }
    engine.startRun();
    qint64 steps = 0; // counted only with --max-steps
    while (engine.isTimerEnabled()) {
        // Counts before it compares. With --max-steps 3 the counter passes at 1, 2 and 3, and at 4
        // the run is stopped before a fourth step. A chart that finishes on its third step leaves
        // by the loop condition, without the notice.
        if (maxSteps > 0 && ++steps > maxSteps) {
            host.notice(QStringLiteral("brenvo-run: η εκτέλεση σταμάτησε μετά από ") + QString::number(maxSteps)
                        + QStringLiteral(" βήματα (--max-steps)."));
            engine.TerminateExecution();
            break;
        }
        engine.step();
        // Output that cannot be written ends the run: a chart printing for ever into a closed
        // pipe would otherwise never end, and a full disk would lose its output unnoticed.
        if (host.outputFailed()) {
            engine.TerminateExecution();
            break;
        }
    }
    // Buffered text may fail to be written only now, so the failure is asked for after the flush.
    host.flush();
    const QString failure = host.outputFailure();
    if (!failure.isEmpty()) {
        host.notice(failure);
        return 1;
    }
    // A run cut short by --max-steps still gets its table finished. A table that cannot be
    // finished gives 1 even when the chart reached its end block.
    if (traceFile && !traceFile->finish()) {
        host.notice(QStringLiteral("brenvo-run: ") + traceFile->error());
        return 1;
    }
    return engine.endedAtEnd() ? 0 : 1;
}
