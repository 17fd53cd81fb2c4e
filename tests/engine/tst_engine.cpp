// The interpreter through a recording host: what brenvo-run cannot show (a stop while input
// waits, window-object commands and window blocks with a window, the canvas selection, chart
// edits between steps, the store's overflow inside a step, an empty stack at an end block).
#include "engine/engine.h"
#include "engine/textlimit.h"
#include "model/cblock.h"
#include "project/document.h"
#include "recordinghost.h"

#include <QtTest>

#include <new>

using namespace brenvo;

namespace {

// A chart built in memory, with an engine on it.
struct Rig {
    // The document and the host come before the engine because the Engine is built on references
    // to both. The destructor deletes the engine first, while the members it works with are still
    // alive.
    Document doc;
    RecordingHost host;
    Engine *engine = nullptr;

    // Texts the document raises go into the same host.messages list as the engine's own, so a test
    // sees both in the order they came. The connected lambda keeps this, so a Rig has to stay
    // where it was built.
    explicit Rig(bool gui = false)
    {
        doc.setLoadGUI(gui);
        QObject::connect(&doc, &Document::messageRaised, [this](const QString &t) { host.showMessage(t); });
    }
    ~Rig() { delete engine; }

    // Block n gets the id "idn", which line() uses to name its ends: block(2, ...) becomes id2 and
    // line(1, 2) joins id1 to id2. The document's collection makes the block, so callers never
    // delete the pointer.
    cBlock *block(int n, const QString &action, const QString &p1 = QString(), const QString &p2 = QString(),
                  const QString &p3 = QString())
    {
        cBlock *b = doc.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(n), 0, 0);
        b->zAction = action;
        b->zParam1 = p1;
        b->zParam2 = p2;
        b->zParam3 = p3;
        return b;
    }
    void line(int from, int to, const QString &caption = QString())
    {
        doc.theLineCollection.AddLine(QStringLiteral("id%1").arg(from), QStringLiteral("id%1").arg(to), caption);
    }
    // START, an input block reading x with the prompt, STOP.
    void inputChart(const QString &prompt = QString())
    {
        block(1, QStringLiteral("START"));
        // An INPUT block takes its prompt from the first parameter and the variable's name from
        // the second.
        block(2, QStringLiteral("INPUT"), prompt, QStringLiteral("x"));
        block(3, QStringLiteral("STOP"));
        line(1, 2);
        line(2, 3);
    }
    // The engine is made on the first call and reused after that, so a second start() is a second
    // run on the same engine. Blocks may therefore be added before or between runs.
    Engine &start()
    {
        if (!engine)
            engine = new Engine(doc, host);
        engine->startRun();
        return *engine;
    }
    // Steps until the timer stops, at most limit steps.
    int runOut(int limit = 1000)
    {
        // Steps are called directly instead of waiting for the timer, whose enabled state serves
        // only as the end condition. The returned count lets a test state how far a run went, and
        // the limit keeps a chart with a loop from hanging the test. start() must come first,
        // since engine is null until then.
        int n = 0;
        while (engine->isTimerEnabled() && n < limit) {
            engine->step();
            ++n;
        }
        return n;
    }
};

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot it is named after once for
// each row. Each test builds its own Rig, so no stack, store or recorded message passes from one
// test to the next.
class tst_Engine : public QObject
{
    Q_OBJECT
private slots:
    void runStartPushesOutermostFrame();
    void stopWhileInputWaits();
    void endOfInputActsLikeStop();
    void objectCommands_data();
    void objectCommands();
    void windowBlock_data();
    void windowBlock();
    void storeOverflowReachesTheTrap();
    void inputFailuresReachTheTrap_data();
    void inputFailuresReachTheTrap();
    void endBlockOnEmptyStack();
    void selectionFollowsTheRun();
    void chartEditsBetweenSteps();
    void pushOverflowWithoutRun();
    void outputRaisesConsoleAtMostOncePerSecond();
};

void tst_Engine::runStartPushesOutermostFrame()
{
    Rig r;
    r.block(1, QStringLiteral("START"));
    r.block(2, QStringLiteral("STOP"));
    r.line(1, 2);
    Engine &e = r.start();
    // A run begins with five marker values already on the stack, so that the STOP of the outermost
    // chart has a frame to return through like any other.
    QCOMPARE(e.stack().depth(), 5);
    const QStringList frame = {QStringLiteral("PARAM"), QStringLiteral("PAR-OS"), QStringLiteral("RET-OS"),
                               QStringLiteral("CS-OS"), QStringLiteral("IP-OS")};
    // The stack fills downwards: PARAM lies at 248 and IP-OS, the last of the five, at 248 - 4 =
    // 244.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(e.stack().value(248 - i), frame.at(i));
    QCOMPARE(e.currentBlock()->TagID(), QStringLiteral("id1"));
    QVERIFY(e.isTimerEnabled());
    // One step is for START and one for STOP. The STOP step takes the whole frame off again, which
    // is why the depth is back to 0 afterwards.
    QCOMPARE(r.runOut(), 2);
    QVERIFY(e.endedAtEnd());
    QCOMPARE(e.stack().depth(), 0);
    QVERIFY(r.host.messages.isEmpty());
}

void tst_Engine::stopWhileInputWaits()
{
    Rig r;
    r.inputChart(QStringLiteral("Όνομα"));
    Engine &e = r.start();
    // A line is queued although the run is stopped, so the empty store below shows that the typed
    // text was dropped and not that there was none to store.
    r.host.inputs << QStringLiteral("typed");
    // The host calls this while the INPUT block is waiting, so TerminateExecution() runs inside
    // the step that asked for the line. When the wait returns, that step must notice the stop and
    // leave x unset.
    r.host.duringInput = [&e] { e.TerminateExecution(); };
    r.runOut();
    QCOMPARE(r.host.prompts, QStringList{QStringLiteral("Όνομα")});
    QCOMPARE(e.store().count(), 0);
    QVERIFY(!e.isRunActive());
    QVERIFY(!e.endedAtEnd());
    QVERIFY(r.host.messages.isEmpty());
}

void tst_Engine::endOfInputActsLikeStop()
{
    Rig r;
    r.inputChart();
    Engine &e = r.start();
    // No line is queued, so the second step, the INPUT block, meets the end of input. It ends the
    // run there with one termination, and STOP is never reached.
    QCOMPARE(r.runOut(), 2);
    QCOMPARE(e.store().count(), 0);
    QCOMPARE(r.host.terminations, 1);
    QVERIFY(!e.endedAtEnd());
}

void tst_Engine::objectCommands_data()
{
    QTest::addColumn<QString>("p1");
    QTest::addColumn<QString>("p2");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("isObjectCommand");
    QTest::newRow("write accepted") << "Button1.Text" << "\"hi\"" << true << true;
    QTest::newRow("write refused") << "Button1.Text" << "\"hi\"" << false << true;
    QTest::newRow("read into variable") << "x" << "TextBox1.Text" << true << true;
    // A point outside quotes is enough to make a definition an object command, so even x = 3.5
    // goes to the host and not to the store.
    QTest::newRow("decimal number") << "x" << "3.5" << true << true;
    // Inside quotes a point does not count, so these last two rows define ordinary variables.
    QTest::newRow("quoted name") << "\"a.b\"" << "1" << true << false;
    QTest::newRow("quoted value") << "x" << "\"3.5\"" << true << false;
}

void tst_Engine::objectCommands()
{
    QFETCH(QString, p1);
    QFETCH(QString, p2);
    QFETCH(bool, accepted);
    QFETCH(bool, isObjectCommand);
    Rig r;
    r.block(1, QStringLiteral("START"));
    r.block(2, QStringLiteral("DEFINITION"), p1, p2);
    r.block(3, QStringLiteral("STOP"));
    r.line(1, 2);
    r.line(2, 3);
    // A loaded window is reported for every row, which leaves the two texts and the host's answer
    // as the only things that differ.
    r.host.windowIsLoaded = true;
    r.host.objectCommandResult = accepted;
    Engine &e = r.start();
    r.runOut();
    if (isObjectCommand) {
        // The host receives both parameters as one text, for example x = TextBox1.Text, and the
        // store stays empty even when the value was meant for a variable.
        QCOMPARE(r.host.objectCommands, QStringList{p1 + QStringLiteral(" = ") + p2});
        QCOMPARE(e.store().count(), 0);
    } else {
        QVERIFY(r.host.objectCommands.isEmpty());
        // Name and value are kept as written, quotes included: the row "quoted value" reads back
        // "3.5" with its quotes.
        QCOMPARE(e.store().getVar(p1), p2);
    }
    // A refused command ends the run at the DEFINITION block, so STOP is not reached; an accepted
    // one lets the run go on to its normal end.
    QCOMPARE(e.endedAtEnd(), accepted);
}

void tst_Engine::windowBlock_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("window shown") << true;
    QTest::newRow("window refused") << false;
}

void tst_Engine::windowBlock()
{
    QFETCH(bool, opens);
    Rig r;
    r.block(1, QStringLiteral("START"));
    cBlock *window = r.block(2, QStringLiteral("WINDOW"), QStringLiteral("4365|3585|"), QString(), QStringLiteral("||"));
    r.block(3, QStringLiteral("STOP"));
    r.line(1, 2);
    r.line(2, 3);
    r.host.openWindowResult = opens;
    Engine &e = r.start();
    // Both rows take two steps, START and WINDOW, because the timer stops whether the window opens
    // or not. They differ in what is left: a waiting block or an ended run.
    QCOMPARE(r.runOut(), 2);
    QCOMPARE(r.host.windowsOpened, 1);
    QVERIFY(!e.isTimerEnabled());
    // A shown window keeps the run waiting on the window block.
    QCOMPARE(e.currentBlock(), opens ? window : nullptr);
    QCOMPARE(r.host.terminations, opens ? 0 : 1);
}

void tst_Engine::storeOverflowReachesTheTrap()
{
    Rig r;
    r.block(1, QStringLiteral("START"));
    r.block(2, QStringLiteral("DEFINITION"), QStringLiteral("x"), QStringLiteral("1"));
    r.block(3, QStringLiteral("STOP"));
    r.line(1, 2);
    r.line(2, 3);
    Engine &e = r.start();
    e.step();
    // These rows are added outside step(), where no trap would catch an overflow. With <= the loop
    // adds kMaxRows + 1 of them, which the store still takes, so the next new name, the x of the
    // DEFINITION step, is the one that overflows.
    for (int i = 0; i <= VariableStore::kMaxRows; ++i)
        e.store().addVar(QStringLiteral("v%1").arg(i), QString());
    e.step();
    QCOMPARE(r.host.messages,
             QStringList{QStringLiteral("timerRunner_Timer(). Εντοπισμός σφάλματος: \r\nΠηγή: Brenvo\r\n"
                                        "Περιγραφή: Υπερχείλιση\r\nΑριθμός λάθους: 6")});
    QVERIFY(!e.isRunActive());
    QVERIFY(!e.isTimerEnabled());
}

// An input line beyond the text limit, and memory running out inside a step, end the run
// through the trap; nothing escapes the step and nothing is stored.
void tst_Engine::inputFailuresReachTheTrap_data()
{
    QTest::addColumn<bool>("throwBadAlloc");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("number");
    QTest::newRow("line too long") << false << QStringLiteral("Ανεπαρκής χώρος για κείμενο") << 14;
    QTest::newRow("out of memory") << true << QStringLiteral("Ανεπαρκής μνήμη") << 7;
}

void tst_Engine::inputFailuresReachTheTrap()
{
    QFETCH(bool, throwBadAlloc);
    QFETCH(QString, description);
    QFETCH(int, number);
    Rig r;
    r.inputChart();
    r.host.inputs << QString(TextLimit::kMaxLength + 1, QLatin1Char('x'));
    // The exception leaves the host during the wait, so the report is number 7 and not 14,
    // although the same overlong line is queued in both rows.
    if (throwBadAlloc)
        r.host.duringInput = [] { throw std::bad_alloc(); };
    Engine &e = r.start();
    QCOMPARE(r.runOut(), 2);
    QCOMPARE(r.host.messages, QStringList{QStringLiteral("timerRunner_Timer(). Εντοπισμός σφάλματος: \r\nΠηγή: Brenvo\r\n"
                                                         "Περιγραφή: ")
                                          + description + QStringLiteral("\r\nΑριθμός λάθους: ")
                                          + QString::number(number)});
    QCOMPARE(e.store().count(), 0);
    QVERIFY(!e.isRunActive());
}

void tst_Engine::endBlockOnEmptyStack()
{
    Rig r;
    r.block(1, QStringLiteral("START"));
    cBlock *stop = r.block(2, QStringLiteral("STOP"));
    // The engine is built directly and not through r.start(), which would push the outermost frame
    // and leave the stack with something to return through.
    Engine e(r.doc, r.host);
    e.setCurrentBlock(stop);
    e.StartExecution();
    e.step();
    const QString empty = QStringLiteral("Ο σωρός είναι άδειος!");
    // Five of the six texts report an empty stack, one for each value of the missing frame. The
    // return error stands before the last of them, so the block goes on taking values after it has
    // found the CS value wrong.
    QCOMPARE(r.host.messages,
             QStringList({empty, empty, empty, empty,
                          QStringLiteral("Αδύνατη η επιστροφή στη συνάρτηση κλήσης\r\n"
                                         "Η στοίβα περιέχει λάθος δεδομένα για επιστροφή CS: "),
                          empty}));
    QVERIFY(!e.isRunActive());
    // Taking from an empty stack does not move the pointer: it stays at 249, one above the first
    // slot used.
    QCOMPARE(e.stack().SP(), 249);
}

void tst_Engine::selectionFollowsTheRun()
{
    Rig r(true);
    cBlock *b1 = r.block(1, QStringLiteral("START"));
    cBlock *b2 = r.block(2, QStringLiteral("OUTPUT"), QStringLiteral("x"));
    r.line(1, 2);
    Engine &e = r.start();
    QCOMPARE(r.host.framed.last(), b1);
    // Any value other than -1 would do; it shows that the step itself clears the previous
    // selection.
    r.doc.setPrevSelected(5);
    e.step();
    // The selection marks the block just run while the frame already marks the next one, so after
    // the first step they are b1 and b2.
    QCOMPARE(r.doc.iSelected(), b1->elementIndex());
    QCOMPARE(r.doc.iPrevSelected(), -1);
    QCOMPARE(r.host.framed.last(), b2);
    e.step(); // b2 has no outgoing line
    QCOMPARE(r.doc.iSelected(), b2->elementIndex());
    QVERIFY(!e.isRunActive());
    QCOMPARE(r.host.messages.last(), QStringLiteral("Το αντικείμενο: id2 - δεν είναι συνδεδεμένο!"));
    e.step(); // no current block: the stop procedure
    QVERIFY(!e.isTimerEnabled());
    QCOMPARE(r.doc.iSelected(), b2->elementIndex());
}

void tst_Engine::chartEditsBetweenSteps()
{
    Rig r;
    r.block(1, QStringLiteral("START"));
    cBlock *a = r.block(2, QStringLiteral("OUTPUT"), QStringLiteral("a"));
    r.block(3, QStringLiteral("OUTPUT"), QStringLiteral("b"));
    r.block(4, QStringLiteral("STOP"));
    r.line(1, 2);
    r.line(2, 4);
    Engine &e = r.start();
    e.step();
    // The line leaving a is replaced while the run stands on it.
    r.doc.theLineCollection.Remove(2);
    r.line(2, 3);
    r.line(3, 4);
    r.runOut();
    QCOMPARE(r.host.printed, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    QVERIFY(e.endedAtEnd());
    // An action edited between runs is read afresh.
    a->zAction = QStringLiteral("PRINT");
    r.host.printed.clear();
    // The second run uses the same engine, which must not remember that block 2 was an OUTPUT.
    // PRINT is no known action, so the run ends with a message and prints nothing.
    r.start();
    r.runOut();
    QVERIFY(r.host.printed.isEmpty());
    QCOMPARE(r.host.messages.last(), QStringLiteral("timerRunner_Timer(). Αναπάντεχη ενέργεια!: PRINT"));
}

void tst_Engine::pushOverflowWithoutRun()
{
    Rig r;
    Engine e(r.doc, r.host);
    for (int i = 0; i < ValueStack::kCapacity; ++i)
        e.PUSH(QStringLiteral("x"));
    // Filling the stack to exactly kCapacity is allowed; only the value after that terminates,
    // with no message, and leaves the pointer at -1.
    QCOMPARE(r.host.terminations, 0);
    e.PUSH(QStringLiteral("y"));
    QCOMPARE(r.host.terminations, 1);
    QVERIFY(r.host.messages.isEmpty());
    QCOMPARE(e.stack().SP(), -1);
}

void tst_Engine::outputRaisesConsoleAtMostOncePerSecond()
{
    Rig r;
    r.block(1, QStringLiteral("START"));
    r.block(2, QStringLiteral("OUTPUT"), QStringLiteral("1"));
    r.block(3, QStringLiteral("OUTPUT"), QStringLiteral("2"));
    r.block(4, QStringLiteral("STOP"));
    r.line(1, 2);
    r.line(2, 3);
    r.line(3, 4);
    r.start();
    r.runOut();
    // Each output shows the console, but raising it is limited by time. The two steps follow each
    // other directly, so at most one raise is expected, and the check sets only an upper bound.
    QCOMPARE(r.host.screenShows, 2);
    QVERIFY(r.host.screenRaises <= 1);
}

// This main creates an application object without a GUI, so the tests need no display. The moc
// file is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_Engine)
#include "tst_engine.moc"
