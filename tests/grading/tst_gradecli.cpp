// brenvo-grade end to end: the shipped packs validate; a small class with submissions of known
// statuses graded in every format, each read by a real consumer where Debian has one (python3's
// csv, prove and PyYAML for TAP, xmllint for JUnit) and each saying why a test failed; the same
// bytes over --jobs, over shards merged, over shards run by GNU parallel, and after --resume;
// exit statuses; nothing written into the submissions; a pack's given charts and memory limit.
#include "charttext.h"
#include "gradeprocess.h"

#include "grading/exercisepack.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using Result = testing::GradeResult;
using testing::grade;
using testing::readAll;
using testing::writeChart;
using testing::writeFile;

namespace {

// Runs an installed program with the given standard input; exit -2 when it is not installed.
Result tool(const QString &program, const QStringList &args, const QByteArray &input = QByteArray())
{
    // Looked up before starting, so a missing program is told apart from one that ran and failed:
    // callers skip or accept -2 but treat another nonzero status as a result.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        Result r;
        r.exit = -2;
        return r;
    }
    QProcess p;
    p.start(path, args);
    // Closing the channel after the write gives the program end of file. Without it a reader of
    // standard input, such as the Python script below, would wait for more.
    p.write(input);
    p.closeWriteChannel();
    return testing::finishGrade(p);
}

// CSV rows as python3's csv module reads them.
QList<QStringList> csvRows(const QByteArray &csv, bool *ok)
{
    // newline='' hands line breaks inside quoted cells to the csv module untouched. The rows come
    // back as JSON because a message cell can itself hold commas and line breaks, which a plain
    // listing would blur.
    const Result r = tool(QStringLiteral("python3"),
                          {QStringLiteral("-c"), QStringLiteral("import csv, io, json, sys\n"
                                                                "text = io.TextIOWrapper(sys.stdin.buffer, encoding='utf-8', newline='')\n"
                                                                "print(json.dumps(list(csv.reader(text))))\n")},
                          csv);
    *ok = r.exit == 0;
    // If python3 is missing or fails, its output is no JSON array, the loop runs zero times and
    // the list is empty. Callers must look at ok before indexing the rows.
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(r.out).array()) {
        QStringList cells;
        for (const QJsonValue &c : row.toArray())
            cells << c.toString();
        rows << cells;
    }
    return rows;
}
// Names, sizes and modification times of everything under a folder.
QStringList snapshot(const QString &dir)
{
    QStringList s;
    // Hidden files are listed too, so a stray dot file counts as a change. Folders are listed as
    // well, and their modification time moves when an entry is added or removed.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo i = it.fileInfo();
        s << i.filePath() + QLatin1Char(' ') + QString::number(i.size()) + QLatin1Char(' ')
                + QString::number(i.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order, so two snapshots of an unchanged folder are comparable only
    // once sorted.
    s.sort();
    return s;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first. The later
// slots share the pack and the submissions it writes, so a slot that changes them must put them
// back before it ends. Each slot runs the program through grade() and judges only its exit status,
// output and files, apart from one look into a students' pack with ExercisePack.
class TestGradeCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shippedPacksValidate_data();
    void shippedPacksValidate();
    void statusesOfAClass();
    void everyFormat();
    void sameBytesOverJobsAndShards();
    void shardsThroughGnuParallel();
    void resumeKeepsWhatWasGraded();
    void exitStatuses();
    void studentSelfCheck();
    void whyInEveryFormat();
    void csvForSpreadsheets();
    void tapReadByProve();
    void gradescopeStatuses();
    void regexPatternsRefused();
    void givenChartsAndMemoryLimit();

private:
    // Everything the tests write lies under this folder, which QTemporaryDir removes when the test
    // object goes.
    QTemporaryDir m_dir;
    // The "double" pack, worth 4 points: 1 for sample/three, 2 for secret/ten, 1 for UsesInput and
    // none for MaxBlocks:6.
    QString m_pack;
    // Tests pick submissions by position: 0 gina, 1 alice, 2 hal, 3 bob, 4 erin, 5 carol, 6 frank,
    // 7 dave, 8 ivy. Reordering the list breaks them.
    QStringList m_subs;     // submission paths, unsorted
    QStringList m_ids;      // their ids, sorted
};

// Writes the pack and nine submissions, one or more for each status the later tests expect. A
// failed QVERIFY here makes Qt Test skip the other slots, which could not work without these
// files.
void TestGradeCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Doubling: "n? >3", "d = 6"; one secret test worth 2 points; two checks.
    m_pack = m_dir.filePath("double");
    QVERIFY(QDir().mkpath(m_pack + "/tests/sample"));
    QVERIFY(QDir().mkpath(m_pack + "/tests/secret"));
    // The limit of 2000 steps is what ends gina's endless loop. MaxBlocks:6 gets no points and is
    // not required, so failing it costs nothing, while the required UsesInput can bring a score to
    // 0.
    QVERIFY(writeFile(m_pack + "/pack.toml",
                      "[pack]\nid = \"double\"\ntitle = \"Διπλάσιο\"\n[limits]\nsteps = 2000\n"
                      "[[check]]\nrule = \"UsesInput\"\npoints = 1\n[[check]]\nrule = \"MaxBlocks:6\"\nrequired = false\n"));
    QVERIFY(writeFile(m_pack + "/statement.md", "# Διπλάσιο\n"));
    QVERIFY(writeFile(m_pack + "/tests/sample/three.in", "3\n"));
    QVERIFY(writeFile(m_pack + "/tests/sample/three.out", "n? >3\nd = 6\n"));
    // Only the sample test has a hint; whyInEveryFormat relies on secret/ten having none.
    QVERIFY(writeFile(m_pack + "/tests/sample/three.toml", "hint = \"Πολλαπλασίασε το n επί 2.\"\n"));
    QVERIFY(writeFile(m_pack + "/tests/secret/ten.in", "10\n"));
    QVERIFY(writeFile(m_pack + "/tests/secret/ten.out", "n? >10\nd = 20\n"));
    QVERIFY(writeFile(m_pack + "/tests/secret/ten.toml", "points = 2\n"));
    // The last argument links the blocks by their position, counted from 1. With input 3 this
    // chart prints "n? >3" and then "d = 6", the exact text of three.out.
    QVERIFY(writeChart(m_pack + "/solution.brv", "START;INPUT,n?,n;MULTIPLY,n,2,d;OUTPUT,d =,d;STOP", "1>2;2>3;3>4;4>5"));

    const QString subs = m_dir.filePath("subs");
    QVERIFY(QDir().mkpath(subs + "/alice"));
    QVERIFY(QDir().mkpath(subs + "/erin"));
    // alice: a folder, right, calling a chart of her own.
    QVERIFY(writeChart(subs + "/alice/main.brv", "START;INPUT,n?,n;DEFINITION,Param,0;FUNCTION,twice,n,d;OUTPUT,d =,d;STOP",
                       "1>2;2>3;3>4;4>5;5>6"));
    // Reached from main.brv by its file name. It adds the argument to itself, so 3 comes back as 6
    // and alice's output equals the solution's.
    QVERIFY(writeChart(subs + "/alice/twice.brv", "START;DEFINITION,x,Param;ADD,x,x,RETURN;STOP", "1>2;2>3;3>4"));
    QVERIFY(writeChart(subs + "/bob.brv", "START;INPUT,n?,n;ADD,n,n,d;OUTPUT,d=,d;STOP", "1>2;2>3;3>4;4>5"));
    // Dividing by 0 stops the chart in both tests with status error.
    QVERIFY(writeChart(subs + "/carol.brv", "START;INPUT,n?,n;DIVIDE,n,0,d;STOP", "1>2;2>3;3>4"));
    QVERIFY(writeFile(subs + "/dave.brv", "garbage\r\n"));
    // erin: a folder whose chart calls one outside it.
    QVERIFY(writeChart(subs + "/erin/main.brv", "START;INPUT,n?,n;FUNCTION,../bob,n,d;STOP", "1>2;2>3;3>4"));
    // Each test gives one number, so the second INPUT finds nothing left and the status is
    // input-exhausted.
    QVERIFY(writeChart(subs + "/frank.brv", "START;INPUT,n?,n;INPUT,m?,m;STOP", "1>2;2>3;3>4"));
    // Block 4 leads back to block 3, so the chart never reaches a STOP and runs into the pack's
    // step limit.
    QVERIFY(writeChart(subs + "/gina.brv", "START;INPUT,n?,n;INTERSECTION;ADD,n,1,n", "1>2;2>3;3>4;4>3"));
    // The last block has no way on and is not a STOP, which gives the status no-end.
    QVERIFY(writeChart(subs + "/hal.brv", "START;INPUT,n?,n;OUTPUT,x", "1>2;2>3"));
    // ivy: a folder without a chart.
    QVERIFY(QDir().mkpath(subs + "/ivy"));
    // This order differs from the sorted m_ids, so comparing results with m_ids also shows that
    // the order of the arguments does not matter.
    m_subs = QStringList{"gina.brv", "alice", "hal.brv", "bob.brv", "erin", "carol.brv", "frank.brv", "dave.brv", "ivy"};
    for (QString &s : m_subs)
        s = subs + "/" + s;
    // An id is the folder's name, or the file's name without .brv.
    m_ids = QStringList{"alice", "bob", "carol", "dave", "erin", "frank", "gina", "hal", "ivy"};
}

// Qt Test calls this first and then runs shippedPacksValidate once for each row.
void TestGradeCli::shippedPacksValidate_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("start"); // the start chart as a student hands it in unchanged
    QTest::newRow("sum 1..N") << "sum_1_to_n" << "start.brv";
    QTest::newRow("bigger of two") << "max_of_two" << "start.brv";
    QTest::newRow("factorial") << "factorial_recursive" << "start.brv";
}

void TestGradeCli::shippedPacksValidate()
{
    QFETCH(QString, pack);
    QFETCH(QString, start);
    // BRENVO_EXERCISES has to be a string literal, as it is joined with "/" at compile time.
    const QString path = QStringLiteral(BRENVO_EXERCISES "/") + pack;
    const Result v = grade({"validate", path});
    QVERIFY2(v.exit == 0, v.err.constData());
    // The students' copy: still a pack, the start chart fails its self-check.
    const QString bpack = m_dir.filePath(pack + ".bpack");
    QCOMPARE(grade({"student-pack", path, bpack}).exit, 0);
    // Status 1 means the chart was checked and failed. A students' copy that did not load would
    // give 3, so this also shows that the copy is still a usable pack.
    const Result c = grade({"check", bpack, path + "/" + start});
    QCOMPARE(c.exit, 1);
    QVERIFY(QString::fromUtf8(c.out).contains(QStringLiteral("✗")));
    // The same copy must accept the solution; otherwise the failure above could come from a broken
    // copy and not from the unfinished chart.
    const Result s = grade({"check", bpack, path + "/solution.brv"});
    QVERIFY2(s.exit == 0, s.out.constData());
}

void TestGradeCli::statusesOfAClass()
{
    const QStringList before = snapshot(m_dir.filePath("subs"));
    // The run exits with 0 although eight of the nine submissions fail: the status tells whether
    // grading worked, not how the class did.
    const Result r = grade(QStringList{"run", m_pack} + m_subs);
    QVERIFY2(r.exit == 0, r.err.constData());
    QCOMPARE(snapshot(m_dir.filePath("subs")), before); // nothing written into submissions
    // The default format is one JSON object per line. Without trimmed() the final newline would
    // add an empty tenth element and the size check would fail.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), m_ids.size());
    // Each submission ends the same way in both tests, so one status per id is enough.
    const QHash<QString, QString> expected{
        {"alice", "pass"},   {"bob", "wrong-output"},    {"carol", "error"},      {"dave", "unreadable"}, {"erin", "error"},
        {"frank", "input-exhausted"}, {"gina", "step-limit"}, {"hal", "no-end"}, {"ivy", "unreadable"},
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i]).object();
        const QString id = o["submission"].toString();
        QCOMPARE(id, m_ids[i]);
        const QJsonArray tests = o["tests"].toArray();
        // Unreadable submissions list both tests too, so every result has the same shape.
        QCOMPARE(tests.size(), 2);
        QCOMPARE(tests[0].toObject()["name"].toString(), QStringLiteral("sample/three"));
        QCOMPARE(tests[1].toObject()["name"].toString(), QStringLiteral("secret/ten"));
        for (const QJsonValue &t : tests)
            QVERIFY2(t.toObject()["status"].toString() == expected.value(id),
                     qPrintable(id + ": " + t.toObject()["status"].toString() + " " + t.toObject()["message"].toString()));
        // 1 for the sample, 2 for the secret test, 1 for UsesInput and 0 for MaxBlocks:6 make 4,
        // whatever the submission scored.
        QCOMPARE(o["max_score"].toDouble(), 4.0);
        QCOMPARE(o["pack"].toObject()["id"].toString(), QStringLiteral("double"));
        QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(o["pack"].toObject()["sha256"].toString()).hasMatch());
        QVERIFY(!o["brenvo"].toString().isEmpty());
    }
    const QJsonObject alice = QJsonDocument::fromJson(lines[0]).object();
    QCOMPARE(alice["score"].toDouble(), 4.0);
    // Checked on the raw bytes, because a parsed double cannot tell 4 from 4.0.
    QVERIFY(lines[0].contains("\"score\":4,"));
    const QJsonObject erin = QJsonDocument::fromJson(lines[4]).object();
    QVERIFY(erin["tests"].toArray()[0].toObject()["message"].toString().contains(QStringLiteral("..")));
    const QJsonObject carol = QJsonDocument::fromJson(lines[2]).object();
    QVERIFY(carol["tests"].toArray()[0].toObject()["message"].toString().contains(QStringLiteral("11")));
}

void TestGradeCli::everyFormat()
{
    // CSV: header, a status column per test and per check, then why each test failed.
    const Result csv = grade(QStringList{"run", m_pack, "--format", "csv"} + m_subs);
    QCOMPARE(csv.exit, 0);
    QVERIFY(csv.out.startsWith("submission,score,max_score,sample/three,secret/ten,check/UsesInput,check/MaxBlocks:6,"
                               "sample/three message,secret/ten message\n"));
    // alice's row ends in two empty message cells, since nothing failed. A clean row still has a
    // cell for every column.
    QVERIFY(csv.out.contains("\nalice,4,4,pass,pass,pass,pass,,\n"));
    bool ok = false;
    const QList<QStringList> rows = csvRows(csv.out, &ok);
    if (ok) {
        QCOMPARE(rows.size(), m_ids.size() + 1);
        // Nine cells: id, score and maximum, two test statuses, two check statuses and two
        // messages.
        for (const QStringList &row : rows)
            QCOMPARE(row.size(), 9);
        // Row 0 is the header, so bob, second by id, is row 2. He fails both tests but reads
        // input, which leaves him the 1 point of UsesInput out of 4.
        QCOMPARE(rows[2].mid(0, 7), QStringList({"bob", "1", "4", "wrong-output", "wrong-output", "pass", "pass"}));
        QVERIFY2(rows[2][7].contains(QStringLiteral("» 2| d= 6")), qPrintable(rows[2][7]));
        QCOMPARE(rows[4][5], QStringLiteral("fail")); // dave: unreadable, every check fails
    } else {
        // Only a warning, so that the other formats are still tested on a machine without python3.
        qWarning("python3 is not installed: the CSV is not read back");
    }

    // JUnit: read back, a suite per submission, a case per test and check.
    const Result junit = grade(QStringList{"run", m_pack, "--format", "junit"} + m_subs);
    QCOMPARE(junit.exit, 0);
    QXmlStreamReader xml(junit.out);
    QStringList suites;
    int cases = 0, failures = 0, errors = 0;
    while (!xml.atEnd()) {
        // Counting start elements alone counts each element once, as its end tag is passed over.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("testsuite"))
            suites << xml.attributes().value("name").toString();
        else if (xml.name() == QLatin1String("testcase"))
            ++cases;
        else if (xml.name() == QLatin1String("failure"))
            ++failures;
        else if (xml.name() == QLatin1String("error"))
            ++errors;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    const Result lint = tool("xmllint", {"--noout", "-"}, junit.out);
    // A missing xmllint (-2) is accepted, because the reader above has already found the XML well
    // formed.
    QVERIFY2(lint.exit == 0 || lint.exit == -2, lint.err.constData());
    QCOMPARE(suites, m_ids);
    // Two tests and two checks for each of nine submissions make 36 cases.
    QCOMPARE(cases, m_ids.size() * 4);
    // Of the nine, alice passes and bob has wrong output. The other seven end both tests in
    // another status, which makes 14 errors. dave's failed checks are not among them.
    QCOMPARE(errors, 7 * 2);        // every status but pass and wrong-output
    // Only a lower bound, as failed checks of other submissions add to bob's two.
    QVERIFY(failures >= 2);         // bob's wrong outputs (and failed checks)

    // TAP 13 (14 on request).
    const Result tap = grade(QStringList{"run", m_pack, "--format", "tap"} + m_subs);
    QCOMPARE(tap.exit, 0);
    QVERIFY(tap.out.startsWith("TAP version 13\n"));
    const Result tap14 = grade(QStringList{"run", m_pack, "--format", "tap", "--tap-version", "14"} + m_subs);
    // The two versions may differ in the first line only; the rest must be equal byte for byte.
    QCOMPARE(tap14.out, "TAP version 14" + tap.out.mid(int(qstrlen("TAP version 13"))));
    QCOMPARE(grade(QStringList{"run", m_pack, "--format", "tap", "--tap-version", "12"} + m_subs).exit, 2);
    // The plan comes last and counts submissions, not single tests: nine submissions give 1..9.
    QVERIFY(tap.out.endsWith("1..9\n"));
    QVERIFY(tap.out.contains("ok 1 - alice # score 4/4\n"));
    QVERIFY(tap.out.contains("not ok 2 - bob"));

    // Gradescope: one submission's results.json, read back.
    const Result gs = grade({"run", m_pack, m_subs[3], "--format", "gradescope"}); // bob
    QCOMPARE(gs.exit, 0);
    QJsonParseError pe;
    const QJsonObject o = QJsonDocument::fromJson(gs.out, &pe).object();
    QCOMPARE(pe.error, QJsonParseError::NoError);
    // bob keeps the 1 point of UsesInput, the same score as in his CSV row.
    QCOMPARE(o["score"].toDouble(), 1.0);
    const QJsonArray tests = o["tests"].toArray();
    QCOMPARE(tests.size(), 4);
    QCOMPARE(tests[0].toObject()["name"].toString(), QStringLiteral("sample/three"));
    QCOMPARE(tests[0].toObject()["visibility"].toString(), QStringLiteral("visible"));
    // A secret test is hidden from the student, while a sample test is visible.
    QCOMPARE(tests[1].toObject()["visibility"].toString(), QStringLiteral("hidden"));
    QCOMPARE(tests[1].toObject()["max_score"].toDouble(), 2.0);
    QVERIFY(tests[0].toObject()["output"].toString().contains(QStringLiteral("wrong-output")));
    // This format describes a single submission, so a whole class is refused as a usage error.
    QCOMPARE(grade(QStringList{"run", m_pack, "--format", "gradescope"} + m_subs).exit, 2);

    // HTML: one page, no scripts, a cell per test with its message as title.
    const Result html = grade(QStringList{"run", m_pack, "--format", "html"} + m_subs);
    QCOMPARE(html.exit, 0);
    const QString page = QString::fromUtf8(html.out);
    QVERIFY(page.startsWith("<!DOCTYPE html>"));
    // Without scripts and src attributes the page loads nothing from elsewhere through them.
    QVERIFY(!page.contains("<script", Qt::CaseInsensitive));
    QVERIFY(!page.contains("src=", Qt::CaseInsensitive));
    // Statuses and rules in Greek, their ids in the titles.
    QVERIFY(page.contains(QStringLiteral("class=\"fail\" title=\"λάθος έξοδος (wrong-output): ")));
    QVERIFY(page.contains(QStringLiteral("<th class=\"t\" title=\"UsesInput\">Διαβάζει δεδομένα</th>")));
    QVERIFY(page.contains(QStringLiteral("<th class=\"t\" title=\"MaxBlocks:6\">Έως 6 αντικείμενα</th>")));
    QVERIFY(page.contains(QStringLiteral("Κατανομή βαθμών")));
    // The first test column: only alice passes, and 1 of 9 is 11.1 %, shown as 11%.
    QVERIFY(page.contains(QStringLiteral("<tr><th>Πέρασαν</th><th></th><td title=\"1/9\">11%</td>")));
    QVERIFY(page.trimmed().endsWith("</html>"));
}

// The one-job output is the reference for each format. Two jobs, three jobs and three merged
// shards must all give its exact bytes, so neither the timing of the workers nor the split may
// show in the output.
void TestGradeCli::sameBytesOverJobsAndShards()
{
    for (const QString format : {"jsonl", "csv", "html"}) {
        const Result one = grade(QStringList{"run", m_pack, "--jobs", "1", "--format", format} + m_subs);
        const Result two = grade(QStringList{"run", m_pack, "--jobs", "2", "--format", format} + m_subs);
        QCOMPARE(one.exit, 0);
        QCOMPARE(two.out, one.out);
        const Result again = grade(QStringList{"run", m_pack, "--jobs", "3", "--format", format} + m_subs);
        QCOMPARE(again.out, one.out);
        QStringList shards;
        for (int i = 0; i < 3; ++i) {
            const QString out = m_dir.filePath(QStringLiteral("shard%1.jsonl").arg(i));
            // Shards are numbered from 0. They are written in the default JSON lines whatever the
            // format of this round, and only the merge turns them into that format. Each round
            // overwrites the shards of the round before.
            QCOMPARE(grade(QStringList{"run", m_pack, "--shard", QStringLiteral("%1/3").arg(i), "--jobs", "2", "--out", out} + m_subs).exit, 0);
            shards << out;
        }
        // Shard i takes positions i, i+3, ... of the sorted list.
        QVERIFY(readAll(shards[1]).startsWith("{\"submission\":\"bob\""));
        // Joining the files end to end would put dave right after alice, both being in shard 0.
        // Equal bytes therefore need the merge to restore the sorted order.
        const Result merged = grade(QStringList{"merge", "--format", format} + shards);
        QCOMPARE(merged.exit, 0);
        QCOMPARE(merged.out, one.out);
    }
}

void TestGradeCli::shardsThroughGnuParallel()
{
    const QString parallel = QStandardPaths::findExecutable("parallel");
    if (parallel.isEmpty())
        QSKIP("GNU parallel is not installed (Debian package parallel)");
    const QString out = m_dir.filePath("par");
    QVERIFY(QDir().mkpath(out));
    QProcess p;
    // parallel puts 0, 1 and 2, the values after :::, in place of each {}, which starts three runs
    // with a shard file each. With --halt now,fail=1 the first failing run stops the others and
    // shows in the exit code.
    p.start(parallel, QStringList{"--will-cite", "--halt", "now,fail=1", QStringLiteral(BRENVO_GRADE), "run", m_pack}
                          + m_subs + QStringList{"--shard", "{}/3", "--out", out + "/shard{}.jsonl", ":::", "0", "1", "2"});
    // Waits at most two minutes, so a run that hangs fails the test instead of blocking it.
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const Result merged = grade({"merge", out + "/shard0.jsonl", out + "/shard1.jsonl", out + "/shard2.jsonl"});
    const Result single = grade(QStringList{"run", m_pack} + m_subs);
    QCOMPARE(merged.exit, 0);
    QCOMPARE(merged.out, single.out);
}

void TestGradeCli::resumeKeepsWhatWasGraded()
{
    const Result full = grade(QStringList{"run", m_pack} + m_subs);
    const QList<QByteArray> lines = full.out.split('\n');
    // A run cut short: two results written, the third cut in the middle.
    const QString out = m_dir.filePath("resume.jsonl");
    // The kept lines are alice and dave, who are not neighbours in the sorted list, followed by
    // the first 20 bytes of frank's line without a newline. Resuming has to go by the ids found
    // and cannot just count lines.
    QVERIFY(writeFile(out, lines[0] + '\n' + lines[3] + '\n' + lines[5].left(20)));
    const Result r = grade(QStringList{"run", m_pack, "--resume", "--out", out} + m_subs);
    QVERIFY2(r.exit == 0, r.err.constData());
    // Nine submissions less the two whole lines leave seven to grade, and frank is among them
    // because his cut line does not count.
    QVERIFY(QString::fromUtf8(r.err).contains(QStringLiteral("7 υποβολές (2 από")));
    // The finished file equals that of an uninterrupted run: the fragment is gone and the results
    // are in sorted order.
    QCOMPARE(readAll(out), full.out);
    // Without --out there is no earlier file to go on from, so this is a usage error.
    QCOMPARE(grade(QStringList{"run", m_pack, "--resume"} + m_subs).exit, 2);
}

// Status 2 stands for a wrong command line, 3 for a pack that does not load, and 1 for a check or
// validation that ran and failed.
void TestGradeCli::exitStatuses()
{
    QCOMPARE(grade({}).exit, 2);
    QCOMPARE(grade({"frobnicate"}).exit, 2);
    QCOMPARE(grade({"run", m_pack}).exit, 2);
    QCOMPARE(grade({"run", m_pack, m_subs[0], "--jobs", "0"}).exit, 2);
    // Of three shards the last is 2/3, so 3/3 is out of range.
    QCOMPARE(grade({"run", m_pack, m_subs[0], "--shard", "3/3"}).exit, 2);
    QCOMPARE(grade({"run", m_pack, m_subs[0], "--format", "xml"}).exit, 2);
    // A path that does not exist is refused before anything is graded, naming it.
    const Result missing = grade({"run", m_pack, m_subs[0], m_dir.filePath("subs/nobody.brv")});
    QCOMPARE(missing.exit, 2);
    // The first path exists and could have been graded; empty output shows that all paths are
    // checked beforehand.
    QVERIFY(missing.out.isEmpty());
    QVERIFY2(QString::fromUtf8(missing.err).contains("nobody.brv"), missing.err.constData());
    // A bad pack: 3, with file, line and reason.
    const QString bad = m_dir.filePath("bad");
    QVERIFY(QDir().mkpath(bad));
    // steps = 0 stands on the fourth line of the file, the line the error below has to name.
    QVERIFY(writeFile(bad + "/pack.toml", "[pack]\nid = \"x\"\n[limits]\nsteps = 0\n"));
    const Result r = grade({"run", bad, m_subs[0]});
    QCOMPARE(r.exit, 3);
    QVERIFY2(QString::fromUtf8(r.err).contains("pack.toml:4: "), r.err.constData());
    QCOMPARE(grade({"check", bad, m_subs[0]}).exit, 3);
    QCOMPARE(grade({"validate", bad}).exit, 3);
    // validate fails when the start chart passes everything too.
    QVERIFY(QFile::copy(m_pack + "/solution.brv", m_pack + "/start.brv"));
    const Result v = grade({"validate", m_pack});
    // Removed before the results are checked: a failing QCOMPARE returns at once and would leave
    // the file in the pack the later tests use.
    QFile::remove(m_pack + "/start.brv");
    QCOMPARE(v.exit, 1);
    QVERIFY(QString::fromUtf8(v.err).contains("start.brv"));
    // The shared pack is valid again once the extra start chart is gone.
    QCOMPARE(grade({"validate", m_pack}).exit, 0);
}

void TestGradeCli::studentSelfCheck()
{
    const Result ok = grade({"check", m_pack, m_subs[1] + "/main.brv"}); // alice
    QCOMPARE(ok.exit, 0);
    // The full pack holds a secret test, and the student's report must not even name it.
    QVERIFY(!ok.out.contains("secret"));
    const Result wrong = grade({"check", m_pack, m_subs[3]}); // bob
    QCOMPARE(wrong.exit, 1);
    const QString report = QString::fromUtf8(wrong.out);
    QVERIFY(report.contains(QStringLiteral("✗ Τεστ sample/three")));
    QVERIFY(report.contains(QStringLiteral("Αναμενόμενη έξοδος")));
    QVERIFY(report.contains(QStringLiteral("d=6")) || report.contains(QStringLiteral("d= 6")));
}

void TestGradeCli::whyInEveryFormat()
{
    // bob prints "d= 6" for "d = 6" (line 2); frank asks for a second number the test lacks.
    const QStringList subs{m_subs[3], m_subs[6]};
    const Result jsonl = grade(QStringList{"run", m_pack} + subs);
    QCOMPARE(jsonl.exit, 0);
    const QList<QByteArray> lines = jsonl.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    const QJsonObject bob = QJsonDocument::fromJson(lines[0]).object()["tests"].toArray()[0].toObject();
    QCOMPARE(bob["expected"].toString(), QStringLiteral("n? >3\nd = 6\n"));
    QCOMPARE(bob["actual"].toString(), QStringLiteral("n? >3\nd= 6\n"));
    QCOMPARE(bob["diff_line"].toInt(), 2);
    QCOMPARE(bob["excerpt_line"].toInt(), 1);
    // The pack names no way of comparing, so this is the default.
    QCOMPARE(bob["compare"].toString(), QStringLiteral("lines"));
    QCOMPARE(bob["hint"].toString(), QStringLiteral("Πολλαπλασίασε το n επί 2."));
    QVERIFY(bob["message"].toString().contains(QStringLiteral("γραμμή 2")));
    const QJsonObject frank = QJsonDocument::fromJson(lines[1]).object()["tests"].toArray()[1].toObject();
    QCOMPARE(frank["status"].toString(), QStringLiteral("input-exhausted"));
    // The text printed before the input ran out is kept: the first prompt with its 10, then the
    // second prompt with nothing after it.
    QCOMPARE(frank["actual"].toString(), QStringLiteral("n? >10\nm? >\n"));
    QVERIFY(!frank.contains("hint")); // secret/ten has none

    // Every other format, straight from the run and through merge (from the jsonl), shows the
    // marked line, the output printed before the input ran out, and the hint.
    const QString shard = m_dir.filePath("why.jsonl");
    // Saved to a file, the run's output serves as a shard for merge.
    QVERIFY(writeFile(shard, jsonl.out));
    for (const QString format : {"csv", "junit", "tap", "html"}) {
        const Result run = grade(QStringList{"run", m_pack, "--format", format} + subs);
        const Result merged = grade({"merge", "--format", format, shard});
        QCOMPARE(run.exit, 0);
        // Equal bytes mean that the JSON lines carry all that the other formats show, down to
        // excerpts and hints. A field added to a report but not to the JSON lines would fail here.
        QCOMPARE(merged.out, run.out);
        QString text = QString::fromUtf8(run.out);
        // The page writes line breaks and > as character references. Turning them back lets the
        // same searches serve every format.
        if (format == QLatin1String("html"))
            text.replace(QStringLiteral("&#10;"), QStringLiteral("\n")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        if (format == QLatin1String("junit"))
            text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        // TAP gives whole texts as quoted strings with \n escapes and no marked lines, so it has
        // searches of its own and skips the common ones below.
        if (format == QLatin1String("tap")) {
            QVERIFY2(text.contains(QStringLiteral("actual: \"n? >3\\nd= 6\\n\"")), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("diff_line: 2\n")));
            QVERIFY(text.contains(QStringLiteral("actual: \"n? >10\\nm? >\\n\"")));
            QVERIFY(text.contains(QStringLiteral("hint: \"Πολλαπλασίασε το n επί 2.\"")));
            continue;
        }
        // The three marked lines are what bob printed, what was expected of him, and the prompt at
        // which frank ran out of input.
        QVERIFY2(text.contains(QStringLiteral("» 2| d= 6\n")), qPrintable(format + ": " + text));
        QVERIFY2(text.contains(QStringLiteral("» 2| d = 6\n")), qPrintable(format + ": " + text));
        QVERIFY2(text.contains(QStringLiteral("» 2| m? >\n")), qPrintable(format + ": " + text));
        QVERIFY(text.contains(QStringLiteral("Υπόδειξη: Πολλαπλασίασε το n επί 2.")));
    }
    const Result gs = grade({"run", m_pack, "--format", "gradescope", m_subs[3]});
    const QString output = QJsonDocument::fromJson(gs.out).object()["tests"].toArray()[0].toObject()["output"].toString();
    QVERIFY2(output.contains(QStringLiteral("» 2| d= 6\n")) && output.contains(QStringLiteral("Υπόδειξη: ")), qPrintable(output));

    // The student's self-check: the expected and the printed output, the hint.
    const Result check = grade({"check", m_pack, m_subs[6]});
    QCOMPARE(check.exit, 1);
    const QString report = QString::fromUtf8(check.out);
    QVERIFY2(report.contains(QStringLiteral("  Έξοδος του διαγράμματος:\n    1| n? >3\n  » 2| m? >\n")), qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("  Υπόδειξη: Πολλαπλασίασε το n επί 2.\n")));
}

void TestGradeCli::csvForSpreadsheets()
{
    // Submission ids a spreadsheet would run as formulas.
    const QString subs = m_dir.filePath("formula");
    QVERIFY(QDir().mkpath(subs));
    // One id for each leading character tested: plus, minus, equals, at sign and tab.
    const QStringList ids{"+1", "-1", "=SUM(A1)", "@x", "\tt"};
    QStringList paths;
    for (const QString &id : ids) {
        paths << subs + "/" + id + ".brv";
        // Copies of bob's chart, so the message cells are filled and get tested as well as the
        // ids.
        QVERIFY(QFile::copy(m_subs[3], paths.last()));
    }
    const Result csv = grade(QStringList{"run", m_pack, "--format", "csv"} + paths);
    QCOMPARE(csv.exit, 0);
    bool ok = false;
    const QList<QStringList> rows = csvRows(csv.out, &ok);
    if (!ok)
        QSKIP("python3 is not installed: the CSV cannot be read back");
    QCOMPARE(rows.size(), ids.size() + 1);
    QStringList read;
    for (int i = 1; i < rows.size(); ++i) {
        // The first cell is the submission id.
        read << rows[i][0];
        // No cell of the row begins like a formula.
        for (const QString &cell : rows[i])
            QVERIFY2(cell.isEmpty() || !QStringLiteral("=+-@\t\r").contains(cell.at(0)), qPrintable(cell));
    }
    // An apostrophe in front of the id makes a spreadsheet take the cell as text: =SUM(A1) becomes
    // '=SUM(A1).
    QStringList expected;
    for (const QString &id : ids)
        expected << "'" + id;
    // Both lists are sorted, as this test is about the cells and not about the order of the rows.
    expected.sort();
    read.sort();
    QCOMPARE(read, expected);
}

void TestGradeCli::tapReadByProve()
{
    const QString tapFile = m_dir.filePath("class.tap");
    QCOMPARE(grade(QStringList{"run", m_pack, "--format", "tap", "--out", tapFile} + m_subs).exit, 0);
    // Debian's prove reads TAP 13 without a parse error: 9 submissions, only alice passes.
    const Result prove = tool("prove", {"--exec", "cat", tapFile});
    if (prove.exit == -2)
        QSKIP("prove is not installed (Debian package perl)");
    const QString summary = QString::fromUtf8(prove.out + prove.err);
    QVERIFY2(!summary.contains("Parse errors"), qPrintable(summary));
    QVERIFY2(summary.contains("Tests=9"), qPrintable(summary));
    QVERIFY2(summary.contains("Failed 8/9"), qPrintable(summary));
    // Every diagnostics block is YAML, and bob's first says why.
    const Result yaml = tool("python3", {"-c", "import json, sys, yaml\n"
                                               "blocks, block = [], None\n"
                                               "for line in open(sys.argv[1], encoding='utf-8'):\n"
                                               "    s = line.strip()\n"
                                               "    if s == '---': block = []\n"
                                               "    elif s == '...': blocks.append(yaml.safe_load('\\n'.join(block))); block = None\n"
                                               "    elif block is not None: block.append(line.rstrip('\\n')[6:])\n"
                                               "print(json.dumps(blocks))\n",
                                         tapFile});
    if (yaml.exit != 0)
        QSKIP("python3 with PyYAML (python3-yaml) is needed to read the diagnostics");
    const QJsonArray blocks = QJsonDocument::fromJson(yaml.out).array();
    // Eight failing submissions with two failed tests each give 16 blocks; failed checks may add
    // more.
    QVERIFY(blocks.size() >= 16);
    // alice passes and writes no block, so the first one is bob's sample/three.
    const QJsonObject bob = blocks[0].toObject();
    QCOMPARE(bob["status"].toString(), QStringLiteral("wrong-output"));
    QCOMPARE(bob["actual"].toString(), QStringLiteral("n? >3\nd= 6\n"));
    QCOMPARE(bob["diff_line"].toInt(), 2);
    QCOMPARE(bob["hint"].toString(), QStringLiteral("Πολλαπλασίασε το n επί 2."));
}

void TestGradeCli::gradescopeStatuses()
{
    // dave is unreadable: every test and check fails, the required UsesInput sets the score to 0,
    // the optional MaxBlocks:6 is worth nothing and still shows as failed.
    const Result dave = grade({"run", m_pack, m_subs[7], "--format", "gradescope"});
    QCOMPARE(dave.exit, 0);
    const QJsonObject o = QJsonDocument::fromJson(dave.out).object();
    // The default of -1 tells a missing field from a real 0. The fixed 0 also keeps the bytes the
    // same from run to run, which the comparison with merge at the end needs.
    QCOMPARE(o["execution_time"].toInt(-1), 0);
    QVERIFY2(o["output"].toString().contains(QStringLiteral("Διαβάζει δεδομένα (UsesInput): ")), qPrintable(o["output"].toString()));
    const QJsonArray tests = o["tests"].toArray();
    QCOMPARE(tests.size(), 4);
    for (const QJsonValue &t : tests)
        QCOMPARE(t.toObject()["status"].toString(), QStringLiteral("failed"));
    // Tests come first and checks after them in pack order, so the optional check is the fourth
    // entry.
    QCOMPARE(tests[3].toObject()["name"].toString(), QStringLiteral("check/MaxBlocks:6"));
    QCOMPARE(tests[3].toObject()["max_score"].toDouble(), 0.0);
    // alice passes everything: no top-level output.
    const Result alice = grade({"run", m_pack, m_subs[1], "--format", "gradescope"});
    const QJsonObject a = QJsonDocument::fromJson(alice.out).object();
    QVERIFY(!a.contains("output"));
    for (const QJsonValue &t : a["tests"].toArray())
        QCOMPARE(t.toObject()["status"].toString(), QStringLiteral("passed"));
    // The same from merged results, which keep the checks' points and whether they are required.
    const QString shard = m_dir.filePath("dave.jsonl");
    QCOMPARE(grade({"run", m_pack, m_subs[7], "--out", shard}).exit, 0);
    QCOMPARE(grade({"merge", "--format", "gradescope", shard}).out, dave.out);
}

void TestGradeCli::regexPatternsRefused()
{
    // A pattern RE2 refuses (a look-behind on line 2) is a pack error with file, line and reason,
    // for every command that loads the pack.
    const QString pack = m_dir.filePath("regex");
    QVERIFY(QDir().mkpath(pack + "/tests/sample"));
    QVERIFY(writeFile(pack + "/pack.toml", "[pack]\nid = \"regex\"\n[grading]\ncompare = \"regex\"\n"));
    QVERIFY(writeFile(pack + "/tests/sample/three.in", "3\n"));
    QVERIFY(writeFile(pack + "/tests/sample/three.out", "n\\? >3\n(?<=d)= 6\n"));
    QVERIFY(QFile::copy(m_pack + "/solution.brv", pack + "/solution.brv"));
    for (const QStringList &args : {QStringList{"validate", pack}, QStringList{"run", pack, m_subs[3]}, QStringList{"check", pack, m_subs[3]}}) {
        const Result r = grade(args);
        QCOMPARE(r.exit, 3);
        QVERIFY2(r.err.contains("tests/sample/three.out:2: ") && r.err.contains("RE2"), r.err.constData());
    }
    // A right pattern: the solution's output matches it as a whole.
    QVERIFY(writeFile(pack + "/tests/sample/three.out", "n\\? >3\nd = \\d+\n"));
    const Result v = grade({"validate", pack});
    QVERIFY2(v.exit == 0, v.err.constData());
    // A wrong expected output: validate shows where the solution's output differs.
    QVERIFY(writeFile(pack + "/pack.toml", "[pack]\nid = \"regex\"\n"));
    QVERIFY(writeFile(pack + "/tests/sample/three.out", "n? >3\nd = 7\n"));
    const Result wrong = grade({"validate", pack});
    // Status 1 and not 3: the pack loads, but its own solution fails the test by printing 6 where
    // 7 is expected.
    QCOMPARE(wrong.exit, 1);
    QVERIFY2(QString::fromUtf8(wrong.err).contains(QStringLiteral("    » 2| d = 6\n")), wrong.err.constData());
}

void TestGradeCli::givenChartsAndMemoryLimit()
{
    // The pack gives lib (RETURN 7) to every student and bounds a test's texts to 1 MB.
    const QString pack = m_dir.filePath("given");
    QVERIFY(QDir().mkpath(pack + "/tests/sample"));
    QVERIFY(writeFile(pack + "/pack.toml", "[pack]\nid = \"given\"\n[grading]\ngiven = [\"lib.brv\"]\n[limits]\nmemory_mb = 1\n"));
    QVERIFY(writeFile(pack + "/tests/sample/a.in", ""));
    QVERIFY(writeFile(pack + "/tests/sample/a.out", "r = 7\n"));
    // %1 takes the name of the chart to call. The call passes 1 and prints the result as r, so "r
    // = 7" can only come from lib, which ignores its argument.
    const QString calling = "START;FUNCTION,%1,1,r;OUTPUT,r =,r;STOP";
    QVERIFY(writeChart(pack + "/solution.brv", calling.arg("lib"), "1>2;2>3;3>4"));
    QVERIFY(writeChart(pack + "/lib.brv", "START;DEFINITION,RETURN,7;STOP", "1>2;2>3"));
    const Result v = grade({"validate", pack});
    QVERIFY2(v.exit == 0, v.err.constData());
    const QString bpack = m_dir.filePath("given.bpack");
    QCOMPARE(grade({"student-pack", pack, bpack}).exit, 0);
    brenvo::ExercisePack students;
    brenvo::PackError e;
    // Loaded directly, since no command used here lists a pack's files. The given chart has to
    // travel with the students' copy, or their self-check could not run the call; the solution
    // must stay out of it.
    QVERIFY2(students.load(bpack, &e), qPrintable(e.text()));
    QVERIFY(students.files().contains("lib.brv"));
    QVERIFY(!students.files().contains("solution.brv"));

    const QString subs = m_dir.filePath("given-subs");
    QVERIFY(QDir().mkpath(subs));
    QVERIFY(writeChart(subs + "/good.brv", calling.arg("lib"), "1>2;2>3;3>4"));
    // good.brv lies in the same folder, yet a submission that is a single file cannot call its
    // neighbour, so nosy ends in error.
    QVERIFY(writeChart(subs + "/nosy.brv", calling.arg("good"), "1>2;2>3;3>4"));
    // Blocks 3 and 4 form a loop that joins x to itself. Its length doubles each round, and one
    // character becomes 2^20, over a million, after twenty rounds, which brings it to the 1 MB
    // limit.
    QVERIFY(writeChart(subs + "/greedy.brv", "START;DEFINITION,x,a;JOIN,x,x,x;INTERSECTION", "1>2;2>3;3>4;4>3"));
    const QStringList before = snapshot(subs);
    const Result r = grade({"run", pack, subs + "/good.brv", subs + "/nosy.brv", subs + "/greedy.brv"});
    QVERIFY2(r.exit == 0, r.err.constData());
    QCOMPARE(snapshot(subs), before);
    const QHash<QString, QString> expected{{"good", "pass"}, {"nosy", "error"}, {"greedy", "memory-limit"}};
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    // Statuses are looked up by id, so this check does not depend on the order of the lines.
    for (const QByteArray &line : lines) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QJsonObject t = o["tests"].toArray()[0].toObject();
        QVERIFY2(t["status"].toString() == expected.value(o["submission"].toString()), line.constData());
    }
}

// Gives the tests an application object without a GUI, so they run without a display. The moc file
// is included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestGradeCli)
#include "tst_gradecli.moc"
