// Grading in-process: comparison modes and structural rules as tables (both verdicts per rule),
// the first differing line and the bounded excerpts of a failure, the pack reader's refusals
// (patterns RE2 refuses among them), the pack's digest, the status of every kind of test run with
// the output it printed, the CSV cells a spreadsheet would take for formulas, hostile
// submissions (each kept to its own charts and limits, nothing outside changed), the time limit
// looked at after every step, and the run's texts counted for the memory budget.
#include "charttext.h"

#include "grading/chartstructure.h"
#include "project/chartcache.h"
#include "project/document.h"
#include "grading/csvwriter.h"
#include "grading/exercisepack.h"
#include "grading/failuretext.h"
#include "grading/grader.h"
#include "grading/outputcomparer.h"
#include "engine/valuestack.h"
#include "engine/variablestore.h"
#include "grading/packfiles.h"
#include "grading/runclock.h"
#include "grading/studentpackwriter.h"
#include "grading/submissionguard.h"
#include "grading/testrunner.h"
#include "grading/teststatusname.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace brenvo;
using testing::writeChart;
using testing::writeFile;

namespace {

// A pack folder with pack.toml and tests given as name -> (input, output).
bool writePack(const QString &dir, const QByteArray &toml, const QList<QPair<QString, QPair<QByteArray, QByteArray>>> &tests)
{
    // Both folders are made even when no tests are given. mkpath also succeeds on a folder that
    // exists already.
    if (!QDir().mkpath(dir + QStringLiteral("/tests/sample")) || !QDir().mkpath(dir + QStringLiteral("/tests/secret")))
        return false;
    if (!writeFile(dir + QStringLiteral("/pack.toml"), toml))
        return false;
    // A name holds its folder: "sample/a" gives tests/sample/a.in and tests/sample/a.out. Just
    // sample and secret are made above, so the names used here begin with one of them.
    for (const auto &t : tests) {
        if (!writeFile(dir + QStringLiteral("/tests/") + t.first + QStringLiteral(".in"), t.second.first)
            || !writeFile(dir + QStringLiteral("/tests/") + t.first + QStringLiteral(".out"), t.second.second))
            return false;
    }
    return true;
}

// The smallest pack.toml that loads, as the first case of zipRefusals shows. Tests append further
// tables to it, which works because it ends with a line break and each addition opens with its own
// table header.
const QByteArray kMinimalToml = "[pack]\nid = \"p\"\n";

// The columns of a table of graded runs: the chart's blocks and lines, the pack's [limits], the
// test's status and a part of its message.
void addRunColumns()
{
    // Rows are filled in the order of the columns. statuses_data adds its own column after these,
    // hostileSubmissions_data before them, and their rows put the extra value in the same place.
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QByteArray>("limits");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
}

// A row of such a table.
struct RunRow {
    QString blocks, lines;
    QByteArray limits;
    QString status, message;
};
// QFETCH finds values by name in the current row, so this works just inside a test whose _data
// function called addRunColumns.
RunRow runRow()
{
    QFETCH(QString, blocks);
    QFETCH(QString, lines);
    QFETCH(QByteArray, limits);
    QFETCH(QString, status);
    QFETCH(QString, message);
    // Filled by position: the order must be that of the members. Four of the five are QStrings, so
    // the compiler would not notice two of them swapped.
    return RunRow{blocks, lines, limits, status, message};
}

// Every entry under dir, links not followed: path, link target or size, time and (for small
// files) a digest of the contents.
QStringList snapshot(const QString &dir)
{
    // hostileSubmissions takes one snapshot before grading and one after it and compares them. A
    // file added, removed, rewritten or touched shows up as a differing entry.
    QStringList s;
    // System brings FIFOs into the list, and Hidden brings dot files. Subdirectories without
    // FollowSymlinks goes down into real folders but not into linked ones.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo i = it.fileInfo();
        QString entry = i.filePath() + QLatin1Char(' ');
        if (i.isSymLink()) {
            entry += QStringLiteral("-> ") + i.symLinkTarget();
        } else {
            entry += QString::number(i.size()) + QLatin1Char(' ') + QString::number(i.lastModified().toMSecsSinceEpoch());
            QFile f(i.filePath());
            // The order of the conditions matters: isFile() is false for a FIFO, so it is never
            // opened, which would wait for a writer. The size bound keeps the 8 GB files from
            // being read and hashed.
            if (i.isFile() && i.size() < 1024 * 1024 && f.open(QIODevice::ReadOnly))
                entry += QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
        }
        s << entry;
    }
    // QDirIterator promises no order, so two unsorted lists of the same folder could differ.
    s.sort();
    return s;
}

// A chart doubling x from "a" `times` times (x then holds 2^times characters), then the blocks
// of `rest` (numbered on from 6, the first joined to the doubling's end, the rest given by
// restLines).
struct Doubling {
    QString blocks, lines;
};
// Blocks 1 to 3 set x to "a" and k to 0; blocks 4 to 6 are the loop, left from block 4 by Όχι to
// block 7, the first of rest. With times = 3, x becomes aa, aaaa and then 8 characters, 2^3. arg()
// fills the count before rest is appended, so a percent sign in rest is left alone.
Doubling doubling(int times, const QString &rest, const QString &restLines)
{
    return Doubling{QStringLiteral("START;DEFINITION,x,a;DEFINITION,k,0;IF_LESS,k,%1;JOIN,x,x,x;ADD,k,1,k;").arg(times) + rest,
                    QStringLiteral("1>2;2>3;3>4;4>5:Ναι;5>6;6>4;4>7:Όχι;") + restLines};
}

// Clocks that move on by a tick at every reading of the wall clock; the thread gets the given
// share of the CPU.
class TickingClock : public RunClock
{
public:
    // The time depends just on how often the wall clock was read, not on the machine, so a test
    // can say after which step a limit must be reached.
    TickingClock(qint64 tickNs, double cpuShare)
        : m_tick(tickNs)
        , m_share(cpuShare)
    {
    }
    // The reading moves the clock first, so the first one gives one tick and not 0.
    qint64 wallNs() const override { return m_now += m_tick; }
    // Does not move the clock: it gives the share of the wall time last read. With ticks of 1 ms
    // and a share of 0.5, four wall readings mean 2 ms of CPU time.
    qint64 threadCpuNs() const override { return qint64(double(m_now) * m_share); }

private:
    qint64 m_tick;
    double m_share;
    // Mutable because the RunClock methods are const, while a reading has to move the clock.
    mutable qint64 m_now = 0;
};

// Clocks that stand still until the given reading of the wall clock, from which on a second
// has passed, all of it the thread's; they count the readings.
class JumpingClock : public RunClock
{
public:
    // jumpAt counts from 1. With 4, readings 1 to 3 give 0 and the fourth gives a full second,
    // which is 200 times the 5 ms limit used with this clock.
    explicit JumpingClock(int jumpAt)
        : m_jumpAt(jumpAt)
    {
    }
    // Counts the reading before comparing, so the reading with number m_jumpAt already shows the
    // jump.
    qint64 wallNs() const override { return ++m_readings >= m_jumpAt ? kSecond : 0; }
    // Is not counted as a reading and follows the last wall reading, so the two clocks agree at
    // every moment.
    qint64 threadCpuNs() const override { return m_readings >= m_jumpAt ? kSecond : 0; }
    int readings() const { return m_readings; }

private:
    static constexpr qint64 kSecond = 1000000000;
    int m_jumpAt;
    mutable int m_readings = 0;
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name without the ending, which
// then runs once for each row. The tests that need files build them in a temporary folder of their
// own, so none depends on what another left behind. Expected messages are Greek, since these
// classes are called directly and not through the program's translation.
class TestGrading : public QObject
{
    Q_OBJECT

private slots:
    void compareModes_data();
    void compareModes();
    void firstDifferingLine_data();
    void firstDifferingLine();
    void failureExcerpts();
    void patternRefusals_data();
    void patternRefusals();
    void csvFields_data();
    void csvFields();
    void ruleDescriptions();
    void structureRules_data();
    void structureRules();
    void ruleSyntax_data();
    void ruleSyntax();
    void packRefusals_data();
    void packRefusals();
    void zipRefusals();
    void digestSameForFolderAndZip();
    void statuses_data();
    void statuses();
    void callsLeavingTheSubmission_data();
    void callsLeavingTheSubmission();
    void hostileSubmissions_data();
    void hostileSubmissions();
    void timeLimitLookedAtAfterEveryStep_data();
    void timeLimitLookedAtAfterEveryStep();
    void heavyStepsStopAtTheLimit();
    void oneHeavyStepStopsAtTheLimit_data();
    void oneHeavyStepStopsAtTheLimit();
    void calledChartsAreReadBeforeTheClock();
    void runTextsAreCounted();
    void givenChartsInTheStudentPack();
    void scoreAndRequiredChecks();
    void studentPackLeavesOutTeacherFiles();
};

void TestGrading::compareModes_data()
{
    QTest::addColumn<QString>("mode");
    // Both letters may stand together, as in "ca", and an empty text leaves both switches off.
    QTest::addColumn<QString>("options"); // letters: c ignore_case, a ignore_accents
    QTest::addColumn<double>("absTol");
    QTest::addColumn<double>("relTol");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<bool>("matches");

    QTest::newRow("exact same") << "exact" << "" << 0.0 << 0.0 << "a\nb\n" << "a\nb\n" << true;
    QTest::newRow("exact trailing blank") << "exact" << "" << 0.0 << 0.0 << "a\n" << "a \n" << false;
    // exact keeps the carriage return, so the same output with Windows line ends is wrong here and
    // right in the next row's mode.
    QTest::newRow("exact crlf") << "exact" << "" << 0.0 << 0.0 << "a\n" << "a\r\n" << false;
    QTest::newRow("lines crlf") << "lines" << "" << 0.0 << 0.0 << "a\nb\n" << "a\r\nb\r\n" << true;
    // In lines mode blanks and tabs at the end of a line don't count, nor do empty lines at the
    // end of the text, nor a missing last line break. Blanks at the start of a line and empty
    // lines within the text do count, as the next two rows show.
    QTest::newRow("lines trailing blanks") << "lines" << "" << 0.0 << 0.0 << "a\nb" << "a  \nb\t\n\n\n" << true;
    QTest::newRow("lines leading blank differs") << "lines" << "" << 0.0 << 0.0 << "a" << " a" << false;
    QTest::newRow("lines inner empty line differs") << "lines" << "" << 0.0 << 0.0 << "a\nb" << "a\n\nb" << false;
    // A line break separates tokens like a blank does: both texts are the three tokens x, = and 5.
    QTest::newRow("tokens spacing") << "tokens" << "" << 0.0 << 0.0 << "x = 5\n" << "x   =\n5" << true;
    QTest::newRow("tokens case differs") << "tokens" << "" << 0.0 << 0.0 << "Άθροισμα" << "άθροισμα" << false;
    QTest::newRow("tokens ignore_case") << "tokens" << "c" << 0.0 << 0.0 << "ΆΘΡΟΙΣΜΑ" << "άθροισμα" << true;
    QTest::newRow("tokens accents differ") << "tokens" << "" << 0.0 << 0.0 << "Άθροισμα" << "Αθροισμα" << false;
    QTest::newRow("tokens ignore_accents tonos") << "tokens" << "a" << 0.0 << 0.0 << "Άθροισμα" << "Αθροισμα" << true;
    QTest::newRow("tokens ignore_accents dialytika") << "tokens" << "a" << 0.0 << 0.0 << "προϊόν" << "προιον" << true;
    // Dropping accents also makes the final sigma ς equal to σ, although that is not an accent.
    QTest::newRow("tokens ignore_accents final sigma") << "tokens" << "a" << 0.0 << 0.0 << "αριθμός" << "αριθμοσ" << true;
    // ignore_accents leaves the case alone: capital and small letters still differ until
    // ignore_case is added, as in the next row.
    QTest::newRow("tokens accents still need case") << "tokens" << "a" << 0.0 << 0.0 << "ΆΘΡΟΙΣΜΑ" << "αθροισμα" << false;
    QTest::newRow("tokens both") << "tokens" << "ca" << 0.0 << 0.0 << "ΆΘΡΟΙΣΜΑ ΌΛΩΝ" << "αθροισμα ολων" << true;
    QTest::newRow("tokens count differs") << "tokens" << "" << 0.0 << 0.0 << "a b" << "a b c" << false;
    QTest::newRow("number equal writing") << "number" << "" << 0.0 << 0.0 << "x = 2.50" << "x = 2.5" << true;
    // A decimal comma reads as a decimal point, even with both tolerances at 0.
    QTest::newRow("number comma") << "number" << "" << 0.0 << 0.0 << "x = 2,5" << "x = 2.5" << true;
    // The difference is 3.2 - 3.14159 = 0.05841, above 0.01. In the next row it is 0.00159, below
    // it.
    QTest::newRow("number outside abs_tol") << "number" << "" << 0.01 << 0.0 << "3.14159" << "3.2" << false;
    QTest::newRow("number inside abs_tol") << "number" << "" << 0.01 << 0.0 << "3.14159" << "3.14" << true;
    // The difference of 500 is 0.0005 of a million, within 0.001. The 2000 of the next row are
    // 0.002 of it, outside.
    QTest::newRow("number inside rel_tol") << "number" << "" << 0.0 << 0.001 << "1000000" << "1000500" << true;
    QTest::newRow("number outside rel_tol") << "number" << "" << 0.0 << 0.001 << "1000000" << "1002000" << false;
    // The tolerance of 1.0 is for numbers: words must be written alike, case included. A number
    // against a word never matches, as the next row shows.
    QTest::newRow("number words exact") << "number" << "" << 1.0 << 0.0 << "Sum 5" << "sum 5" << false;
    QTest::newRow("number word against number") << "number" << "" << 1.0 << 0.0 << "5" << "five" << false;
    // In regex mode the expected text is the pattern, and it must match the whole output. The next
    // row shows that a match of one part is not enough.
    QTest::newRow("regex whole") << "regex" << "" << 0.0 << 0.0 << "Άθροισμα = \\d+\\n" << "Άθροισμα = 15\n" << true;
    QTest::newRow("regex part only") << "regex" << "" << 0.0 << 0.0 << "\\d+" << "x 15" << false;
    // (?s) lets the dot run over the line break, so one pattern can cover the prompt line and the
    // result line. The last row of the table is the case without it.
    QTest::newRow("regex multi-line") << "regex" << "" << 0.0 << 0.0 << "(?s)Δώσε.*= 15\\s*" << "Δώσε N: >5\nΆθροισμα = 15\n" << true;
    // Backtracking engines give up on this one and call a right output wrong; RE2 does not backtrack.
    QTest::newRow("regex nested repetition") << "regex" << "" << 0.0 << 0.0 << "(a+)+b|a*" << QString(5000, QLatin1Char('a')) << true;
    // The same kind of nesting where the c at the end rules out a match: the answer must be no,
    // and it must come without trying the countless ways to split 5000 letters.
    QTest::newRow("regex nested repetition fails") << "regex" << "" << 0.0 << 0.0 << "(a+)+b" << QString(5000, QLatin1Char('a')) + "c" << false;
    QTest::newRow("regex Greek case folding") << "regex" << "" << 0.0 << 0.0 << "(?i)άθροισμα = \\d+" << "ΆΘΡΟΙΣΜΑ = 15" << true;
    QTest::newRow("regex dot stops at line end") << "regex" << "" << 0.0 << 0.0 << "a.*b" << "a\nb" << false;
}

void TestGrading::compareModes()
{
    QFETCH(QString, mode);
    QFETCH(QString, options);
    QFETCH(double, absTol);
    QFETCH(double, relTol);
    QFETCH(QString, expected);
    QFETCH(QString, actual);
    QFETCH(bool, matches);
    CompareOptions o;
    // A mode misspelt in the table fails here, before a comparison in some other mode could give a
    // verdict by chance.
    QVERIFY(CompareOptions::modeOf(mode, o.mode));
    o.ignoreCase = options.contains(QLatin1Char('c'));
    o.ignoreAccents = options.contains(QLatin1Char('a'));
    o.absTol = absTol;
    o.relTol = relTol;
    QCOMPARE(OutputComparer::matches(expected, actual, o), matches);
}

void TestGrading::firstDifferingLine_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("actual");
    // Lines count from 1. 0 means that no differing line can be named.
    QTest::addColumn<int>("line");
    QTest::newRow("lines second") << "lines" << "a\nb\nc\n" << "a\nx\nc\n" << 2;
    QTest::newRow("lines missing last") << "lines" << "a\nb\n" << "a\n" << 2;
    QTest::newRow("lines extra") << "lines" << "a\n" << "a\nb\n" << 2;
    QTest::newRow("lines blanks at end equal") << "lines" << "a\nb" << "a \r\nb\n\n" << 0;
    QTest::newRow("exact blank at end") << "exact" << "a\nb\n" << "a\nb \n" << 2;
    QTest::newRow("exact missing final break") << "exact" << "a\n" << "a" << 2;
    QTest::newRow("tokens spacing equal") << "tokens" << "x = 5\ny\n" << "x   =  5\nz\n" << 2;
    QTest::newRow("number within tolerance") << "number" << "2.5\n3\n" << "2,50\n4\n" << 2;
    // The pattern is matched against the whole output, so no single line can be blamed even though
    // the output is wrong.
    QTest::newRow("regex none") << "regex" << "a+" << "b" << 0;
}

void TestGrading::firstDifferingLine()
{
    QFETCH(QString, mode);
    QFETCH(QString, expected);
    QFETCH(QString, actual);
    QFETCH(int, line);
    // Only the mode is set. The number row relies on the default tolerances: 2,50 must equal 2.5,
    // while 4 must differ from 3.
    CompareOptions o;
    QVERIFY(CompareOptions::modeOf(mode, o.mode));
    QCOMPARE(OutputComparer::firstDifferingLine(expected, actual, o), line);
}

void TestGrading::failureExcerpts()
{
    PackTest test;
    test.hint = QStringLiteral("Μέτρα από το 1.");
    QString expected, actual;
    for (int i = 1; i <= 1000; ++i) {
        expected += QStringLiteral("γραμμή %1\n").arg(i);
        actual += QStringLiteral("γραμμή %1\n").arg(i == 700 ? 0 : i);
    }
    test.expected = expected;
    TestResult r;
    r.status = TestStatus::WrongOutput;
    FailureText::fill(r, test, actual);
    QVERIFY(r.compared);
    QCOMPARE(r.diffLine, 700);
    // Far from the start: the excerpts begin a few lines before the difference, both at the same
    // line, each bounded and marked as cut.
    QVERIFY(r.excerptLine > 600 && r.excerptLine < 700);
    // An excerpt begins with a whole line, and with the very one excerptLine names, so the line
    // numbers that details() prints are right.
    QVERIFY(r.actual.startsWith(QStringLiteral("γραμμή %1\n").arg(r.excerptLine)));
    QVERIFY(r.expected.startsWith(QStringLiteral("γραμμή %1\n").arg(r.excerptLine)));
    // The one character beyond the limit is the ellipsis that marks the cut.
    QCOMPARE(r.actual.size(), FailureText::kExcerptLimit + 1);
    QVERIFY(r.actual.endsWith(QChar(0x2026)));
    const QString text = FailureText::details(r, true);
    QVERIFY2(text.contains(QStringLiteral("» 700| γραμμή 0\n")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("» 700| γραμμή 700\n")));
    QVERIFY(text.contains(QStringLiteral("Υπόδειξη: Μέτρα από το 1.")));
    QVERIFY(!FailureText::details(r, false).contains(QStringLiteral("γραμμή 700\n")));
    QVERIFY(FailureText::details(r, false).contains(QStringLiteral("» 700| γραμμή 0\n")));

    // Near the start: from line 1, uncut.
    test.expected = QStringLiteral("Δώσε N: >5\nΆθροισμα = 15\n");
    TestResult near;
    FailureText::fill(near, test, QStringLiteral("Δώσε N: >5\n"));
    QCOMPARE(near.excerptLine, 1);
    QCOMPARE(near.diffLine, 2);
    QCOMPARE(near.actual, QStringLiteral("Δώσε N: >5\n"));
    QCOMPARE(FailureText::details(near, true),
             QStringLiteral("Αναμενόμενη έξοδος:\n  1| Δώσε N: >5\n» 2| Άθροισμα = 15\nΈξοδος του διαγράμματος:\n"
                            "  1| Δώσε N: >5\nΠρώτη διαφορά στη γραμμή 2.\nΥπόδειξη: Μέτρα από το 1.\n"));
    // An empty output is named in words instead of leaving a heading with nothing under it.
    TestResult silent;
    FailureText::fill(silent, test, QString());
    QVERIFY(FailureText::details(silent, false).contains(QStringLiteral("(καμία έξοδος)")));
}

void TestGrading::patternRefusals_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QString>("where");
    QTest::newRow("unclosed group") << QByteArray("Άθροισμα = (\\d+\n") << "tests/sample/a.out:1";
    QTest::newRow("look-behind, on line 2") << QByteArray("Δώσε N: >\\d+\n(?<=x)y\n") << "tests/sample/a.out:2";
    QTest::newRow("back reference") << QByteArray("(a)\\1") << "tests/sample/a.out:1";
}

void TestGrading::patternRefusals()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QString, where);
    QTemporaryDir dir;
    // With compare = "regex" the .out files are patterns, and they are compiled while the pack
    // loads. A bad one is refused there, before a submission is graded with it.
    QVERIFY(writePack(dir.path(), kMinimalToml + "[grading]\ncompare = \"regex\"\n", {{"sample/a", {"", pattern}}}));
    ExercisePack pack;
    PackError error;
    QVERIFY(!pack.load(dir.path(), &error));
    QVERIFY2(error.text().startsWith(where + QStringLiteral(": ")), qPrintable(error.text()));
    QVERIFY2(error.text().contains(QStringLiteral("RE2")), qPrintable(error.text()));
}

void TestGrading::csvFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "alice" << "alice";
    // Two steps: the leading = gets an apostrophe in front, then the field is quoted because it
    // contains quotes, and these are doubled.
    QTest::newRow("formula") << "=HYPERLINK(\"x\")" << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "+1" << "'+1";
    QTest::newRow("minus") << "-2+3" << "'-2+3";
    QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
    QTest::newRow("tab") << "\t=1" << "'\t=1";
    // A carriage return is both a sign to guard against and a reason to quote, so the field gets
    // the apostrophe and the quotes. The tab above gets just the apostrophe.
    QTest::newRow("carriage return") << "\r=1" << "\"'\r=1\"";
    // Just the first character decides: a sign further in leaves the field as it is.
    QTest::newRow("inner sign") << "a=b" << "a=b";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    QTest::newRow("empty") << "" << "";
}

void TestGrading::csvFields()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(CsvWriter::field(text), field);
}

void TestGrading::ruleDescriptions()
{
    QCOMPARE(StructureRule::describe("UsesLoop"), QStringLiteral("Χρησιμοποιεί επανάληψη"));
    // The negated rule has a wording of its own and is not the plain one with a prefix.
    QCOMPARE(StructureRule::describe("Not:UsesLoop"), QStringLiteral("Χωρίς επανάληψη"));
    QCOMPARE(StructureRule::describe("MaxBlocks:8"), QStringLiteral("Έως 8 αντικείμενα"));
    QCOMPARE(StructureRule::describe("Calls:fact"), QStringLiteral("Καλεί τη συνάρτηση fact"));
    QCOMPARE(StructureRule::describe("Not:Calls"), QStringLiteral("Χωρίς κλήση συνάρτησης"));
    // A rule that is not known comes back as written.
    QCOMPARE(StructureRule::describe("UsesMagic"), QStringLiteral("UsesMagic"));
}

void TestGrading::structureRules_data()
{
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("calleeBlocks"); // sub.brv beside the chart (empty: none)
    QTest::addColumn<QString>("calleeLines");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("message"); // a part of the failure message

    // Blocks are numbered from 1 in the order they stand here. In the lines, "4>5:Ναι" joins block
    // 4 to block 5 by its yes branch.
    const QString straight = "START;INPUT,Δώσε:,n;OUTPUT,x,n;STOP";
    const QString straightLines = "1>2;2>3;3>4";
    const QString loop = "START;DEFINITION,i,0;INTERSECTION;IF_LESS,i,3;ADD,i,1,i;STOP";
    const QString loopLines = "1>2;2>3;3>4;4>5:Ναι;5>3;4>6:Όχι";
    const QString decision = "START;INPUT,a,a;IF_GREATER,a,0;OUTPUT,p;OUTPUT,n;STOP";
    const QString decisionLines = "1>2;2>3;3>4:Ναι;3>5:Όχι;4>6;5>6";
    const QString call = "START;FUNCTION,sub,1,r;STOP";
    const QString callLines = "1>2;2>3";
    const QString sub = "START;STOP";
    const QString subLines = "1>2";
    // sub counts Param down and calls itself with the smaller value, going straight to STOP when
    // Param is no longer above 0.
    const QString recursive = "START;IF_GREATER,Param,0;SUBTRACT,Param,1,m;FUNCTION,sub,m,r;STOP";
    const QString recursiveLines = "1>2;2>3:Ναι;3>4;4>5;2>5:Όχι";
    // No line leads to block 4, the ADD. In deadEnd below it is the other way round: block 4 is
    // reached from block 2, but no line leaves it.
    const QString unreachable = "START;OUTPUT,a;STOP;ADD,x,1,x";
    const QString unreachableLines = "1>2;2>3";
    const QString deadEnd = "START;IF_LESS,1,2;STOP;OUTPUT,stuck";
    const QString deadEndLines = "1>2;2>3:Όχι;2>4:Ναι";

    QTest::newRow("UsesLoop yes") << loop << loopLines << "" << "" << "UsesLoop" << true << "";
    QTest::newRow("UsesLoop no") << straight << straightLines << "" << "" << "UsesLoop" << false << "δεν έχει βρόχο";
    // The main chart is just a call and has no loop. The rule passes because the structure takes
    // in the charts called as well.
    QTest::newRow("UsesLoop in a called chart") << call << callLines << loop << loopLines << "UsesLoop" << true << "";
    QTest::newRow("Not:UsesLoop with loop") << loop << loopLines << "" << "" << "Not:UsesLoop" << false << "έχει βρόχο";
    QTest::newRow("Not:UsesLoop straight") << straight << straightLines << "" << "" << "Not:UsesLoop" << true << "";
    QTest::newRow("UsesDecision yes") << decision << decisionLines << "" << "" << "UsesDecision" << true << "";
    QTest::newRow("UsesDecision no") << straight << straightLines << "" << "" << "UsesDecision" << false << "απόφασης";
    QTest::newRow("UsesDecision unreachable only") << unreachable << unreachableLines << "" << "" << "UsesDecision" << false << "απόφασης";
    QTest::newRow("UsesInput yes") << straight << straightLines << "" << "" << "UsesInput" << true << "";
    QTest::newRow("UsesInput no") << loop << loopLines << "" << "" << "UsesInput" << false << "εισόδου";
    QTest::newRow("UsesOutput yes") << straight << straightLines << "" << "" << "UsesOutput" << true << "";
    QTest::newRow("UsesOutput no") << loop << loopLines << "" << "" << "UsesOutput" << false << "εξόδου";
    QTest::newRow("Calls yes") << call << callLines << sub << subLines << "Calls" << true << "";
    QTest::newRow("Calls no") << straight << straightLines << "" << "" << "Calls" << false << "δεν καλεί";
    QTest::newRow("Calls:NAME yes") << call << callLines << sub << subLines << "Calls:sub" << true << "";
    QTest::newRow("Calls:NAME other") << call << callLines << sub << subLines << "Calls:fact" << false << "\"fact\"";
    QTest::newRow("Not:Calls:NAME") << call << callLines << sub << subLines << "Not:Calls:sub" << false << "\"sub\"";
    // The main chart calls sub once and is not part of the recursion. It is enough that a called
    // chart calls itself.
    QTest::newRow("Recursively yes") << call << callLines << recursive << recursiveLines << "Recursively" << true << "";
    QTest::newRow("Recursively no") << call << callLines << sub << subLines << "Recursively" << false << "αναδρομή";
    // The chart has exactly 4 blocks, so the bound itself is allowed. START and STOP are counted:
    // the loop chart of the next row has 6 with them.
    QTest::newRow("MaxBlocks within") << straight << straightLines << "" << "" << "MaxBlocks:4" << true << "";
    QTest::newRow("MaxBlocks over") << loop << loopLines << "" << "" << "MaxBlocks:5" << false << "έως 5 αντικείμενα, αλλά το διάγραμμα έχει 6";
    QTest::newRow("NoUnreachable yes") << loop << loopLines << "" << "" << "NoUnreachable" << true << "";
    QTest::newRow("NoUnreachable no") << unreachable << unreachableLines << "" << "" << "NoUnreachable" << false
                                      << "Το αντικείμενο \"x ← x + 1\" δεν είναι προσβάσιμο από την Αρχή.";
    QTest::newRow("NoDeadEnd yes") << decision << decisionLines << "" << "" << "NoDeadEnd" << true << "";
    QTest::newRow("NoDeadEnd no") << deadEnd << deadEndLines << "" << "" << "NoDeadEnd" << false << "δεν υπάρχει δρόμος προς το Τέλος";
    // Each block has a line leading on, yet no way reaches a STOP. The rule looks for a way to the
    // end, not just for a missing line.
    QTest::newRow("NoDeadEnd endless loop") << "START;INTERSECTION;OUTPUT,a" << "1>2;2>3;3>2" << "" << "" << "NoDeadEnd" << false << "Τέλος";
}

void TestGrading::structureRules()
{
    QFETCH(QString, blocks);
    QFETCH(QString, lines);
    QFETCH(QString, calleeBlocks);
    QFETCH(QString, calleeLines);
    QFETCH(QString, rule);
    QFETCH(bool, passes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(writeChart(dir.filePath("main.brv"), blocks, lines));
    // For rows without a called chart sub.brv is not written, so a chart of that name exists just
    // where a row means it to.
    if (!calleeBlocks.isEmpty())
        QVERIFY(writeChart(dir.filePath("sub.brv"), calleeBlocks, calleeLines));
    const SubmissionGuard guard(dir.path());
    ChartStructure s;
    QVERIFY(s.load(dir.filePath("main.brv"), &guard));
    StructureRule r;
    QVERIFY(StructureRule::parse(rule, r));
    QString why;
    QCOMPARE(s.evaluate(r, &why), passes);
    QVERIFY2(why.contains(message), qPrintable(why));
    // Closes a gap in the line above: a text contains the empty text in any case, so for passing
    // rows that check proves nothing. The reason must be empty exactly when the rule passes.
    QCOMPARE(why.isEmpty(), passes);
}

void TestGrading::ruleSyntax_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "UsesLoop" << true;
    QTest::newRow("negated") << "Not:NoDeadEnd" << true;
    QTest::newRow("calls named") << "Calls:fact" << true;
    // A colon with nothing after it is refused, while plain Calls, asking for a call of whatever
    // chart, is a valid rule.
    QTest::newRow("calls empty name") << "Calls:" << false;
    QTest::newRow("max blocks") << "MaxBlocks:8" << true;
    QTest::newRow("max blocks no number") << "MaxBlocks:x" << false;
    // MaxBlocks means nothing without its number, while UsesLoop in the next row takes no
    // argument: both mistakes are refused.
    QTest::newRow("max blocks none") << "MaxBlocks" << false;
    QTest::newRow("argument on plain rule") << "UsesLoop:3" << false;
    QTest::newRow("unknown") << "UsesMagic" << false;
    QTest::newRow("lower case") << "usesloop" << false;
}

void TestGrading::ruleSyntax()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    StructureRule r;
    QCOMPARE(StructureRule::parse(text, r), valid);
}

void TestGrading::packRefusals_data()
{
    QTest::addColumn<QByteArray>("toml");
    QTest::addColumn<QString>("where"); // "file:line"
    QTest::addColumn<QString>("reason"); // a part of it

    // The value missing after "title =" is reported on its own line, 3. No part of the reason is
    // expected here, as the empty text matches whatever is said.
    QTest::newRow("syntax") << QByteArray("[pack]\nid = \"p\"\ntitle = \n") << "pack.toml:3" << "";
    // A table that isn't there has no line, so the message names just the file.
    QTest::newRow("no pack table") << QByteArray("[limits]\nsteps = 5\n") << "pack.toml" << "[pack]";
    // A missing key is reported at the line of the table it belongs to, here 1. A key with a bad
    // value, as in the next row, is reported at the key's own line.
    QTest::newRow("no id") << QByteArray("[pack]\ntitle = \"x\"\n") << "pack.toml:1" << "id";
    QTest::newRow("bad id") << QByteArray("[pack]\nid = \"a b/c\"\n") << "pack.toml:2" << "id";
    QTest::newRow("steps text") << QByteArray("[pack]\nid = \"p\"\n[limits]\nsteps = \"many\"\n") << "pack.toml:4" << "steps";
    QTest::newRow("steps negative") << QByteArray("[pack]\nid = \"p\"\n[limits]\nsteps = -1\n") << "pack.toml:4" << "steps";
    // A misspelt key is refused and not passed over: otherwise the pack would run with the default
    // limit and its writer would not notice.
    QTest::newRow("unknown key") << QByteArray("[pack]\nid = \"p\"\n[limits]\nstep = 5\n") << "pack.toml:4" << "step";
    QTest::newRow("unknown table") << QByteArray("[pack]\nid = \"p\"\n[grade]\nx = 1\n") << "pack.toml:3" << "grade";
    QTest::newRow("compare mode") << QByteArray("[pack]\nid = \"p\"\n[grading]\ncompare = \"fuzzy\"\n") << "pack.toml:4" << "fuzzy";
    QTest::newRow("show_expected") << QByteArray("[pack]\nid = \"p\"\n[grading]\nshow_expected = \"all\"\n") << "pack.toml:4" << "show_expected";
    QTest::newRow("main with folder") << QByteArray("[pack]\nid = \"p\"\n[grading]\nmain = \"../x.brv\"\n") << "pack.toml:4" << "main";
    QTest::newRow("given not a list") << QByteArray("[pack]\nid = \"p\"\n[grading]\ngiven = \"lib.brv\"\n") << "pack.toml:4" << "given";
    QTest::newRow("given with folder") << QByteArray("[pack]\nid = \"p\"\n[grading]\ngiven = [\"a/lib.brv\"]\n") << "pack.toml:4" << "given";
    // The name is well formed, but the pack has no such file. A given chart must exist when the
    // pack is loaded.
    QTest::newRow("given missing") << QByteArray("[pack]\nid = \"p\"\n[grading]\ngiven = [\"lib.brv\"]\n") << "pack.toml:4" << "lib.brv";
    QTest::newRow("given solution") << QByteArray("[pack]\nid = \"p\"\n[grading]\ngiven = [\"solution.brv\"]\n") << "pack.toml:4" << "λύση";
    QTest::newRow("memory_mb zero") << QByteArray("[pack]\nid = \"p\"\n[limits]\nmemory_mb = 0\n") << "pack.toml:4" << "memory_mb";
    QTest::newRow("check rule unknown") << QByteArray("[pack]\nid = \"p\"\n[[check]]\nrule = \"UsesMagic\"\n") << "pack.toml:4" << "UsesMagic";
    QTest::newRow("check without rule") << QByteArray("[pack]\nid = \"p\"\n[[check]]\npoints = 2\n") << "pack.toml:3" << "rule";
    QTest::newRow("check points negative") << QByteArray("[pack]\nid = \"p\"\n[[check]]\nrule = \"UsesLoop\"\npoints = -2\n") << "pack.toml:5" << "points";
    QTest::newRow("check required text") << QByteArray("[pack]\nid = \"p\"\n[[check]]\nrule = \"UsesLoop\"\nrequired = \"yes\"\n") << "pack.toml:5" << "required";
}

void TestGrading::packRefusals()
{
    QFETCH(QByteArray, toml);
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(writePack(dir.path(), toml, {}));
    ExercisePack pack;
    PackError error;
    QVERIFY(!pack.load(dir.path(), &error));
    const QString text = error.text();
    QVERIFY2(text.startsWith(where + QLatin1Char(':')), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
}

void TestGrading::zipRefusals()
{
    QTemporaryDir dir;
    // Returns an empty text when the pack is refused for the given reason, "accepted" when it
    // loads, and otherwise the other error's text. A failing comparison below therefore shows what
    // really happened.
    auto refusedWith = [&](const std::map<QByteArray, QByteArray> &files, const QString &reason) {
        const QString zip = dir.filePath("p.bpack");
        QString error;
        if (!StudentPackWriter::writeZip(zip, files, &error))
            return QStringLiteral("cannot write: ") + error;
        ExercisePack pack;
        PackError e;
        if (pack.load(zip, &e))
            return QStringLiteral("accepted");
        return e.text().contains(reason) ? QString() : e.text();
    };
    std::map<QByteArray, QByteArray> ok{{"pack.toml", kMinimalToml}};
    // The control case: the zip with pack.toml alone loads, so the refusals below come from the
    // file each of them adds.
    QCOMPARE(refusedWith(ok, QString()), QStringLiteral("accepted"));

    auto leaving = ok;
    leaving["../evil.brv"] = "x";
    QCOMPARE(refusedWith(leaving, QStringLiteral("βγαίνει έξω")), QString());
    auto absolute = ok;
    absolute["/tmp/evil.brv"] = "x";
    QCOMPARE(refusedWith(absolute, QStringLiteral("βγαίνει έξω")), QString());
    auto inner = ok;
    // The first .. goes back to the pack's top and the second one leaves it, so looking at the
    // start of a path is not enough.
    inner["tests/../../evil"] = "x";
    QCOMPARE(refusedWith(inner, QStringLiteral("βγαίνει έξω")), QString());

    auto many = ok;
    // kMaxEntries files together with pack.toml are one more than a pack may hold.
    for (int i = 0; i < PackFiles::kMaxEntries; ++i)
        many[QByteArray("f") + QByteArray::number(i)] = "";
    QCOMPARE(refusedWith(many, QStringLiteral("1000 αρχεία")), QString());

    // Compressed small, unpacked beyond the limit.
    auto big = ok;
    // Zeros shrink to almost nothing in a zip, so the size of the zip file gives no warning: what
    // counts is what comes out. One byte over the limit is enough.
    big["big.bin"] = QByteArray(int(PackFiles::kMaxBytes) + 1, '\0');
    QCOMPARE(refusedWith(big, QStringLiteral("64 MB")), QString());

    auto notUtf8 = ok;
    notUtf8["tests/sample/a.in"] = QByteArray("\xc1\xf1\xe9\xe8\xec\xfc\xf2\n"); // windows-1253
    // The expected output is good UTF-8, so the refusal can come just from the input file.
    notUtf8["tests/sample/a.out"] = "x\n";
    QCOMPARE(refusedWith(notUtf8, QStringLiteral("UTF-8")), QString());

    QVERIFY(writeFile(dir.filePath("garbage.bpack"), "not a zip at all"));
    ExercisePack pack;
    PackError e;
    QVERIFY(!pack.load(dir.filePath("garbage.bpack"), &e));
    QVERIFY(e.text().contains(QStringLiteral("zip")));
}

void TestGrading::digestSameForFolderAndZip()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("pack");
    QVERIFY(writePack(folder, kMinimalToml, {{"sample/a", {"1\n", "x\n"}}, {"secret/b", {"2\n", "y\n"}}}));
    QVERIFY(writeFile(folder + "/statement.md", "# Άσκηση\n"));
    ExercisePack fromFolder;
    PackError e;
    QVERIFY2(fromFolder.load(folder, &e), qPrintable(e.text()));
    // A SHA-256 digest has 32 bytes, written as 64 hexadecimal digits. The pattern below asks for
    // small letters.
    QCOMPARE(fromFolder.sha256().size(), 64);
    QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(fromFolder.sha256()).hasMatch());

    // The same files zipped, also under one top folder as "zip -r NAME.bpack NAME" makes it.
    QString error;
    QVERIFY(StudentPackWriter::writeZip(dir.filePath("flat.bpack"), fromFolder.files().files(), &error));
    std::map<QByteArray, QByteArray> nested;
    // Puts "pack/" before each name. If this folder weren't taken off again, the names would go
    // into the digest differently and pack.toml would not be found at the top.
    for (const auto &f : fromFolder.files().files())
        nested["pack/" + f.first] = f.second;
    QVERIFY(StudentPackWriter::writeZip(dir.filePath("nested.bpack"), nested, &error));
    for (const char *zip : {"flat.bpack", "nested.bpack"}) {
        ExercisePack fromZip;
        QVERIFY2(fromZip.load(dir.filePath(zip), &e), qPrintable(e.text()));
        QCOMPARE(fromZip.sha256(), fromFolder.sha256());
        // Both tests must be found too, the sample and the secret one: an equal digest alone does
        // not show that the zip was read as a pack.
        QCOMPARE(int(fromZip.tests().size()), 2);
    }
    // Any change of a byte changes it.
    QVERIFY(writeFile(folder + "/tests/secret/b.out", "z\n"));
    // A second object reads the folder afresh. What was changed is the expected output of a secret
    // test, so the digest covers those files as well.
    ExercisePack changed;
    QVERIFY(changed.load(folder, &e));
    QVERIFY(changed.sha256() != fromFolder.sha256());
}

void TestGrading::statuses_data()
{
    addRunColumns();
    QTest::addColumn<QString>("shown"); // what the failure's output excerpt holds ("-": none is kept)

    const QByteArray none;
    // The test's input is 3. The chart prints the prompt, > and the value read, then d = 3 * 2 =
    // 6, which is the expected output exactly. The other rows are charts that depart from this
    // one.
    QTest::newRow("pass") << "START;INPUT,n?,n;MULTIPLY,n,2,d;OUTPUT,d =,d;STOP" << "1>2;2>3;3>4;4>5" << none << "pass" << "" << "-";
    QTest::newRow("wrong-output") << "START;INPUT,n?,n;OUTPUT,d =,n;STOP" << "1>2;2>3;3>4" << none << "wrong-output" << "διαφέρει" << "n? >3\nd = 3";
    QTest::newRow("error") << "START;INPUT,n?,n;DIVIDE,n,0,d;STOP" << "1>2;2>3;3>4" << none << "error" << "11" << "n? >3\n";
    QTest::newRow("no-end") << "START;INPUT,n?,n;OUTPUT,x;STOP" << "1>2;2>3" << none << "no-end" << "δεν είναι συνδεδεμένο" << "n? >3\n";
    // The second prompt is already printed when the input runs out, so the output ends with "m? ",
    // without the > that comes with a value.
    QTest::newRow("input-exhausted") << "START;INPUT,n?,n;INPUT,m?,m;STOP" << "1>2;2>3;3>4" << none << "input-exhausted" << "είσοδο" << "n? >3\nm? ";
    // Blocks 3 and 4 go round for ever, and the limit of 500 steps is what ends the run.
    QTest::newRow("step-limit") << "START;INPUT,n?,n;INTERSECTION;ADD,n,1,n" << "1>2;2>3;3>4;4>3"
                                << QByteArray("[limits]\nsteps = 500\n") << "step-limit" << "500" << "n? >3\n";
    // The same endless loop with so many steps allowed that the 1 ms is used up first.
    QTest::newRow("time-limit") << "START;INPUT,n?,n;INTERSECTION;ADD,n,1,n" << "1>2;2>3;3>4;4>3"
                                << QByteArray("[limits]\nsteps = 1000000000\ntime_ms = 1\n") << "time-limit" << "ms" << "n? >3\n";
    // Each round prints 40 characters and a line break, so 1 KB is full after about 25 rounds, far
    // below what the other limits would have to stop.
    QTest::newRow("output-limit") << "START;INPUT,n?,n;INTERSECTION;OUTPUT,0123456789012345678901234567890123456789" << "1>2;2>3;3>4;4>3"
                                  << QByteArray("[limits]\noutput_kb = 1\n") << "output-limit" << "1 KB" << "n? >3\n0123456789";
    // The empty blocks tell the test to write a text that is no chart in place of one.
    QTest::newRow("unreadable") << "" << "" << none << "unreadable" << "" << "-";
}

void TestGrading::statuses()
{
    const RunRow row = runRow();
    QTemporaryDir dir;
    const QString packDir = dir.filePath("pack");
    QVERIFY(writePack(packDir, kMinimalToml + row.limits, {{"sample/three", {"3\n", "n? >3\nd = 6\n"}}}));
    ExercisePack pack;
    PackError e;
    QVERIFY2(pack.load(packDir, &e), qPrintable(e.text()));
    QVERIFY(QDir().mkpath(dir.filePath("subs")));
    const QString chart = dir.filePath("subs/s.brv");
    if (row.blocks.isEmpty())
        QVERIFY(writeFile(chart, "this is not a chart\r\n"));
    else
        QVERIFY(writeChart(chart, row.blocks, row.lines));
    const SubmissionResult r = Grader(pack).grade(chart, QStringLiteral("s"));
    QCOMPARE(int(r.tests.size()), 1);
    QCOMPARE(TestStatusName::of(r.tests[0].status), row.status);
    QVERIFY2(r.tests[0].message.contains(row.message), qPrintable(r.tests[0].message));
    // The pack sets no points, so its one test counts 1 and a status other than pass gives 0.
    QCOMPARE(r.score, row.status == QLatin1String("pass") ? 1.0 : 0.0);
    // The output printed until the run ended, whatever ended it.
    QFETCH(QString, shown);
    // No comparison is kept for a pass, which needs no explanation, nor for an unreadable chart,
    // which printed nothing.
    QCOMPARE(r.tests[0].compared, shown != QLatin1String("-"));
    if (r.tests[0].compared) {
        // Just the start is compared: some runs print more before they end, and how far they get
        // is not the point here.
        QVERIFY2(r.tests[0].actual.startsWith(shown), qPrintable(r.tests[0].actual));
        QCOMPARE(r.tests[0].expected, QStringLiteral("n? >3\nd = 6\n"));
    }
}

void TestGrading::callsLeavingTheSubmission_data()
{
    QTest::addColumn<QString>("callee");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("inside") << "inner" << true;
    QTest::newRow("dot-dot") << "../outside" << false;
    // The path of the temporary folder is not known while the table is built, so the test puts it
    // in place of @OUT@.
    QTest::newRow("absolute") << "@OUT@/outside" << false;
    // The link itself lies within the submission and its name has no path in it. Only following it
    // shows that the chart is outside.
    QTest::newRow("link out") << "link" << false;
    QTest::newRow("link to folder out") << "linkdir/outside" << false;
}

void TestGrading::callsLeavingTheSubmission()
{
    QFETCH(QString, callee);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    const QString root = dir.filePath("sub1");
    const QString outside = dir.filePath("out");
    QVERIFY(QDir().mkpath(root + "/sub"));
    QVERIFY(QDir().mkpath(outside));
    // The outside chart would print a secret: a refused call must never run it.
    const QString retBlocks = "START;DEFINITION,RETURN,7;OUTPUT,SECRET;STOP";
    QVERIFY(writeChart(outside + "/outside.brv", retBlocks, "1>2;2>3;3>4"));
    // The value left in RETURN goes to the caller's r, so the allowed call prints "r = 7", just
    // what the pack's test expects.
    QVERIFY(writeChart(root + "/inner.brv", "START;DEFINITION,RETURN,7;STOP", "1>2;2>3"));
    QVERIFY(writeChart(root + "/sub/inner.brv", "START;DEFINITION,RETURN,7;STOP", "1>2;2>3"));
    QVERIFY(QFile::link(outside + "/outside.brv", root + "/link.brv"));
    QVERIFY(QFile::link(outside, root + "/linkdir"));
    callee.replace("@OUT@", outside);
    // A submitted folder is graded by its main.brv.
    QVERIFY(writeChart(root + "/main.brv", "START;FUNCTION," + callee + ",1,r;OUTPUT,r =,r;STOP", "1>2;2>3;3>4"));

    QTemporaryDir packDir;
    QVERIFY(writePack(packDir.path(), kMinimalToml + "[[check]]\nrule = \"Calls\"\n[[check]]\nrule = \"UsesOutput\"\n",
                      {{"sample/a", {"", "r = 7\n"}}}));
    ExercisePack pack;
    PackError e;
    QVERIFY2(pack.load(packDir.path(), &e), qPrintable(e.text()));
    const SubmissionResult r = Grader(pack).grade(root, QStringLiteral("sub1"));
    QCOMPARE(int(r.tests.size()), 1);
    if (allowed) {
        QCOMPARE(r.tests[0].status, TestStatus::Pass);
    } else {
        QCOMPARE(r.tests[0].status, TestStatus::Error);
        QVERIFY2(r.tests[0].message.contains(QStringLiteral("απορρίφθηκε")), qPrintable(r.tests[0].message));
        // The outside chart leaves the same 7 as the inside one, but it prints SECRET first. Were
        // it run, this word would give it away.
        QVERIFY(!r.tests[0].output.contains(QStringLiteral("SECRET")));
    }
}

void TestGrading::hostileSubmissions_data()
{
    // What is graded (under subs/), the chart written both as subs/alice.brv and as
    // subs/alice/main.brv, the pack's [limits], and what the test gives.
    QTest::addColumn<QString>("submission");
    addRunColumns();

    const QByteArray none;
    // The call's result goes into r, so a callee that returns 7 gives "r = 7" and passes.
    auto calling = [](const QString &callee) { return "START;FUNCTION," + callee + ",1,r;OUTPUT,r =,r;STOP"; };
    const QString callLines = "1>2;2>3;3>4";
    // Parts of three different refusals: a link that leads out of the folder, a single file
    // calling a chart other than itself or a given one, and a name with a path in it.
    const QString outside = "οδηγεί έξω";
    const QString single = "ένα μόνο διάγραμμα";
    const QString folders = "υποφακέλων";
    QTest::newRow("file calls a given chart") << "alice.brv" << calling("lib") << callLines << none << "pass" << "";
    QTest::newRow("folder calls its own chart") << "alice" << calling("inner") << callLines << none << "pass" << "";
    // The pack's file is lib.brv: chart names are found without regard to letter case.
    QTest::newRow("folder calls a given chart") << "alice" << calling("LIB") << callLines << none << "pass" << "";
    // On the disk "t\solution.brv" is one file name with a backslash in it, and it is a link to
    // the teacher's solution. The name must not get round the look at where it leads.
    QTest::newRow("backslash link in a folder") << "alice" << calling("t\\solution") << callLines << none << "error" << outside;
    QTest::newRow("backslash link beside a file") << "alice.brv" << calling("t\\solution") << callLines << none << "error" << single;
    QTest::newRow("file calls a neighbour") << "alice.brv" << calling("bob") << callLines << none << "error" << single;
    QTest::newRow("file calls the pack's solution") << "alice.brv" << calling("solution") << callLines << none << "error" << single;
    QTest::newRow("file calls into the pack") << "alice.brv" << calling("../pack/solution") << callLines << none << "error" << folders;
    QTest::newRow("folder calls a neighbour by path") << "alice" << calling("../bob") << callLines << none << "error" << folders;
    QTest::newRow("folder calls a neighbour through a link") << "alice" << calling("link") << callLines << none << "error" << outside;
    QTest::newRow("folder calls into a subfolder") << "alice" << calling("sub/x") << callLines << none << "error" << folders;
    QTest::newRow("folder calls a missing chart") << "alice" << calling("nosuch") << callLines << none << "error" << "δεν υπάρχει";
    QTest::newRow("folder calls a huge chart") << "alice" << calling("big") << callLines << none << "error" << "4 MB";
    QTest::newRow("folder calls a FIFO") << "alice" << calling("fifo") << callLines << none << "error" << "κανονικό αρχείο";
    // c0 calls c1 and so on, down to the last chart, which returns 7. The 7 would come back up
    // through each RETURN and pass, so what stops this submission is just the number of its
    // charts.
    QTest::newRow("folder calls more charts than are kept") << "alice" << calling("c0") << callLines << none << "unreadable"
                                                           << "πολύ μεγάλη";
    // Without blocks the test writes no alice charts. huge.brv is a file it makes for each row.
    QTest::newRow("huge file") << "huge.brv" << "" << "" << none << "unreadable" << "4 MB";
    // Thirty doublings would give 2^30 characters. At two bytes a character 1 MB is reached at
    // about 2^19, so the run is stopped in the loop and the chart needs no blocks after it.
    const Doubling grow = doubling(30, "", "");
    QTest::newRow("memory: a text doubled") << "alice.brv" << grow.blocks << grow.lines
                                            << QByteArray("[limits]\nmemory_mb = 1\n") << "memory-limit" << "1 MB";
    // Copies share their text, yet each counts: 2^18 characters are half a megabyte.
    const Doubling copies = doubling(18, "DEFINITION,y,x;DEFINITION,z,x;STOP", "7>8;8>9");
    // x alone takes half a megabyte and fits. With y and z the count is 1.5 MB, over the limit,
    // though the memory really used has hardly grown.
    QTest::newRow("memory: copies of a text") << "alice.brv" << copies.blocks << copies.lines
                                              << QByteArray("[limits]\nmemory_mb = 1\n") << "memory-limit" << "1 MB";
    const Doubling heavy = doubling(23, "JOIN,x,x,y;INTERSECTION", "7>8;8>7");
    QTest::newRow("heavy steps") << "alice.brv" << heavy.blocks << heavy.lines
                                 << QByteArray("[limits]\nsteps = 1000000000\ntime_ms = 1\n") << "time-limit" << "ms";
    // No loop: one step joins two texts of 3 million characters, the next two of 6 million,
    // then one compares them, each far longer than the limit.
    const QString longText(3000000, QLatin1Char('a'));
    QTest::newRow("one heavy step") << "alice.brv" << "START;DEFINITION,x," + longText + ";JOIN,x,x,y;JOIN,y,y,z;COMP,z,z,r;OUTPUT,r =,r;STOP"
                                    << "1>2;2>3;3>4;4>5;5>6;6>7" << QByteArray("[limits]\ntime_ms = 1\n") << "time-limit" << "ms";
    QTest::newRow("window block") << "alice.brv" << "START;WINDOW;STOP" << "1>2;2>3" << none << "error" << "παράθυρο χρήστη";
    // alice.brv calls itself without a condition to stop. A single file may call its own chart, so
    // the call is not refused and the stack is what ends the run.
    QTest::newRow("stack overflow") << "alice.brv" << calling("alice") << callLines << none << "error" << "Υπερχείλιση σωρού";
}

void TestGrading::hostileSubmissions()
{
    QFETCH(QString, submission);
    const RunRow row = runRow();
    QTemporaryDir dir;
    const QString root = dir.path();
    // Whatever the teacher keeps beside the submissions prints SECRET when run.
    const QString secret = "START;DEFINITION,RETURN,7;OUTPUT,SECRET;STOP";
    const QString ret7 = "START;DEFINITION,RETURN,7;STOP";
    QVERIFY(QDir().mkpath(root + "/teacher"));
    QVERIFY(writeChart(root + "/teacher/solution.brv", secret, "1>2;2>3;3>4"));
    const QString packDir = root + "/pack";
    // The row's limits stand between two tables: they bring their own header and line break, or
    // are empty. lib.brv has to be written before the pack is loaded, since a given chart that is
    // missing is refused.
    QVERIFY(writePack(packDir, kMinimalToml + "[grading]\ngiven = [\"lib.brv\"]\n" + row.limits + "[[check]]\nrule = \"Calls\"\n",
                      {{"sample/a", {"", "r = 7\n"}}}));
    QVERIFY(writeChart(packDir + "/lib.brv", ret7, "1>2;2>3"));
    QVERIFY(writeChart(packDir + "/solution.brv", secret, "1>2;2>3;3>4"));
    const QString subs = root + "/subs";
    QVERIFY(QDir().mkpath(subs + "/alice/sub"));
    QVERIFY(writeChart(subs + "/bob.brv", secret, "1>2;2>3;3>4"));
    QVERIFY(QFile::link(root + "/teacher/solution.brv", subs + "/t\\solution.brv"));
    QVERIFY(QFile::link(root + "/teacher/solution.brv", subs + "/alice/t\\solution.brv"));
    // The target is relative to the folder of the link, so ../bob.brv is bob.brv beside the folder
    // alice.
    QVERIFY(QFile::link("../bob.brv", subs + "/alice/link.brv"));
    QVERIFY(writeChart(subs + "/alice/inner.brv", ret7, "1>2;2>3"));
    QVERIFY(writeChart(subs + "/alice/sub/x.brv", ret7, "1>2;2>3"));
    // A chain of calls through more charts than a submission's chart cache keeps.
    for (int k = 0; k <= ChartCache::kMaxKept + 1; ++k)
        QVERIFY(writeChart(subs + QStringLiteral("/alice/c%1.brv").arg(k),
                           k <= ChartCache::kMaxKept ? QStringLiteral("START;FUNCTION,c%1,1,RETURN;STOP").arg(k + 1) : ret7,
                           "1>2;2>3"));
    // Files far beyond the limit, without taking the disk: reading one whole would take minutes.
    // Reading a FIFO would wait for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(subs + "/alice/fifo.brv").constData(), 0600), 0);
    for (const QString &huge : {subs + "/huge.brv", subs + "/alice/big.brv"}) {
        QFile f(huge);
        // The qint64 is needed: 8 << 30 does not fit an int. resize() makes the file long without
        // writing its contents.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(8) << 30));
    }
    if (!row.blocks.isEmpty()) {
        // The same chart is written as a single file and as a folder's main chart, so a row picks
        // the kind of submission just by its path.
        QVERIFY(writeChart(subs + "/alice.brv", row.blocks, row.lines));
        QVERIFY(writeChart(subs + "/alice/main.brv", row.blocks, row.lines));
    }
    ExercisePack pack;
    PackError e;
    QVERIFY2(pack.load(packDir, &e), qPrintable(e.text()));
    // Taken after the last file is written and the pack is loaded, so a difference at the end can
    // come just from grading or from the structure reader.
    const QStringList before = snapshot(root);

    const Grader grader(pack);
    const QString path = subs + "/" + submission;
    const SubmissionResult r = grader.grade(path, QStringLiteral("alice"));
    QCOMPARE(int(r.tests.size()), 1);
    QCOMPARE(TestStatusName::of(r.tests[0].status), row.status);
    QVERIFY2(r.tests[0].message.contains(row.message), qPrintable(r.tests[0].message));
    QVERIFY(!r.tests[0].output.contains("SECRET"));
    // The structure reader reads what the run may open, nothing else.
    const SubmissionGuard guard = grader.guardFor(path);
    ChartStructure structure;
    // The result is not checked, because some rows have charts that are refused. What matters is
    // which files the structure took in, and that is asked for next.
    structure.load(submission == "alice" ? path + "/main.brv" : path, &guard);
    // The ban on /pack/ holds for the rows that call lib too, although the pack folder holds that
    // chart.
    for (const QString &chart : structure.chartPaths())
        QVERIFY2(!chart.contains("teacher") && !chart.contains("/pack/") && !chart.contains("bob") && !chart.contains("/sub/"),
                 qPrintable(chart));
    // The FIFO, the links and the huge files must be as before too, down to the times of the
    // files.
    QCOMPARE(snapshot(root), before);
}

void TestGrading::timeLimitLookedAtAfterEveryStep_data()
{
    QTest::addColumn<double>("cpuShare");
    // At full share step 4 brings the thread to (4 + 1) * 1 ms = 5 ms, at half share step 9 to (9
    // + 1) * 0.5 ms = 5 ms. One step more is allowed.
    QTest::addColumn<int>("fewest");
    QTest::addColumn<int>("most");
    // The clocks move on by 1 ms at every reading of the wall clock, one reading a step (the
    // first before the run): after step k the thread has used (k + 1) ms times its share. The
    // limit is 5 ms: the run stops within a step of the thread's CPU time reaching it.
    QTest::newRow("the whole CPU") << 1.0 << 4 << 5;
    // A thread given half the CPU runs on until its own time reaches the limit.
    QTest::newRow("half the CPU") << 0.5 << 9 << 10;
}

void TestGrading::timeLimitLookedAtAfterEveryStep()
{
    QFETCH(double, cpuShare);
    QFETCH(int, fewest);
    QFETCH(int, most);
    QTemporaryDir dir;
    const QString chart = dir.filePath("loop.brv");
    QVERIFY(writeChart(chart, "START;DEFINITION,n,0;INTERSECTION;ADD,n,1,n", "1>2;2>3;3>4;4>3"));
    PackLimits limits;
    // High enough that the steps cannot end the run before the time does.
    limits.steps = 1000000;
    limits.timeMs = 5;
    const TickingClock clock(1000000, cpuShare);
    // The clock given as the last argument takes the place of the real one, so the number of steps
    // is the same on a slow and on a fast machine.
    const TestOutcome out = TestRunner::run(chart, QString(), limits, nullptr, nullptr, &clock);
    QCOMPARE(out.status, TestStatus::TimeLimit);
    QVERIFY2(out.steps >= fewest && out.steps <= most, qPrintable(QString::number(out.steps)));
}

void TestGrading::heavyStepsStopAtTheLimit()
{
    // Each step after the doubling makes a text of 2^24 characters (32 MB copied): however
    // fast the machine, 1 ms of CPU time is used up long before the 256 steps after which the
    // clock used to be read first.
    QTemporaryDir dir;
    const QString chart = dir.filePath("heavy.brv");
    const Doubling heavy = doubling(23, "JOIN,x,x,y;INTERSECTION", "7>8;8>7");
    QVERIFY(writeChart(chart, heavy.blocks, heavy.lines));
    PackLimits limits;
    limits.steps = 1000000000;
    limits.timeMs = 1;
    // No clock is given, so real CPU time is measured here.
    const TestOutcome out = TestRunner::run(chart, QString(), limits, nullptr);
    QCOMPARE(out.status, TestStatus::TimeLimit);
    // The doubling alone takes 3 + 23 * 3 + 1 = 73 steps at one for each block, which leaves room
    // for about 90 of the heavy rounds below this bound.
    QVERIFY2(out.steps < 255, qPrintable(QString::number(out.steps)));
}

void TestGrading::calledChartsAreReadBeforeTheClock()
{
    // A submission's structure, read as the grader reads it before its first test, leaves every
    // chart a run loads (the main one, the called one, the main one again at the return) in the
    // document's cache: no chart is parsed within a test's time.
    QTemporaryDir dir;
    const QString main = dir.filePath("main.brv");
    QVERIFY(writeChart(main, "START;FUNCTION,sub,1,r;OUTPUT,r =,r;STOP", "1>2;2>3;3>4"));
    QVERIFY(writeChart(dir.filePath("sub.brv"), "START;STOP", "1>2"));
    // Files written a moment before they are read are read again at every load.
    for (const char *name : {"main.brv", "sub.brv"}) {
        QFile f(dir.filePath(name));
        // setFileTime works only on an open file.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    const SubmissionGuard guard(dir.path());
    PackLimits limits;
    // Indexed by read: hits[0] belongs to the run without reading the structure first, hits[1] to
    // the run after it.
    quint64 hits[2] = {0, 0};
    for (const bool read : {false, true}) {
        // A new document for each round starts with a chart cache of its own. With a shared one
        // the first round would fill it for the second.
        Document doc;
        doc.setLoadGUI(false);
        ChartStructure structure;
        if (read)
            QVERIFY(structure.load(main, &guard, &doc));
        // Reading the structure may use the cache itself, so only the hits from here on belong to
        // the run.
        const quint64 before = doc.chartCache().hits();
        const TestOutcome outcome = TestRunner::run(doc, main, QString(), limits, &guard, nullptr, nullptr, nullptr);
        // The run is given no expected output. Its pass means that the chart came to its end.
        QCOMPARE(TestStatusName::of(outcome.status), QStringLiteral("pass"));
        hits[read] = doc.chartCache().hits() - before;
    }
    // Without the reading the run loads main, then sub, and finds just main in the cache when the
    // call returns. After it the three loads are all hits.
    QCOMPARE(hits[0], quint64(1));
    QCOMPARE(hits[1], quint64(3));
}

void TestGrading::oneHeavyStepStopsAtTheLimit_data()
{
    // The blocks after START;INPUT,t?,x (the third is the heavy step on the million characters
    // read), the test's input line, and what the chart prints when it has all the time it needs.
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("printed");
    // 1 << 20 is 1048576 characters, enough for one step on them to look at the clock on its way.
    const QString ones(1 << 20, QLatin1Char('1'));
    const QString zeros(1 << 20, QLatin1Char('0'));
    const QString blanks(1 << 20, QLatin1Char(' '));
    QTest::newRow("compare") << "COMP,x,x,r;OUTPUT,r =,r" << ones << "r = 0";
    // y is twice as long as x, so COMP gives 1 where two equal texts give 0.
    QTest::newRow("join") << "JOIN,x,x,y;COMP,y,x,r;OUTPUT,r =,r" << ones << "r = 1";
    QTest::newRow("join quoted") << "JOIN,x,x,y;COMP,y,x,r;OUTPUT,r =,r" << "\"" + ones + "\"" << "r = 1";
    // The result goes into x itself, the variable both parts are read from.
    QTest::newRow("append to a shared text") << "JOIN,x,x,x;COMP,x,x,r;OUTPUT,r =,r" << ones << "r = 0";
    // The zeros in front don't change the value: 41 + 1 = 42. The whole text must be gone through
    // to find that out.
    QTest::newRow("strict number") << "ADD,x,1,s;OUTPUT,s =,s" << zeros + "41" << "s = 42";
    QTest::newRow("strict number in blanks") << "ADD,x,1,s;OUTPUT,s =,s" << blanks + "41" + blanks << "s = 42";
    // 41 is less than 42, so the yes branch prints "less". A decision has two ways on, and the
    // test joins the blocks of this row in its own manner.
    QTest::newRow("lenient number") << "IF_LESS,x,42;OUTPUT,less;OUTPUT,more" << blanks + zeros + "41" << "less";
    QTest::newRow("FIX") << "FUNCTION,FIX,x,r;OUTPUT,r =,r" << "\"" + zeros + "41.5\"" << "r = 41";
    QTest::newRow("EXTRACTFILENAME") << "FUNCTION,EXTRACTFILENAME,x,r;OUTPUT,r =,r" << "a\\" + ones << "r = " + ones;
    QTest::newRow("output") << "OUTPUT,x =,x" << ones << "x = " + ones;
    QString name;
    // The name grows by 11 characters a round until it has at least 1 << 20.
    while (name.size() < (1 << 20))
        name += QStringLiteral("ΌνομαΜεγάλο");
    // Here the value is short and the name is what takes the time.
    QTest::newRow("long variable name") << "ADD,x,1," + name + ";OUTPUT,s =," + name << "41" << "s = 42";
}

void TestGrading::oneHeavyStepStopsAtTheLimit()
{
    QFETCH(QString, blocks);
    QFETCH(QString, input);
    QFETCH(QString, printed);
    QTemporaryDir dir;
    const QString chart = dir.filePath("heavy.brv");
    const QStringList rest = blocks.split(QLatin1Char(';'));
    QString lines = "1>2;2>3";
    // START is block 1, INPUT block 2, the row's blocks begin at 3, and last is the number of
    // STOP. Two blocks make last 5 and add 3>4 and 4>5. An IF_ is block 3 with its two outputs, 4
    // and 5, both leading to STOP, 6.
    const int last = 3 + int(rest.size());
    if (rest.at(0).startsWith("IF_"))
        lines += ";3>4:Ναι;3>5:Όχι;4>6;5>6";
    else
        for (int b = 3; b < last; ++b)
            lines += QStringLiteral(";%1>%2").arg(b).arg(b + 1);
    QVERIFY(writeChart(chart, "START;INPUT,t?,x;" + blocks + ";STOP", lines));
    PackLimits limits;
    limits.timeMs = 5;
    // The input is printed back with the prompt, and the output row prints it once more: about 2
    // million characters, which must not reach the output limit.
    limits.outputKb = 4096;

    // With the clock standing still the chart runs to its end, printing what it prints
    // without limits, and the clock is read within a step too, not only after each.
    const JumpingClock still(1 << 30);
    // The jump is set for a reading so far off that it does not come, so the run is not cut.
    const TestOutcome whole = TestRunner::run(chart, input + "\n", limits, nullptr, nullptr, &still);
    QCOMPARE(TestStatusName::of(whole.status), QStringLiteral("pass"));
    QVERIFY(whole.output.endsWith(printed + "\n"));
    // One reading before the run and one after each step make 1 + steps. More than that means that
    // a step read the clock while it worked.
    QVERIFY2(still.readings() > 1 + whole.steps, qPrintable(QString::number(still.readings())));

    // The clock read first after START and INPUT (readings 2 and 3) jumps past the limit at the
    // next reading, within the heavy step: that step is left undone.
    const JumpingClock jumping(4);
    const TestOutcome cut = TestRunner::run(chart, input + "\n", limits, nullptr, nullptr, &jumping);
    QCOMPARE(TestStatusName::of(cut.status), QStringLiteral("time-limit"));
    // START and INPUT are counted, the heavy step is not, because it was given up on the way.
    QCOMPARE(cut.steps, qint64(2));
    // The run ends at the very reading that shows the jump and does not look at the clock again.
    QCOMPARE(jumping.readings(), 4);
    // The output holds just what INPUT printed: the heavy step left nothing behind, not even a
    // part of its text.
    QCOMPARE(cut.output, "t? >" + input + "\n");
}

void TestGrading::runTextsAreCounted()
{
    VariableStore store;
    QCOMPARE(store.textChars(), 0);
    store.setVar("a", "abc");
    store.setVar("b", "hello");
    // 3 characters of "abc" and 5 of "hello".
    QCOMPARE(store.textChars(), 8);
    store.setVar("A", "x"); // the same variable
    // Names don't differ by case, so A replaces the value of a: 1 + 5 = 6.
    QCOMPARE(store.textChars(), 6);
    // A counting loop's integers are not texts until read, and short when they are.
    store.setIntegerAt(2, 42);
    // Slots count from 1 in the order the variables were made, so slot 2 is b. Its 5 characters
    // are gone and the integer adds none: just the "x" of a is left.
    QCOMPARE(store.textChars(), 1);
    QCOMPARE(store.value(2), QStringLiteral("42"));
    store.setVar("b", "wxyz");
    QCOMPARE(store.textChars(), 5);
    store.setIntegerAt(2, 7);
    // An integer put over a text takes the 4 characters of "wxyz" off the count again.
    QCOMPARE(store.textChars(), 1);
    store.setVar("c", "12345678");
    // Keeps the first two variables. c was third, and its 8 characters go with it.
    store.truncate(2);
    QCOMPARE(store.textChars(), 1);
    store.restoreValue(1, VariableStore::SavedValue{QStringLiteral("back"), 0, false, false, false});
    // Slot 1 gets its 4 characters back, while slot 2 still holds an integer and counts 0.
    QCOMPARE(store.textChars(), 4);
    store.clearVars();
    QCOMPARE(store.textChars(), 0);

    // Every slot of the stack counts, popped ones too (their texts stay).
    ValueStack stack;
    const qint64 empty = stack.textChars();
    // Unused rows are not empty texts: each holds the text of an unused cell, so an empty stack
    // has a count above 0.
    QCOMPARE(empty, qint64(ValueStack::kRows) * ValueStack::unusedCell().size());
    QVERIFY(stack.push("abcd"));
    // The pushed text takes the place of one unused cell, which is a single character: 1 off, 4
    // on.
    QCOMPARE(stack.textChars(), empty - 1 + 4);
    QString v;
    QCOMPARE(stack.pop(v), ValueStack::PopResult::Ok);
    // pop hands out the value but leaves the text in its row, so the count stays.
    QCOMPARE(stack.textChars(), empty - 1 + 4);
    QVERIFY(stack.push("xy"));
    // The second push uses the row that was popped: "xy" replaces "abcd" there, so 2 characters
    // count instead of 4.
    QCOMPARE(stack.textChars(), empty - 1 + 2);
    stack.restoreCell(0, "12345");
    // Row 0 is a row the pushes did not use. Two unused cells are now replaced, by the 2
    // characters of "xy" and these 5.
    QCOMPARE(stack.textChars(), empty - 2 + 2 + 5);
    // Puts the unused cell back into each row, so the texts that were popped are gone as well.
    stack.clearStack();
    QCOMPARE(stack.textChars(), empty);
}

void TestGrading::givenChartsInTheStudentPack()
{
    // The solution calls the given lib and its own helper (spelt in other letter case); the
    // start calls neither. Students get lib, never the helper.
    QTemporaryDir dir;
    QVERIFY(writePack(dir.path(), kMinimalToml + "[grading]\ngiven = [\"lib.brv\"]\n", {{"sample/a", {"", "r = 7\n"}}}));
    QVERIFY(writeChart(dir.filePath("solution.brv"), "START;FUNCTION,lib,1,r;FUNCTION,HELPER,1,q;OUTPUT,r =,r;STOP",
                       "1>2;2>3;3>4;4>5"));
    QVERIFY(writeChart(dir.filePath("start.brv"), "START;STOP", "1>2"));
    QVERIFY(writeChart(dir.filePath("lib.brv"), "START;DEFINITION,RETURN,7;STOP", "1>2;2>3"));
    QVERIFY(writeChart(dir.filePath("helper.brv"), "START;STOP", "1>2"));
    ExercisePack pack;
    PackError e;
    QVERIFY2(pack.load(dir.path(), &e), qPrintable(e.text()));
    QCOMPARE(pack.givenCharts(), QStringList{"lib.brv"});
    const auto files = StudentPackWriter::studentFiles(pack);
    QVERIFY(files.count("lib.brv"));
    QVERIFY(files.count("start.brv"));
    // helper.brv lies beside the others in the pack but is not given, so being in the folder is
    // not enough to go to students.
    QVERIFY(!files.count("helper.brv"));
    QVERIFY(!files.count("solution.brv"));
    // The pack's own solution, run as the pack's own charts, passes.
    Grader grader(pack);
    // Lets a single file call the charts beside it. Without this the call of HELPER would be
    // refused, as it is for a student's single file, and the solution could not pass.
    grader.setFileCallsFolder(true);
    const SubmissionResult r = grader.grade(dir.filePath("solution.brv"), "solution");
    QCOMPARE(r.tests[0].status, TestStatus::Pass);
}

void TestGrading::scoreAndRequiredChecks()
{
    QTemporaryDir dir;
    // The points make 6.5: 1 for sample/a, 3 for secret/b, 0.5 and 2 for the two checks. The chart
    // has an output and exactly 3 blocks, so both checks pass.
    QVERIFY(writePack(dir.filePath("pack"),
                      kMinimalToml + "[[check]]\nrule = \"UsesOutput\"\npoints = 0.5\nrequired = false\n"
                                     "[[check]]\nrule = \"MaxBlocks:3\"\nrequired = false\npoints = 2\n",
                      {{"sample/a", {"", "x\n"}}, {"secret/b", {"", "x\n"}}}));
    // A test's own .toml gives its points in place of the usual 1. It has to be written before the
    // pack is loaded.
    QVERIFY(writeFile(dir.filePath("pack/tests/secret/b.toml"), "points = 3\n"));
    ExercisePack pack;
    PackError e;
    QVERIFY2(pack.load(dir.filePath("pack"), &e), qPrintable(e.text()));
    QVERIFY(writeChart(dir.filePath("s.brv"), "START;OUTPUT,x;STOP", "1>2;2>3"));
    SubmissionResult r = Grader(pack).grade(dir.filePath("s.brv"), "s");
    QCOMPARE(r.score, 6.5);
    QCOMPARE(r.maxScore, 6.5);
    // A required check that fails takes everything.
    QVERIFY(writeFile(dir.filePath("pack/pack.toml"), kMinimalToml + "[[check]]\nrule = \"UsesLoop\"\n"));
    // The same object is loaded again, and the new checks must replace the old ones and not join
    // them.
    QVERIFY(pack.load(dir.filePath("pack"), &e));
    r = Grader(pack).grade(dir.filePath("s.brv"), "s");
    // The failed check does not change the test's own status; just the sum drops to 0.
    QCOMPARE(r.tests[0].status, TestStatus::Pass);
    QCOMPARE(r.score, 0.0);
    // The tests alone make 1 + 3 = 4: a check without points adds none. It gives no "required"
    // either, and the score of 0 shows that it counts as required.
    QCOMPARE(r.maxScore, 4.0);
}

void TestGrading::studentPackLeavesOutTeacherFiles()
{
    ExercisePack pack;
    PackError e;
    QVERIFY2(pack.load(QStringLiteral(BRENVO_EXERCISES "/factorial_recursive"), &e), qPrintable(e.text()));
    const auto files = StudentPackWriter::studentFiles(pack);
    // The names are the paths within the pack, which the checks below look for one by one.
    QStringList names;
    for (const auto &f : files)
        names << QString::fromUtf8(f.first);
    QVERIFY(names.contains("pack.toml"));
    QVERIFY(names.contains("statement.md"));
    QVERIFY(names.contains("start.brv"));
    QVERIFY(names.contains("tests/sample/n5.in"));
    QVERIFY(!names.contains("solution.brv"));
    QVERIFY(!names.contains("fact.brv")); // only the solution calls it
    // The secret tests are looked for by their folder and not by name, so a test added to the
    // exercise later is covered too.
    for (const QString &n : names)
        QVERIFY2(!n.startsWith("tests/secret/"), qPrintable(n));
}

// Runs the tests under a QCoreApplication, without a display. The .moc include after it supplies
// the meta-object code for the class declared in this file.
QTEST_GUILESS_MAIN(TestGrading)
#include "tst_grading.moc"
