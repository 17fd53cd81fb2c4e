// The trace table: the rows a run writes down (both views, calls, input, output, decisions),
// what a step back takes away, the window of the last rows, the CSV fields, and brenvo-run's
// streamed --trace file, which must hold the same bytes as the table.
#include "../grading/charttext.h"
#include "engine/engine.h"
#include "engine/stephistory.h"
#include "engine/tracerecorder.h"
#include "project/document.h"
#include "project/projectfile.h"
#include "recordinghost.h"
#include "trace/tracecsvwriter.h"
#include "trace/tracetable.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

namespace {

// A chart and the charts it calls, as charttext descriptions: name -> {blocks, lines}.
using Charts = QList<QPair<QString, QPair<QString, QString>>>;

// A complete run for one test: the chart's folder, the document, the engine and the trace table.
// The order of the members matters. The engine is built from doc and host, and the recorder from
// the engine's store and the table, so each must stand after what it refers to. Destruction goes
// the other way, so history, table and recorder are gone before the engine is; that is why the
// destructor detaches them first.
struct Run {
    QTemporaryDir dir;
    Document doc;
    RecordingHost host;
    Engine engine{doc, host};
    StepHistory history;
    TraceTable table;
    TraceRecorder recorder{engine.store(), table};

    // A test that wants to see rows dropped passes a small capacity; the others take the table's
    // default.
    explicit Run(int capacity = TraceTable::kDefaultCapacity)
        : table(capacity)
    {
        doc.setLoadGUI(false);
        // Attached before a chart is loaded, so the start block already gets its row.
        engine.setTrace(&recorder);
    }
    // The engine holds plain pointers to the recorder and perhaps to the history, both of which
    // are destroyed before it. Clearing the pointers here keeps the engine's own destruction from
    // reaching dead objects. Clearing the history is done even where a test never set one.
    ~Run()
    {
        engine.setTrace(nullptr);
        engine.setHistory(nullptr);
    }
    // Writes the charts; the first is the one run. Its path.
    QString write(const Charts &charts)
    {
        // Each chart becomes <name>.brv in the one temporary folder, so a chart that calls "twice"
        // has twice.brv beside it. The first failed write ends the loop with an empty path. The
        // list must hold at least one chart, since first() is taken below.
        for (const auto &c : charts)
            if (!testing::writeChart(dir.filePath(c.first + QStringLiteral(".brv")), c.second.first, c.second.second))
                return QString();
        return dir.filePath(charts.first().first + QStringLiteral(".brv"));
    }
    // Returns false only when the chart does not load. It leaves the engine started but with no
    // block stepped, so a test can choose between single steps and runToEnd().
    bool start(const QString &path, const QStringList &inputs)
    {
        // The inputs have to be in place before the run begins to ask for them.
        host.inputs = inputs;
        if (!ProjectFile::load_FILE(doc, path))
            return false;
        engine.startRun();
        return true;
    }
    // Steps by hand for as long as the engine's timer is on, so no event loop is needed. The limit
    // of 100000 steps stops a chart that would loop for good; reaching it is not reported, which
    // is why the callers check endedAtEnd() afterwards.
    void runToEnd()
    {
        for (int n = 0; engine.isTimerEnabled() && n < 100000; ++n)
            engine.step();
    }
};

// Cuts three bytes without looking at them, so a test that cares about the mark must check it on
// the raw bytes.
QString csvText(const QByteArray &csv)
{
    return QString::fromUtf8(csv.mid(3)); // without the byte-order mark
}

// The cases both the table and brenvo-run must write alike.
void addChartCases()
{
    // The columns are shared by both tests that use these cases. The one for brenvo-run does not
    // fetch "expected", because it compares with the table itself.
    QTest::addColumn<Charts>("charts");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<bool>("changesOnly");
    QTest::addColumn<QString>("expected");

    // Adds 1 to 3 into s: s goes 1, 3, 6 and the test is true once i is 4. Blocks count from 1 in
    // the order of the description, so 4>8:Ναι leaves the loop for the output. The junction, block
    // 7, is stepped through but gets no row, which leaves 3 rows before the loop, 3 turns of 3
    // rows, the last test, the output and the end: 15.
    const Charts counting{{QStringLiteral("count"),
                           {QStringLiteral("START;DEFINITION,s,0;DEFINITION,i,1;IF_GREATER,i,3;ADD,s,i,s;ADD,i,1,i;"
                                           "INTERSECTION;OUTPUT,s =,s;STOP"),
                            QStringLiteral("1>2;2>3;3>4;4>8:Ναι;4>5:Όχι;5>6;6>7;7>4;8>9")}}};
    // In this view a variable's cell is filled only on a row that sets it: row 5 shows s as 1 and
    // leaves i empty, although i is still 1.
    QTest::newRow("counting loop, changes") << counting << QStringList() << true
                                            << QStringLiteral("Βήμα,Σύμβολο,s,i,Συνθήκη,Έξοδος\r\n"
                                                              "1,Αρχή,,,,\r\n"
                                                              "2,s<-0,0,,,\r\n"
                                                              "3,i<-1,,1,,\r\n"
                                                              "4,i > 3,,,i > 3: Όχι,\r\n"
                                                              "5,s <- s + i,1,,,\r\n"
                                                              "6,i <- i + 1,,2,,\r\n"
                                                              "7,i > 3,,,i > 3: Όχι,\r\n"
                                                              "8,s <- s + i,3,,,\r\n"
                                                              "9,i <- i + 1,,3,,\r\n"
                                                              "10,i > 3,,,i > 3: Όχι,\r\n"
                                                              "11,s <- s + i,6,,,\r\n"
                                                              "12,i <- i + 1,,4,,\r\n"
                                                              "13,i > 3,,,i > 3: Ναι,\r\n"
                                                              "14,\"Εμφάνισε \"\"s =\"\", s\",,,,s = 6\r\n"
                                                              "15,Τέλος,,,,\r\n");
    // The same run with the values carried down: row 5 now shows both s and i as 1. The condition
    // and the output are not carried; they stay on the row of their own block.
    QTest::newRow("counting loop, full") << counting << QStringList() << false
                                         << QStringLiteral("Βήμα,Σύμβολο,s,i,Συνθήκη,Έξοδος\r\n"
                                                           "1,Αρχή,,,,\r\n"
                                                           "2,s<-0,0,,,\r\n"
                                                           "3,i<-1,0,1,,\r\n"
                                                           "4,i > 3,0,1,i > 3: Όχι,\r\n"
                                                           "5,s <- s + i,1,1,,\r\n"
                                                           "6,i <- i + 1,1,2,,\r\n"
                                                           "7,i > 3,1,2,i > 3: Όχι,\r\n"
                                                           "8,s <- s + i,3,2,,\r\n"
                                                           "9,i <- i + 1,3,3,,\r\n"
                                                           "10,i > 3,3,3,i > 3: Όχι,\r\n"
                                                           "11,s <- s + i,6,3,,\r\n"
                                                           "12,i <- i + 1,6,4,,\r\n"
                                                           "13,i > 3,6,4,i > 3: Ναι,\r\n"
                                                           "14,\"Εμφάνισε \"\"s =\"\", s\",6,4,,s = 6\r\n"
                                                           "15,Τέλος,6,4,,\r\n");
    // A priming read: the value read comes first, the loop reads again at its end.
    const Charts priming{{QStringLiteral("sum"),
                          {QStringLiteral("START;DEFINITION,s,0;INPUT,x?,x;IF_EQUAL,x,0;ADD,s,x,s;INPUT,x?,x;"
                                          "OUTPUT,,s;STOP"),
                           QStringLiteral("1>2;2>3;3>4;4>7:Ναι;4>5:Όχι;5>6;6>4;7>8")}}};
    // A read fills the cell of its variable just as a definition does. With 4, -2 and 0 as input,
    // s goes 0, 4, 2, and the 0 ends the loop before it is added. All three inputs are used, the
    // last by the read at the end of the second turn.
    QTest::newRow("priming read") << priming << QStringList{QStringLiteral("4"), QStringLiteral("-2"), QStringLiteral("0")}
                                  << true
                                  << QStringLiteral("Βήμα,Σύμβολο,s,x,Συνθήκη,Έξοδος\r\n"
                                                    "1,Αρχή,,,,\r\n"
                                                    "2,s<-0,0,,,\r\n"
                                                    "3,\"Διάβασε \"\"x?\"\", x\",,4,,\r\n"
                                                    "4,x = 0,,,x = 0: Όχι,\r\n"
                                                    "5,s <- s + x,4,,,\r\n"
                                                    "6,\"Διάβασε \"\"x?\"\", x\",,-2,,\r\n"
                                                    "7,x = 0,,,x = 0: Όχι,\r\n"
                                                    "8,s <- s + x,2,,,\r\n"
                                                    "9,\"Διάβασε \"\"x?\"\", x\",,0,,\r\n"
                                                    "10,x = 0,,,x = 0: Ναι,\r\n"
                                                    "11,Εμφάνισε s,,,,2\r\n"
                                                    "12,Τέλος,,,,\r\n");
    // A call: its row holds nothing, the called chart's rows carry its name, and its end block
    // hands back the result and the caller's local variable.
    const Charts call{{QStringLiteral("main"),
                       {QStringLiteral("START;DEFINITION,Param,0;DEFINITION,k,5;FUNCTION,twice,k,r;OUTPUT,,r;STOP"),
                        QStringLiteral("1>2;2>3;3>4;4>5;5>6")}},
                      {QStringLiteral("twice"),
                       {QStringLiteral("START,k;DEFINITION,k,Param;ADD,k,k,RETURN;STOP"),
                        QStringLiteral("1>2;2>3;3>4")}}};
    // Both charts have a k, and they share one column. The argument 5 shows up as Param on the
    // called chart's first row, and RETURN becomes 5 + 5 = 10. Row 8 then puts the caller's Param
    // back to 0 and its k to 5, and gives r the 10. The columns stand in the order in which the
    // rows first fill them, so RETURN comes before r.
    QTest::newRow("call with a local") << call << QStringList() << true
                                       << QStringLiteral("Βήμα,Σύμβολο,Param,k,RETURN,r,Συνθήκη,Έξοδος\r\n"
                                                         "1,Αρχή,,,,,,\r\n"
                                                         "2,Param<-0,0,,,,,\r\n"
                                                         "3,k<-5,,5,,,,\r\n"
                                                         "4,r <- twice(k),,,,,,\r\n"
                                                         "5,twice: Αρχή,5,,,,,\r\n"
                                                         "6,twice: k<-Param,,5,,,,\r\n"
                                                         "7,twice: RETURN <- k + k,,,10,,,\r\n"
                                                         "8,twice: Τέλος,0,5,,10,,\r\n"
                                                         "9,Εμφάνισε r,,,,,,10\r\n"
                                                         "10,Τέλος,PARAM,,,,,\r\n");
    // Printed values, and a text that a spreadsheet must not take for a formula (a number keeps
    // its sign).
    const Charts output{{QStringLiteral("out"),
                         {QStringLiteral("START;DEFINITION,t,=1+1;OUTPUT,a,t;DEFINITION,t,-3;OUTPUT,,t;STOP"),
                          QStringLiteral("1>2;2>3;3>4;4>5;5>6")}}};
    // The apostrophe goes by the first character of the whole field. The value =1+1 gets one, but
    // the symbol t<-=1+1 and the printed text a =1+1 do not, since they begin with a letter. The
    // definition keeps =1+1 as text and does not work it out.
    QTest::newRow("output and formulas") << output << QStringList() << true
                                         << QStringLiteral("Βήμα,Σύμβολο,t,Συνθήκη,Έξοδος\r\n"
                                                           "1,Αρχή,,,\r\n"
                                                           "2,t<-=1+1,'=1+1,,\r\n"
                                                           "3,\"Εμφάνισε \"\"a\"\", t\",,,a =1+1\r\n"
                                                           "4,t<--3,-3,,\r\n"
                                                           "5,Εμφάνισε t,,,-3\r\n"
                                                           "6,Τέλος,,,\r\n");
}

} // namespace

// The class keeps no state between tests: each test that needs charts builds its own folder, so
// the tests can run in any order or alone.
class TestTrace : public QObject
{
    Q_OBJECT

private slots:
    void tableOfSmallCharts_data() { addChartCases(); }
    void tableOfSmallCharts()
    {
        // The alias is needed here as well as handy: the commas in the full type would split it
        // into several macro arguments.
        QFETCH(Charts, charts);
        QFETCH(QStringList, inputs);
        QFETCH(bool, changesOnly);
        QFETCH(QString, expected);
        Run run;
        const QString path = run.write(charts);
        QVERIFY(run.start(path, inputs));
        run.runToEnd();
        // Without this, a run cut off by the step limit would show up only as a puzzling
        // difference in the text.
        QVERIFY(run.engine.endedAtEnd());
        const QByteArray csv = run.table.toCsv(changesOnly);
        // Checked on the raw bytes, because csvText() drops them unseen.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(csvText(csv), expected);
    }

    // brenvo-run streams the same bytes as the table holds, header written last.
    void brenvoRunWritesTheSameFile_data() { addChartCases(); }
    // The run inside the test gives the bytes to compare with; brenvo-run then runs the same chart
    // file with the same inputs in a process of its own.
    void brenvoRunWritesTheSameFile()
    {
        QFETCH(Charts, charts);
        QFETCH(QStringList, inputs);
        QFETCH(bool, changesOnly);
        Run run;
        const QString path = run.write(charts);
        QVERIFY(run.start(path, inputs));
        run.runToEnd();
        // Written into the chart's own folder, which is the folder searched for leftovers at the
        // end.
        const QString out = run.dir.filePath(QStringLiteral("trace.csv"));
        QProcess p;
        p.start(QStringLiteral(BRENVO_RUN), {QStringLiteral("--trace"), out, QStringLiteral("--trace-view"),
                                             changesOnly ? QStringLiteral("changes") : QStringLiteral("full"), path});
        QVERIFY(p.waitForStarted());
        // One input to a line, with a line break after the last one too, as join() puts breaks
        // only between: 4, -2 and 0 become "4\n-2\n0\n". With no inputs nothing is sent, not an
        // empty line, which could pass for an answer.
        p.write(inputs.isEmpty() ? QByteArray() : (inputs.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        // Ends the program's standard input, so a read beyond the given lines meets the end of the
        // input and does not wait for more.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QFile f(out);
        // Opened without the Text flag, so the \r\n line ends are compared as they stand in the
        // file.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), run.table.toCsv(changesOnly));
        // Nothing but the trace is left beside it.
        QCOMPARE(QDir(run.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".brenvo-trace")),
                 QStringList());
    }
    // A step back takes away the rows of the steps it undoes, and the next rows go on from the
    // values as they are again.
    void stepBackRemovesRows()
    {
        Run run;
        // stepBack() needs the history, so it is attached before the first step is taken.
        run.engine.setHistory(&run.history);
        const QString path = run.write({{QStringLiteral("loop"),
                                         {QStringLiteral("START;DEFINITION,i,0;INTERSECTION;ADD,i,1,i;IF_LESS,i,3;STOP"),
                                          QStringLiteral("1>2;2>3;3>4;4>5;5>3:Ναι;5>6:Όχι")}}});
        QVERIFY(run.start(path, {}));
        for (int n = 0; n < 6; ++n) // Αρχή, i<-0, junction, i+1, test, junction
            run.engine.step();
        // Six steps but four rows: start, definition, addition and test. The junction was passed
        // twice and adds none.
        QCOMPARE(run.table.count(), 4);
        run.engine.step(); // i <- 2
        QCOMPARE(run.table.count(), 5);
        // Row 4 is the fifth row and column 0 is i. The second argument picks the view, true for
        // changes only.
        QCOMPARE(run.table.row(4).valueCell(0, true), QStringLiteral("2"));
        QVERIFY(run.engine.stepBack()); // i <- 2 undone
        QVERIFY(run.engine.stepBack()); // the junction: no row to take
        QVERIFY(run.engine.stepBack()); // the test
        // Three steps back took only two rows, from 5 to 3, so rows cannot be taken away one for
        // each step.
        QCOMPARE(run.table.count(), 3);
        run.runToEnd();
        QVERIFY(run.engine.endedAtEnd());
        QStringList numbers;
        QStringList values;
        for (int r = 0; r < run.table.count(); ++r) {
            numbers << QString::number(run.table.row(r).number);
            values << run.table.row(r).valueCell(0, false);
        }
        // The test that was undone is run again and gets number 4 again, so the numbers have no
        // gap and no repeat.
        QCOMPARE(numbers.join(QLatin1Char(' ')), QStringLiteral("1 2 3 4 5 6 7 8 9"));
        // The values are read from the full view. The leading space comes from the empty cell of
        // the start row, where i has no value yet.
        QCOMPARE(values.join(QLatin1Char(' ')), QStringLiteral(" 0 1 1 2 2 3 3 3"));
    }

    // The table keeps its last rows, counts the ones it dropped, and numbers on.
    void keepsTheLastRows()
    {
        // Room for five rows only, while this chart writes 23.
        Run run(5);
        const QString path = run.write({{QStringLiteral("loop"),
                                         {QStringLiteral("START;DEFINITION,i,0;ADD,i,1,i;IF_LESS,i,10;STOP"),
                                          QStringLiteral("1>2;2>3;3>4;4>3:Ναι;4>5:Όχι")}}});
        QVERIFY(run.start(path, {}));
        run.runToEnd();
        QCOMPARE(run.table.count(), 5);
        // The start and the definition make 2 rows, ten turns of addition and test make 20, and
        // the end makes 1. Of these 23 the last 5 stay, so 18 were dropped.
        QCOMPARE(run.table.dropped(), qint64(2 + 2 * 10 + 1 - 5));
        // Row 0 is the oldest row still kept, and its number counts the dropped ones: 18 + 1 = 19.
        QCOMPARE(run.table.row(0).number, 19);
        QCOMPARE(run.table.row(4).symbol, QStringLiteral("Τέλος"));
        // The exports say so too.
        QVERIFY(run.table.toHtml(QStringLiteral("loop"), QString(), true).contains(QStringLiteral("Παραλείφθηκαν 18 ")));
    }

    // Stepping back past the rows the table dropped (and the values it folded away) and
    // running on gives the table a straight run gives, numbers and both views alike; rows read
    // in any order read the same.
    void stepBackPastDroppedRows_data()
    {
        QTest::addColumn<int>("back");
        // After the 40 steps below, 31 rows have been written and the table holds 28 to 31. One
        // step back takes row 31, and the second takes a junction without a row. Five steps take
        // all four kept rows, and from 9 on the steps undone are ones whose rows were dropped long
        // before. 39 leaves only the start block done.
        for (const int back : {1, 2, 5, 9, 16, 31, 39})
            QTest::newRow(qPrintable(QStringLiteral("%1 steps back").arg(back))) << back;
    }
    void stepBackPastDroppedRows()
    {
        QFETCH(int, back);
        // The counting loop with a limit of 12. It takes 54 steps in all, so the run is still
        // inside the loop after 40 and there is something left to run after stepping back.
        const Charts loop{{QStringLiteral("loop"),
                           {QStringLiteral("START;DEFINITION,s,0;DEFINITION,i,1;IF_GREATER,i,12;ADD,s,i,s;ADD,i,1,i;"
                                           "INTERSECTION;OUTPUT,s =,s;STOP"),
                            QStringLiteral("1>2;2>3;3>4;4>8:Ναι;4>5:Όχι;5>6;6>7;7>4;8>9")}}};
        // Runs the chart with the given number of steps back in the middle and returns both views
        // joined, so one comparison covers the two. A step back that is refused gives a text no
        // trace could equal, so the comparison fails and shows the reason.
        const auto table = [&](Run &run, int stepsBack) {
            // The straight run gets a history as well, so that the steps back are the only
            // difference between the two.
            run.engine.setHistory(&run.history);
            const QString path = run.write(loop);
            if (!run.start(path, {}))
                return QString();
            // Three steps come before the loop and each turn takes four, so the fortieth is the
            // test that opens the tenth turn.
            for (int n = 0; n < 40; ++n)
                run.engine.step();
            for (int n = 0; n < stepsBack; ++n)
                if (!run.engine.stepBack())
                    return QStringLiteral("no step back");
            run.runToEnd();
            return csvText(run.table.toCsv(true)) + csvText(run.table.toCsv(false));
        };
        // Only four rows are kept, fewer than most of the cases step back over.
        Run straight(4);
        Run steppedBack(4);
        const QString expected = table(straight, 0);
        QCOMPARE(table(steppedBack, back), expected);
        QCOMPARE(steppedBack.table.count(), 4);
        // The last row must carry the same number in both tables, so rows that were undone and
        // written again are not counted twice.
        QCOMPARE(steppedBack.table.row(3).number, straight.table.row(3).number);
        // Backwards, each row made on its own, as a view scrolled up asks for them.
        for (int r = steppedBack.table.count() - 1; r >= 0; --r)
            QCOMPARE(TraceCsvWriter::rowFields(steppedBack.table.row(r), steppedBack.table.columns().size(), false),
                     TraceCsvWriter::rowFields(straight.table.row(r), straight.table.columns().size(), false));
    }

    // Two rules meet in these cases. Text that a spreadsheet would read as a formula gets an
    // apostrophe in front, and a field with a comma, a quote or a line break is put in quotes.
    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << QStringLiteral("x <- 1") << QStringLiteral("x <- 1");
        QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
        // Inside a quoted field each quote is doubled, so the one after hi is followed by its
        // double and then by the closing quote.
        QTest::newRow("quote") << QStringLiteral("say \"hi\"") << QStringLiteral("\"say \"\"hi\"\"\"");
        // The line break stays in the field as it is; the quotes alone keep it from ending the
        // row.
        QTest::newRow("line break") << QStringLiteral("a\r\nb") << QStringLiteral("\"a\r\nb\"");
        QTest::newRow("formula") << QStringLiteral("=HYPERLINK(1)") << QStringLiteral("'=HYPERLINK(1)");
        QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
        QTest::newRow("plus text") << QStringLiteral("+A1") << QStringLiteral("'+A1");
        QTest::newRow("minus text") << QStringLiteral("-A1+1") << QStringLiteral("'-A1+1");
        QTest::newRow("tab") << QStringLiteral("\tx") << QStringLiteral("'\tx");
        // A leading sign is not enough for an apostrophe: -3.5 and +7 read as numbers and stay as
        // they are, while -A1+1 and +A1 do not.
        QTest::newRow("negative number") << QStringLiteral("-3.5") << QStringLiteral("-3.5");
        QTest::newRow("signed number") << QStringLiteral("+7") << QStringLiteral("+7");
        // The apostrophe belongs to the content, so it stands inside the quotes and not before
        // them.
        QTest::newRow("formula with comma") << QStringLiteral("=A1,B1") << QStringLiteral("\"'=A1,B1\"");
    }
    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(TraceCsvWriter::field(text), field);
    }

    // A trace that cannot be written is said so, and never replaces the chart or anything but
    // a regular file.
    void brenvoRunRefusesBadTargets()
    {
        QTemporaryDir dir;
        const QString chart = dir.filePath(QStringLiteral("c.brv"));
        // The smallest chart that runs, so that a failing exit status comes from the trace target
        // and not from the chart.
        QVERIFY(testing::writeChart(chart, QStringLiteral("START;STOP"), QStringLiteral("1>2")));
        // The chart's bytes before any run, to compare with at the end. A failed read gives an
        // empty array, which would then differ from the file.
        const QByteArray before = [&] {
            QFile f(chart);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // The targets are a folder, the chart itself, the chart by a roundabout path, and a file
        // in a folder that does not exist. The third has a different spelling from the chart
        // argument, so comparing the two paths as text would not catch it.
        const struct {
            QString target;
            int status;
        } rows[] = {
            {dir.filePath(QStringLiteral("folder")), 2},
            {dir.filePath(QStringLiteral("c.brv")), 2},
            {dir.filePath(QStringLiteral("./folder/../c.brv")), 2},
            {dir.filePath(QStringLiteral("missing/t.csv")), 2},
        };
        for (const auto &row : rows) {
            QProcess p;
            p.start(QStringLiteral(BRENVO_RUN), {QStringLiteral("--trace"), row.target, chart});
            // Also fails when the program could not be started, so no separate check for that is
            // made.
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), row.status);
            // The exit status alone is not enough: the user must get a message too. The target is
            // printed on failure because the loop does not otherwise say which row it was on.
            QVERIFY2(!p.readAllStandardError().isEmpty(), qPrintable(row.target));
        }
        QFile f(chart);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared once after all four runs, so it covers both ways of naming the chart.
        QCOMPARE(f.readAll(), before);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        // The filter lists files only, so the folder is not expected here. Hidden files are
        // included so that a leftover temporary file would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("c.brv")});
    }
};

// Makes a main() with a core application and no GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(TestTrace)
#include "tst_trace.moc"
