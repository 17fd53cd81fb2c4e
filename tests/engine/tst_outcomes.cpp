// The outcomes of the engine's steps as a table: one small chart per kind of outcome, the
// outcome step() reports and the run's state after it; and an input the host answers later
// (as the editor's console does) completing as the one step it is, for step back and trace.
#include "recordinghost.h"

#include "engine/engine.h"
#include "engine/stephistory.h"
#include "engine/textlimit.h"
#include "engine/tracerecorder.h"
#include "engine/tracerow.h"
#include "engine/tracesink.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

using Outcome = Engine::Outcome;
using RunState = Engine::RunState;
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(RunState)

namespace {

// Writes a chart: blocks as "ACTION|p1|p2|p3" (tags id1, id2, ... in order), lines as
// "from>to" or "from>to:caption".
bool writeChart(const QString &path, const QStringList &blocks, const QStringList &lines)
{
    Document d;
    d.setLoadGUI(false);
    for (int i = 0; i < blocks.size(); ++i) {
        const QStringList parts = blocks.at(i).split(QLatin1Char('|'));
        cBlock *b = d.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(i + 1), 100, 50.0f * i);
        b->zAction = parts.value(0);
        b->zParam1 = parts.value(1);
        b->zParam2 = parts.value(2);
        b->zParam3 = parts.value(3);
    }
    for (const QString &line : lines) {
        const QString ends = line.section(QLatin1Char(':'), 0, 0);
        d.theLineCollection.AddLine(QStringLiteral("id") + ends.section(QLatin1Char('>'), 0, 0),
                                    QStringLiteral("id") + ends.section(QLatin1Char('>'), 1, 1),
                                    line.section(QLatin1Char(':'), 1));
    }
    return ProjectFile::save_FILE(d, path);
}

// Rows are counted, nothing else is kept.
struct CountingSink : TraceSink {
    QStringList rows; // tag and input of each row
    void traceCleared() override { rows.clear(); }
    void traceColumnAdded(const QString &) override {}
    void traceRowAdded(const TraceRow &row) override { rows << row.tag + QLatin1Char('=') + row.input; }
    void traceStepsUndone(qint64) override {}
};

// A chart "main.brv" loaded from its folder beside "callee.brv" (START, RETURN = 5, STOP).
struct Rig {
    QTemporaryDir dir;
    Document doc;
    RecordingHost host;
    Engine engine{doc, host};
    StepHistory history;
    CountingSink sink;
    TraceRecorder trace{engine.store(), sink};

    Rig()
    {
        doc.setLoadGUI(false);
        engine.setHistory(&history);
        engine.setTrace(&trace);
    }
    ~Rig()
    {
        engine.setHistory(nullptr);
        engine.setTrace(nullptr);
    }
    bool load(const QStringList &blocks, const QStringList &lines)
    {
        const QString main = dir.filePath(QStringLiteral("main.brv"));
        return writeChart(main, blocks, lines)
            && writeChart(dir.filePath(QStringLiteral("callee.brv")),
                          {QStringLiteral("START"), QStringLiteral("DEFINITION|RETURN|5"), QStringLiteral("STOP")},
                          {QStringLiteral("1>2"), QStringLiteral("2>3")})
            && ProjectFile::load_FILE(doc, main);
    }
    QString current() const { return engine.currentBlock() ? engine.currentBlock()->TagID() : QStringLiteral("-"); }
    QString var(const QString &name) const
    {
        return engine.store().findVarRow(name) > 0 ? engine.store().getVar(name) : QStringLiteral("<none>");
    }
};

} // namespace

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

void tst_Outcomes::outcomes_data()
{
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("host");      // "", "pending", "no window", "stop during input", "no input"
    QTest::addColumn<int>("before");        // steps taken before the one looked at
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("after");     // the current block after it ("-": none)
    QTest::addColumn<RunState>("state");
    QTest::addColumn<bool>("timer");
    QTest::addColumn<QString>("variable");  // "name=value" the step left, or empty

    const QString start = QStringLiteral("START");
    const QString stop = QStringLiteral("STOP");
    const QStringList straight2 = {QStringLiteral("1>2")};
    const QStringList straight3 = {QStringLiteral("1>2"), QStringLiteral("2>3")};
    const QStringList decision = {QStringLiteral("1>2"), QStringLiteral("2>3:Ναι"), QStringLiteral("2>4:Όχι"),
                                  QStringLiteral("3>4")};

    QTest::newRow("go on") << QStringList{start, QStringLiteral("DEFINITION|a|1"), stop} << straight3 << QString()
                           << 1 << Outcome::GoOn << "id3" << RunState::Running << true << "a=1";
    QTest::newRow("go on, looked up again after the host")
        << QStringList{start, QStringLiteral("OUTPUT|x"), stop} << straight3 << QString() << 1 << Outcome::GoOnChecked
        << "id3" << RunState::Running << true << QString();
    QTest::newRow("go on along no line") << QStringList{start, QStringLiteral("DEFINITION|a|1")} << straight2
                                         << QString() << 1 << Outcome::GoOn << "-" << RunState::Idle << true << "a=1";
    QTest::newRow("branch yes") << QStringList{start, QStringLiteral("IF_EQUAL|1|1"), QStringLiteral("DEFINITION|a|1"), stop}
                                << decision << QString() << 1 << Outcome::Yes << "id3" << RunState::Running << true
                                << QString();
    QTest::newRow("branch no") << QStringList{start, QStringLiteral("IF_EQUAL|1|2"), QStringLiteral("DEFINITION|a|1"), stop}
                               << decision << QString() << 1 << Outcome::No << "id4" << RunState::Running << true
                               << QString();
    QTest::newRow("call") << QStringList{start, QStringLiteral("FUNCTION|callee||r"), stop} << straight3 << QString()
                          << 1 << Outcome::Call << "id1" << RunState::Running << true << QString();
    QTest::newRow("return") << QStringList{start, QStringLiteral("FUNCTION|callee||r"), stop} << straight3 << QString()
                            << 4 << Outcome::Return << "id3" << RunState::Running << true << "r=5";
    QTest::newRow("wait for input") << QStringList{start, QStringLiteral("INPUT|Τιμή|x"), stop} << straight3
                                    << QStringLiteral("pending") << 1 << Outcome::WaitInput << "id2"
                                    << RunState::WaitingForInput << true << "x=<none>";
    QTest::newRow("input read at once") << QStringList{start, QStringLiteral("INPUT|Τιμή|x"), stop} << straight3
                                        << QString() << 1 << Outcome::GoOnChecked << "id3" << RunState::Running << true
                                        << "x=7";
    QTest::newRow("open a window") << QStringList{start, QStringLiteral("WINDOW"), stop} << straight3 << QString() << 1
                                   << Outcome::OpenWindow << "id2" << RunState::WaitingOnWindow << false << QString();
    QTest::newRow("a window that cannot open") << QStringList{start, QStringLiteral("WINDOW"), stop} << straight3
                                               << QStringLiteral("no window") << 1 << Outcome::OpenWindow << "-"
                                               << RunState::Idle << false << QString();
    QTest::newRow("end at the outermost end block") << QStringList{start, stop} << straight2 << QString() << 1
                                                    << Outcome::End << "-" << RunState::Idle << false << QString();
    QTest::newRow("end: an unknown action") << QStringList{start, QStringLiteral("NOTHING"), stop} << straight3
                                            << QString() << 1 << Outcome::End << "-" << RunState::Idle << false
                                            << QString();
    QTest::newRow("end: no more input") << QStringList{start, QStringLiteral("INPUT|Τιμή|x"), stop} << straight3
                                        << QStringLiteral("no input") << 1 << Outcome::End << "-" << RunState::Idle
                                        << false << "x=<none>";
    QTest::newRow("end: no block after the last one") << QStringList{start, QStringLiteral("DEFINITION|a|1")}
                                                      << straight2 << QString() << 2 << Outcome::End << "-"
                                                      << RunState::Idle << false << "a=1";
    QTest::newRow("stopped while the line was read") << QStringList{start, QStringLiteral("INPUT|Τιμή|x"), stop}
                                                     << straight3 << QStringLiteral("stop during input") << 1
                                                     << Outcome::Stopped << "-" << RunState::Idle << false
                                                     << "x=<none>";
    QTest::newRow("error") << QStringList{start, QStringLiteral("DIVIDE|1|0|a"), stop} << straight3 << QString() << 1
                           << Outcome::Error << "-" << RunState::Idle << false << "a=<none>";
    QTest::newRow("error in an input") << QStringList{start, QStringLiteral("INPUT|Τιμή|x"), stop} << straight3
                                       << QStringLiteral("long input") << 1 << Outcome::Error << "-" << RunState::Idle
                                       << false << "x=<none>";
}

void tst_Outcomes::outcomes()
{
    QFETCH(QStringList, blocks);
    QFETCH(QStringList, lines);
    QFETCH(QString, host);
    QFETCH(int, before);
    QFETCH(Outcome, outcome);
    QFETCH(QString, after);
    QFETCH(RunState, state);
    QFETCH(bool, timer);
    QFETCH(QString, variable);

    Rig rig;
    QVERIFY(rig.load(blocks, lines));
    rig.host.inputPending = host == QLatin1String("pending");
    rig.host.openWindowResult = host != QLatin1String("no window");
    if (host.isEmpty())
        rig.host.inputs << QStringLiteral("7");
    if (host == QLatin1String("long input"))
        rig.host.inputs << QString(TextLimit::kMaxLength + 1, QLatin1Char('x'));
    if (host == QLatin1String("stop during input")) {
        rig.host.inputs << QStringLiteral("7");
        rig.host.duringInput = [&rig] { rig.engine.TerminateExecution(); };
    }
    rig.engine.startRun();
    QCOMPARE(rig.engine.runState(), RunState::Running);
    for (int i = 0; i < before; ++i)
        QVERIFY(rig.engine.step() != Outcome::Error);
    const int terminations = rig.host.terminations;
    QCOMPARE(rig.engine.step(), outcome);
    QCOMPARE(rig.current(), after);
    QCOMPARE(rig.engine.runState(), state);
    QCOMPARE(rig.engine.isTimerEnabled(), timer);
    // However the run ended, it ended once.
    QCOMPARE(rig.host.terminations - terminations, state == RunState::Idle && !timer ? 1 : 0);
    if (!variable.isEmpty())
        QCOMPARE(rig.var(variable.section(QLatin1Char('='), 0, 0)), variable.section(QLatin1Char('='), 1));
    // A step that waits is in progress; no other begins.
    QCOMPARE(rig.engine.stepInProgress(), outcome == Outcome::WaitInput);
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
    QVERIFY(rig.load({QStringLiteral("START"), QStringLiteral("DEFINITION|x|1"), QStringLiteral("INPUT|Τιμή|x"),
                      QStringLiteral("OUTPUT||x"), QStringLiteral("STOP")},
                     {QStringLiteral("1>2"), QStringLiteral("2>3"), QStringLiteral("3>4"), QStringLiteral("4>5")}));
    rig.host.inputPending = pending;
    rig.host.inputs << QStringLiteral("Ελένη");
    rig.engine.startRun();
    rig.engine.step();
    rig.engine.step();
    const size_t steps = rig.history.stepCount();
    if (pending) {
        QCOMPARE(rig.engine.step(), Outcome::WaitInput);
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
    QCOMPARE(rig.host.prompts, QStringList{QStringLiteral("Τιμή")});
    // One step in the history and one row in the trace, whichever way the line came.
    QCOMPARE(rig.history.stepCount(), steps + 1);
    QCOMPARE(rig.sink.rows, (QStringList{QStringLiteral("id1="), QStringLiteral("id2="), QStringLiteral("id3=Ελένη")}));
    QVERIFY(rig.engine.canStepBack());
    QVERIFY(rig.engine.stepBack());
    QCOMPARE(rig.current(), QStringLiteral("id3"));
    QCOMPARE(rig.var(QStringLiteral("x")), QStringLiteral("1"));
    QCOMPARE(rig.engine.runState(), RunState::Running);
    QCOMPARE(rig.engine.trace()->engineSteps(), qint64(2));
}

void tst_Outcomes::waitingStates()
{
    // Stopping while a line is awaited ends the step with nothing stored; its row is written.
    {
        Rig rig;
        QVERIFY(rig.load({QStringLiteral("START"), QStringLiteral("INPUT|Τιμή|x"), QStringLiteral("STOP")},
                         {QStringLiteral("1>2"), QStringLiteral("2>3")}));
        rig.host.inputPending = true;
        rig.engine.startRun();
        rig.engine.step();
        QCOMPARE(rig.engine.step(), Outcome::WaitInput);
        rig.engine.TerminateExecution();
        QCOMPARE(rig.engine.runState(), RunState::Idle);
        QVERIFY(!rig.engine.stepInProgress());
        QCOMPARE(rig.host.inputsCancelled, 1);
        QCOMPARE(rig.host.terminations, 1);
        QCOMPARE(rig.engine.resumeWithInput(QStringLiteral("7")), Outcome::Stopped);
        QCOMPARE(rig.var(QStringLiteral("x")), QStringLiteral("<none>"));
        QCOMPARE(rig.sink.rows, (QStringList{QStringLiteral("id1="), QStringLiteral("id2=")}));
    }
    // A window block waits until the window closes; the pause box let go re-runs it, and the
    // closing goes on after it.
    {
        Rig rig;
        QVERIFY(rig.load({QStringLiteral("START"), QStringLiteral("WINDOW"), QStringLiteral("DEFINITION|a|1"),
                          QStringLiteral("STOP")},
                         {QStringLiteral("1>2"), QStringLiteral("2>3"), QStringLiteral("3>4")}));
        rig.engine.startRun();
        rig.engine.step();
        QCOMPARE(rig.engine.step(), Outcome::OpenWindow);
        QCOMPARE(rig.engine.runState(), RunState::WaitingOnWindow);
        rig.engine.setTimerEnabled(true);
        QCOMPARE(rig.engine.runState(), RunState::Running);
        QCOMPARE(rig.engine.step(), Outcome::OpenWindow);
        QCOMPARE(rig.host.windowsOpened, 2);
        rig.engine.resumeFromWindow();
        QCOMPARE(rig.engine.runState(), RunState::Running);
        QCOMPARE(rig.current(), QStringLiteral("id3"));
        QCOMPARE(rig.engine.step(), Outcome::GoOn);
        QCOMPARE(rig.var(QStringLiteral("a")), QStringLiteral("1"));
    }
}

QTEST_GUILESS_MAIN(tst_Outcomes)
#include "tst_outcomes.moc"
