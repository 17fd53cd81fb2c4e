// bench_grade: a class (30 submissions x 10 tests, whole command), 200 x 5 with --jobs 2, and a
// course of 10,000 generated submissions (variants of a 20-block loop chart, a fifth of them
// wrong) x 10 tests with --jobs 2, each against starting brenvo-run once per test; peak memory
// of the grader for 1,000 and 10,000 submissions; 200 x 5 with and without the solution that
// failed tests are set against; similar on 1,000 and 10,000 charts (200 distinct ones in
// variations). Figures on standard output.
//   bench_grade [course|similar [FOLDER]]   (course: only the 10,000-submission figures; similar: only
//   similar's, its charts written into FOLDER and kept there when given, for profiling)
#include "charttext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Measure {
    double seconds = 0;
    long maxRssKb = 0;
    int exit = -1;
};

// Runs a program with its output to /dev/null (stdin from a file when given), timing it and
// reading its peak memory.
Measure runProgram(const QStringList &args, const QString &stdinFile = QString())
{
    std::vector<QByteArray> bytes;
    for (const QString &a : args)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray in = stdinFile.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(stdinFile);
    posix_spawn_file_actions_addopen(&actions, 0, in.constData(), O_RDONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    Measure m;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        m.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m.maxRssKb = usage.ru_maxrss;
    }
    m.seconds = t.nsecsElapsed() / 1e9;
    posix_spawn_file_actions_destroy(&actions);
    return m;
}

// A 20-block loop chart: s = 1 + 2 + ... + n, with a few bookkeeping blocks. Variant v renames
// its variables; wrong variants start the sum at 1.
QByteArray loopChart(int v, bool wrong)
{
    const QString s = QStringLiteral("s%1").arg(v % 97), i = QStringLiteral("i%1").arg(v % 89);
    const QString blocks = QStringLiteral(
        "START;INPUT,n?,n;DEFINITION,%1,%3;DEFINITION,%2,1;DEFINITION,c,0;DEFINITION,k,2;INTERSECTION;"
        "IF_LESS_EQUAL,%2,n;ADD,%1,%2,%1;ADD,%2,1,%2;ADD,c,1,c;MULTIPLY,k,1,k;SUBTRACT,c,0,c;DEFINITION,t,%1;"
        "JOIN,\"a\",\"b\",u;OUTPUT,sum =,%1;OUTPUT,steps =,c;DEFINITION,z,0;ADD,z,z,z;STOP")
                               .arg(s, i, wrong ? QStringLiteral("1") : QStringLiteral("0"));
    const QString lines = QStringLiteral("1>2;2>3;3>4;4>5;5>6;6>7;7>8;8>9:Ναι;9>10;10>11;11>12;12>13;13>14;14>15;15>7;"
                                         "8>16:Όχι;16>17;17>18;18>19;19>20");
    return testing::chartText(blocks, lines);
}

// One of 200 distinct charts (d: the kinds of its loop body's operations), in variation v: its
// variables renamed, and a junction added in every other one.
QByteArray distinctChart(int d, int v)
{
    const QString s = QStringLiteral("s%1").arg(v), i = QStringLiteral("i%1").arg(v);
    const char *ops[] = {"ADD", "SUBTRACT", "MULTIPLY", "DIVIDE", "JOIN"};
    QString body;
    int count = 0;
    for (int x = d + 7; x > 0 && count < 6; x /= 5, ++count)
        body += QStringLiteral("%1,%2,%3,%2;").arg(QLatin1String(ops[x % 5]), s, count % 2 ? i : QStringLiteral("2"));
    QString blocks = QStringLiteral("START;INPUT,n?,n;DEFINITION,%1,0;DEFINITION,%2,1;INTERSECTION;IF_LESS_EQUAL,%2,n;")
                         .arg(s, i) + body + QStringLiteral("ADD,%1,1,%1;OUTPUT,r =,%2;STOP").arg(i, s);
    // Blocks: 1..6, then count body blocks, the counter, the output, the end.
    QString lines = QStringLiteral("1>2;2>3;3>4;4>5;5>6;6>7:Ναι");
    for (int k = 7; k < 7 + count; ++k)
        lines += QStringLiteral(";%1>%2").arg(k).arg(k + 1);
    lines += QStringLiteral(";%1>5;6>%2:Όχι;%2>%3").arg(7 + count).arg(8 + count).arg(9 + count);
    if (v % 2) {
        blocks += QStringLiteral(";INTERSECTION");
        lines.replace(QStringLiteral("1>2;"), QStringLiteral("1>%1;%1>2;").arg(10 + count));
    }
    return testing::chartText(blocks, lines);
}

// Times brenvo-grade similar on the first count of the 10,000 charts, with every core.
Measure similarOf(const QString &dir, int count)
{
    QStringList args{BRENVO_GRADE, "similar", "--jobs", QString::number(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)))};
    for (int k = 0; k < count; ++k)
        args << dir + QStringLiteral("/%1.brv").arg(k, 5, 10, QLatin1Char('0'));
    return runProgram(args);
}

// similar on 1,000 and 10,000 of the charts of 200 distinct ones in variations, written into dir.
int similarFigures(const QString &sim)
{
    QDir().mkpath(sim);
    for (int k = 0; k < 10000; ++k)
        testing::writeFile(sim + QStringLiteral("/%1.brv").arg(k, 5, 10, QLatin1Char('0')), distinctChart(k % 200, k / 200));
    const Measure s1 = similarOf(sim, 1000), s10 = similarOf(sim, 10000);
    std::printf("similar: 1,000 charts %.2f s (%ld KB), 10,000 charts %.2f s (%ld KB), growth %.1fx\n", s1.seconds,
                s1.maxRssKb, s10.seconds, s10.maxRssKb, s10.seconds / s1.seconds);
    return s10.exit == 0 ? 0 : 1;
}

bool writePack(const QString &dir, int tests)
{
    QDir().mkpath(dir + "/tests/sample");
    QDir().mkpath(dir + "/tests/secret");
    bool ok = testing::writeFile(dir + "/pack.toml", "[pack]\nid = \"bench\"\n[[check]]\nrule = \"UsesLoop\"\n")
        && testing::writeFile(dir + "/solution.brv", loopChart(0, false));
    for (int t = 0; t < tests; ++t)
        ok = ok && testing::writeFile(dir + QStringLiteral("/tests/%1/t%2.in").arg(t < 2 ? "sample" : "secret").arg(t, 2, 10, QLatin1Char('0')),
                                      QByteArray::number(t * 7 + 3) + "\n");
    // The expected outputs come from the solution itself.
    return ok && runProgram({BRENVO_GRADE, "validate", dir, "--write-expected"}).exit == 0;
}

QStringList writeSubmissions(const QString &dir, int count)
{
    QDir().mkpath(dir);
    QStringList paths;
    for (int k = 0; k < count; ++k) {
        const QString path = dir + QStringLiteral("/%1.brv").arg(k, 5, 10, QLatin1Char('0'));
        testing::writeFile(path, loopChart(k, k % 5 == 4));
        paths << path;
    }
    return paths;
}

// Seconds per brenvo-run start on the test inputs, from a sample of runs.
double brenvoRunSeconds(const QString &pack, const QStringList &subs, int tests, int samples)
{
    double total = 0;
    for (int r = 0; r < samples; ++r) {
        const QString input = pack + QStringLiteral("/tests/%1/t%2.in").arg(r % tests < 2 ? "sample" : "secret").arg(r % tests, 2, 10, QLatin1Char('0'));
        total += runProgram({BRENVO_RUN, subs[r % subs.size()]}, input).seconds;
    }
    return total / samples;
}

void report(const char *what, double seconds, double runs, double perRun)
{
    const double baseline = runs * perRun;
    std::printf("%-44s %8.2f s   brenvo-run per test: %8.2f s   ratio %6.1fx\n", what, seconds, baseline, baseline / seconds);
}

} // namespace

int main(int argc, char **argv)
{
    const bool courseOnly = argc > 1 && QByteArray(argv[1]) == "course";
    const bool similarOnly = argc > 1 && QByteArray(argv[1]) == "similar";
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    if (similarOnly)
        return similarFigures(argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath("similar"));
    const QString pack10 = dir.filePath("pack10"), pack5 = dir.filePath("pack5");
    if (!writePack(pack10, 10) || !writePack(pack5, 5)) {
        std::fprintf(stderr, "bench_grade: cannot write the packs\n");
        return 1;
    }
    const QStringList all = writeSubmissions(dir.filePath("s"), 10000);
    const double perRun = brenvoRunSeconds(pack10, all, 10, 200);
    std::printf("brenvo-run start and run of one test: %.2f ms (mean of 200)\n", perRun * 1000);

    if (!courseOnly) {
        const Measure cls = runProgram(QStringList{BRENVO_GRADE, "run", pack10, "--jobs", "2"} + all.mid(0, 30));
        report("class: 30 x 10, --jobs 2, whole command", cls.seconds, 300, perRun);
        const Measure cls1 = runProgram(QStringList{BRENVO_GRADE, "run", pack10, "--jobs", "1"} + all.mid(0, 30));
        report("class: 30 x 10, --jobs 1, whole command", cls1.seconds, 300, perRun);
        const Measure mid = runProgram(QStringList{BRENVO_GRADE, "run", pack5, "--jobs", "2"} + all.mid(0, 200));
        report("200 x 5, --jobs 2", mid.seconds, 1000, perRun);
        // The same without the solution: failed tests are then not set against its run.
        const QString bare = dir.filePath("pack5-bare");
        bool copied = QDir().mkpath(bare + "/tests/sample") && QDir().mkpath(bare + "/tests/secret");
        for (const QString &rel : QDir(pack5).entryList(QDir::Files))
            copied = copied && (rel == "solution.brv" || QFile::copy(pack5 + "/" + rel, bare + "/" + rel));
        for (const char *group : {"sample", "secret"})
            for (const QString &rel : QDir(pack5 + "/tests/" + group).entryList(QDir::Files))
                copied = copied && QFile::copy(pack5 + "/tests/" + group + "/" + rel, bare + "/tests/" + group + "/" + rel);
        if (copied) {
            const Measure without = runProgram(QStringList{BRENVO_GRADE, "run", bare, "--jobs", "2"} + all.mid(0, 200));
            report("200 x 5, --jobs 2, no solution to compare with", without.seconds, 1000, perRun);
            std::printf("solution comparison costs %.2fx grading without it\n", mid.seconds / without.seconds);
        }
    }
    similarFigures(dir.filePath("similar"));
    const Measure thousand = runProgram(QStringList{BRENVO_GRADE, "run", pack10, "--jobs", "2"} + all.mid(0, 1000));
    report("course: 1,000 x 10, --jobs 2", thousand.seconds, 10000, perRun);
    const Measure course = runProgram(QStringList{BRENVO_GRADE, "run", pack10, "--jobs", "2"} + all);
    report("course: 10,000 x 10, --jobs 2", course.seconds, 100000, perRun);
    std::printf("peak memory of brenvo-grade: %ld KB for 1,000 submissions, %ld KB for 10,000\n", thousand.maxRssKb,
                course.maxRssKb);
    return course.exit == 0 ? 0 : 1;
}
