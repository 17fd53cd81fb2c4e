// What grading tells beyond the score: where a wrong chart's run left the solution's, which
// blocks and branches the tests ran, and the results for GitHub Classroom and Gradescope.
#include "charttext.h"
#include "gradeprocess.h"

#include <grading/coverage.h>
#include <grading/exercisepack.h>
#include <grading/grader.h>
#include <grading/failuretext.h>
#include <grading/jsonlwriter.h>
#include <grading/packfiles.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;
using testing::writeChart;
using testing::writeFile;

namespace {

// Adds up 1..n and prints it; blocks numbered as the chart descriptions below keep them.
const QString kSumBlocks = "START;INPUT,n?,n;DEFINITION,s,0;DEFINITION,i,1;INTERSECTION;IF_LESS_EQUAL,i,n;"
                           "ADD,s,i,s;ADD,i,1,i;OUTPUT,s =,s;STOP";
const QString kSumLines = "1>2;2>3;3>4;4>5;5>6;6>7:Ναι;7>8;8>5;6>9:Όχι;9>10";
// Tells whether a number is positive.
const QString kSignBlocks = "START;INPUT,x?,x;IF_GREATER,x,0;OUTPUT,θετικός;OUTPUT,όχι θετικός;STOP";
const QString kSignLines = "1>2;2>3;3>4:Ναι;3>5:Όχι;4>6;5>6";

// A pack folder: pack.toml, solution.brv and one sample test whose expected output is the
// solution's own.
bool writeSolvedPack(const QString &dir, const QString &blocks, const QString &lines, const QList<QByteArray> &inputs,
                     const QByteArray &extraToml = QByteArray())
{
    if (!QDir().mkpath(dir + "/tests/sample") || !writeFile(dir + "/pack.toml", "[pack]\nid = \"p\"\n" + extraToml)
        || !writeChart(dir + "/solution.brv", blocks, lines))
        return false;
    for (int i = 0; i < inputs.size(); ++i)
        if (!writeFile(dir + QStringLiteral("/tests/sample/t%1.in").arg(i), inputs[i])
            || !writeFile(dir + QStringLiteral("/tests/sample/t%1.out").arg(i), "placeholder\n"))
            return false;
    // The expected outputs are what the solution prints.
    const testing::GradeResult r = testing::grade({"validate", dir, "--write-expected"});
    return r.exit == 0 || r.exit == 1;
}

} // namespace

class TestGradeInsight : public QObject
{
    Q_OBJECT

private slots:
    // A wrong chart's failed test names the block where a variable both charts have first took
    // another value than in the solution's run, and the first output line that differs.
    void divergence_data()
    {
        QTest::addColumn<QString>("blocks");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("solution");
        QString sum = kSumBlocks;
        QTest::newRow("off by one") << QString(sum).replace("IF_LESS_EQUAL", "IF_LESS") << kSumLines << "missing" << "id7"
                                    << "s" << "3" << "6";
        QTest::newRow("wrong initial value") << QString(sum).replace("DEFINITION,s,0", "DEFINITION,s,1") << kSumLines << "value"
                                             << "id3" << "s" << "1" << "0";
        QTest::newRow("swapped branches") << sum << "1>2;2>3;3>4;4>5;5>6;6>7:Όχι;7>8;8>5;6>9:Ναι;9>10" << "missing" << "id3"
                                          << "s" << "0" << "1";
        QTest::newRow("a missing step") << "START;INPUT,n?,n;DEFINITION,s,0;DEFINITION,i,1;INTERSECTION;IF_LESS_EQUAL,i,n;"
                                           "INTERSECTION;ADD,i,1,i;OUTPUT,s =,s;STOP"
                                        << kSumLines << "missing" << "id3" << "s" << "0" << "1";
        QTest::newRow("steps swapped") << "START;INPUT,n?,n;DEFINITION,s,0;DEFINITION,i,1;INTERSECTION;IF_LESS_EQUAL,i,n;"
                                          "ADD,i,1,i;ADD,s,i,s;OUTPUT,s =,s;STOP"
                                       << "1>2;2>3;3>4;4>5;5>6;6>7:Ναι;7>8;8>5;6>9:Όχι;9>10" << "value" << "id8" << "s" << "2" << "1";
        QTest::newRow("a name in capitals") << QString(sum).replace("ADD,s,i,s", "ADD,S,i,S").replace("DEFINITION,s,0", "DEFINITION,S,1")
                                            << kSumLines << "value" << "id3" << "s" << "1" << "0";
    }

    void divergence()
    {
        QFETCH(QString, blocks);
        QFETCH(QString, lines);
        QFETCH(QString, kind);
        QFETCH(QString, tag);
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QString, solution);
        QTemporaryDir dir;
        const QString packDir = dir.filePath("pack");
        QVERIFY(writeSolvedPack(packDir, kSumBlocks, kSumLines, {"3\n"}));
        ExercisePack pack;
        PackError e;
        QVERIFY2(pack.load(packDir, &e), qPrintable(e.text()));
        const QString chart = dir.filePath("s.brv");
        QVERIFY(writeChart(chart, blocks, lines));
        const SubmissionResult r = Grader(pack).grade(chart, "s");
        QCOMPARE(int(r.tests.size()), 1);
        const TestResult &t = r.tests[0];
        QCOMPARE(t.status, TestStatus::WrongOutput);
        QVERIFY(t.divergence.known);
        QCOMPARE(t.divergence.outputLine, 2); // "n? >3" is shared, the sum is not
        const QJsonObject d = QJsonDocument::fromJson(JsonlWriter::divergence(t.divergence)).object();
        QCOMPARE(d.value("kind").toString(), kind);
        QCOMPARE(t.divergence.tag, tag);
        QCOMPARE(t.divergence.variable.toCaseFolded(), variable);
        QCOMPARE(t.divergence.value, value);
        QCOMPARE(t.divergence.solutionValue, solution);
        QVERIFY2(t.divergence.text().contains(value) && t.divergence.text().contains(solution), qPrintable(t.divergence.text()));
        // Every report's details say it; a pack that shows only hints keeps the solution's values.
        QVERIFY(FailureText::details(t, true).contains(QStringLiteral("Απόκλιση από τη λύση: ") + t.divergence.text()));
        QVERIFY(!FailureText::details(t, false).contains(QStringLiteral("Απόκλιση")));
    }

    // A passing chart and a pack without a solution carry no divergence.
    void noDivergenceWithoutAFailureOrASolution()
    {
        QTemporaryDir dir;
        const QString packDir = dir.filePath("pack");
        QVERIFY(writeSolvedPack(packDir, kSumBlocks, kSumLines, {"3\n"}));
        ExercisePack pack;
        PackError e;
        QVERIFY(pack.load(packDir, &e));
        const QString chart = dir.filePath("s.brv");
        QVERIFY(writeChart(chart, kSumBlocks, kSumLines));
        QCOMPARE(Grader(pack).grade(chart, "s").tests[0].status, TestStatus::Pass);
        QVERIFY(!Grader(pack).grade(chart, "s").tests[0].divergence.known);
        QVERIFY(QFile::remove(packDir + "/solution.brv"));
        QVERIFY(pack.load(packDir, &e));
        QVERIFY(writeChart(chart, QString(kSumBlocks).replace("DEFINITION,s,0", "DEFINITION,s,1"), kSumLines));
        const TestResult t = Grader(pack).grade(chart, "s").tests[0];
        QCOMPARE(t.status, TestStatus::WrongOutput);
        QVERIFY(!t.divergence.known);
    }

    // A pack whose tests never give a negative number: the solution's "Όχι" branch and the block
    // behind it are never tried. The results say so for every submission, validate warns of it
    // (and still passes the pack), and the jsonl line reads back as it was written.
    void coverageOfAPackThatNeverTakesABranch()
    {
        QTemporaryDir dir;
        const QString packDir = dir.filePath("pack");
        const QString blocks = kSignBlocks;
        const QString lines = kSignLines;
        QVERIFY(writeSolvedPack(packDir, blocks, lines, {"5\n", "7\n"}));
        ExercisePack pack;
        PackError e;
        QVERIFY(pack.load(packDir, &e));
        const SubmissionResult r = Grader(pack).grade(packDir + "/solution.brv", "solution");
        QVERIFY(r.coverage.known);
        QCOMPARE(int(r.coverage.blocks.size()), 6);
        QCOMPARE(r.coverage.blocksRun(), 5);
        QCOMPARE(r.coverage.branchCount(), 2);
        QCOMPARE(r.coverage.branchesTaken(), 1);
        QCOMPARE(r.coverage.missedTags(), QStringList{"id5"});
        QCOMPARE(r.coverage.untried().size(), 2);
        QVERIFY2(r.coverage.untried().at(0).startsWith("το \"Όχι\" του \""), qPrintable(r.coverage.untried().join('\n')));
        QVERIFY(r.coverage.untried().at(1).endsWith("δεν εκτελέστηκε ποτέ"));

        const QByteArray line = JsonlWriter::line(r);
        SubmissionResult back;
        QVERIFY(JsonlWriter::parse(line, back));
        QCOMPARE(JsonlWriter::line(back), line);
        const QJsonObject c = QJsonDocument::fromJson(line).object().value("coverage").toObject();
        QCOMPARE(c.value("blocks_run").toInt(), 5);
        QCOMPARE(c.value("untried").toArray().size(), 2);
        QCOMPARE(c.value("untried").toArray().at(0).toObject().value("branch").toString(), QStringLiteral("Όχι"));
        QCOMPARE(c.value("untried").toArray().at(1).toObject().value("tag").toString(), QStringLiteral("id5"));

        const testing::GradeResult v = testing::grade({"validate", packDir});
        QCOMPARE(v.exit, 0);
        const QString err = QString::fromUtf8(v.err);
        QVERIFY2(err.contains("solution.brv: τα τεστ δεν δοκιμάζουν ποτέ το \"Όχι\" του \""), qPrintable(err));
        QVERIFY2(err.contains("solution.brv: τα τεστ δεν εκτελούν ποτέ το \""), qPrintable(err));
        QCOMPARE(err.count('\n'), 2);

        // A test with a negative number tries everything: no warning.
        QVERIFY(writeFile(packDir + "/tests/sample/t2.in", "-1\n") && writeFile(packDir + "/tests/sample/t2.out", "x\n"));
        QVERIFY(testing::grade({"validate", packDir, "--write-expected"}).exit == 0);
        const testing::GradeResult all = testing::grade({"validate", packDir});
        QCOMPARE(all.exit, 0);
        QVERIFY2(all.err.isEmpty(), all.err.constData());
    }

    // --format github-classroom: the bare base64 of the reporter's JSON, field by field.
    void githubClassroom()
    {
        QTemporaryDir dir;
        const QString packDir = dir.filePath("pack");
        QVERIFY(writeSolvedPack(packDir, kSumBlocks, kSumLines, {"3\n", "4\n"}, "[[check]]\nrule = \"UsesLoop\"\npoints = 2\n"));
        const QString chart = dir.filePath("s.brv");
        QVERIFY(writeChart(chart, QString(kSumBlocks).replace("IF_LESS_EQUAL", "IF_LESS"), kSumLines));
        const testing::GradeResult r = testing::grade({"run", packDir, chart, "--format", "github-classroom"});
        QCOMPARE(r.exit, 0);
        QVERIFY(!r.out.contains('\n') && !r.out.contains('{'));
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromBase64(r.out, QByteArray::AbortOnBase64DecodingErrors));
        QVERIFY(doc.isObject());
        const QJsonObject o = doc.object();
        QCOMPARE(o.keys(), (QStringList{"max_score", "status", "tests", "version"}));
        QCOMPARE(o.value("version").toInt(), 1);
        QCOMPARE(o.value("status").toString(), QStringLiteral("fail"));
        QCOMPARE(o.value("max_score").toDouble(), 4.0);
        const QJsonArray tests = o.value("tests").toArray();
        QCOMPARE(tests.size(), 3);
        const QStringList names{"sample/t0", "sample/t1", "check/UsesLoop"};
        const QStringList statuses{"fail", "fail", "pass"};
        const QList<double> maxima{1, 1, 2};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject t = tests.at(i).toObject();
            QCOMPARE(t.keys(), (QStringList{"max_score", "message", "name", "score", "status"}));
            QCOMPARE(t.value("name").toString(), names[i]);
            QCOMPARE(t.value("status").toString(), statuses[i]);
            QCOMPARE(t.value("score").toDouble(), statuses[i] == "pass" ? maxima[i] : 0.0);
            QCOMPARE(t.value("max_score").toDouble(), maxima[i]);
            QCOMPARE(t.value("message").toString().isEmpty(), statuses[i] == "pass");
        }
        QVERIFY(tests.at(0).toObject().value("message").toString().contains("Απόκλιση από τη λύση"));

        // An unreadable chart is an error; more than one submission is refused.
        QVERIFY(writeFile(chart, "not a chart\r\n"));
        const testing::GradeResult bad = testing::grade({"run", packDir, chart, "--format", "github-classroom"});
        QCOMPARE(QJsonDocument::fromJson(QByteArray::fromBase64(bad.out)).object().value("status").toString(), QStringLiteral("error"));
        QCOMPARE(testing::grade({"run", packDir, chart, chart + "x", "--format", "github-classroom"}).exit, 2);
    }

    // gradescope-bundle: the whole pack, setup.sh and run_autograder that grades the submission.
    void gradescopeBundle()
    {
        QTemporaryDir dir;
        const QString packDir = dir.filePath("pack");
        QVERIFY(writeSolvedPack(packDir, kSumBlocks, kSumLines, {"3\n"}));
        const QString zip = dir.filePath("autograder.zip");
        QCOMPARE(testing::grade({"gradescope-bundle", packDir, zip}).exit, 0);
        PackFiles bundle;
        PackError e;
        QVERIFY2(bundle.read(zip, &e), qPrintable(e.text()));
        QVERIFY(bundle.contains("setup.sh"));
        const QByteArray script = bundle.file("run_autograder");
        QVERIFY(script.contains("brenvo-grade run /autograder/source/pack /autograder/submission --format gradescope"));
        QVERIFY(script.contains("/autograder/results/results.json"));
        // The pack inside is the whole pack.
        PackFiles original;
        QVERIFY(original.read(packDir, &e));
        for (const auto &f : original.files())
            QCOMPARE(bundle.files().at("pack/" + f.first), f.second);
        QCOMPARE(bundle.files().size(), original.files().size() + 2);
        // The same pack gives the same bytes.
        const QString again = dir.filePath("again.zip");
        QCOMPARE(testing::grade({"gradescope-bundle", packDir, again}).exit, 0);
        QFile a(zip), b(again);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
    }

    // A generated class: four independent solutions of one small exercise and copies of them,
    // each in one disguise. Every copied pair scores above every independent one, and the
    // output is the same bytes for any --jobs.
    void similarSubmissions()
    {
        QTemporaryDir dir;
        struct Chart {
            QString id, blocks, lines;
            QString calledName, calledBlocks, calledLines; // a folder submission calling a chart
        };
        const QList<Chart> charts{
            // A: a counter up to n
            {"a", "START;INPUT,n?,n;DEFINITION,s,0;DEFINITION,i,1;INTERSECTION;IF_LESS_EQUAL,i,n;INPUT,x?,x;ADD,s,x,s;"
                  "ADD,i,1,i;OUTPUT,άθροισμα =,s;STOP",
             "1>2;2>3;3>4;4>5;5>6;6>7:Ναι;7>8;8>9;9>5;6>10:Όχι;10>11", {}, {}, {}},
            // B: n counted down
            {"b", "START;INPUT,n?,n;DEFINITION,s,0;INTERSECTION;IF_GREATER,n,0;INPUT,x?,x;ADD,s,x,s;SUBTRACT,n,1,n;"
                  "OUTPUT,s =,s;STOP",
             "1>2;2>3;3>4;4>5;5>6:Ναι;6>7;7>8;8>4;5>9:Όχι;9>10", {}, {}, {}},
            // C: the test after the body
            {"c", "START;INPUT,n?,n;DEFINITION,s,0;DEFINITION,i,0;INTERSECTION;INPUT,x?,x;ADD,s,x,s;ADD,i,1,i;"
                  "IF_LESS,i,n;OUTPUT,s,s;STOP",
             "1>2;2>3;3>4;4>5;5>6;6>7;7>8;8>9;9>5:Ναι;9>10:Όχι;10>11", {}, {}, {}},
            // D: a product, the loop leaving on "Ναι"
            {"d", "START;INPUT,n?,n;DEFINITION,p,1;DEFINITION,k,0;INTERSECTION;IF_GREATER_EQUAL,k,n;OUTPUT,p =,p;STOP;"
                  "INPUT,y?,y;MULTIPLY,p,y,p;ADD,k,1,k",
             "1>2;2>3;3>4;4>5;5>6;6>7:Ναι;7>8;6>9:Όχι;9>10;10>11;11>5", {}, {}, {}},
            // A with renamed variables and other texts
            {"a-renamed", "START;INPUT,Πόσοι,πλήθος;DEFINITION,σύνολο,0;DEFINITION,μετρητής,1;INTERSECTION;"
                          "IF_LESS_EQUAL,μετρητής,πλήθος;INPUT,Αριθμός,α;ADD,σύνολο,α,σύνολο;ADD,μετρητής,1,μετρητής;"
                          "OUTPUT,Το σύνολο είναι,σύνολο;STOP",
             "1>2;2>3;3>4;4>5;5>6;6>7:Ναι;7>8;8>9;9>5;6>10:Όχι;10>11", {}, {}, {}},
            // B with its blocks in another order in the file and junctions added
            {"b-moved", "OUTPUT,s =,s;SUBTRACT,n,1,n;INTERSECTION;ADD,s,x,s;INPUT,x?,x;IF_GREATER,n,0;INTERSECTION;"
                        "DEFINITION,s,0;INPUT,n?,n;START;STOP;INTERSECTION",
             "10>9;9>8;8>12;12>7;7>6;6>5:Ναι;5>4;4>3;3>2;2>7;6>1:Όχι;1>11", {}, {}, {}},
            // C with its independent blocks swapped
            {"c-swapped", "START;INPUT,n?,n;DEFINITION,i,0;DEFINITION,s,0;INTERSECTION;INPUT,x?,x;ADD,i,1,i;ADD,s,x,s;"
                          "IF_LESS,i,n;OUTPUT,s,s;STOP",
             "1>2;2>3;3>4;4>5;5>6;6>7;7>8;8>9;9>5:Ναι;9>10:Όχι;10>11", {}, {}, {}},
            // D with dead blocks no line reaches
            {"d-dead", "START;INPUT,n?,n;DEFINITION,p,1;DEFINITION,k,0;INTERSECTION;IF_GREATER_EQUAL,k,n;OUTPUT,p =,p;STOP;"
                       "INPUT,y?,y;MULTIPLY,p,y,p;ADD,k,1,k;OUTPUT,unused;ADD,q,1,q;DEFINITION,w,2",
             "1>2;2>3;3>4;4>5;5>6;6>7:Ναι;7>8;6>9:Όχι;9>10;10>11;11>5;12>13;13>14", {}, {}, {}},
            // A with its loop body split into a called chart
            {"a-split", "START;INPUT,n?,n;DEFINITION,s,0;DEFINITION,i,1;INTERSECTION;IF_LESS_EQUAL,i,n;FUNCTION,body,i,r;"
                        "ADD,i,1,i;OUTPUT,άθροισμα =,s;STOP",
             "1>2;2>3;3>4;4>5;5>6;6>7:Ναι;7>8;8>5;6>9:Όχι;9>10",
             "body", "START;INPUT,x?,x;ADD,s,x,s;STOP", "1>2;2>3;3>4"},
        };
        const QSet<QString> copied{"a|a-renamed", "a|a-split", "a-renamed|a-split", "b|b-moved", "c|c-swapped", "d|d-dead"};
        QStringList paths;
        for (const Chart &c : charts) {
            if (c.calledName.isEmpty()) {
                paths << dir.filePath(c.id + ".brv");
                QVERIFY(writeChart(paths.last(), c.blocks, c.lines));
            } else {
                paths << dir.filePath(c.id);
                QVERIFY(QDir().mkpath(paths.last()));
                QVERIFY(writeChart(paths.last() + "/main.brv", c.blocks, c.lines));
                QVERIFY(writeChart(paths.last() + "/" + c.calledName + ".brv", c.calledBlocks, c.calledLines));
            }
        }
        const testing::GradeResult r = testing::grade(QStringList{"similar", "--min-score", "0"} + paths);
        QCOMPARE(r.exit, 0);
        double lowestCopied = 2, highestIndependent = -1;
        QSet<QString> found;
        for (const QByteArray &line : r.out.split('\n')) {
            if (line.isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            QCOMPARE(o.keys(), (QStringList{"a", "b", "score"}));
            const QString key = o.value("a").toString() + "|" + o.value("b").toString();
            const double score = o.value("score").toDouble();
            QVERIFY(score >= 0 && score <= 1);
            if (copied.contains(key)) {
                found << key;
                lowestCopied = std::min(lowestCopied, score);
            } else {
                highestIndependent = std::max(highestIndependent, score);
            }
        }
        QVERIFY2(found == copied, r.out.constData());
        QVERIFY2(lowestCopied > highestIndependent, r.out.constData());
        // The default --min-score leaves the independent pairs out; the bytes are the same for any --jobs.
        const testing::GradeResult one = testing::grade(QStringList{"similar", "--jobs", "1"} + paths);
        const testing::GradeResult four = testing::grade(QStringList{"similar", "--jobs", "4"} + paths);
        QCOMPARE(one.exit, 0);
        QCOMPARE(one.out, four.out);
        QVERIFY2(highestIndependent < 0.5 || !one.out.isEmpty(), one.out.constData());
        // Given the pack whose solution is A, charts that are A have copied no one; B's copy stays.
        const QString packDir = dir.filePath("pack");
        QVERIFY(QDir().mkpath(packDir + "/tests/sample") && writeFile(packDir + "/pack.toml", "[pack]\nid = \"p\"\n")
                && writeChart(packDir + "/solution.brv", charts[0].blocks, charts[0].lines));
        const testing::GradeResult withPack = testing::grade(QStringList{"similar", "--pack", packDir} + paths);
        QCOMPARE(withPack.exit, 0);
        QVERIFY2(!withPack.out.contains("\"a-renamed\"") && !withPack.out.contains("\"a-split\""), withPack.out.constData());
        QVERIFY2(QString::fromUtf8(withPack.out).contains(QRegularExpression("\\{\"a\":\"b\",\"b\":\"b-moved\",\"score\":(0\\.9|1\\.0)")),
                 withPack.out.constData());
    }

    // The HTML report's class table: per test how many failed and the commonest wrong output.
    void classAtAGlance()
    {
        QTemporaryDir dir;
        const QString packDir = dir.filePath("pack");
        QVERIFY(writeSolvedPack(packDir, kSumBlocks, kSumLines, {"3\n"}));
        const QList<QPair<QString, QString>> subs{{"right", kSumBlocks},
                                                  {"one", QString(kSumBlocks).replace("DEFINITION,s,0", "DEFINITION,s,1")},
                                                  {"two", QString(kSumBlocks).replace("DEFINITION,s,0", "DEFINITION,s,1")},
                                                  {"off", QString(kSumBlocks).replace("IF_LESS_EQUAL", "IF_LESS")}};
        QStringList args{"run", packDir, "--format", "html"};
        for (const auto &sub : subs) {
            args << dir.filePath(sub.first + ".brv");
            QVERIFY(writeChart(args.last(), sub.second, kSumLines));
        }
        const testing::GradeResult r = testing::grade(args);
        QCOMPARE(r.exit, 0);
        const QString html = QString::fromUtf8(r.out);
        QVERIFY2(html.contains("<tr><td class=\"id\">sample/t0</td><td>3</td><td style=\"text-align:left\"><pre>n? &gt;3\ns = 7\n</pre></td><td>2</td></tr>"),
                 qPrintable(html.mid(html.indexOf("<h2>Τα τεστ"))));
    }

    // Counterparts: same action and parameters first, then the same kind, then the family, so
    // a wrong comparison or operator still counts as the solution's block; other kinds never pair.
    void counterpartsByFamily()
    {
        auto block = [](ActionKind kind, const char *action, const char *params, bool ran, bool yes, bool no) {
            Coverage::Block b;
            b.kind = kind;
            b.action = QString::fromLatin1(action);
            b.params = QString::fromLatin1(params);
            b.decision = ActionTable::isDecision(kind);
            b.ran = ran;
            b.yes = yes;
            b.no = no;
            return b;
        };
        Coverage solution;
        solution.known = true;
        solution.blocks = {block(ActionKind::IfGreater, "IF_GREATER", "a,b", true, true, true),
                           block(ActionKind::Add, "ADD", "s,s,i", true, false, false),
                           block(ActionKind::Output, "OUTPUT", "s", true, false, false)};
        Coverage student;
        student.known = true;
        student.blocks = {block(ActionKind::Input, "INPUT", "a", true, false, false),
                          block(ActionKind::Subtract, "SUBTRACT", "s,s,i", true, false, false),
                          block(ActionKind::IfLess, "IF_LESS", "a,b", true, true, false)};
        const Coverage c = student.counterparts(solution);
        QCOMPARE(int(c.blocks.size()), 3);
        QVERIFY(c.blocks[0].ran && c.blocks[0].yes && !c.blocks[0].no); // a < b for a > b
        QVERIFY(c.blocks[1].ran);                                        // s - i for s + i
        QVERIFY(!c.blocks[2].ran);                                       // no output: an input is no counterpart
    }

    // The class's coverage of the solution: per block of the solution, how many charts ran its
    // counterpart (same action and parameters, else the same kind of action in flow order), and
    // each failing chart drawn with its blocks and branches marked. Hostile captions stay text;
    // --jobs and merge give the same bytes.
    void classCoverageOfTheSolution()
    {
        QTemporaryDir dir;
        const QString packDir = dir.filePath("pack");
        const QString blocks = kSignBlocks;
        const QString lines = kSignLines;
        QVERIFY(writeSolvedPack(packDir, blocks, lines, {"5\n", "-1\n"}));
        const QList<QPair<QString, QString>> subs{
            {"right", blocks},
            // Another text in one output: paired with the solution's by its kind.
            {"typo", QString(blocks).replace("OUTPUT,θετικός", "OUTPUT,θετικό")},
            // Never "Ναι": the positive output never runs.
            {"never", QString(blocks).replace("IF_GREATER,x,0", "IF_GREATER,x,100")},
            // A caption that would be markup if it were not escaped.
            {"evil", QString(blocks).replace("OUTPUT,θετικός", "OUTPUT,</svg><script>alert(1)</script>")}};
        QStringList files;
        for (const auto &sub : subs) {
            files << dir.filePath(sub.first + ".brv");
            QVERIFY(writeChart(files.last(), sub.second, lines));
        }
        const testing::GradeResult one = testing::grade(QStringList{"run", packDir, "--format", "html", "--jobs", "1"} + files);
        QCOMPARE(one.exit, 0);
        const testing::GradeResult four = testing::grade(QStringList{"run", packDir, "--format", "html", "--jobs", "4"} + files);
        QCOMPARE(four.exit, 0);
        QCOMPARE(four.out, one.out);
        const QString jsonl = dir.filePath("r.jsonl");
        QCOMPARE(testing::grade(QStringList{"run", packDir, "--jobs", "3", "--out", jsonl} + files).exit, 0);
        // Each line reads back as it was written, the failing charts' sketches with it.
        const QList<QByteArray> written = testing::readAll(jsonl).split('\n');
        QCOMPARE(written.size(), 5);
        for (const QByteArray &line : written.mid(0, 4)) {
            SubmissionResult back;
            QVERIFY(JsonlWriter::parse(line, back));
            QCOMPARE(JsonlWriter::line(back), line + '\n');
            QCOMPARE(back.sketch.known, !line.contains("\"submission\":\"right\""));
            QVERIFY(back.solutionCoverage.known);
        }
        // A sketch read from a file is outside input: numbers out of a chart's range are
        // brought into it, rows of another shape left out.
        SubmissionResult hostile;
        QVERIFY(JsonlWriter::parse("{\"submission\":\"h\",\"tests\":[],\"chart\":{\"blocks\":[[\"a\",2,1e300,-1e300,-5,70000,"
                                   "99999999,0,0,\"\",\"x\",7],[\"short\"]],\"lines\":[[\"a\",\"a\"]]}}",
                                   hostile));
        QCOMPARE(int(hostile.sketch.blocks.size()), 1);
        QCOMPARE(hostile.sketch.blocks[0].left, 32767);
        QCOMPARE(hostile.sketch.blocks[0].top, -32768);
        QCOMPARE(hostile.sketch.blocks[0].width, 0);
        QCOMPARE(hostile.sketch.blocks[0].height, 32767);
        QCOMPARE(hostile.sketch.blocks[0].fill, 0xFFFFFF);
        QCOMPARE(int(hostile.sketch.blocks[0].mark), 2);
        QVERIFY(hostile.sketch.lines.empty());
        const testing::GradeResult merged = testing::grade({"merge", jsonl, "--format", "html"});
        QCOMPARE(merged.exit, 0);
        QCOMPARE(merged.out, one.out);

        const QString html = QString::fromUtf8(one.out);
        const QString table = html.mid(html.indexOf("<h2>Τα μπλοκ της λύσης"));
        struct Row {
            const char *tag;
            const char *block;
            const char *ran;
            const char *yes;
            const char *no;
        };
        const Row rows[] = {{"id1", "Αρχή", "4/4", "", ""},
                            {"id2", "Διάβασε &quot;x?&quot;, x", "4/4", "", ""},
                            {"id3", "x &gt; 0", "4/4", "3/4", "4/4"},
                            {"id4", "Εμφάνισε &quot;θετικός&quot;", "3/4", "", ""},
                            {"id5", "Εμφάνισε &quot;όχι θετικός&quot;", "4/4", "", ""}, {"id6", "Τέλος", "4/4", "", ""}};
        for (const Row &r : rows) {
            const QString cells = QStringLiteral("<td class=\"id\" title=\"%1\">%2</td><td>%3</td>").arg(r.tag, r.block, r.ran);
            const int at = int(table.indexOf(cells));
            QVERIFY2(at >= 0, qPrintable(cells + "\n" + table.mid(table.indexOf(r.tag) - 30, 900)));
            const QString tail = QStringLiteral("<td>%1</td><td>%2</td></tr>").arg(r.yes, r.no);
            QVERIFY2(table.mid(at, 400).contains(tail), qPrintable(table.mid(at, 400)));
        }

        // Three charts failed: drawn, in id order; the one that never says "Ναι" has it marked.
        const QString drawn = html.mid(html.indexOf("<h2>Τα διαγράμματα που απέτυχαν"));
        QCOMPARE(drawn.count("<figure>"), 3);
        QVERIFY(drawn.indexOf("<figcaption>evil<") < drawn.indexOf("<figcaption>never<"));
        QVERIFY(drawn.indexOf("<figcaption>never<") < drawn.indexOf("<figcaption>typo<"));
        const QString never = drawn.mid(drawn.indexOf("<svg", drawn.indexOf("<figcaption>evil<")));
        QVERIFY2(never.contains("<title>το &quot;Ναι&quot; του &quot;x &gt; 100&quot; δεν δοκιμάστηκε ποτέ</title>"),
                 qPrintable(never.left(4000)));
        QVERIFY(never.contains("<title>το &quot;Εμφάνισε &quot;θετικός&quot;&quot; δεν εκτελέστηκε ποτέ</title>"));
        QVERIFY(never.contains("<g class=\"notrun\">"));
        QVERIFY(never.contains("<g class=\"ran\">"));
        QVERIFY(never.contains("stroke-dasharray"));
        QVERIFY(!html.contains("<script", Qt::CaseInsensitive));
        QVERIFY(html.contains("&lt;/svg&gt;&lt;script&gt;alert(1)&lt;/script&gt;"));
        // Every svg opened is closed: a caption cannot end the picture early.
        QCOMPARE(html.count("<svg xmlns"), 3);
        QCOMPARE(html.count("</svg>"), html.count("<svg"));
        // The pictures hold no ids, which several on one page would repeat.
        QVERIFY(!html.contains(" id=\""));
    }
};

QTEST_GUILESS_MAIN(TestGradeInsight)
#include "tst_gradeinsight.moc"
