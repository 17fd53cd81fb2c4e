// brenvo-grade commands.
#include "grading/gradecli.h"

#include "grading/exercisepack.h"
#include "grading/grader.h"
#include "grading/jsonlwriter.h"
#include "grading/jsontext.h"
#include "grading/parallelgrader.h"
#include "grading/resultwriter.h"
#include "grading/studentpackwriter.h"
#include "grading/submissionguard.h"
#include "grading/teststatusname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace brenvo {

namespace {

const char kUsageText[] =
    "Usage:\n"
    "  brenvo-grade check PACK CHART\n"
    "      the student's self-check: sample tests and checks, a report on standard output;\n"
    "      exit 0 when everything passes, 1 otherwise\n"
    "  brenvo-grade run PACK SUBMISSION... [--jobs N] [--shard I/N] [--format F] [--out FILE] [--resume]\n"
    "      grades submissions (.brv files or folders); F: jsonl (default), csv, junit, tap,\n"
    "      gradescope (one submission), html; --resume keeps the results already in the jsonl FILE\n"
    "  brenvo-grade validate PACK [--write-expected]\n"
    "      the solution passes every test and check, the start chart fails one;\n"
    "      --write-expected first writes the tests' .out files from the solution's output\n"
    "  brenvo-grade student-pack PACK OUT.bpack\n"
    "      the pack without secret tests and the solution's charts\n"
    "  brenvo-grade merge FILE... [--format F] [--out FILE]\n"
    "      joins the jsonl results of several shards\n"
    "PACK is a folder or a .bpack file. Exit status: 0 done, 1 faults found (check, validate),\n"
    "2 wrong command line, 3 bad pack.\n";

// Options of the form --name VALUE or --name=VALUE; the rest are positional.
struct Options {
    QStringList positional;
    QHash<QString, QString> values;
    QStringList flags;
    QString error;

    Options(const QStringList &args, const QStringList &withValue, const QStringList &plain)
    {
        for (int i = 0; i < args.size(); ++i) {
            const QString &a = args.at(i);
            if (!a.startsWith(QLatin1String("--")) || a == QLatin1String("--")) {
                positional << a;
                continue;
            }
            const int eq = a.indexOf(QLatin1Char('='));
            const QString name = eq < 0 ? a : a.left(eq);
            if (withValue.contains(name)) {
                if (eq >= 0) {
                    values.insert(name, a.mid(eq + 1));
                } else if (i + 1 < args.size()) {
                    values.insert(name, args.at(++i));
                } else {
                    error = name + QStringLiteral(" needs a value");
                    return;
                }
            } else if (plain.contains(name) && eq < 0) {
                flags << name;
            } else {
                error = QStringLiteral("unknown option ") + a;
                return;
            }
        }
    }
};

QByteArray indent(const QString &text)
{
    QString s = text;
    if (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return (QStringLiteral("    ") + s.replace(QLatin1Char('\n'), QStringLiteral("\n    ")) + QLatin1Char('\n')).toUtf8();
}

// Reads the complete lines of a jsonl file (a cut last line is left out).
QList<QByteArray> jsonLines(const QString &path, bool *ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    *ok = true;
    QList<QByteArray> lines;
    QByteArray all = f.readAll();
    const int lastEnd = all.lastIndexOf('\n');
    all.truncate(lastEnd + 1);
    for (const QByteArray &line : all.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line + '\n';
    return lines;
}

bool idLess(const QString &a, const QString &b)
{
    return a.toUtf8() < b.toUtf8();
}

} // namespace

GradeCli::GradeCli(std::FILE *out, std::FILE *err)
    : m_out(out)
    , m_err(err)
{
}

const char *GradeCli::usage()
{
    return kUsageText;
}

void GradeCli::say(const QString &text)
{
    const QByteArray b = text.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), m_err);
    std::fflush(m_err);
}

void GradeCli::print(const QString &text)
{
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), m_out);
}

int GradeCli::usageError(const QString &what)
{
    say(QStringLiteral("brenvo-grade: ") + what);
    std::fputs(kUsageText, m_err);
    return kUsage;
}

bool GradeCli::loadPack(const QString &path, ExercisePack &pack, bool allowMissingExpected)
{
    PackError error;
    if (pack.load(path, &error, allowMissingExpected))
        return true;
    say(QStringLiteral("brenvo-grade: το πακέτο απορρίφθηκε: ") + error.text());
    return false;
}

int GradeCli::run(const QStringList &args)
{
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString command = args.first();
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        std::fputs(kUsageText, m_out);
        return kOk;
    }
    if (command == QLatin1String("--version")) {
        print(QStringLiteral("brenvo-grade ") + Grader::version() + QLatin1Char('\n'));
        return kOk;
    }
    if (command == QLatin1String("check"))
        return check(rest);
    if (command == QLatin1String("run"))
        return grade(rest);
    if (command == QLatin1String("validate"))
        return validate(rest);
    if (command == QLatin1String("student-pack"))
        return studentPack(rest);
    if (command == QLatin1String("merge"))
        return merge(rest);
    return usageError(QStringLiteral("unknown command ") + command);
}

int GradeCli::check(const QStringList &args)
{
    const Options o(args, {}, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.size() != 2)
        return usageError(QStringLiteral("check needs PACK and CHART"));
    ExercisePack pack;
    if (!loadPack(o.positional.at(0), pack))
        return kBadPack;
    // The student's own check on the student's own files: a chart may call its neighbours.
    Grader grader(pack);
    grader.setFileCallsFolder(true);
    const QString chart = o.positional.at(1);
    const SubmissionResult r = grader.grade(chart, Grader::submissionId(chart), true);
    QByteArray report;
    report += QStringLiteral("Άσκηση: %1 (%2)\n").arg(pack.title(), pack.id()).toUtf8();
    bool all = true;
    for (const TestResult &t : r.tests) {
        const bool ok = t.status == TestStatus::Pass;
        all = all && ok;
        report += QStringLiteral("%1 Τεστ %2").arg(ok ? QStringLiteral("✓") : QStringLiteral("✗"), t.name).toUtf8();
        if (!ok) {
            report += QStringLiteral(": %1").arg(TestStatusName::greek(t.status)).toUtf8();
            if (!t.message.isEmpty() && t.status != TestStatus::WrongOutput)
                report += (QStringLiteral("\n") + indent(t.message)).toUtf8().chopped(1);
        }
        report += '\n';
        if (!ok) {
            const PackTest *test = nullptr;
            for (const PackTest &pt : pack.tests())
                if (pt.name == t.name)
                    test = &pt;
            if (test && t.status == TestStatus::WrongOutput) {
                if (pack.showExpected() && test->compare.mode != CompareOptions::Mode::Regex) {
                    report += QStringLiteral("  Αναμενόμενη έξοδος:\n").toUtf8() + indent(test->expected);
                    report += QStringLiteral("  Έξοδος του διαγράμματος:\n").toUtf8() + indent(t.output);
                } else if (!test->hint.isEmpty()) {
                    report += QStringLiteral("  Υπόδειξη: ").toUtf8() + test->hint.toUtf8() + '\n';
                }
            }
        }
    }
    for (const CheckResult &c : r.checks) {
        all = all && c.passed;
        report += QStringLiteral("%1 Έλεγχος %2").arg(c.passed ? QStringLiteral("✓") : QStringLiteral("✗"), c.rule).toUtf8();
        if (!c.passed)
            report += QStringLiteral(": ").toUtf8() + c.message.toUtf8();
        report += '\n';
    }
    report += QStringLiteral("Βαθμός στα τεστ δείγματος: %1/%2\n").arg(JsonText::number(r.score), JsonText::number(r.maxScore)).toUtf8();
    std::fwrite(report.constData(), 1, size_t(report.size()), m_out);
    std::fflush(m_out);
    return all ? kOk : kFailed;
}

int GradeCli::grade(const QStringList &args)
{
    const Options o(args, {QStringLiteral("--jobs"), QStringLiteral("--shard"), QStringLiteral("--format"), QStringLiteral("--out")},
                    {QStringLiteral("--resume")});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.size() < 2)
        return usageError(QStringLiteral("run needs PACK and at least one SUBMISSION"));
    int jobs = 1;
    if (o.values.contains(QStringLiteral("--jobs"))) {
        bool ok = false;
        jobs = o.values.value(QStringLiteral("--jobs")).toInt(&ok);
        if (!ok || jobs < 1 || jobs > 256)
            return usageError(QStringLiteral("--jobs needs a whole number from 1 to 256"));
    }
    int shardIndex = 0, shardCount = 1;
    if (o.values.contains(QStringLiteral("--shard"))) {
        const QStringList parts = o.values.value(QStringLiteral("--shard")).split(QLatin1Char('/'));
        bool ok1 = false, ok2 = false;
        if (parts.size() == 2) {
            shardIndex = parts.at(0).toInt(&ok1);
            shardCount = parts.at(1).toInt(&ok2);
        }
        if (!ok1 || !ok2 || shardCount < 1 || shardIndex < 0 || shardIndex >= shardCount)
            return usageError(QStringLiteral("--shard needs I/N with 0 <= I < N"));
    }
    const QString format = o.values.value(QStringLiteral("--format"), QStringLiteral("jsonl"));
    if (!ResultWriter::formats().contains(format))
        return usageError(QStringLiteral("unknown format ") + format);
    const bool resume = o.flags.contains(QStringLiteral("--resume"));
    const QString outPath = o.values.value(QStringLiteral("--out"));
    if (resume && (outPath.isEmpty() || format != QLatin1String("jsonl")))
        return usageError(QStringLiteral("--resume needs --out FILE and the jsonl format"));

    ExercisePack pack;
    if (!loadPack(o.positional.at(0), pack))
        return kBadPack;
    std::vector<ParallelGrader::Item> items =
        ParallelGrader::shard(ParallelGrader::sorted(o.positional.mid(1)), shardIndex, shardCount);
    if (format == QLatin1String("gradescope") && items.size() != 1)
        return usageError(QStringLiteral("the gradescope format takes exactly one submission"));

    // Results already in the file, of this pack, by submission id.
    std::map<QByteArray, QByteArray> kept;
    if (resume && QFileInfo::exists(outPath)) {
        bool ok = false;
        for (const QByteArray &line : jsonLines(outPath, &ok)) {
            SubmissionResult r;
            if (JsonlWriter::parse(line, r) && r.packSha256 == pack.sha256())
                kept[r.submission.toUtf8()] = line;
        }
        if (!ok) {
            say(QStringLiteral("brenvo-grade: δεν μπορεί να διαβαστεί το ") + outPath);
            return kUsage;
        }
    }
    std::vector<ParallelGrader::Item> todo;
    for (const ParallelGrader::Item &item : items)
        if (!kept.count(item.id.toUtf8()))
            todo.push_back(item);

    QFile out;
    if (outPath.isEmpty()) {
        if (!out.open(stdout, QIODevice::WriteOnly))
            return usageError(QStringLiteral("cannot write standard output"));
    } else {
        out.setFileName(outPath);
        // A resumed run adds its results to those kept and sorts the whole file at the end, so
        // that a run cut short again loses nothing already graded.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            say(QStringLiteral("brenvo-grade: δεν μπορεί να γραφτεί το ") + outPath);
            return kUsage;
        }
        for (const auto &line : kept)
            out.write(line.second);
        out.flush();
    }
    std::unique_ptr<ResultWriter> writer = ResultWriter::create(format, out);
    if (!resume)
        writer->begin(ResultHeader::of(pack));
    size_t done = 0;
    ParallelGrader::grade(pack, todo, jobs, [&](const SubmissionResult &r) {
        writer->write(r);
        out.flush();
        ++done;
    });
    if (!resume)
        writer->end();
    out.flush();
    out.close();
    if (resume) {
        bool ok = false;
        std::map<QByteArray, QByteArray> all;
        for (const QByteArray &line : jsonLines(outPath, &ok)) {
            SubmissionResult r;
            if (JsonlWriter::parse(line, r))
                all[r.submission.toUtf8()] = line;
        }
        QSaveFile sorted(outPath);
        if (!ok || !sorted.open(QIODevice::WriteOnly)) {
            say(QStringLiteral("brenvo-grade: δεν μπορεί να γραφτεί το ") + outPath);
            return kUsage;
        }
        for (const auto &line : all)
            sorted.write(line.second);
        sorted.commit();
    }
    say(QStringLiteral("brenvo-grade: βαθμολογήθηκαν %1 υποβολές (%2 από προηγούμενη εκτέλεση).").arg(done).arg(kept.size()));
    return kOk;
}

int GradeCli::validate(const QStringList &args)
{
    const Options o(args, {}, {QStringLiteral("--write-expected")});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.size() != 1)
        return usageError(QStringLiteral("validate needs PACK"));
    const QString packPath = o.positional.at(0);
    const bool writeExpected = o.flags.contains(QStringLiteral("--write-expected"));
    if (writeExpected && !QFileInfo(packPath).isDir())
        return usageError(QStringLiteral("--write-expected needs a pack folder"));
    ExercisePack pack;
    if (!loadPack(packPath, pack, writeExpected))
        return kBadPack;
    if (!pack.files().contains(QStringLiteral("solution.brv"))) {
        say(QStringLiteral("brenvo-grade: το πακέτο δεν έχει solution.brv."));
        return kFailed;
    }
    // The pack's charts run from a scratch copy, whatever the pack is.
    QTemporaryDir scratch;
    if (!scratch.isValid() || !pack.extractTo(scratch.path())) {
        say(QStringLiteral("brenvo-grade: δεν μπορεί να γίνει προσωρινό αντίγραφο του πακέτου."));
        return kFailed;
    }
    const QString root = QDir(scratch.path()).canonicalPath();
    if (writeExpected) {
        Grader grader(pack);
        grader.setFileCallsFolder(true);
        const QString solution = root + QStringLiteral("/solution.brv");
        const SubmissionGuard guard = grader.guardFor(solution);
        for (const PackTest &test : pack.tests()) {
            const TestResult r = grader.runTest(test, solution, &guard, QString());
            if (r.status != TestStatus::Pass && r.status != TestStatus::WrongOutput) {
                say(QStringLiteral("%1: η λύση δεν τελειώνει σωστά (%2): %3").arg(test.name, TestStatusName::of(r.status), r.message));
                return kFailed;
            }
            QFile f(QDir(packPath).filePath(QStringLiteral("tests/") + test.name + QStringLiteral(".out")));
            if (!f.open(QIODevice::WriteOnly) || f.write(r.output.toUtf8()) < 0) {
                say(QStringLiteral("brenvo-grade: δεν μπορεί να γραφτεί το ") + f.fileName());
                return kFailed;
            }
        }
        if (!loadPack(packPath, pack))
            return kBadPack;
        QDir(scratch.path()).removeRecursively();
        if (!QDir().mkpath(scratch.path()) || !pack.extractTo(scratch.path()))
            return kFailed;
    }
    // The pack's own charts call the pack's other charts.
    Grader grader(pack);
    grader.setFileCallsFolder(true);
    QStringList faults;
    const SubmissionResult solution = grader.grade(root + QStringLiteral("/solution.brv"), QStringLiteral("solution"));
    for (const TestResult &t : solution.tests)
        if (t.status != TestStatus::Pass)
            faults << QStringLiteral("solution.brv: τεστ %1: %2 %3").arg(t.name, TestStatusName::of(t.status), t.message);
    for (const CheckResult &c : solution.checks)
        if (!c.passed)
            faults << QStringLiteral("solution.brv: έλεγχος %1: %2").arg(c.rule, c.message);
    if (pack.hasStartChart()) {
        const SubmissionResult start = grader.grade(root + QStringLiteral("/start.brv"), QStringLiteral("start"));
        bool failsOne = false;
        for (const TestResult &t : start.tests)
            failsOne = failsOne || t.status != TestStatus::Pass;
        for (const CheckResult &c : start.checks)
            failsOne = failsOne || !c.passed;
        if (!failsOne)
            faults << QStringLiteral("start.brv: περνά όλα τα τεστ και τους ελέγχους· πρέπει να αποτυγχάνει σε κάποιο.");
    }
    for (const QString &f : faults)
        say(f);
    if (faults.isEmpty())
        print(QStringLiteral("%1: το πακέτο είναι σωστό (%2 τεστ, %3 έλεγχοι).\n").arg(pack.id()).arg(pack.tests().size()).arg(pack.checks().size()));
    std::fflush(m_out);
    return faults.isEmpty() ? kOk : kFailed;
}

int GradeCli::studentPack(const QStringList &args)
{
    const Options o(args, {}, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.size() != 2)
        return usageError(QStringLiteral("student-pack needs PACK and OUT.bpack"));
    ExercisePack pack;
    if (!loadPack(o.positional.at(0), pack))
        return kBadPack;
    QString error;
    if (!StudentPackWriter::writeZip(o.positional.at(1), StudentPackWriter::studentFiles(pack), &error)) {
        say(QStringLiteral("brenvo-grade: ") + error);
        return kFailed;
    }
    return kOk;
}

int GradeCli::merge(const QStringList &args)
{
    const Options o(args, {QStringLiteral("--format"), QStringLiteral("--out")}, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.isEmpty())
        return usageError(QStringLiteral("merge needs at least one FILE"));
    const QString format = o.values.value(QStringLiteral("--format"), QStringLiteral("jsonl"));
    if (!ResultWriter::formats().contains(format))
        return usageError(QStringLiteral("unknown format ") + format);
    std::vector<std::pair<SubmissionResult, QByteArray>> results;
    for (const QString &file : o.positional) {
        bool ok = false;
        const QList<QByteArray> lines = jsonLines(file, &ok);
        if (!ok) {
            say(QStringLiteral("brenvo-grade: δεν μπορεί να διαβαστεί το ") + file);
            return kUsage;
        }
        for (const QByteArray &line : lines) {
            SubmissionResult r;
            if (!JsonlWriter::parse(line, r)) {
                say(QStringLiteral("brenvo-grade: %1: μια γραμμή δεν είναι αποτέλεσμα· παραλείπεται.").arg(file));
                continue;
            }
            results.push_back({r, line});
        }
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const auto &a, const auto &b) { return idLess(a.first.submission, b.first.submission); });
    if (format == QLatin1String("gradescope") && results.size() != 1)
        return usageError(QStringLiteral("the gradescope format takes exactly one submission"));
    QSaveFile file;
    QFile stdOut;
    QIODevice *out = &stdOut;
    if (o.values.contains(QStringLiteral("--out"))) {
        file.setFileName(o.values.value(QStringLiteral("--out")));
        if (!file.open(QIODevice::WriteOnly))
            return usageError(QStringLiteral("cannot write ") + file.fileName());
        out = &file;
    } else if (!stdOut.open(stdout, QIODevice::WriteOnly)) {
        return usageError(QStringLiteral("cannot write standard output"));
    }
    std::unique_ptr<ResultWriter> writer = ResultWriter::create(format, *out);
    writer->begin(results.empty() ? ResultHeader() : ResultHeader::of(results.front().first));
    for (const auto &r : results) {
        if (format == QLatin1String("jsonl"))
            out->write(r.second); // as the shard wrote it
        else
            writer->write(r.first);
    }
    writer->end();
    if (out == &file)
        file.commit();
    else
        stdOut.flush();
    return kOk;
}

} // namespace brenvo
