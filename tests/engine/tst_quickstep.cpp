// Steps nobody watches take a quick way for junctions, decisions and arithmetic on numbers at
// hand: a table of small charts, each run to its end once with a host that frames nothing and
// no history (the quick way) and once framed and recorded (every step the general way), must
// leave the same variables (names, texts, order), lines, messages, steps and ending.
#include "recordinghost.h"
#include "../common/testchart.h"

#include "engine/engine.h"
#include "engine/stephistory.h"
#include "project/document.h"

#include <QtTest>

#include <vector>

using namespace brenvo;
using testchart::B;

using Blocks = std::vector<B>;
Q_DECLARE_METATYPE(Blocks)

namespace {

// A host that frames nothing, as brenvo-run's does.
class UnframedHost : public RecordingHost
{
public:
    bool showsSelector() const override { return false; }
};

// What a run left behind.
struct Result {
    QStringList variables; // "name=text" in creation order
    QStringList printed;
    QStringList messages;
    int steps = 0;
    bool endedAtEnd = false;
};

Result runChart(const Blocks &chart, bool watched)
{
    Document doc;
    doc.setLoadGUI(false);
    testchart::fill(doc, chart, false);
    UnframedHost quietHost;
    RecordingHost framingHost;
    RecordingHost &host = watched ? framingHost : static_cast<RecordingHost &>(quietHost);
    Engine engine(doc, host);
    StepHistory history;
    if (watched)
        engine.setHistory(&history);
    engine.startRun();
    Result r;
    while (engine.isTimerEnabled() && r.steps < 10000) {
        engine.step();
        ++r.steps;
    }
    for (int row = 1; row <= engine.store().count(); ++row)
        r.variables << engine.store().name(row) + QLatin1Char('=') + engine.store().value(row);
    r.printed = host.printed;
    r.messages = host.messages;
    r.endedAtEnd = engine.endedAtEnd();
    engine.setHistory(nullptr);
    return r;
}

} // namespace

class tst_QuickStep : public QObject
{
    Q_OBJECT
private slots:
    void sameAsWatched_data();
    void sameAsWatched();
};

void tst_QuickStep::sameAsWatched_data()
{
    QTest::addColumn<Blocks>("chart");
    QTest::addColumn<QString>("expected"); // a variable the run must leave, "name=text"

    const B start{1, "START", "", "", "", 2};
    // i = first; while i < limit: i = i <op> step (a junction, a decision and an action a round).
    const auto loop = [&start](const char *first, const char *decision, const char *limit, const char *op,
                               const char *step) {
        return Blocks{start,
                      {2, "DEFINITION", "i", first, "", 3},
                      {3, "INTERSECTION", "", "", "", 4},
                      {4, decision, "i", limit, "", 0, 5, 6},
                      {5, op, "i", step, "i", 3},
                      {6, "OUTPUT", "i =", "i", "", 7},
                      {7, "STOP"}};
    };
    QTest::newRow("counting") << loop("0", "IF_LESS", "100", "ADD", "1") << "i=100";
    QTest::newRow("counting down, strict") << loop("10", "IF_GREATER_EQUAL", "0", "SUBTRACT", "3") << "i=-2";
    QTest::newRow("different") << loop("1", "IF_DIFFERENT", "64", "MULTIPLY", "2") << "i=64";
    QTest::newRow("halving: exact, then not") << loop("40", "IF_GREATER", "1", "DIVIDE", "2") << "i=0.625";
    QTest::newRow("beyond the exact integers") << loop("999999999999990", "IF_LESS", "1000000000000010", "ADD", "7")
                                               << "i=1.00000000000001E+15";
    QTest::newRow("a start written another way") << loop("07", "IF_LESS", "10", "ADD", "1") << "i=10";
    QTest::newRow("a step written another way") << loop("0", "IF_LESS", "10", "ADD", "+2") << "i=10";
    QTest::newRow("a fractional step") << loop("0", "IF_LESS", "2", "ADD", "0.5") << "i=2";
    QTest::newRow("a lenient limit of letters") << loop("-3", "IF_LESS", "abc", "ADD", "1") << "i=0";
    QTest::newRow("a strict limit of letters") << loop("0", "IF_LESS_EQUAL", "abc", "ADD", "1") << "i=0";
    QTest::newRow("a step of letters") << loop("0", "IF_LESS", "5", "ADD", "x") << "i=0";
    QTest::newRow("minus zero") << Blocks{start,
                                           {2, "DEFINITION", "z", "0", "", 3},
                                           {3, "MULTIPLY", "z", "-1", "z", 4},
                                           {4, "MULTIPLY", "z", "-1", "z", 5},
                                           {5, "SUBTRACT", "z", "0", "z", 6},
                                           {6, "STOP"}}
                                << "z=0";
    QTest::newRow("division by zero") << loop("8", "IF_GREATER", "0", "DIVIDE", "0") << "i=8";
    // The second round finds a variable named like the limit: the limit is its value from then on.
    QTest::newRow("a variable named like a literal") << Blocks{start,
                                                                {2, "DEFINITION", "i", "0", "", 3},
                                                                {3, "INTERSECTION", "", "", "", 4},
                                                                {4, "IF_LESS", "i", "5", "", 0, 5, 7},
                                                                {5, "ADD", "i", "1", "i", 6},
                                                                {6, "DEFINITION", "5", "9", "", 3},
                                                                {7, "STOP"}}
                                                     << "i=9";
    // The result variable is made by the first round; the rounds after it store into its row.
    QTest::newRow("a result made by the loop") << Blocks{start,
                                                          {2, "DEFINITION", "i", "0", "", 3},
                                                          {3, "INTERSECTION", "", "", "", 4},
                                                          {4, "IF_LESS", "i", "3", "", 0, 5, 7},
                                                          {5, "ADD", "i", "1", "i", 6},
                                                          {6, "MULTIPLY", "i", "i", "sq", 3},
                                                          {7, "STOP"}}
                                               << "sq=9";
    QTest::newRow("a junction leading nowhere") << Blocks{start, {2, "DEFINITION", "i", "1", "", 3},
                                                          {3, "INTERSECTION"}}
                                                << "i=1";
}

void tst_QuickStep::sameAsWatched()
{
    QFETCH(Blocks, chart);
    QFETCH(QString, expected);
    const Result quick = runChart(chart, false);
    const Result watched = runChart(chart, true);
    QVERIFY2(quick.variables.contains(expected), qPrintable(quick.variables.join(QLatin1Char(' '))));
    QCOMPARE(quick.variables, watched.variables);
    QCOMPARE(quick.printed, watched.printed);
    QCOMPARE(quick.messages, watched.messages);
    QCOMPARE(quick.steps, watched.steps);
    QCOMPARE(quick.endedAtEnd, watched.endedAtEnd);
}

QTEST_GUILESS_MAIN(tst_QuickStep)
#include "tst_quickstep.moc"
