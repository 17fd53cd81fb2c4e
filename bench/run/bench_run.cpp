// Editor run benchmark, run by hand (QT_QPA_PLATFORM=offscreen works): bench_run [iterations];
// bench_run trace [iterations] runs only part 6, bench_run breakpoints [iterations] only part 7
//  1. the counting chart (i = 0; while i < n: i = i + 1; 1,000,000 iterations by default) run at
//     delay 0 in the editor with the canvas, the variables and the stack windows open, against
//     brenvo-run on the same file (goal: the editor at no less than 1/5 of brenvo-run's rate);
//  2. how soon a command reaches the program during a delay-0 run of an endless chart: the
//     lateness of timers due while the loop runs, and the time from Stop to the loop's end
//     (goal: well under 100 ms);
//  3. how often the windows show the run's state during the fast run (goal: at least every 50 ms);
//  4. fib(18) (8,361 calls of a chart's own file, each call and return a load) at delay 0 in the
//     editor against brenvo-run (goal: no less than 1/5 of brenvo-run's rate).
//  5. the step history: the delay-0 rate with and without recording, in wall and processor time
//     (goal: recording costs at most 10%), one step back and 100 steps back after 1,000,000 steps (goals: under 50 ms and under
//     1 s), the history's bytes against its budget and the run's memory with and without it, and
//     after 10,000,000 steps (the budget full) the memory the history holds against its budget;
//  6. the trace table: the delay-0 rate with and without it, its window shown and closed, with
//     no breakpoint set anywhere (goal: it costs at most 10%), and the same with a breakpoint set
//     on a block the run never reaches;
//  7. breakpoints: the delay-0 rate with and without a breakpoint set on a block of the chart the
//     run never reaches (goal: the check at every step costs little).
#include "../benchcharts.h"
#include "editor/frmmain.h"
#include "engine/engine.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/projectfile.h"
#include "run/frmstack.h"
#include "run/frmtrace.h"
#include "run/frmvars.h"
#include "engine/stephistory.h"
#include "run/runcontroller.h"
#include "run/runtrace.h"
#include "run/rundebugger.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace brenvo;

namespace {

// Builds the counting chart (laid out top to bottom, as a student would draw it) and saves it;
// with `spare`, beside it an output block no line reaches (id7), for a breakpoint that never pauses.
void writeCounting(const QString &path, int n, bool endless, bool spare = false)
{
    Document doc;
    doc.setLoadGUI(false);
    Block_Collection &blocks = doc.theBlockCollection;
    auto block = [&blocks](int id, const char *action, const QString &p1 = QString(), const QString &p2 = QString(),
                           const QString &p3 = QString()) {
        cBlock *b = blocks.AddShape(0, QStringLiteral("id%1").arg(id), 100, 60.0f * id);
        b->setShapeWidth(90);
        b->setShapeHeight(30);
        b->zAction = QString::fromLatin1(action);
        b->zParam1 = p1;
        b->zParam2 = p2;
        b->zParam3 = p3;
    };
    auto line = [&doc](int from, int to, const QString &caption = QString()) {
        doc.theLineCollection.AddLine(QStringLiteral("id%1").arg(from), QStringLiteral("id%1").arg(to), caption);
    };
    block(1, "START");
    block(2, "DEFINITION", QStringLiteral("i"), QStringLiteral("0"));
    block(3, "INTERSECTION");
    block(4, endless ? "IF_GREATER" : "IF_LESS", QStringLiteral("i"), endless ? QStringLiteral("-1") : QString::number(n));
    block(5, "ADD", QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i"));
    block(6, "STOP");
    line(1, 2);
    line(2, 3);
    line(3, 4);
    line(4, 5, QStringLiteral("Ναι"));
    line(4, 6, QStringLiteral("Όχι"));
    line(5, 3);
    if (spare) {
        block(7, "OUTPUT", QStringLiteral("i"), QStringLiteral("i"));
        blocks.item(QStringLiteral("id7"))->setShapeLeft(300);
    }
    QString error;
    if (!ProjectFile::save_FILE(doc, path, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        std::exit(1);
    }
}

// Seconds brenvo-run takes for the chart, best of `runs`.
double timeRunner(const QString &chart, int runs)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(BRENVO_RUN), {chart});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            std::fprintf(stderr, "brenvo-run failed on %s\n", qPrintable(chart));
            std::exit(1);
        }
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

// Counts the paint events of a window's grid: how often the view showed the run's state.
class PaintClock : public QObject
{
public:
    explicit PaintClock(QElapsedTimer &clock)
        : m_clock(clock)
    {
    }
    std::vector<qint64> at; // ms of each paint
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            at.push_back(m_clock.elapsed());
        return false;
    }

private:
    QElapsedTimer &m_clock;
};

qint64 longestGap(const std::vector<qint64> &at, qint64 from, qint64 to)
{
    qint64 gap = 0;
    qint64 last = from;
    for (qint64 t : at) {
        if (t < from || t > to)
            continue;
        gap = std::max(gap, t - last);
        last = t;
    }
    return std::max(gap, to - last);
}

// Processor time the whole program has used so far (all its threads), in seconds: on a shared
// machine the fair measure beside the wall time.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Minor page faults of the process so far (first touches of memory it was given).
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs the editor at delay 0 until the run ends; returns seconds (wall), and in *cpu the
// processor seconds, when asked.
double timeEditor(frmMain &window, const QString &chart, QElapsedTimer &clock, qint64 *started, qint64 *ended,
                  double *cpu = nullptr)
{
    window.load_FILE(chart);
    RunController &run = *window.run();
    QEventLoop loop;
    QObject::connect(&run, &RunController::runEnded, &loop, &QEventLoop::quit);
    *started = clock.elapsed();
    const double cpu0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    run.cmdRun_ClickP();
    loop.exec();
    *ended = clock.elapsed();
    if (cpu)
        *cpu = cpuSeconds() - cpu0;
    return t.nsecsElapsed() / 1e9;
}

// Resident memory now, in MB (Linux).
double residentMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// The most resident memory so far, in MB.
double peakMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Runs the chart at delay 0 until the run pauses at a breakpoint on the block `tag`; returns
// seconds.
double runToBreakpoint(frmMain &window, const QString &chart, const QString &tag)
{
    window.load_FILE(chart);
    RunController &run = *window.run();
    RunDebugger &debugger = run.debugger();
    if (!debugger.breakpoints().contains(chart, tag))
        debugger.breakpoints().toggle(chart, tag);
    QElapsedTimer t;
    t.start();
    run.cmdRun_ClickP();
    while (!(run.isRunActive() && run.pauseChecked()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return t.nsecsElapsed() / 1e9;
}

// The delay-0 rate of the counting chart with a feature off and on (set(false), set(true)),
// best of nine each, alternating; wall time and processor time (the fair one on a shared
// machine) each taken at its best. A machine whose speed changes during the nine rounds can
// give the two bests at different speeds, so the cost is also taken per round (the two runs of
// a round follow each other) and its median printed. The feature is left on.
void compareRates(frmMain &window, const QString &counting, int n, qint64 steps, const char *label,
                  const char *feature, const std::function<void(bool)> &set)
{
    double with = 1e9;
    double without = 1e9;
    double withCpu = 1e9;
    double withoutCpu = 1e9;
    long withFaults = 0;
    long withoutFaults = 0;
    qint64 started = 0;
    qint64 ended = 0;
    QElapsedTimer clock;
    clock.start();
    std::vector<double> roundCosts;
    for (int i = 0; i < 9; ++i) {
        double cpu = 0;
        set(false);
        long faults = minorFaults();
        without = std::min(without, timeEditor(window, counting, clock, &started, &ended, &cpu));
        withoutFaults = minorFaults() - faults;
        withoutCpu = std::min(withoutCpu, cpu);
        const double withoutRound = cpu;
        set(true);
        faults = minorFaults();
        with = std::min(with, timeEditor(window, counting, clock, &started, &ended, &cpu));
        withFaults = minorFaults() - faults;
        roundCosts.push_back(100.0 * (1.0 - withoutRound / cpu));
        withCpu = std::min(withCpu, cpu);
    }
    std::sort(roundCosts.begin(), roundCosts.end());
    std::printf("%s: delay 0, %d iterations: without %s %.2f M steps/s, with it %.2f M steps/s: "
                "it costs %.1f%% of the rate (wall time; goal <= 10%%)\n",
                label, n, feature, steps / without / 1e6, steps / with / 1e6, 100.0 * (1.0 - without / with));
    std::printf("%s: the same in processor time: without %.3f s (%.2f M steps/s), with %.3f s "
                "(%.2f M steps/s): it costs %.1f%% of the rate (goal <= 10%%)\n",
                label, withoutCpu, steps / withoutCpu / 1e6, withCpu, steps / withCpu / 1e6,
                100.0 * (1.0 - withoutCpu / withCpu));
    std::printf("%s: the cost per round in processor time: median %.1f%%, from %.1f%% to %.1f%% "
                "(goal <= 10%%)\n",
                label, roundCosts[roundCosts.size() / 2], roundCosts.front(), roundCosts.back());
    std::printf("%s: page faults in the last run: without %ld, with %ld\n", label, withoutFaults, withFaults);
}

void benchHistory(frmMain &window, const QString &counting, int n, qint64 steps, const QString &million,
                  const QString &tenMillion)
{
    RunController &run = *window.run();
    RunDebugger &debugger = run.debugger();
    // 4a. The delay-0 rate with and without recording (the trace table's window closed).
    compareRates(window, counting, n, steps, "history", "recording", [&](bool on) { debugger.setRecording(on); });

    // 4b. 1,000,000 steps, then steps back.
    const double rssBefore = residentMB();
    const double peakBefore = peakMB();
    const double seconds = runToBreakpoint(window, million, QStringLiteral("id6"));
    StepHistory &history = debugger.history();
    std::printf("history: 1,000,000 steps to the breakpoint in %.3f s; kept %zu steps (%llu forgotten) in %.1f MB "
                "of a %.1f MB budget; resident memory %.1f MB before the run, %.1f MB at the pause, peak %.1f MB "
                "(peak before %.1f MB)\n",
                seconds, history.stepCount(), static_cast<unsigned long long>(history.droppedSteps()),
                history.bytes() / (1024.0 * 1024.0), history.budget() / (1024.0 * 1024.0), rssBefore, residentMB(),
                peakMB(), peakBefore);
    QElapsedTimer t;
    t.start();
    debugger.stepBackCommand();
    const double one = t.nsecsElapsed() / 1e6;
    t.restart();
    for (int i = 0; i < 100; ++i)
        debugger.stepBackCommand();
    const double hundred = t.nsecsElapsed() / 1e6;
    std::printf("history: one step back %.3f ms (goal < 50 ms); 100 steps back %.3f ms (goal < 1000 ms); i = %s\n", one,
                hundred, qPrintable(run.engine().store().getVar(QStringLiteral("i"))));
    run.stopCommand(RunController::Source::Menu);
    // 4c. The same run without recording, for the memory the run needs by itself.
    debugger.setRecording(false);
    const double rssPlain = residentMB();
    runToBreakpoint(window, million, QStringLiteral("id6"));
    std::printf("history: the same run without recording: resident %.1f MB before, %.1f MB at the pause\n", rssPlain,
                residentMB());
    run.stopCommand(RunController::Source::Menu);
    debugger.setRecording(true);

    // 4d. 10,000,000 steps: the budget fills and the oldest steps go in batches.
    const double tenSeconds = runToBreakpoint(window, tenMillion, QStringLiteral("id6"));
    std::printf("history: 10,000,000 steps to the breakpoint in %.3f s; kept %zu steps (%llu forgotten) in %.1f MB; "
                "memory held with free slots and chunks kept for reuse %.2f MB of a %.2f MB budget\n",
                tenSeconds, history.stepCount(), static_cast<unsigned long long>(history.droppedSteps()),
                history.bytes() / (1024.0 * 1024.0), history.memoryHeld() / (1024.0 * 1024.0),
                history.budget() / (1024.0 * 1024.0));
    t.restart();
    for (int i = 0; i < 100; ++i)
        debugger.stepBackCommand();
    std::printf("history: then 100 steps back %.3f ms (goal < 1000 ms)\n", t.nsecsElapsed() / 1e6);
    run.stopCommand(RunController::Source::Menu);
    // The breakpoints go, so that no later figure pays for them.
    debugger.breakpoints().toggle(million, QStringLiteral("id6"));
    debugger.breakpoints().toggle(tenMillion, QStringLiteral("id6"));
}

// Sets or removes the breakpoint on the block id7 of the chart.
void setBreakpoint(RunDebugger &debugger, const QString &chart, bool on)
{
    if (debugger.breakpoints().contains(chart, QStringLiteral("id7")) != on)
        debugger.breakpoints().toggle(chart, QStringLiteral("id7"));
}

// 6. The trace table's cost at delay 0, the step history recording in both runs: with its
// window shown (drawing the rows it shows once a frame), and with the window closed.
// Last, the same with a breakpoint set on a block the run never reaches.
void benchTrace(frmMain &window, const QString &counting, const QString &spare, int n, qint64 steps)
{
    RunDebugger &debugger = window.run()->debugger();
    if (!debugger.breakpoints().isEmpty())
        std::fprintf(stderr, "trace: breakpoints are set: the figures are not those of a plain run\n");
    RunTrace &trace = window.run()->trace();
    trace.showCommand();
    compareRates(window, counting, n, steps, "trace", "the trace table", [&](bool on) { trace.setRecording(on); });
    trace.window()->hide();
    compareRates(window, counting, n, steps, "trace, window closed", "the trace table",
                 [&](bool on) { trace.setRecording(on); });
    trace.showCommand();
    setBreakpoint(debugger, spare, true);
    compareRates(window, spare, n, steps, "trace, a breakpoint set", "the trace table",
                 [&](bool on) { trace.setRecording(on); });
    setBreakpoint(debugger, spare, false);
}

// 7. The cost of the breakpoint check at every step: a breakpoint on a block the run never
// reaches (the history and the trace table recording, its window closed).
void benchBreakpoints(frmMain &window, const QString &spare, int n, qint64 steps)
{
    RunDebugger &debugger = window.run()->debugger();
    window.run()->trace().setRecording(true);
    if (QWidget *w = window.run()->trace().existingWindow())
        w->hide();
    compareRates(window, spare, n, steps, "breakpoints", "a breakpoint",
                 [&](bool on) { setBreakpoint(debugger, spare, on); });
    setBreakpoint(debugger, spare, false);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TMPDIR", dir.path().toLocal8Bit()); // keep the run logs out of the way
    const QString part = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool traceOnly = part == QLatin1String("trace");
    const bool breakpointsOnly = part == QLatin1String("breakpoints");
    const int nArg = traceOnly || breakpointsOnly ? 2 : 1;
    const int n = argc > nArg ? std::max(1, QString::fromLocal8Bit(argv[nArg]).toInt()) : 1000000;
    const qint64 steps = 3LL * n + 4; // junction, decision and addition per iteration

    const QString counting = dir.filePath(QStringLiteral("counting.brv"));
    const QString endless = dir.filePath(QStringLiteral("endless.brv"));
    writeCounting(counting, n, false);
    writeCounting(endless, n, true);
    const QString spare = dir.filePath(QStringLiteral("spare.brv"));
    writeCounting(spare, n, false, true);

    if (traceOnly || breakpointsOnly) {
        frmMain window;
        window.show();
        window.run()->setDelay(0);
        QCoreApplication::processEvents();
        if (traceOnly)
            benchTrace(window, counting, spare, n, steps);
        else
            benchBreakpoints(window, spare, n, steps);
        return 0;
    }

    const double runner = timeRunner(counting, 3);
    std::printf("brenvo-run: %d iterations (%lld steps) in %.3f s: %.2f M steps/s\n", n, steps, runner,
                steps / runner / 1e6);

    frmMain window;
    window.show();
    RunController &run = *window.run();
    run.setDelay(0);
    run.showVarsCommand(false);
    run.showStackCommand();
    QElapsedTimer clock;
    clock.start();
    PaintClock paints(clock);
    run.varsWindow()->grid()->viewport()->installEventFilter(&paints);
    QCoreApplication::processEvents();

    double editor = 1e9;
    qint64 started = 0;
    qint64 ended = 0;
    for (int i = 0; i < 3; ++i) {
        paints.at.clear();
        editor = std::min(editor, timeEditor(window, counting, clock, &started, &ended));
    }
    std::printf("editor, delay 0, canvas + variables + stack shown: %.3f s: %.2f M steps/s\n", editor,
                steps / editor / 1e6);
    std::printf("ratio editor / brenvo-run: 1/%.2f (goal: no worse than 1/5)\n", editor / runner);
    std::printf("variables window painted %zu times during the last run; longest gap %lld ms (goal <= 50 + a frame)\n",
                paints.at.size(), static_cast<long long>(longestGap(paints.at, started, ended)));
    if (run.engine().store().getVar(QStringLiteral("i")) != QString::number(n))
        std::fprintf(stderr, "wrong result: i = %s\n", qPrintable(run.engine().store().getVar(QStringLiteral("i"))));

    // A counting chart of 1,000,000 steps before its end block: 3 steps an iteration.
    const QString million = dir.filePath(QStringLiteral("million.brv"));
    writeCounting(million, (1000000 - 2) / 3, false);
    const QString tenMillion = dir.filePath(QStringLiteral("tenmillion.brv"));
    writeCounting(tenMillion, (10000000 - 2) / 3, false);
    benchHistory(window, counting, n, steps, million, tenMillion);

    benchTrace(window, counting, spare, n, steps);
    benchBreakpoints(window, spare, n, steps);

    // Responsiveness of an endless run: timers due during the loop fire late by at most a slice.
    window.load_FILE(endless);
    run.cmdRun_ClickP();
    std::vector<qint64> late;
    qint64 stopLatency = -1;
    QEventLoop wait;
    QElapsedTimer t;
    t.start();
    std::function<void(int)> probe;
    probe = [&](int left) {
        const qint64 due = t.elapsed() + 20;
        QTimer::singleShot(20, [&, due, left] {
            late.push_back(t.elapsed() - due);
            if (left > 0) {
                probe(left - 1);
                return;
            }
            const qint64 stopAt = t.elapsed();
            run.stopCommand(RunController::Source::Button);
            QTimer::singleShot(0, [&, stopAt] {
                stopLatency = t.elapsed() - stopAt;
                wait.quit();
            });
        });
    };
    probe(50);
    wait.exec();
    std::sort(late.begin(), late.end());
    std::printf("endless run at delay 0: timers late by median %lld ms, worst %lld ms; Stop to the loop's end %lld ms "
                "(goal < 100 ms); %s steps done\n",
                static_cast<long long>(late[late.size() / 2]), static_cast<long long>(late.back()),
                static_cast<long long>(stopLatency), qPrintable(run.engine().store().getVar(QStringLiteral("i"))));

    // Recursive calls: fib(18) in the editor at delay 0 against brenvo-run.
    const int fibN = 18;
    benchcharts::writeFibonacci(dir.path(), fibN, QStringLiteral("fibmain"));
    const QString fibMain = dir.filePath(QStringLiteral("fibmain.brv"));
    const long calls = benchcharts::fibonacciCalls(fibN);
    const double fibRunner = timeRunner(fibMain, 3);
    double fibEditor = 1e9;
    double fibEditorCpu = 1e9;
    for (int i = 0; i < 3; ++i) {
        double cpu = 0;
        fibEditor = std::min(fibEditor, timeEditor(window, fibMain, clock, &started, &ended, &cpu));
        fibEditorCpu = std::min(fibEditorCpu, cpu);
    }
    std::printf("fib(%d), %ld calls: brenvo-run %.3f s (%.0f calls/s), editor at delay 0 %.3f s (%.0f calls/s): "
                "ratio 1/%.2f (goal: no worse than 1/5)\n",
                fibN, calls, fibRunner, calls / fibRunner, fibEditor, calls / fibEditor, fibEditor / fibRunner);
    std::printf("fib(%d) in the editor at delay 0: %.3f s of processor time (%.1f us a call)\n", fibN, fibEditorCpu,
                fibEditorCpu / double(calls) * 1e6);
    const QString r = run.engine().store().getVar(QStringLiteral("r"));
    if (r != QString::number(benchcharts::fibonacci(fibN)))
        std::fprintf(stderr, "wrong result: r = %s\n", qPrintable(r));
    return 0;
}
