// The outcomes of the engine's steps as a table: one small chart per kind of outcome, the
// outcome step() reports and the run's state after it; and an input the host answers later
// (as the editor's console does) completing as the one step it is, for step back and trace.
#include "recordinghost.h"
#include "../common/testchart.h"

#include "engine/engine.h"
#include "engine/stephistory.h"
#include "engine/textlimit.h"
#include "engine/tracerecorder.h"
#include "engine/tracerow.h"
#include "engine/tracesink.h"
#include "model/cblock.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace brenvo;
using testchart::B;

using Blocks = std::vector<B>;
using Outcome = Engine::Outcome;
using RunState = Engine::RunState;
// addColumn() and QFETCH carry the values of a column in a QVariant, so these types must be
// declared to the meta-type system before the data functions use them.
Q_DECLARE_METATYPE(Blocks)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(RunState)

namespace {

// Keeps of each row its block and the line it read.
struct CountingSink : TraceSink {
    QStringList rows; // tag and input of each row
    void traceCleared() override { rows.clear(); }
    void traceColumnAdded(const QString &) override {}
    // A step that reads no line gives an empty text after the sign, such as "id1=", so the tests
    // can tell from the rows both which block ran and whether it read something.
    void traceRowAdded(const TraceRow &row) override { rows << row.tag + QLatin1Char('=') + row.input; }
    void traceStepsUndone(qint64) override {}
};

// A chart "main.brv" loaded from its folder beside "callee.brv" (START, RETURN = 5, STOP).
struct Rig {
    // The order of the members matters: the engine is built on doc and host, and the recorder on
    // the engine's store and the sink, so what is referred to is declared first.
    QTemporaryDir dir;
    Document doc;
    RecordingHost host;
    Engine engine{doc, host};
    StepHistory history;
    CountingSink sink;
    TraceRecorder trace{engine.store(), sink};

    Rig()
    {
        // No canvas is needed here, which also lets the test run without a GUI application.
        doc.setLoadGUI(false);
        engine.setHistory(&history);
        engine.setTrace(&trace);
    }
    // Members are destroyed in reverse order, so trace and history go before the engine. They are
    // detached first, or the engine would be left pointing at destroyed objects.
    ~Rig()
    {
        engine.setHistory(nullptr);
        engine.setTrace(nullptr);
    }
    // Saves both charts before loading the main one and gives false at the first failure. The
    // callee must lie in the same folder, because a FUNCTION block names it just as "callee",
    // without a path.
    bool load(const Blocks &chart)
    {
        const QString main = dir.filePath(QStringLiteral("main.brv"));
        return testchart::saveChart(main, chart)
            && testchart::saveChart(dir.filePath(QStringLiteral("callee.brv")),
                                    {{1, "START", "", "", "", 2}, {2, "DEFINITION", "RETURN", "5", "", 3}, {3, "STOP"}})
            && ProjectFile::load_FILE(doc, main);
    }
    QString current() const { return engine.currentBlock() ? engine.currentBlock()->TagID() : QStringLiteral("-"); }
    QString var(const QString &name) const
    {
        return engine.store().findVarRow(name) > 0 ? engine.store().getVar(name) : QStringLiteral("<none>");
    }
};

} // namespace

// Qt Test calls a slot once per row of its _data function, and the slots build their own Rig, so
// no run sees variables or host settings left by another.
class tst_Outcomes : public QObject
{
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void inputAnsweredLaterIsOneStep_data();
    void inputAnsweredLaterIsOneStep();
    void waitingStates();
};

// With 1 step before, START is taken and block 2 is the one looked at. A row whose variable is
// empty leaves the variables unchecked.
void tst_Outcomes::outcomes_data()
{
    QTest::addColumn<Blocks>("chart");
    QTest::addColumn<QString>("host");      // "", "pending", "no window", "stop during input", "no input", "long input"
    QTest::addColumn<int>("before");        // steps taken before the one looked at
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("after");     // the current block after it ("-": none)
    QTest::addColumn<RunState>("state");
    QTest::addColumn<bool>("timer");
    QTest::addColumn<QString>("variable");  // "name=value" the step left, or empty

    const B start{1, "START", "", "", "", 2};
    const B stop{3, "STOP"};
    const B input{2, "INPUT", "Τιμή", "x", "", 3};
    const Blocks call{start, {2, "FUNCTION", "callee", "", "r", 3}, stop};
    const Blocks window{start, {2, "WINDOW", "", "", "", 3}, stop};
    // No next block is given for block 2, so no line leaves it.
    const Blocks lastBlock{start, {2, "DEFINITION", "a", "1"}};

    QTest::newRow("go on") << Blocks{start, {2, "DEFINITION", "a", "1", "", 3}, stop} << QString() << 1 << Outcome::GoOn
                           << "id3" << RunState::Running << true << "a=1";
    QTest::newRow("go on, looked up again after the host")
        << Blocks{start, {2, "OUTPUT", "x", "", "", 3}, stop} << QString() << 1 << Outcome::GoOnChecked << "id3"
        << RunState::Running << true << QString();
    // Running off the chart takes two steps. This one still reports GoOn and leaves the timer on,
    // though no block is current and the state is already Idle; the row with 2 steps before,
    // further down, looks at the next step, which reports End and turns the timer off.
    QTest::newRow("go on along no line") << lastBlock << QString() << 1 << Outcome::GoOn << "-" << RunState::Idle
                                         << true << "a=1";
    // The last three numbers are the next block, the yes branch and the no branch. A decision has
    // 0 for next and goes to 3 when its texts are equal, to 4 when they are not.
    QTest::newRow("branch yes") << Blocks{start, {2, "IF_EQUAL", "1", "1", "", 0, 3, 4}, {3, "DEFINITION", "a", "1", "", 4}, {4, "STOP"}}
                                << QString() << 1 << Outcome::Yes << "id3" << RunState::Running << true << QString();
    QTest::newRow("branch no") << Blocks{start, {2, "IF_EQUAL", "1", "2", "", 0, 3, 4}, {3, "DEFINITION", "a", "1", "", 4}, {4, "STOP"}}
                               << QString() << 1 << Outcome::No << "id4" << RunState::Running << true << QString();
    // The "id1" is the START of the callee, not that of the main chart.
    QTest::newRow("call") << call << QString() << 1 << Outcome::Call << "id1" << RunState::Running << true << QString();
    // The four steps before are START and FUNCTION of the main chart, then START and DEFINITION of
    // the callee. The fifth is the callee's STOP. Both charts have an "id3", so the outcome and
    // r=5 are what show that the run is back in the caller.
    QTest::newRow("return") << call << QString() << 4 << Outcome::Return << "id3" << RunState::Running << true << "r=5";
    // While the line is awaited the block stays current, the timer stays on and x is not created
    // yet.
    QTest::newRow("wait for input") << Blocks{start, input, stop} << QStringLiteral("pending") << 1 << Outcome::WaitInput
                                    << "id2" << RunState::WaitingForInput << true << "x=<none>";
    QTest::newRow("input read at once") << Blocks{start, input, stop} << QString() << 1 << Outcome::GoOnChecked << "id3"
                                        << RunState::Running << true << "x=7";
    QTest::newRow("open a window") << window << QString() << 1 << Outcome::OpenWindow << "id2"
                                   << RunState::WaitingOnWindow << false << QString();
    // The outcome is the same as for a window that opens; the state and the missing current block
    // tell that the run has ended.
    QTest::newRow("a window that cannot open") << window << QStringLiteral("no window") << 1 << Outcome::OpenWindow
                                               << "-" << RunState::Idle << false << QString();
    QTest::newRow("end at the outermost end block") << Blocks{start, {2, "STOP"}} << QString() << 1 << Outcome::End
                                                    << "-" << RunState::Idle << false << QString();
    QTest::newRow("end: an unknown action") << Blocks{start, {2, "NOTHING", "", "", "", 3}, stop} << QString() << 1
                                            << Outcome::End << "-" << RunState::Idle << false << QString();
    QTest::newRow("end: no more input") << Blocks{start, input, stop} << QStringLiteral("no input") << 1 << Outcome::End
                                        << "-" << RunState::Idle << false << "x=<none>";
    QTest::newRow("end: no block after the last one") << lastBlock << QString() << 2 << Outcome::End << "-"
                                                      << RunState::Idle << false << "a=1";
    // A line is handed over here too, but the run was ended before the step could store it, so x
    // must not exist.
    QTest::newRow("stopped while the line was read") << Blocks{start, input, stop} << QStringLiteral("stop during input")
                                                     << 1 << Outcome::Stopped << "-" << RunState::Idle << false
                                                     << "x=<none>";
    QTest::newRow("error") << Blocks{start, {2, "DIVIDE", "1", "0", "a", 3}, stop} << QString() << 1 << Outcome::Error
                           << "-" << RunState::Idle << false << "a=<none>";
    QTest::newRow("error in an input") << Blocks{start, input, stop} << QStringLiteral("long input") << 1
                                       << Outcome::Error << "-" << RunState::Idle << false << "x=<none>";
}

void tst_Outcomes::outcomes()
{
    QFETCH(Blocks, chart);
    QFETCH(QString, host);
    QFETCH(int, before);
    QFETCH(Outcome, outcome);
    QFETCH(QString, after);
    QFETCH(RunState, state);
    QFETCH(bool, timer);
    QFETCH(QString, variable);

    Rig rig;
    QVERIFY(rig.load(chart));
    // The texts must match those in the table exactly. "no input" matches none of the branches
    // below, which leaves the host without a queued line.
    rig.host.inputPending = host == QLatin1String("pending");
    rig.host.openWindowResult = host != QLatin1String("no window");
    if (host.isEmpty())
        rig.host.inputs << QStringLiteral("7");
    // One character more than the limit is the shortest text that is too long.
    if (host == QLatin1String("long input"))
        rig.host.inputs << QString(TextLimit::kMaxLength + 1, QLatin1Char('x'));
    if (host == QLatin1String("stop during input")) {
        rig.host.inputs << QStringLiteral("7");
        // The host calls this from inside step(), so the run is terminated while the step is still
        // under way. Capturing rig by reference is fine, as it outlives the calls to step() below.
        rig.host.duringInput = [&rig] { rig.engine.TerminateExecution(); };
    }
    rig.engine.startRun();
    QCOMPARE(rig.engine.runState(), RunState::Running);
    for (int i = 0; i < before; ++i)
        QVERIFY(rig.engine.step() != Outcome::Error);
    // Taken just before the step looked at, so that only terminations made by that step count. A
    // state of Idle with the timer still on expects none, since the run is closed by the step
    // after it.
    const int terminations = rig.host.terminations;
    QCOMPARE(rig.engine.step(), outcome);
    QCOMPARE(rig.current(), after);
    QCOMPARE(rig.engine.runState(), state);
    QCOMPARE(rig.engine.isTimerEnabled(), timer);
    // However the run ended, it ended once.
    QCOMPARE(rig.host.terminations - terminations, state == RunState::Idle && !timer ? 1 : 0);
    // The text is split at its first equals sign: "r=5" gives the name "r" and the value "5".
    if (!variable.isEmpty())
        QCOMPARE(rig.var(variable.section(QLatin1Char('='), 0, 0)), variable.section(QLatin1Char('='), 1));
    // A step that waits is in progress; no other begins.
    QCOMPARE(rig.engine.stepInProgress(), outcome == Outcome::WaitInput);
    // Stepping again while waiting must change nothing: the same outcome, the same block.
    if (outcome == Outcome::WaitInput) {
        QCOMPARE(rig.engine.step(), Outcome::WaitInput);
        QCOMPARE(rig.current(), after);
    }
}

void tst_Outcomes::inputAnsweredLaterIsOneStep_data()
{
    QTest::addColumn<bool>("pending");
    QTest::newRow("read at once") << false;
    QTest::newRow("answered later") << true;
}

void tst_Outcomes::inputAnsweredLaterIsOneStep()
{
    QFETCH(bool, pending);
    Rig rig;
    // x gets the value 1 before the input block overwrites it, so stepping back has an older value
    // to bring back rather than a variable to remove.
    QVERIFY(rig.load({{1, "START", "", "", "", 2},
                      {2, "DEFINITION", "x", "1", "", 3},
                      {3, "INPUT", "Τιμή", "x", "", 4},
                      {4, "OUTPUT", "", "x", "", 5},
                      {5, "STOP"}}));
    rig.host.inputPending = pending;
    rig.host.inputs << QStringLiteral("Ελένη");
    rig.engine.startRun();
    rig.engine.step();
    rig.engine.step();
    // Counted after START and DEFINITION, so the input must add exactly one, whether it takes one
    // call or a step() and a resumeWithInput().
    const size_t steps = rig.history.stepCount();
    if (pending) {
        QCOMPARE(rig.engine.step(), Outcome::WaitInput);
        // Two finished steps lie behind, yet going back is refused as long as the input step is
        // half done. Its trace row is missing too: the sink holds just the rows of id1 and id2.
        QVERIFY(!rig.engine.canStepBack());
        QCOMPARE(rig.sink.rows.size(), 2);
        QCOMPARE(rig.engine.resumeWithInput(QStringLiteral("Ελένη")), Outcome::GoOnChecked);
        // A second line finds no input waiting.
        QCOMPARE(rig.engine.resumeWithInput(QStringLiteral("άλλο")), Outcome::Stopped);
    } else {
        QCOMPARE(rig.engine.step(), Outcome::GoOnChecked);
    }
    QCOMPARE(rig.current(), QStringLiteral("id4"));
    QCOMPARE(rig.var(QStringLiteral("x")), QStringLiteral("Ελένη"));
    // The prompt is shown once, so answering later must not ask again.
    QCOMPARE(rig.host.prompts, QStringList{QStringLiteral("Τιμή")});
    // One step in the history and one row in the trace, whichever way the line came.
    QCOMPARE(rig.history.stepCount(), steps + 1);
    QCOMPARE(rig.sink.rows, (QStringList{QStringLiteral("id1="), QStringLiteral("id2="), QStringLiteral("id3=Ελένη")}));
    QVERIFY(rig.engine.canStepBack());
    QVERIFY(rig.engine.stepBack());
    QCOMPARE(rig.current(), QStringLiteral("id3"));
    QCOMPARE(rig.var(QStringLiteral("x")), QStringLiteral("1"));
    QCOMPARE(rig.engine.runState(), RunState::Running);
    // Three steps ran and one was taken back, so the recorder's count must have gone down with the
    // history.
    QCOMPARE(rig.engine.trace()->engineSteps(), qint64(2));
}

void tst_Outcomes::waitingStates()
{
    // Stopping while a line is awaited ends the step with nothing stored; its row is written.
    {
        Rig rig;
        QVERIFY(rig.load({{1, "START", "", "", "", 2}, {2, "INPUT", "Τιμή", "x", "", 3}, {3, "STOP"}}));
        rig.host.inputPending = true;
        rig.engine.startRun();
        rig.engine.step();
        QCOMPARE(rig.engine.step(), Outcome::WaitInput);
        rig.engine.TerminateExecution();
        QCOMPARE(rig.engine.runState(), RunState::Idle);
        QVERIFY(!rig.engine.stepInProgress());
        QCOMPARE(rig.host.inputsCancelled, 1);
        QCOMPARE(rig.host.terminations, 1);
        // An answer that arrives after the stop is turned away and creates no variable.
        QCOMPARE(rig.engine.resumeWithInput(QStringLiteral("7")), Outcome::Stopped);
        QCOMPARE(rig.var(QStringLiteral("x")), QStringLiteral("<none>"));
        // The step that was cut off has its row, with nothing after the sign because no line was
        // read.
        QCOMPARE(rig.sink.rows, (QStringList{QStringLiteral("id1="), QStringLiteral("id2=")}));
    }
    // A window block waits until the window closes; the pause box let go re-runs it, and the
    // closing goes on after it.
    {
        Rig rig;
        QVERIFY(rig.load({{1, "START", "", "", "", 2},
                          {2, "WINDOW", "", "", "", 3},
                          {3, "DEFINITION", "a", "1", "", 4},
                          {4, "STOP"}}));
        rig.engine.startRun();
        rig.engine.step();
        QCOMPARE(rig.engine.step(), Outcome::OpenWindow);
        QCOMPARE(rig.engine.runState(), RunState::WaitingOnWindow);
        // Turning the timer on leaves the waiting state but does not move on: the WINDOW block is
        // still current, so the next step opens a window a second time, hence the count of 2.
        rig.engine.setTimerEnabled(true);
        QCOMPARE(rig.engine.runState(), RunState::Running);
        QCOMPARE(rig.engine.step(), Outcome::OpenWindow);
        QCOMPARE(rig.host.windowsOpened, 2);
        // Closing is what moves the run past the block, from id2 to id3, without running id3; the
        // step below does that and sets a.
        rig.engine.resumeFromWindow();
        QCOMPARE(rig.engine.runState(), RunState::Running);
        QCOMPARE(rig.current(), QStringLiteral("id3"));
        QCOMPARE(rig.engine.step(), Outcome::GoOn);
        QCOMPARE(rig.var(QStringLiteral("a")), QStringLiteral("1"));
    }
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_Outcomes)
#include "tst_outcomes.moc"
