// Interpreter benchmark: brenvo-run against CPython and Lua 5.4 on a counting loop (all as whole
// processes, side by side, with the chart's exact Python export beside them), appending to a text
// in a loop, the speed of recursive chart calls that reload their files, and
// the time and memory of a 10,000-block chart, and the time to export that chart as a Python
// program; then the cost of a call and its return against the loop's blocks (fib(20), goal: at
// most 200 blocks a call, under 0.1 s in all; the two stats of its loads timed apart) and the
// peak memory of a 10,000-block chart that calls itself 100 times against one load of it (goal:
// at most twice). Prints its figures; run by hand:
//   build/bench/bench_interpreter [runs]
//   build/bench/bench_interpreter --write FOLDER   (only writes the charts, for profiling)
#include "../benchcharts.h"
#include "codegen/pythonexporter.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <ctime>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace brenvo;

namespace {

using ChartWriter = benchcharts::Writer;

struct ProcessResult {
    double seconds = 0;   // wall time
    double cpuSeconds = 0; // processor time (user + system); the machine may be shared
    long maxRssKb = 0;    // peak resident memory
    int status = -1;      // exit status
};

// Runs a program with standard input and output on /dev/null; returns its time and memory.
ProcessResult runProcess(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    const auto t1 = std::chrono::steady_clock::now();
    ProcessResult r;
    r.seconds = std::chrono::duration<double>(t1 - t0).count();
    r.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.maxRssKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The best of several runs (the least disturbed by other work on the machine), for wall time
// and processor time separately.
ProcessResult best(const std::vector<std::string> &argv, int runs)
{
    ProcessResult b;
    for (int i = 0; i < runs; ++i) {
        const ProcessResult r = runProcess(argv);
        if (r.status != 0) {
            std::fprintf(stderr, "%s exited with %d\n", argv[0].c_str(), r.status);
            std::exit(1);
        }
        if (i == 0 || r.seconds < b.seconds) {
            b.seconds = r.seconds;
            b.maxRssKb = r.maxRssKb;
        }
        if (i == 0 || r.cpuSeconds < b.cpuSeconds)
            b.cpuSeconds = r.cpuSeconds;
    }
    b.status = 0;
    return b;
}

// Time of a loop net of its program's start-up: the loop's run minus the start-up run.
struct NetTime {
    double wall = 0;
    double cpu = 0;
};
NetTime net(const ProcessResult &loop, const ProcessResult &startUp)
{
    return {std::max(1e-6, loop.seconds - startUp.seconds), std::max(1e-6, loop.cpuSeconds - startUp.cpuSeconds)};
}

// Processor time one stat of the file takes, in seconds: the mean of `count` of them.
double statCpuSeconds(const QByteArray &path, int count)
{
    timespec t0{};
    timespec t1{};
    struct stat st {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
    for (int i = 0; i < count; ++i)
        ::stat(path.constData(), &st);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
    return (double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9) / count;
}

// i = 0; while i < n: i = i + 1 -- a decision, an addition and a junction per iteration.
void writeCounting(const QString &path, int n)
{
    ChartWriter w;
    w.block(1, "START");
    w.block(2, "DEFINITION", QStringLiteral("i"), QStringLiteral("0"));
    w.block(3, "INTERSECTION");
    w.block(4, "IF_LESS", QStringLiteral("i"), QString::number(n));
    w.block(5, "ADD", QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i"));
    w.block(6, "STOP");
    w.line(1, 2);
    w.line(2, 3);
    w.line(3, 4);
    w.line(4, 5, QStringLiteral("Ναι"));
    w.line(4, 6, QStringLiteral("Όχι"));
    w.line(5, 3);
    w.save(path);
}

// s = ""; i = 0; while i < n: s = s & "ab"; i = i + 1.
void writeAppending(const QString &path, int n)
{
    ChartWriter w;
    w.block(1, "START");
    w.block(2, "DEFINITION", QStringLiteral("s"), QStringLiteral("\"\""));
    w.block(3, "DEFINITION", QStringLiteral("i"), QStringLiteral("0"));
    w.block(4, "INTERSECTION");
    w.block(5, "IF_LESS", QStringLiteral("i"), QString::number(n));
    w.block(6, "JOIN", QStringLiteral("s"), QStringLiteral("ab"), QStringLiteral("s"));
    w.block(7, "ADD", QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i"));
    w.block(8, "STOP");
    w.line(1, 2);
    w.line(2, 3);
    w.line(3, 4);
    w.line(4, 5);
    w.line(5, 6, QStringLiteral("Ναι"));
    w.line(5, 8, QStringLiteral("Όχι"));
    w.line(6, 7);
    w.line(7, 4);
    w.save(path);
}

// main calls rec(1) `repeats` times; rec calls its own file until n reaches depth.
void writeRecursion(const QString &folder, int depth, int repeats)
{
    ChartWriter m;
    m.block(1, "START");
    m.block(2, "DEFINITION", QStringLiteral("Param"), QStringLiteral("0"));
    m.block(3, "DEFINITION", QStringLiteral("k"), QStringLiteral("0"));
    m.block(4, "IF_LESS", QStringLiteral("k"), QString::number(repeats));
    m.block(5, "FUNCTION", QStringLiteral("rec"), QStringLiteral("1"));
    m.block(6, "ADD", QStringLiteral("k"), QStringLiteral("1"), QStringLiteral("k"));
    m.block(7, "STOP");
    m.line(1, 2);
    m.line(2, 3);
    m.line(3, 4);
    m.line(4, 5, QStringLiteral("Ναι"));
    m.line(4, 7, QStringLiteral("Όχι"));
    m.line(5, 6);
    m.line(6, 4);
    m.save(folder + QStringLiteral("/main.brv"));

    ChartWriter r;
    r.block(1, "START", QStringLiteral("n"));
    r.block(2, "DEFINITION", QStringLiteral("n"), QStringLiteral("Param"));
    r.block(3, "IF_LESS", QStringLiteral("n"), QString::number(depth));
    r.block(4, "ADD", QStringLiteral("n"), QStringLiteral("1"), QStringLiteral("m"));
    r.block(5, "FUNCTION", QStringLiteral("rec"), QStringLiteral("m"));
    r.block(6, "STOP");
    r.line(1, 2);
    r.line(2, 3);
    r.line(3, 4, QStringLiteral("Ναι"));
    r.line(3, 6, QStringLiteral("Όχι"));
    r.line(4, 5);
    r.line(5, 6);
    r.save(folder + QStringLiteral("/rec.brv"));
}

// A chain of `blocks` blocks: definitions, additions, decisions and outputs in turn.
void writeLargeChart(const QString &path, int blocks)
{
    ChartWriter w;
    w.block(1, "START");
    for (int n = 2; n < blocks; ++n) {
        switch (n % 4) {
        case 0:
            w.block(n, "DEFINITION", QStringLiteral("v%1").arg(n % 97), QString::number(n));
            break;
        case 1:
            w.block(n, "ADD", QStringLiteral("v%1").arg((n - 1) % 97), QStringLiteral("1"), QStringLiteral("s"));
            break;
        case 2:
            w.block(n, "IF_LESS", QStringLiteral("s"), QStringLiteral("0"));
            break;
        default:
            w.block(n, "OUTPUT", QStringLiteral("s ="), QStringLiteral("s"));
            break;
        }
    }
    w.block(blocks, "STOP");
    for (int n = 1; n < blocks; ++n)
        w.line(n, n + 1, n % 4 == 2 ? QStringLiteral("Όχι") : QString());
    w.save(path);
}

// The first line brenvo-run prints for the chart.
std::string firstOutputLine(const std::string &brenvoRun, const std::string &chart)
{
    std::string line;
    const std::string command = "'" + brenvoRun + "' '" + chart + "' 2>&1";
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[256];
        if (fgets(buf, sizeof buf, p))
            line = buf;
        pclose(p);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// The Python interpreter itself: "python3" on the path may be a launcher script (pyenv and the
// like) whose own start-up would be counted against Python.
std::string pythonExecutable()
{
    std::string path = "python3";
    if (FILE *p = popen("python3 -c 'import sys; print(sys.executable)' 2>/dev/null", "r")) {
        char buf[4096];
        if (fgets(buf, sizeof buf, p)) {
            std::string line(buf);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            if (!line.empty())
                path = line;
        }
        pclose(p);
    }
    return path;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && std::string(argv[1]) == "--write") {
        // Only writes the charts into the folder, for profiling them one by one.
        const QString folder = QString::fromLocal8Bit(argv[2]);
        writeCounting(folder + QStringLiteral("/count.brv"), 3000000);
        writeLargeChart(folder + QStringLiteral("/empty.brv"), 2); // start-up alone
        writeAppending(folder + QStringLiteral("/append.brv"), 200000);
        benchcharts::writeFibonacci(folder, 20);
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const std::string brenvoRun = BRENVO_RUN;
    auto path = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)).toStdString(); };

    // 1. Counting loop against CPython, both net of their start-up (brenvo-run on a chart that
    // only starts and ends, Python on an empty program). Processor time is the fair measure on
    // a shared machine (both are single-threaded); wall time is printed beside it.
    const int iterations = 3000000;
    writeCounting(QString::fromStdString(path("count.brv")), iterations);
    writeLargeChart(QString::fromStdString(path("empty.brv")), 2);
    const std::string python = pythonExecutable();
    const ProcessResult brvStart = best({brenvoRun, path("empty.brv")}, runs);
    const ProcessResult brv = best({brenvoRun, path("count.brv")}, runs);
    const ProcessResult pyStart = best({python, "-c", "pass"}, runs);
    const ProcessResult py = best({python, "-c", "i = 0\nn = " + std::to_string(iterations) + "\nwhile i < n: i = i + 1"}, runs);
    const NetTime brvNet = net(brv, brvStart);
    const NetTime pyNet = net(py, pyStart);
    std::printf("Counting loop, %d iterations (3 blocks each), net of start-up, best of %d runs:\n", iterations, runs);
    std::printf("              cpu time   wall time   start-up (cpu)\n");
    std::printf("  brenvo-run  %7.3f s   %7.3f s   %7.3f s  (%.1f ns of cpu per block)\n", brvNet.cpu, brvNet.wall,
                brvStart.cpuSeconds, brvNet.cpu / (3.0 * iterations) * 1e9);
    std::printf("  python3     %7.3f s   %7.3f s   %7.3f s  (%s)\n", pyNet.cpu, pyNet.wall, pyStart.cpuSeconds,
                python.c_str());
    std::printf("  ratio       %7.2f     %7.2f     (brenvo-run / python3; goal: at most 1)\n", brvNet.cpu / pyNet.cpu,
                brvNet.wall / pyNet.wall);
    // The same loop in Lua 5.4 with global variables, when it is installed.
    const bool haveLua = std::system("lua5.4 -e '' >/dev/null 2>&1") == 0;
    if (haveLua) {
        const ProcessResult luaStart = best({"lua5.4", "-e", ""}, runs);
        const ProcessResult lua = best(
            {"lua5.4", "-e", "i = 0 n = " + std::to_string(iterations) + " while i < n do i = i + 1 end"}, runs);
        const NetTime luaNet = net(lua, luaStart);
        std::printf("  lua5.4      %7.3f s   %7.3f s   %7.3f s  (global variables)\n", luaNet.cpu, luaNet.wall,
                    luaStart.cpuSeconds);
        std::printf("  ratio       %7.2f     %7.2f     (brenvo-run / lua5.4; goal: at most 1)\n", brvNet.cpu / luaNet.cpu,
                    brvNet.wall / luaNet.wall);
    } else {
        std::printf("  lua5.4      not installed\n");
    }

    // The same chart exported as an exact Python program, against the loop written by hand.
    {
        QString program;
        QString error;
        if (!PythonExporter::exportToFile(QString::fromStdString(path("count.brv")),
                                          QString::fromStdString(path("count.py")), &error)
            || !PythonExporter::exportToFile(QString::fromStdString(path("empty.brv")),
                                             QString::fromStdString(path("empty.py")), &error)) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
            return 1;
        }
        const ProcessResult exportStart = best({python, path("empty.py")}, runs);
        const ProcessResult exported = best({python, path("count.py")}, runs);
        const NetTime exportNet = net(exported, exportStart);
        std::printf("  exported    %7.3f s   %7.3f s   %7.3f s  (the chart as an exact Python program)\n", exportNet.cpu,
                    exportNet.wall, exportStart.cpuSeconds);
        std::printf("  ratio       %7.2f     %7.2f     (exported / python3 by hand; goal: at most 10)\n",
                    exportNet.cpu / pyNet.cpu, exportNet.wall / pyNet.wall);
    }

    // Appending to one text in a loop: linear when 200,000 appends cost at most 2.5 times
    // 100,000; and the same loop against Python's (in a function, where CPython appends in place).
    {
        const int shortAppends = 100000;
        const int longAppends = 200000;
        writeAppending(QString::fromStdString(path("append1.brv")), shortAppends);
        writeAppending(QString::fromStdString(path("append2.brv")), longAppends);
        const NetTime one = net(best({brenvoRun, path("append1.brv")}, runs), brvStart);
        const NetTime two = net(best({brenvoRun, path("append2.brv")}, runs), brvStart);
        const NetTime pyTwo = net(best({python, "-c", "def f():\n    s = ''\n    i = 0\n    n = " + std::to_string(longAppends)
                                                          + "\n    while i < n:\n        s = s + 'ab'\n        i = i + 1\nf()"},
                                       runs),
                                  pyStart);
        std::printf("Appending \"ab\" to one text in a loop, net of start-up:\n");
        std::printf("  brenvo-run  %d appends %.3f s cpu, %d appends %.3f s cpu: %.2f times (goal: at most 2.5)\n",
                    shortAppends, one.cpu, longAppends, two.cpu, two.cpu / one.cpu);
        std::printf("  python3     %d appends %.3f s cpu: brenvo-run / python3 %.2f (goal: at most 1.5)\n", longAppends,
                    pyTwo.cpu, two.cpu / pyTwo.cpu);
    }

    // 2. Recursion: every call and every return reloads a chart file.
    const int depth = 40;
    const int repeats = 100;
    QTemporaryDir recDir;
    writeRecursion(recDir.path(), depth, repeats);
    const ProcessResult rec = best({brenvoRun, (recDir.path() + QStringLiteral("/main.brv")).toStdString()}, runs);
    const int calls = depth * repeats;
    std::printf("Recursion, %d calls %d deep (each call and return reloads a chart file):\n", calls, depth);
    std::printf("  brenvo-run  %8.3f s  (%.1f us per call and return)\n", rec.seconds, rec.seconds / calls * 1e6);

    // 3. A 10,000-block chart: load and run once; peak memory against a tiny chart.
    const int blocks = 10000;
    writeLargeChart(QString::fromStdString(path("large.brv")), blocks);
    writeLargeChart(QString::fromStdString(path("tiny.brv")), 4);
    const ProcessResult large = best({brenvoRun, path("large.brv")}, runs);
    const ProcessResult tiny = best({brenvoRun, path("tiny.brv")}, runs);
    std::printf("Chart of %d blocks and %d lines, loaded and run once:\n", blocks, blocks - 1);
    std::printf("  brenvo-run  %8.3f s, peak memory %ld KiB (a 4-block chart: %ld KiB, %.3f s)\n", large.seconds,
                large.maxRssKb, tiny.maxRssKb, tiny.seconds);

    // 4. The same chart exported as a Python program (read, analysed, written), in process.
    double exportSeconds = 0;
    qsizetype exportSize = 0;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        QString program;
        QString error;
        if (!PythonExporter::exportChart(QString::fromStdString(path("large.brv")), program, &error)) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
            return 1;
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (i == 0 || s < exportSeconds)
            exportSeconds = s;
        exportSize = program.size();
    }
    std::printf("Python export of the %d-block chart, best of %d:\n", blocks, runs);
    std::printf("  export      %8.3f s  (%lld characters of Python; goal: under 1 s)\n", exportSeconds,
                static_cast<long long>(exportSize));

    // 5. Calls against loops: fib(20) calls its own file 21,890 times; each call and each return
    // loads a chart from its file. Its cost per call (the call's own blocks included) in blocks
    // of the counting loop measured above.
    const int fibN = 20;
    QTemporaryDir fibDir;
    benchcharts::writeFibonacci(fibDir.path(), fibN);
    const std::string fibMain = (fibDir.path() + QStringLiteral("/main.brv")).toStdString();
    const std::string fibLine = firstOutputLine(brenvoRun, fibMain);
    const std::string fibWanted = "fib = " + std::to_string(benchcharts::fibonacci(fibN));
    if (fibLine != fibWanted)
        std::fprintf(stderr, "fib(%d) printed \"%s\", not \"%s\"\n", fibN, fibLine.c_str(), fibWanted.c_str());
    const ProcessResult fib = best({brenvoRun, fibMain}, runs);
    const NetTime fibNet = net(fib, brvStart);
    const long fibCalls = benchcharts::fibonacciCalls(fibN);
    const double blockCpu = brvNet.cpu / (3.0 * iterations);
    const double callCpu = fibNet.cpu / double(fibCalls);
    std::printf("fib(%d), %ld calls of its own file (each call and return loads it), best of %d:\n", fibN, fibCalls,
                runs);
    std::printf("  brenvo-run  %8.3f s wall (goal: under 0.1 s), %.3f s cpu net of start-up\n", fib.seconds,
                fibNet.cpu);
    std::printf("  one call and its return, its blocks included: %.2f us of cpu = %.0f blocks of the counting loop "
                "(goal: at most 200)\n",
                callCpu * 1e6, callCpu / blockCpu);
    // The loads' one stat each (a call and its return: two), timed in process on the same file:
    // the part of a call the file system and this machine's system calls take.
    const double statCpu = statCpuSeconds(QFile::encodeName(fibDir.path() + QStringLiteral("/fib.brv")), 200000);
    std::printf("  of which the two stats of its loads: %.2f us = %.0f blocks; the rest: %.2f us = %.0f blocks "
                "(goal: at most 40)\n",
                2 * statCpu * 1e6, 2 * statCpu / blockCpu, (callCpu - 2 * statCpu) * 1e6,
                (callCpu - 2 * statCpu) / blockCpu);

    // 6. A 10,000-block chart that calls itself 100 times against the same chart loaded once.
    QTemporaryDir selfDir;
    benchcharts::writeSelfCalling(selfDir.path(), blocks, 0, 100, QStringLiteral("hundred"));
    benchcharts::writeSelfCalling(selfDir.path(), blocks, 100, 100, QStringLiteral("once"));
    const ProcessResult hundred = best({brenvoRun, (selfDir.path() + QStringLiteral("/hundred.brv")).toStdString()}, runs);
    const ProcessResult once = best({brenvoRun, (selfDir.path() + QStringLiteral("/once.brv")).toStdString()}, runs);
    std::printf("Chart of %d blocks calling itself 100 times (200 loads) against one load of it:\n", blocks);
    std::printf("  peak memory %ld KiB against %ld KiB: %.2f times (goal: at most 2); %.3f s against %.3f s\n",
                hundred.maxRssKb, once.maxRssKb, double(hundred.maxRssKb) / double(once.maxRssKb), hundred.seconds,
                once.seconds);
    return 0;
}
