// "Predict the table" tests: the CSV reader a submitted table goes through (RFC 4180 fields,
// separators, refusals), the trace tests a pack may hold (and those it refuses), a submitted
// table graded against the chart's trace (right, one wrong cell, short, extra rows, letter case
// and accents under the pack's settings), and brenvo-grade end to end on tables in every format.
#include "charttext.h"
#include "gradeprocess.h"
#include "grading/exercisepack.h"
#include "grading/grader.h"
#include "grading/studentpackwriter.h"
#include "grading/tracegrader.h"
#include "trace/tracecsvreader.h"
#include "trace/tracecsvwriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;
using testing::writeFile;

namespace {

// A counting loop that ends by naming someone: numbers, a decision, a Greek text and output.
const QString kBlocks = QStringLiteral("START;DEFINITION,s,0;DEFINITION,i,1;IF_GREATER,i,2;ADD,s,i,s;ADD,i,1,i;"
                                       "INTERSECTION;DEFINITION,n,Άννα;OUTPUT,,n;STOP");
// Each link is from>to with an optional label, and blocks count from 1 in the order of kBlocks.
// The loop is 4>5>6>7>4 on Όχι and leaves through 4>8 on Ναι. Block 7, the junction, gives no row
// in kExpected: step 6 is followed at once by the decision of step 7.
const QString kLines = QStringLiteral("1>2;2>3;3>4;4>8:Ναι;4>5:Όχι;5>6;6>7;7>4;8>9;9>10");

// The table the chart gives in the «Μόνο αλλαγές» view.
const QByteArray kExpected = "\xEF\xBB\xBF"
                             "Βήμα,Σύμβολο,s,i,n,Συνθήκη,Έξοδος\r\n"
                             "1,Αρχή,,,,,\r\n"
                             "2,s<-0,0,,,,\r\n"
                             "3,i<-1,,1,,,\r\n"
                             "4,i > 2,,,,i > 2: Όχι,\r\n"
                             "5,s <- s + i,1,,,,\r\n"
                             "6,i <- i + 1,,2,,,\r\n"
                             "7,i > 2,,,,i > 2: Όχι,\r\n"
                             "8,s <- s + i,3,,,,\r\n"
                             "9,i <- i + 1,,3,,,\r\n"
                             "10,i > 2,,,,i > 2: Ναι,\r\n"
                             "11,n<-Άννα,,,Άννα,,\r\n"
                             "12,Εμφάνισε n,,,,,Άννα\r\n"
                             "13,Τέλος,,,,,\r\n";

// Writes a pack of one trace test (sample/loop) showing given.brv; extraGrading goes under
// [grading], testToml is the test's own file.
bool writeTracePack(const QString &dir, const QByteArray &extraGrading = QByteArray(),
                    const QByteArray &testToml = "kind = \"trace\"\nchart = \"given.brv\"\nview = \"changes\"\npoints_per_row = 2\n")
{
    // The && chain stops at the first failure, and the folder must come first because the test's
    // file goes into it. extraGrading is appended right after [grading], so its keys belong to
    // that table. With the default testToml a row is worth 2 points, so the 13 rows of kExpected
    // make 26.
    return QDir().mkpath(dir + QStringLiteral("/tests/sample"))
        && writeFile(dir + QStringLiteral("/pack.toml"),
                     "[pack]\nid = \"trace-demo\"\ntitle = \"Πίνακας τιμών\"\n[grading]\n" + extraGrading)
        && testing::writeChart(dir + QStringLiteral("/given.brv"), kBlocks, kLines)
        && writeFile(dir + QStringLiteral("/tests/sample/loop.toml"), testToml);
}

// The expected table with one cell replaced (row 0 is the header).
QByteArray withCell(int row, int column, const QString &text)
{
    // The table is parsed and written again rather than patched as bytes, so text gets whatever
    // quoting the writer gives it. As row 0 is the header, row N is step N; columns count from 0
    // (2 is s, 3 is i, 4 is n, 5 is Συνθήκη, 6 is Έξοδος). withCell(8, 2, "4") turns the 3 of step
    // 8 into 4.
    std::vector<QStringList> rows;
    QString why;
    if (!TraceCsvReader::parse(kExpected, &rows, &why))
        return QByteArray();
    // Neither index is checked: row must stay within 0 to 13 and column within 0 to 6.
    rows[size_t(row)][column] = text;
    QByteArray out;
    for (const QStringList &r : rows)
        out += TraceCsvWriter::line(r);
    return out;
}

// Drops the last n steps and keeps the header. For n = 2 the split gives 15 pieces (header, 13
// steps, the empty rest); without the rest there are 14, and the first 12 are the header and steps
// 1 to 11.
QByteArray withoutLastRows(int n)
{
    QList<QByteArray> lines = kExpected.split('\n');
    lines.removeLast(); // after the last line break
    // The split at LF leaves the CR at the end of each piece, so joining with LF restores the CR
    // LF breaks, and the added LF closes the last row.
    return lines.mid(0, lines.size() - n).join('\n') + '\n';
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, so the two
// names must stay in step. Tests that need files build their own temporary folder and share
// nothing but the constants above.
class TestTraceGrading : public QObject
{
    Q_OBJECT

private slots:
    void readerTakesWhatSpreadsheetsWrite_data()
    {
        // The column names and types here must be the ones QFETCH asks for in the test slot; a
        // mismatch shows only when the test runs.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("rows");
        // The literal is split after the byte-order mark because a hex escape takes every hex
        // digit that follows: unsplit, the a of the first field would be read as part of \xBF.
        QTest::newRow("BOM, CR LF") << QByteArray("\xEF\xBB\xBF" "a,b\r\n1,2\r\n") << QList<QStringList>{{"a", "b"}, {"1", "2"}};
        // A last row without a line break still counts, while the closing break in the row above
        // must not add an empty one.
        QTest::newRow("no BOM, LF, no last break") << QByteArray("a,b\n1,2") << QList<QStringList>{{"a", "b"}, {"1", "2"}};
        // Inside quotes the comma and the CR LF are part of the field, and a doubled quote stands
        // for one.
        QTest::newRow("quoted comma, quote, line break")
            << QByteArray("\"x, y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n")
            << QList<QStringList>{{"x, y", "say \"hi\"", "two\r\nlines"}};
        // Two separators make three fields even when all are empty; such a line is a row and is
        // not skipped.
        QTest::newRow("empty fields") << QByteArray(",,\r\n") << QList<QStringList>{{"", "", ""}};
        // With semicolons as separators a comma is plain text, so the decimal 2,5 stays in one
        // cell.
        QTest::newRow("semicolons of a Greek spreadsheet")
            << QByteArray("Βήμα;Σύμβολο;x\r\n1;x<-2,5;2,5\r\n")
            << QList<QStringList>{{"Βήμα", "Σύμβολο", "x"}, {"1", "x<-2,5", "2,5"}};
        // A semicolon within quotes must not count when the separator is chosen; otherwise this
        // line would be split at semicolons and give one field.
        QTest::newRow("a quoted semicolon keeps commas") << QByteArray("\"a;b\",c\n") << QList<QStringList>{{"a;b", "c"}};
        // A quote opens a quoted field only at the field's start; later it is an ordinary
        // character.
        QTest::newRow("quote inside a field kept") << QByteArray("a\"b,c\n") << QList<QStringList>{{"a\"b", "c"}};
    }
    void readerTakesWhatSpreadsheetsWrite()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, rows);
        std::vector<QStringList> got;
        QString why;
        QVERIFY2(TraceCsvReader::parse(bytes, &got, &why), qPrintable(why));
        // The vector is copied into a QList because QCOMPARE needs both sides to have the same
        // type as the data column.
        QCOMPARE(QList<QStringList>(got.begin(), got.end()), rows);
    }

    void readerRefusesWhatIsNoTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // In UTF-8 the byte E1 must be followed by continuation bytes, which E2 is not, so the
        // text is refused instead of being read with replacement characters.
        QTest::newRow("not UTF-8") << QByteArray("a,\xE1\xE2\r\n") << QStringLiteral("UTF-8");
        QTest::newRow("open quote") << QByteArray("a,\"b\r\n") << QStringLiteral("εισαγωγικά");
        // N separators make N + 1 fields, so this line has two more than the limit.
        QTest::newRow("too many fields") << QByteArray(TraceCsvReader::kMaxFields + 1, ',') << QStringLiteral("πεδία");
        // The rows are all blank, so this also requires blank lines to count towards the row
        // limit.
        QTest::newRow("too many rows") << QByteArray(TraceCsvReader::kMaxRows + 1, '\n') << QStringLiteral("γραμμές");
        QTest::newRow("a huge field") << QByteArray(TraceCsvReader::kMaxFieldChars + 1, 'x') << QStringLiteral("χαρακτήρες");
        // The content is also a single long field, but the reason has to speak of the size in MB.
        QTest::newRow("too large") << QByteArray(int(TraceCsvReader::kMaxBytes) + 1, 'x') << QStringLiteral("MB");
    }
    void readerRefusesWhatIsNoTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        std::vector<QStringList> got;
        QString why;
        QVERIFY(!TraceCsvReader::parse(bytes, &got, &why));
        // Checking the reason as well keeps a case from passing because the table was refused for
        // something else.
        QVERIFY2(why.contains(reason), qPrintable(why));
    }

    // The apostrophe the writer puts before a formula-like text, and only that one, goes again.
    void unguardedUndoesTheWriter()
    {
        // The texts take in both a minus before a letter and one before a digit, and one that
        // starts with an apostrophe of its own, which must survive the round trip.
        for (const QString &text : {QStringLiteral("=1+1"), QStringLiteral("-x"), QStringLiteral("-3"), QStringLiteral("'quoted"),
                                    QStringLiteral("plain")})
            QCOMPARE(TraceCsvReader::unguarded(TraceCsvWriter::field(text)), text);
    }

    void packTraceTests()
    {
        QTemporaryDir dir;
        QVERIFY(writeTracePack(dir.path()));
        // The default testToml has no input key, so the test's input comes from this file, line
        // break included. Giving both is an error, as the "input twice" case below checks.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("tests/sample/loop.in")), "5\n"));
        // A lone .toml of another kind stays no test, as before.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("tests/sample/notes.toml")), "hint = \"x\"\n"));
        ExercisePack pack;
        PackError error;
        QVERIFY2(pack.load(dir.path(), &error), qPrintable(error.reason));
        QCOMPARE(int(pack.tests().size()), 1);
        const PackTest &t = pack.tests().front();
        QVERIFY(t.trace);
        QCOMPARE(t.traceChart, QStringLiteral("given.brv"));
        QCOMPARE(t.input, QStringLiteral("5\n"));
        QCOMPARE(t.pointsPerRow, 2.0);
        QVERIFY(t.traceChangesOnly);
        QCOMPARE(pack.traceCharts(), QStringList{QStringLiteral("given.brv")});
        // Every student gets the chart, even one the solution calls too.
        QVERIFY(StudentPackWriter::studentFiles(pack).count("given.brv"));
    }

    // Each row replaces loop.toml and may add loop.out or loop.in beside it. The reason is a part
    // of the message that load must give.
    void packRefusesFaultyTraceTests_data()
    {
        QTest::addColumn<QByteArray>("toml");
        QTest::addColumn<bool>("withOut");
        QTest::addColumn<bool>("withIn");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no chart") << QByteArray("kind = \"trace\"\n") << false << false << QStringLiteral("δεν έχει chart");
        QTest::newRow("chart not in the pack") << QByteArray("kind = \"trace\"\nchart = \"other.brv\"\n") << false << false
                                               << QStringLiteral("λείπει");
        // The chart must be a bare file name, so the refusal is about the folder and comes even
        // though a given.brv exists in the pack.
        QTest::newRow("chart in a folder") << QByteArray("kind = \"trace\"\nchart = \"../given.brv\"\n") << false << false
                                           << QStringLiteral("χωρίς φάκελο");
        QTest::newRow("unknown view") << QByteArray("kind = \"trace\"\nchart = \"given.brv\"\nview = \"all\"\n") << false << false
                                      << QStringLiteral("view");
        QTest::newRow("unknown kind") << QByteArray("kind = \"table\"\nchart = \"given.brv\"\n") << false << false
                                      << QStringLiteral("kind");
        // The message must name the key a trace test takes, so that the teacher sees what to write
        // in place of points.
        QTest::newRow("points instead of points_per_row") << QByteArray("kind = \"trace\"\nchart = \"given.brv\"\npoints = 3\n")
                                                          << false << false << QStringLiteral("points_per_row");
        // A trace test's expected table comes from the chart itself, so an expected output beside
        // it is refused.
        QTest::newRow("an expected output") << QByteArray("kind = \"trace\"\nchart = \"given.brv\"\n") << true << false
                                            << QStringLiteral(".out");
        QTest::newRow("input twice") << QByteArray("kind = \"trace\"\nchart = \"given.brv\"\ninput = \"1\"\n") << false << true
                                     << QStringLiteral("input");
        // Without kind this is an output test, where chart is no known key. The .out file is
        // needed for the case to work: a lone .toml that is not a trace test is passed over, as
        // notes.toml is above, and load would succeed.
        QTest::newRow("chart in an output test") << QByteArray("chart = \"given.brv\"\n") << true << false
                                                 << QStringLiteral("άγνωστο κλειδί");
    }
    void packRefusesFaultyTraceTests()
    {
        QFETCH(QByteArray, toml);
        QFETCH(bool, withOut);
        QFETCH(bool, withIn);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(writeTracePack(dir.path(), QByteArray(), toml));
        if (withOut)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("tests/sample/loop.out")), "x\n"));
        if (withIn)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("tests/sample/loop.in")), "x\n"));
        ExercisePack pack;
        PackError error;
        QVERIFY(!pack.load(dir.path(), &error));
        QVERIFY2(error.reason.contains(reason), qPrintable(error.reason));
        // The error must point at the file to mend: loop.out when that file should not be there,
        // else loop.toml, which is also blamed when the input is given twice.
        QCOMPARE(error.file, QStringLiteral("tests/sample/loop.") + (reason == QLatin1String(".out") ? "out" : "toml"));
    }

    // A full table earns 13 rows x 2 points = 26, and a row with a wrong cell loses its 2 points.
    // An empty message means that the result must carry no message at all.
    void tableGraded_data()
    {
        QTest::addColumn<QByteArray>("grading");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<bool>("pass");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("message");
        const QByteArray folding = "ignore_case = true\nignore_accents = true\n";
        QTest::newRow("right") << QByteArray() << kExpected << true << 26.0 << QString();
        // mid(3) cuts the three bytes of the byte-order mark. The blanks go around the 3 in steps
        // 8 and 9, and the added ",,,\n" is a row of four empty cells that must not count as an
        // extra row.
        QTest::newRow("right without BOM, LF, blanks around cells and a trailing empty line")
            << QByteArray() << QByteArray(kExpected.mid(3)).replace("\r\n", "\n").replace(",3,", ", 3 ,") + ",,,\n" << true << 26.0
            << QString();
        // Cells are compared by value, so 3.0 equals 3. The replacement takes the blanks out of
        // the captions of steps 5 and 8, and both must still match.
        QTest::newRow("numbers as numbers, captions without blanks")
            << QByteArray() << withCell(9, 3, QStringLiteral("3.0")).replace("s <- s + i", "s<-s+i") << true << 26.0 << QString();
        // In the changes view a cell is filled only at the step that changes the variable. Step 11
        // sets n, so a value under s is wrong there, and the row's loss gives 26 - 2 = 24.
        QTest::newRow("wrong in one cell") << QByteArray() << withCell(11, 2, QStringLiteral("6")) << false << 24.0
                                           << QStringLiteral("Βήμα 11, στήλη s: αναμενόταν κενό κελί");
        QTest::newRow("a wrong value") << QByteArray() << withCell(8, 2, QStringLiteral("4")) << false << 24.0
                                       << QStringLiteral("Βήμα 8, στήλη s: αναμενόταν 3");
        QTest::newRow("the other branch") << QByteArray() << withCell(10, 5, QStringLiteral("i > 2: Όχι")) << false << 24.0
                                          << QStringLiteral("Βήμα 10, στήλη Συνθήκη: αναμενόταν i > 2: Ναι");
        // Eleven right rows earn 22, and the message names step 12, the first one missing.
        QTest::newRow("short") << QByteArray() << withoutLastRows(2) << false << 22.0
                               << QStringLiteral("Βήμα 12: η γραμμή λείπει· ο πίνακας έχει 11 γραμμές, αναμένονταν 13.");
        // All 13 steps are right, but each extra row costs as much as a wrong one: 26 - 2 x 2 =
        // 22. The message names the first extra row.
        QTest::newRow("extra rows") << QByteArray() << kExpected + "14,Τέλος,,,,,\r\n15,Τέλος,,,,,\r\n" << false << 22.0
                                    << QStringLiteral("Βήμα 14: ο πίνακας έχει 15 γραμμές, ενώ η εκτέλεση έχει 13.");
        QTest::newRow("case and accents, exact") << QByteArray() << withCell(11, 4, QStringLiteral("ΑΝΝΑ")) << false << 24.0
                                                 << QStringLiteral("Βήμα 11, στήλη n: αναμενόταν Άννα");
        // ΑΝΝΑ differs from Άννα in both case and accent, so it takes both settings to accept it.
        QTest::newRow("case and accents, folded") << folding << withCell(11, 4, QStringLiteral("ΑΝΝΑ")) << true << 26.0 << QString();
        // Here άννα has kept its accent and differs only in case, so ignore_case is enough by
        // itself.
        QTest::newRow("accents only, folded case") << QByteArray("ignore_case = true\n") << withCell(12, 6, QStringLiteral("άννα"))
                                                   << true << 26.0 << QString();
        // Without the accent the cell stays wrong: ignore_case does not imply ignore_accents.
        QTest::newRow("accents kept, case folded") << QByteArray("ignore_case = true\n") << withCell(12, 6, QStringLiteral("αννα"))
                                                   << false << 24.0 << QStringLiteral("Βήμα 12, στήλη Έξοδος: αναμενόταν Άννα");
        // A different header makes the whole table worth nothing, though its other rows are right.
        // The message counts columns from 1, so index 4 is reported as στήλη 5.
        QTest::newRow("header of another chart") << QByteArray() << withCell(0, 4, QStringLiteral("m")) << false << 0.0
                                                 << QStringLiteral("Η κεφαλίδα του πίνακα διαφέρει: στήλη 5: αναμενόταν n.");
        // A byte-order mark alone counts as no content.
        QTest::newRow("empty") << QByteArray() << QByteArray("\xEF\xBB\xBF") << false << 0.0
                               << QStringLiteral("Ο πίνακας τιμών είναι κενός.");
        // The reader's refusal must reach the student in the test's message, with 0 points out of
        // the same 26.
        QTest::newRow("not UTF-8") << QByteArray() << QByteArray("\xC2\xE1\xE8\xEC\xFC\r\n") << false << 0.0
                                   << QStringLiteral("UTF-8");
    }
    void tableGraded()
    {
        QFETCH(QByteArray, grading);
        QFETCH(QByteArray, table);
        QFETCH(bool, pass);
        QFETCH(double, points);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(writeTracePack(dir.filePath(QStringLiteral("pack")), grading));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("maria.csv")), table));
        ExercisePack pack;
        PackError error;
        QVERIFY2(pack.load(dir.filePath(QStringLiteral("pack")), &error), qPrintable(error.reason));
        const Grader grader(pack);
        // The expected table is the chart's own trace.
        QCOMPARE(grader.traces().expected(pack.tests().front()).rows.size(), size_t(13));
        const SubmissionResult r = grader.grade(dir.filePath(QStringLiteral("maria.csv")), QStringLiteral("maria"));
        QCOMPARE(int(r.tests.size()), 1);
        const TestResult &t = r.tests.front();
        QCOMPARE(t.status == TestStatus::Pass, pass);
        // The maximum depends on the chart's trace alone, so short, long and unreadable tables are
        // all measured against 26.
        QCOMPARE(t.maxPoints, 26.0);
        QCOMPARE(t.points, points);
        QCOMPARE(r.score, points);
        // An empty expected message needs its own check, since contains() is true for an empty
        // string and would let any message through.
        QVERIFY2(message.isEmpty() ? t.message.isEmpty() : t.message.contains(message), qPrintable(t.message));
    }

    // Where a submission's table is: a .csv file, a folder's NAME.csv or only .csv; a chart has none.
    void tableOfASubmission()
    {
        QTemporaryDir dir;
        QVERIFY(writeTracePack(dir.filePath(QStringLiteral("pack"))));
        ExercisePack pack;
        PackError error;
        QVERIFY(pack.load(dir.filePath(QStringLiteral("pack")), &error));
        const Grader grader(pack);
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("named"))));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("named/loop.csv")), kExpected));
        // This second table would fail if it were graded, so a pass shows that loop.csv was chosen
        // by the name of the test.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("named/other.csv")), "x\n"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("only"))));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("only/mine.csv")), kExpected));
        QVERIFY(testing::writeChart(dir.filePath(QStringLiteral("chart.brv")), kBlocks, kLines));
        // The link leads to a table that passes elsewhere in this test, so the refusal can only be
        // due to its being a link.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("named/loop.csv")), dir.filePath(QStringLiteral("link.csv"))));
        struct Case {
            const char *path;
            TestStatus status;
            const char *message;
        };
        // For the two passing cases the empty message matches anything; only their status is
        // really checked.
        for (const Case &c : {Case{"named", TestStatus::Pass, ""}, Case{"only", TestStatus::Pass, ""},
                              Case{"chart.brv", TestStatus::Unreadable, "δεν έχει πίνακα τιμών"},
                              Case{"link.csv", TestStatus::Unreadable, "δεν είναι κανονικό αρχείο"}}) {
            const SubmissionResult r = grader.grade(dir.filePath(QLatin1String(c.path)), QStringLiteral("x"));
            QVERIFY2(r.tests.front().status == c.status, c.path);
            QVERIFY2(r.tests.front().message.contains(QString::fromUtf8(c.message)), qPrintable(r.tests.front().message));
        }
    }

    // brenvo-grade on tables: every format, check, and validate of a pack without a solution.
    void brenvoGradeOnTables()
    {
        QTemporaryDir dir;
        const QString packDir = dir.filePath(QStringLiteral("pack"));
        QVERIFY(writeTracePack(packDir));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("right.csv")), kExpected));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("wrong.csv")), withCell(8, 2, QStringLiteral("4"))));
        const testing::GradeResult validate = testing::grade({QStringLiteral("validate"), packDir});
        QVERIFY2(validate.exit == 0, validate.err.constData());
        // One wrong table among the submissions does not make run fail: its exit code stays 0, and
        // the fault shows only in the output, in each of these formats.
        for (const char *format : {"jsonl", "csv", "junit", "tap", "html"}) {
            const testing::GradeResult r = testing::grade({QStringLiteral("run"), packDir, dir.filePath(QStringLiteral("right.csv")),
                                                          dir.filePath(QStringLiteral("wrong.csv")), QStringLiteral("--format"),
                                                          QLatin1String(format)});
            QVERIFY2(r.exit == 0, r.err.constData());
            const QString out = QString::fromUtf8(r.out);
            QVERIFY2(out.contains(QStringLiteral("right")) && out.contains(QStringLiteral("wrong")), format);
            QVERIFY2(out.contains(QStringLiteral("Βήμα 8, στήλη s: αναμενόταν 3")), qPrintable(out));
        }
        // Without --format the output is JSON. The one wrong cell costs its row's 2 points, hence
        // 24 of 26.
        const testing::GradeResult jsonl = testing::grade({QStringLiteral("run"), packDir, dir.filePath(QStringLiteral("wrong.csv"))});
        QVERIFY2(jsonl.out.contains("\"score\":24") && jsonl.out.contains("\"max_score\":26"), jsonl.out.constData());
        const testing::GradeResult scope = testing::grade({QStringLiteral("run"), packDir, dir.filePath(QStringLiteral("wrong.csv")),
                                                           QStringLiteral("--format"), QStringLiteral("gradescope")});
        QVERIFY2(scope.exit == 0 && scope.out.contains("24"), scope.out.constData());
        const testing::GradeResult right = testing::grade({QStringLiteral("check"), packDir, dir.filePath(QStringLiteral("right.csv"))});
        QCOMPARE(right.exit, 0);
        // Unlike run, check turns a failed test into exit code 1, while the message still goes to
        // standard output.
        const testing::GradeResult wrong = testing::grade({QStringLiteral("check"), packDir, dir.filePath(QStringLiteral("wrong.csv"))});
        QCOMPARE(wrong.exit, 1);
        QVERIFY2(QString::fromUtf8(wrong.out).contains(QStringLiteral("Βήμα 8, στήλη s: αναμενόταν 3")), wrong.out.constData());
    }

    // A chart that gives no table is the pack's fault, and validate says so.
    void validateNamesAChartWithoutTable()
    {
        QTemporaryDir dir;
        QVERIFY(writeTracePack(dir.path()));
        // This overwrites the working chart of the pack. The new one reads x, but the test gives
        // no input, so the run cannot finish and there is no table to expect.
        QVERIFY(testing::writeChart(dir.filePath(QStringLiteral("given.brv")), QStringLiteral("START;INPUT,x?,x;STOP"),
                                    QStringLiteral("1>2;2>3")));
        const testing::GradeResult r = testing::grade({QStringLiteral("validate"), dir.path()});
        QCOMPARE(r.exit, 1);
        // The complaint goes to standard error and names the test as group/name, so the teacher
        // can find it in the pack.
        QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("sample/loop: ο πίνακας τιμών του τεστ δεν μπορεί να γίνει")),
                 r.err.constData());
    }
};

// The tests need no window system, so this main creates a QCoreApplication. The .moc file has to
// be included because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTraceGrading)
#include "tst_tracegrading.moc"
