// Running a chart in the editor through the real widgets: the run controls and their states,
// step mode, the delay during a run, stop during input, the delay-0 loop, the console screen,
// and the variables and stack windows after a run.
#include "editor/selectionset.h"
#include "editor/blocktoolbar.h"
#include "editor/canvasview.h"
#include "editor/chartscene.h"
#include "editor/frmmain.h"
#include "editor/selectoritem.h"
#include "engine/engine.h"
#include "engine/runlog.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "run/frmscreen.h"
#include "run/frmstack.h"
#include "run/frmvars.h"
#include "run/runcontroller.h"
#include "run/runcontrols.h"
#include "services/frm_mbox.h"
#include "text/codepage.h"
#include "consoleinput.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <vector>

using namespace brenvo;

namespace {

// The main window with a chart built in it and helpers that act as the student does.
struct Editor {
    frmMain window;

    Editor()
    {
        window.show();
        window.activateWindow();
        // Menu shortcuts reach only an active window, so the tests that press keys need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    ~Editor()
    {
        // A run left over from a test that returned early would otherwise still be going while the
        // window is taken down.
        run().stopCommand(RunController::Source::Menu);
        // A message box may outlive the check that expected it, as in
        // noStartBlockEndsAtTheFirstTick. It is closed here so that the next test finds none.
        if (frm_mBox *box = frm_mBox::current())
            box->close();
    }

    Document &doc() { return window.document(); }
    RunController &run() { return *window.run(); }
    RunControls &controls() { return *window.runControls(); }
    Engine &engine() { return run().engine(); }

    cBlock *block(int n, const QString &action, const QString &p1 = QString(), const QString &p2 = QString(),
                  const QString &p3 = QString())
    {
        // The number gives both the tag and the place: block 3 is id3 at left 100, top 180. Tests
        // use these values when they check the current block and its frame.
        cBlock *b = doc().theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(n), 100, 60.0f * n);
        b->setShapeWidth(80);
        b->setShapeHeight(30);
        b->zAction = action;
        b->zParam1 = p1;
        b->zParam2 = p2;
        b->zParam3 = p3;
        // Comes after the action and the parameters, which are the values the caption is made
        // from.
        b->setCaptionToAction();
        return b;
    }
    void line(int from, int to, const QString &caption = QString())
    {
        doc().theLineCollection.AddLine(QStringLiteral("id%1").arg(from), QStringLiteral("id%1").arg(to), caption);
    }
    // START, i = 0, then i = i + 1 for ever.
    void endlessChart()
    {
        block(1, QStringLiteral("START"));
        block(2, QStringLiteral("DEFINITION"), QStringLiteral("i"), QStringLiteral("0"));
        block(3, QStringLiteral("INTERSECTION"));
        block(4, QStringLiteral("ADD"), QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i"));
        line(1, 2);
        line(2, 3);
        line(3, 4);
        // Closes the circle 3, 4, 3. The chart has no end block, so only a stop ends it, and the
        // growing i shows tests how far it got.
        line(4, 3);
    }
    // START, four definitions a .. d, END.
    void straightChart()
    {
        block(1, QStringLiteral("START"));
        block(2, QStringLiteral("DEFINITION"), QStringLiteral("a"), QStringLiteral("1"));
        block(3, QStringLiteral("DEFINITION"), QStringLiteral("b"), QStringLiteral("2"));
        block(4, QStringLiteral("DEFINITION"), QStringLiteral("c"), QStringLiteral("3"));
        block(5, QStringLiteral("DEFINITION"), QStringLiteral("d"), QStringLiteral("4"));
        block(6, QStringLiteral("STOP"));
        // Joins each block to the next, 1 to 2 up to 5 to 6.
        for (int i = 1; i < 6; ++i)
            line(i, i + 1);
    }
    // START, read x, print it, END.
    void inputChart()
    {
        block(1, QStringLiteral("START"));
        // The first parameter is the prompt and the second the variable. A typed Νίκος shows as
        // "Όνομα >Νίκος", and the output block then prints "Γεια Νίκος".
        block(2, QStringLiteral("INPUT"), QStringLiteral("Όνομα"), QStringLiteral("x"));
        block(3, QStringLiteral("OUTPUT"), QStringLiteral("Γεια"), QStringLiteral("x"));
        block(4, QStringLiteral("STOP"));
        line(1, 2);
        line(2, 3);
        line(3, 4);
    }

    // Goes through the scroll bar as a user would, so the value is held within the bar's current
    // range.
    void setDelay(int value) { controls().scroll_ExecutionDelay()->setValue(value); }
    void pressRun() { QTest::mousePress(controls().cmdRun(), Qt::LeftButton); QTest::mouseRelease(controls().cmdRun(), Qt::LeftButton); }
    void pressStop() { QTest::mousePress(controls().cmdStop(), Qt::LeftButton); QTest::mouseRelease(controls().cmdStop(), Qt::LeftButton); }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&window, Qt::Key(k), m); }

    QString current() const
    {
        const cBlock *b = window.run()->engine().currentBlock();
        // Empty when the engine stands on no block, so comparing with a tag fails cleanly.
        return b ? b->TagID() : QString();
    }
    // Rows count from 1, so a row above 0 means the variable exists. The marker keeps a missing
    // variable apart from one that holds an empty text.
    QString var(const QString &name) { return engine().store().findVarRow(name) > 0 ? engine().store().getVar(name) : QStringLiteral("<none>"); }
    QString logText() const
    {
        QFile f(const_cast<frmMain &>(window).runLog().filePath());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        // The log is written in windows-1253. Decoding it here lets tests search it for Greek
        // text.
        return CodePage::decode1253(f.readAll());
    }
};

// Actions played from the event loop, each once its condition holds. A run at delay 0 and a
// step that waits for input keep the event loop turning inside themselves, so a test acts from
// there rather than from its own code, which only continues once they return.
class Script : public QObject
{
public:
    // rescue ends whatever still runs when the script does not get through in time, so that a
    // failing test reports instead of waiting for ever inside a loop.
    explicit Script(std::function<void()> rescue)
        : m_rescue(std::move(rescue))
    {
        connect(&m_timer, &QTimer::timeout, this, &Script::tick);
        // Time counts from the construction of the script and not from start(), so anything slow
        // between the two uses up part of the 15 seconds.
        m_clock.start();
    }
    // Acts once the condition holds.
    void when(std::function<bool()> condition, std::function<void()> action)
    {
        // Steps are played strictly in the order they were added. A later condition is not even
        // evaluated before the earlier actions have begun.
        m_steps.push_back({std::move(condition), std::move(action)});
    }
    void then(std::function<void()> action) { when([] { return true; }, std::move(action)); }
    // Polls every 2 ms, often enough to act between two steps of a timed run.
    void start() { m_timer.start(2); }
    // Becomes true when the last action begins, not when it returns, because m_next moves on
    // first.
    bool done() const { return m_next >= m_steps.size(); }
    // Records a failed check made inside an action (QVERIFY cannot leave the test from there).
    void check(bool ok, const QString &what)
    {
        if (!ok)
            failures << what;
    }
    // Collected over the whole script and reported together by PLAY.
    QStringList failures;

private:
    void tick()
    {
        // Shorter than the 20 seconds PLAY waits, so a stuck script names its step before the
        // outer wait gives up.
        if (m_clock.elapsed() > 15000) {
            failures << QStringLiteral("stuck before step %1").arg(m_next + 1);
            // Marks the script as done, which ends the wait in PLAY. The recorded failure then
            // makes the test fail.
            m_next = m_steps.size();
            m_timer.stop();
            // Called last, with the timer already stopped, so no further tick can come while the
            // rescue ends the run.
            m_rescue();
            return;
        }
        // Several steps may follow one another within one tick as long as their conditions hold.
        while (!done() && m_steps[m_next].condition()) {
            // Copied out of the vector, so the function stays valid even if the action adds
            // further steps and the vector moves its elements.
            auto action = m_steps[m_next].action;
            // Moves on before the call, so that no action is played twice should the event loop
            // turn inside it and lead back here.
            ++m_next;
            action();
        }
        if (done())
            m_timer.stop();
    }
    struct Step {
        std::function<bool()> condition;
        std::function<void()> action;
    };
    std::vector<Step> m_steps;
    // Index of the next step to play. Reaching the number of steps means the script is done.
    size_t m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::function<void()> m_rescue;
};

// A macro and not a function, because a failing QVERIFY returns from the code it stands in and has
// to leave the test itself. The do-while makes it one statement.
#define PLAY(script)                                                                                                   \
    do {                                                                                                               \
        (script).start();                                                                                              \
        QTRY_VERIFY_WITH_TIMEOUT((script).done(), 20000);                                                              \
        QVERIFY2((script).failures.isEmpty(), qPrintable((script).failures.join(QStringLiteral("; "))));               \
    } while (false)

// Types a text into a widget as a keyboard with any layout would deliver it: one key press per
// character, carrying the character (QTest's key clicks know only Latin letters).
void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        // The key code is 0 and the character travels only in the event's text, so the receiver
        // has to read the text and not the code. sendEvent delivers at once, so the text has been
        // handled on return.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// The visible state of the run controls, written as one line for comparisons.
QString controlState(Editor &e)
{
    RunControls &c = e.controls();
    auto onOff = [](bool b) { return b ? QStringLiteral("on") : QStringLiteral("off"); };
    // While paused by the box, for example, the line starts with "run=off pause=on/checked
    // step=on". The toolbar is tested with isHidden() and not isVisible(), so the answer does not
    // depend on whether the window itself shows.
    return QStringLiteral("run=%1 pause=%2%3 step=%4 delay=%5(min %6) editing=%7 file=%8")
        .arg(onOff(c.cmdRun()->isEnabled()), onOff(c.chkPause()->isEnabled()),
             c.chkPause()->isChecked() ? QStringLiteral("/checked") : QString(), onOff(c.cmdNextStep()->isEnabled()),
             onOff(c.scroll_ExecutionDelay()->isEnabled()), QString::number(c.scroll_ExecutionDelay()->minimum()),
             onOff(!e.window.fraToolBar1()->isHidden()), onOff(e.window.mnuFile()->menuAction()->isEnabled()));
}

} // namespace

class tst_Run : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so the folder and what was written there are removed after
    // the last test.
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // Sends files that go to the system's temporary folder into the test's own one. It has to
        // be set before the first window is built.
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    void controlsAsDesigned()
    {
        Editor e;
        RunControls &c = e.controls();
        QCOMPARE(c.cmdRun()->toolTip(), QStringLiteral("Εκτέλεση"));
        QCOMPARE(c.cmdStop()->toolTip(), QStringLiteral("Διακοπή"));
        QCOMPARE(c.chkPause()->toolTip(), QStringLiteral("Παύση"));
        QCOMPARE(c.cmdNextStep()->toolTip(), QStringLiteral("Βήμα"));
        QCOMPARE(c.cmdScreen()->text(), QStringLiteral("Οθόνη"));
        QCOMPARE(c.cmdScreen()->toolTip(), QStringLiteral("Οθόνη εκτέλεσης διαγράμματος"));
        QCOMPARE(c.cmdVars()->text(), QStringLiteral("Μεταβλ."));
        QCOMPARE(c.cmdVars()->toolTip(), QStringLiteral("Μεταβλητές"));
        QCOMPARE(c.cmdStack()->text(), QStringLiteral("Στοίβα"));
        // The number follows the colon without a space, whereas step mode shows "Καθυστέρηση: P"
        // with one. Both forms are compared literally in these tests.
        QCOMPARE(c.lblDelay()->text(), QStringLiteral("Καθυστέρηση:100"));
        QScrollBar *scroll = c.scroll_ExecutionDelay();
        QCOMPARE(scroll->minimum(), 0);
        // The top value 2001 is not a delay but step mode. Real delays end at 2000.
        QCOMPARE(scroll->maximum(), 2001);
        QCOMPARE(scroll->value(), 100);
        for (QWidget *w : c.barWidgets())
            QVERIFY(e.window.fraDebug()->isAncestorOf(w));
        // Every control of the bar is visible beside the editing buttons and the help button.
        QWidget *help = e.window.fraDebug()->findChild<QWidget *>(QStringLiteral("cmdHelp"));
        QVERIFY(help);
        // Compares the right edge of the last control with the left edge of the help button, so a
        // bar grown too wide fails here with both numbers in the message.
        QVERIFY2(c.cmdStack()->geometry().right() < help->geometry().left(),
                 qPrintable(QStringLiteral("%1 %2").arg(c.cmdStack()->geometry().right()).arg(help->geometry().left())));

        QStringList run;
        for (QAction *a : e.window.mnuRun()->actions())
            run << a->text() + QLatin1Char('|') + a->shortcut().toString();
        // The order of the entries is checked along with texts and shortcuts. The lone "|" is the
        // menu's separator, which has neither.
        QCOMPARE(run, QStringList({QStringLiteral("Εκκίνηση|F5"), QStringLiteral("Παύση|Ctrl+P"),
                                   QStringLiteral("Βήμα-Βήμα|Ctrl+F5"), QStringLiteral("Διακοπή|Ctrl+B"),
                                   QStringLiteral("Πίνακας τιμών|Ctrl+T"),
                                   QStringLiteral("Σημείο διακοπής|F9"), QStringLiteral("Συνέχεια|F8"),
                                   QStringLiteral("Εκτέλεση ως εδώ|Ctrl+F9"), QStringLiteral("Βήμα χωρίς είσοδο|Ctrl+F6"),
                                   QStringLiteral("Βήμα πίσω|Ctrl+Shift+F5"),
                                   QStringLiteral("|"), QStringLiteral("Έλεγχος λύσης|F7")}));

        QStringList view;
        // Checks only the entries the run controls add to the view menu, so other entries there do
        // not matter.
        for (QAction *a : e.controls().viewActions()) {
            QVERIFY(e.window.mnuView()->actions().contains(a));
            view << a->text() + QLatin1Char('|') + a->shortcut().toString();
        }
        QCOMPARE(view, QStringList({QStringLiteral("Οθόνη|F2"), QStringLiteral("Μεταβλητή|F3")}));
    }

    // The state table of the controls, walked through with real clicks and keys from idle.
    void stateTable_data()
    {
        // The actions are words separated by spaces that stateTable() turns into script steps.
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("expected");
        const QString idle = QStringLiteral("run=on pause=off step=off delay=on(min 0) editing=on file=on");
        // During a timed run the smallest delay is 1, which keeps a running chart from being
        // switched to the delay-0 loop.
        const QString running = QStringLiteral("run=off pause=on step=off delay=on(min 1) editing=off file=off");
        const QString paused = QStringLiteral("run=off pause=on/checked step=on delay=on(min 1) editing=off file=off");
        QTest::newRow("idle") << 100 << QString() << idle;
        QTest::newRow("running") << 100 << QStringLiteral("run") << running;
        QTest::newRow("paused by the box") << 100 << QStringLiteral("run pause") << paused;
        QTest::newRow("paused by Ctrl+P is no change of the box") << 100 << QStringLiteral("run ctrl+p") << running;
        QTest::newRow("resumed by a step") << 100 << QStringLiteral("run pause step") << running;
        QTest::newRow("resumed by unchecking") << 100 << QStringLiteral("run pause pause") << running;
        // The wait step is needed because step mode pauses only after the first tick, some time
        // after the press.
        QTest::newRow("step mode pauses after a step") << 2001 << QStringLiteral("run wait") << paused;
        QTest::newRow("stopped by the button") << 100 << QStringLiteral("run stop") << idle;
        QTest::newRow("stopped while paused") << 100 << QStringLiteral("run pause stop") << idle;
        QTest::newRow("stopped by Ctrl+B") << 100 << QStringLiteral("run ctrl+b") << idle;
        QTest::newRow("started by F5") << 100 << QStringLiteral("f5") << running;
        // In the loop there is neither a pause nor a delay to change. Stop is the way out.
        QTest::newRow("delay 0 loop") << 0 << QStringLiteral("run loop")
                                      << QStringLiteral("run=off pause=off step=off delay=off(min 0) editing=off file=off");
        QTest::newRow("delay 0 loop stopped") << 0 << QStringLiteral("run loop stop") << idle;
    }

    void stateTable()
    {
        QFETCH(int, delay);
        QFETCH(QString, actions);
        QFETCH(QString, expected);
        Editor e;
        e.endlessChart();
        e.setDelay(delay);
        // The charts used here never end, so a stuck script has to stop the run or the wait for
        // the loop would hang.
        Script script([&e] { e.run().stopCommand(RunController::Source::Menu); });
        // The idle row has an empty action text. Without skipping empty parts it would give one
        // empty word.
        for (const QString &a : actions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (a == QLatin1String("run"))
                script.then([&e] { e.pressRun(); });
            else if (a == QLatin1String("stop"))
                script.then([&e] { e.pressStop(); });
            else if (a == QLatin1String("pause"))
                script.then([&e] { QTest::mouseClick(e.controls().chkPause(), Qt::LeftButton); });
            else if (a == QLatin1String("step"))
                script.then([&e] { QTest::mouseClick(e.controls().cmdNextStep(), Qt::LeftButton); });
            else if (a == QLatin1String("ctrl+p"))
                script.then([&e] { e.key(Qt::Key_P, Qt::ControlModifier); });
            else if (a == QLatin1String("ctrl+b"))
                script.then([&e] { e.key(Qt::Key_B, Qt::ControlModifier); });
            else if (a == QLatin1String("f5"))
                script.then([&e] { e.key(Qt::Key_F5); });
            else if (a == QLatin1String("wait"))
                script.when([&e] { return e.run().pauseChecked(); }, [] {});
            else if (a == QLatin1String("loop"))
                script.when([&e] { return e.run().isLooping(); }, [] {});
        }
        QString state;
        bool active = false;
        // Reads the state inside the script while the run is still going, then stops it. The
        // values are compared only after PLAY has returned.
        script.then([&] {
            state = controlState(e);
            active = e.run().isRunActive();
            // Let the test go on: a loop returns once the run is over.
            e.run().stopCommand(RunController::Source::Menu);
        });
        PLAY(script);
        QCOMPARE(state, expected);
        // Every expected state with the run button off belongs to an active run, so the two
        // answers have to agree.
        QCOMPARE(active, expected.startsWith(QLatin1String("run=off")));
        // The loop leaves some time after the run is over. Waiting for it keeps the window from
        // being destroyed under a loop still on its way out.
        QTRY_VERIFY(!e.run().isLooping());
    }

    void stepModeExecutesOneBlockPerStep()
    {
        Editor e;
        e.straightChart();
        // Step mode is chosen before the start, so the run pauses by itself after its first block.
        e.setDelay(2001);
        QCOMPARE(e.controls().lblDelay()->text(), QStringLiteral("Καθυστέρηση: P"));
        e.pressRun();
        // The first tick runs the start block and pauses.
        QTRY_VERIFY(e.run().pauseChecked());
        // The current block is the one to run next: id1 has run and id2 has not.
        QCOMPARE(e.current(), QStringLiteral("id2"));
        const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
        for (int k = 0; k < names.size(); ++k) {
            QVERIFY(e.controls().cmdNextStep()->isEnabled());
            QTest::mouseClick(e.controls().cmdNextStep(), Qt::LeftButton);
            // The step unchecks the pause and the end of the step checks it again, so this waits
            // for the block to be finished.
            QTRY_VERIFY(e.run().pauseChecked());
            // Exactly one more block ran: its variable exists, the next one does not yet.
            QCOMPARE(e.engine().store().count(), k + 1);
            QCOMPARE(e.engine().store().name(k + 1), names.at(k));
            // With k = 0 the step ran id2, the store holds only a, and id3 is next.
            QCOMPARE(e.current(), QStringLiteral("id%1").arg(k + 3));
            // The canvas frames the block the next step runs, and the stack window would show the
            // final state: the views are up to date at every pause.
            const cBlock *cur = e.engine().currentBlock();
            // The frame starts 2 outside the block. For id3 at left 100, top 180 it is at 98, 178.
            QCOMPARE(e.window.scene()->selector()->frame().topLeft(),
                     QPointF(cur->shapeLeft() - 2, cur->shapeTop() - 2));
        }
        // The end block ends the run.
        QTest::mouseClick(e.controls().cmdNextStep(), Qt::LeftButton);
        // The fifth step runs the end block. There is nothing left to pause before, so the run
        // ends and the box is unchecked.
        QTRY_VERIFY(!e.run().isRunActive());
        QVERIFY(!e.controls().chkPause()->isChecked());
        QVERIFY(e.engine().endedAtEnd());
    }

    void delayChangedDuringRun()
    {
        Editor e;
        e.endlessChart();
        e.setDelay(50);
        e.pressRun();
        QScrollBar *scroll = e.controls().scroll_ExecutionDelay();
        // A run started with a delay cannot be switched to the loop.
        scroll->setValue(0);
        // The bar's minimum is 1 while the run lasts, so setting 0 gives 1 and the run goes on by
        // its timer.
        QCOMPARE(scroll->value(), 1);
        QCOMPARE(e.run().delay(), 1);
        QVERIFY(!e.run().isLooping());
        // Step mode during the run: the next tick runs one block and pauses.
        scroll->setValue(2001);
        QCOMPARE(e.controls().lblDelay()->text(), QStringLiteral("Καθυστέρηση: P"));
        QTRY_VERIFY(e.run().pauseChecked());
        // Setting an ordinary delay while paused changes the label but does not resume the run,
        // which is then stopped from the pause.
        scroll->setValue(300);
        QCOMPARE(e.controls().lblDelay()->text(), QStringLiteral("Καθυστέρηση:300"));
        e.pressStop();
        // Stopping gives the value 0 back, so the next run may use the loop again.
        QCOMPARE(scroll->minimum(), 0);
        const QString log = e.logText();
        QVERIFY(log.contains(QStringLiteral("-Επιλέχθηκε καθυστέρηση εκτέλεσης διαγράμματος σε:    50\r\n")));
        QVERIFY(log.contains(QStringLiteral("-Επιλέχθηκε καθυστέρηση εκτέλεσης διαγράμματος σε:    300\r\n")));
        // Step mode is not a delay and leaves no delay line in the log, while 50 and 300 do.
        QVERIFY(!log.contains(QStringLiteral("σε:    2001")));
        QVERIFY(log.contains(QStringLiteral("-Εκτέλεση διαγράμματος\r\n")));
        QVERIFY(log.contains(QStringLiteral("-Παύση εκτέλεσης διαγράμματος\r\n")));
        QVERIFY(log.contains(QStringLiteral("-Διακοπή εκτέλεσης διαγράμματος\r\n")));
    }

    // An endless chart at delay 0: the event loop keeps running, Stop ends it, the run-start
    // line follows the run.
    void endlessLoopStoppedAtDelayZero_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << QStringLiteral("button");
        QTest::newRow("Ctrl+B") << QStringLiteral("ctrl+b");
    }

    void endlessLoopStoppedAtDelayZero()
    {
        QFETCH(QString, how);
        Editor e;
        e.endlessChart();
        e.setDelay(0);
        // Selects a block before the start. The run moves the selection along, and the end of the
        // test checks that this one comes back.
        e.doc().setSelected(e.doc().theBlockCollection.item(QStringLiteral("id2"))->elementIndex());
        // The chart never ends, yet the key press has to return: the script is made and started
        // only after it. The loop therefore begins later, from the event loop, while PLAY waits.
        e.key(Qt::Key_F5);
        Script script([&e] { e.run().stopCommand(RunController::Source::Menu); });
        // Timers fire while the loop runs: the event loop turns between the steps.
        script.when([&e] { return e.run().isLooping() && e.var(QStringLiteral("i")).toInt() > 100; }, [&] {
            // At delay 0 the log line about the start is written only when the run is over, so it
            // must not be there yet.
            script.check(!e.logText().contains(QStringLiteral("Επιλογή: Εκτέλεση μοντέλου")),
                         QStringLiteral("the run-start line waits for the end of the run"));
            if (how == QLatin1String("button"))
                e.pressStop();
            else
                e.key(Qt::Key_B, Qt::ControlModifier);
            // The run is over as soon as the command returns, although the loop that carried it
            // may still be leaving. That is why the test waits for isLooping() afterwards.
            script.check(!e.run().isRunActive(), QStringLiteral("stop ends the run at once"));
        });
        PLAY(script);
        QTRY_VERIFY(!e.run().isLooping());
        // The delay-0 loop must not leave a timer behind that would go on stepping.
        QVERIFY(!e.run().isTimerEnabled());
        QVERIFY(e.logText().contains(QStringLiteral("-Επιλογή: Εκτέλεση μοντέλου\r\n")));
        // The editor gets its selection back as it was before the run.
        QCOMPARE(e.doc().blockTagAt(e.doc().iSelected()), QStringLiteral("id2"));
        // There was no previous selection before the run, so -1 has to come back as well.
        QCOMPARE(e.doc().iPrevSelected(), -1);
    }

    void runDuringLoopStartsOverWithoutNesting()
    {
        Editor e;
        e.endlessChart();
        e.setDelay(0);
        e.pressRun();
        // Connected after the first start, so the count holds only what the script causes.
        QSignalSpy began(&e.run(), &RunController::runBegan);
        Script script([&e] { e.run().stopCommand(RunController::Source::Menu); });
        // Waits for a large value, so that the much smaller one after the restart can only come
        // from a cleared store.
        script.when([&e] { return e.var(QStringLiteral("i")).toInt() > 1000; }, [&] {
            // F5 starts no run while one is active ("Εκκίνηση" is disabled); the run command
            // itself (the stand-alone start gives it) starts over.
            e.key(Qt::Key_F5);
            script.check(began.count() == 0, QStringLiteral("F5 does not start over"));
            // Given while the loop is running. It must reset the run in place and leave the
            // existing loop to carry on, not start a second one inside it.
            e.run().runCommand(RunController::Source::Menu);
            script.check(began.count() == 1, QStringLiteral("one new run"));
            // Started over: the store was cleared and the run is at its start.
            script.check(e.engine().store().count() == 0, QStringLiteral("variables cleared"));
            script.check(e.current() == QStringLiteral("id1"), QStringLiteral("at the start block"));
        });
        // i was cleared by the restart, so passing 10 again shows that the one loop is running the
        // new round.
        script.when([&e] { return e.var(QStringLiteral("i")).toInt() > 10; }, [&] {
            script.check(e.run().isLooping(), QStringLiteral("still the loop"));
            e.pressStop();
        });
        PLAY(script);
        // One loop: it ends with the one stop.
        QTRY_VERIFY(!e.run().isLooping());
        QVERIFY(!e.run().isTimerEnabled());
        // Two starts but one line: the loop writes it once, when it ends.
        QCOMPARE(e.logText().count(QStringLiteral("-Εκτέλεση διαγράμματος\r\n")), 1);
        QCOMPARE(e.logText().count(QStringLiteral("-Επιλογή: Εκτέλεση μοντέλου\r\n")), 1);
    }

    // An input block waits with the ordinary event loop turning: the test's own code goes on
    // meanwhile, no step runs and the delay-0 loop has stepped aside; the line completes the step.
    void inputWaitsInTheOrdinaryEventLoop_data()
    {
        QTest::addColumn<int>("delay");
        QTest::newRow("delay 0") << 0;
        QTest::newRow("delay 100") << 100;
        // Taken from the controller's own constant, so the row stays in step with the top of the
        // scroll bar.
        QTest::newRow("step mode") << int(RunController::kStepMode);
    }

    void inputWaitsInTheOrdinaryEventLoop()
    {
        QFETCH(int, delay);
        const bool stepMode = delay == RunController::kStepMode;
        Editor e;
        e.inputChart();
        e.setDelay(delay);
        e.pressRun();
        if (stepMode) {
            // In step mode the first tick runs only the start block. Another step is needed to
            // reach the input.
            QTRY_VERIFY(e.run().pauseChecked());
            QCOMPARE(e.current(), QStringLiteral("id2"));
            e.run().stepCommand();
        }
        // The console does not exist before the chart needs it, so the pointer is tested first.
        QTRY_VERIFY(e.run().existingScreen() && e.run().existingScreen()->isReading());
        frmScreen *screen = e.run().existingScreen();
        QCOMPARE(e.engine().runState(), Engine::RunState::WaitingForInput);
        // The step is begun but not finished, while none of its code is on the call stack. The
        // engine returned to the event loop and resumes when the line arrives.
        QVERIFY(e.engine().stepInProgress());
        QVERIFY(!e.engine().insideStep());
        QVERIFY(!e.run().isLooping());
        // The step is not over: step mode pauses only once the line is in.
        QVERIFY(!e.run().pauseChecked());
        // Gives a wrongly started further step time to show. The current block must still be the
        // input.
        QTest::qWait(30);
        QCOMPARE(e.current(), QStringLiteral("id2"));
        typeText(screen, QStringLiteral("Νίκος"));
        QTest::keyClick(screen, Qt::Key_Return);
        // Read straight after Enter without waiting: the key press itself completes the step and
        // stores the value.
        QCOMPARE(e.var(QStringLiteral("x")), QStringLiteral("Νίκος"));
        QCOMPARE(screen->lineBufferAt(0), QStringLiteral("Όνομα >Νίκος"));
        if (stepMode) {
            // The pause that was held back during the input comes with the completed line, before
            // Enter returns.
            QVERIFY(e.run().pauseChecked());
            QCOMPARE(e.current(), QStringLiteral("id3"));
            e.run().stepCommand();
            // Asks for the block as well as the pause, so a pause still showing from the previous
            // step is not enough.
            QTRY_VERIFY(e.run().pauseChecked() && e.current() == QStringLiteral("id4"));
            e.run().stepCommand();
        }
        QTRY_VERIFY(!e.run().isRunActive());
        QTRY_VERIFY(!e.run().isLooping());
        QCOMPARE(screen->lineBufferAt(1), QStringLiteral("Γεια Νίκος"));
        QCOMPARE(e.engine().runState(), Engine::RunState::Idle);
        // Retried because at delay 0 the line is written after the run, possibly a little later
        // than the state changes.
        QTRY_COMPARE(e.logText().count(QStringLiteral("-Εκτέλεση διαγράμματος\r\n")), 1);
    }

    // At delay 0 the run-start line follows the run also when it is stopped while a line is
    // awaited, after the stop's own line.
    void runStartLineAfterAStopDuringInputAtDelayZero()
    {
        Editor e;
        e.inputChart();
        e.setDelay(0);
        e.pressRun();
        // No script is needed here, because waiting for input leaves the loop and the test's own
        // code continues.
        QTRY_VERIFY(e.run().existingScreen() && e.run().existingScreen()->isReading());
        QVERIFY(!e.logText().contains(QStringLiteral("-Εκτέλεση διαγράμματος\r\n")));
        e.pressStop();
        QVERIFY(!e.run().isRunActive());
        // The stop ends the run at once, but the line about its start follows when control is back
        // in the event loop.
        QTRY_VERIFY(e.logText().contains(QStringLiteral("-Εκτέλεση διαγράμματος\r\n")));
        const QString log = e.logText();
        QVERIFY(log.indexOf(QStringLiteral("-Διακοπή εκτέλεσης διαγράμματος\r\n"))
                < log.indexOf(QStringLiteral("-Εκτέλεση διαγράμματος\r\n")));
        // The input was abandoned, so the variable was never made.
        QCOMPARE(e.var(QStringLiteral("x")), QStringLiteral("<none>"));
    }

    // Stop and run while an input block waits: the input ends with nothing stored.
    void commandsDuringInput_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("command");
        QTest::newRow("stop button") << 100 << QStringLiteral("stop");
        QTest::newRow("Ctrl+B at delay 0") << 0 << QStringLiteral("ctrl+b");
        QTest::newRow("run again") << 100 << QStringLiteral("f5");
        QTest::newRow("run again at delay 0") << 0 << QStringLiteral("f5");
    }

    void commandsDuringInput()
    {
        QFETCH(int, delay);
        QFETCH(QString, command);
        Editor e;
        e.inputChart();
        e.setDelay(delay);
        e.pressRun();
        // Set by the first scripted step. The later ones may use it because steps are played in
        // order.
        frmScreen *screen = nullptr;
        Script script([&e] { e.run().stopCommand(RunController::Source::Menu); });
        script.when([&] { return e.run().existingScreen() && e.run().existingScreen()->isReading(); }, [&] {
            screen = e.run().existingScreen();
            script.check(screen->isVisible(), QStringLiteral("the console shows"));
            script.check(e.current() == QStringLiteral("id2"), QStringLiteral("at the input block"));
            // The canvas shows the waiting block selected, also after a fast run's held steps.
            script.check(e.window.selection()->contains(e.doc().iSelected())
                             && e.doc().blockTagAt(e.doc().iSelected()) == QStringLiteral("id2"),
                         QStringLiteral("the input block selected on the canvas"));
            // Keys typed in the main window go into the line being read.
            typeText(e.window.canvas()->viewport(), QStringLiteral("Νίκος"));
            // Uses the canvas as the target although the console is reading: the text has to be
            // passed on to the console.
            script.check(screen->inputText() == QStringLiteral("Νίκος"), QStringLiteral("typed in the main window"));
        });
        // Ticks meanwhile start no other step.
        int ticks = 0;
        // Counts how often the condition is polled, at least 2 ms apart, so it lets about 40 ms go
        // by before looking again.
        script.when([&] { return ++ticks > 20; }, [&] {
            script.check(screen->isReading() && e.current() == QStringLiteral("id2"), QStringLiteral("still reading"));
            // The console may have taken the focus. The next step waits until the main window is
            // active, because its shortcuts work only then.
            e.window.activateWindow();
        });
        script.when([&] { return e.window.isActiveWindow(); }, [&] {
            if (command == QLatin1String("stop"))
                e.pressStop();
            else if (command == QLatin1String("ctrl+b"))
                e.key(Qt::Key_B, Qt::ControlModifier);
            else
                e.run().runCommand(RunController::Source::Menu);
        });
        // After a stop the reading has ended. After a new run the console may already read again,
        // so an empty first line is accepted too.
        script.when([&] { return !screen->isReading() || screen->lineBufferAt(0).isEmpty(); }, [&] {
            script.check(e.var(QStringLiteral("x")) == QStringLiteral("<none>"), QStringLiteral("nothing stored"));
        });
        if (command == QLatin1String("f5")) {
            // Started over: the console was cleared and the input block reads again.
            script.when([&] { return screen->isReading() && screen->lineBufferAt(0).isEmpty(); }, [&] {
                // Answers the second reading. A leftover of the first answer would show in the
                // stored value, which must be exactly this name.
                typeText(screen, QStringLiteral("Ελένη"));
                QTest::keyClick(screen, Qt::Key_Return);
            });
        }
        PLAY(script);
        // With a restart the chart goes on to its end block, and with a stop it is already over.
        // Both arrive here.
        QTRY_VERIFY(!e.run().isRunActive());
        QTRY_VERIFY(!e.run().isLooping());
        if (command == QLatin1String("f5")) {
            QCOMPARE(e.var(QStringLiteral("x")), QStringLiteral("Ελένη"));
            QCOMPARE(screen->lineBufferAt(0), QStringLiteral("Όνομα >Ελένη"));
            QCOMPARE(screen->lineBufferAt(1), QStringLiteral("Γεια Ελένη"));
        } else {
            QCOMPARE(e.var(QStringLiteral("x")), QStringLiteral("<none>"));
            // What was typed before the stop stays on the console, although nothing was stored.
            QCOMPARE(screen->lineBufferAt(0), QStringLiteral("Όνομα >Νίκος"));
            // Only the abandoned input line is there, as the output block never ran.
            QCOMPARE(screen->lineCount(), 1);
        }
    }

    void consoleInputEditing()
    {
        Editor e;
        // Asks for the console directly, without a run, to test line editing on its own.
        frmScreen *screen = e.run().screen();
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QString result;
        // readConsoleLine() blocks until Enter, so the keys are queued first and arrive from the
        // event loop it keeps turning.
        QTimer::singleShot(0, screen, [screen] {
            typeText(screen, QStringLiteral("abγ"));
            QTest::keyClick(screen, Qt::Key_Backspace);
            QTest::keyClick(screen, Qt::Key_Backspace);
            typeText(screen, QStringLiteral("Ω1"));
            // Ctrl with a letter types nothing.
            QTest::keyClick(screen, Qt::Key_B, Qt::ControlModifier);
            QTest::keyClick(screen, Qt::Key_Return);
        });
        result = readConsoleLine(screen, QStringLiteral("Τιμή"));
        // "abγ" loses its last two characters and gets "Ω1", which leaves "aΩ1". The Ctrl+B adds
        // nothing.
        QCOMPARE(result, QStringLiteral("aΩ1"));
        QVERIFY(!screen->isReading());
        QCOMPARE(screen->cursorText(), QString());
        QCOMPARE(screen->lineBufferAt(0), QStringLiteral("Τιμή >aΩ1"));
        QCOMPARE(screen->lineCount(), 1);
        // Enter moved the print position to the start of the next line, one line height down.
        QCOMPARE(screen->printPosition(), QPoint(0, screen->lineHeight()));

        // Backspace and Enter with nothing typed.
        QTimer::singleShot(0, screen, [screen] {
            // There is nothing to remove and the prompt must not be eaten: the finished line still
            // reads "x >".
            QTest::keyClick(screen, Qt::Key_Backspace);
            QTest::keyClick(screen, Qt::Key_Enter);
        });
        QCOMPARE(readConsoleLine(screen, QStringLiteral("x")), QString());
        QCOMPARE(screen->lineBufferAt(1), QStringLiteral("x >"));

        // The cursor blinks while a line is read.
        QTimer::singleShot(0, screen, [screen] {
            // Waits for both phases of the cursor, the blank first and then the underscore, so a
            // cursor that stands still fails.
            QTRY_COMPARE_WITH_TIMEOUT(screen->cursorText(), QStringLiteral(" "), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(screen->cursorText(), QStringLiteral("_"), 20000);
            // Character 13 is Enter, given directly to the console, and ends the reading the outer
            // call waits for.
            screen->processKey(QChar(13));
        });
        readConsoleLine(screen, QStringLiteral("y"));
        QCOMPARE(screen->lineBufferAt(2), QStringLiteral("y >"));
        // Keys outside a reading change nothing visible.
        screen->processKey(QLatin1Char('q'));
        QCOMPARE(screen->inputText(), QString());
    }

    void consoleScrollsByOneLine_data()
    {
        QTest::addColumn<int>("fits");
        QTest::addColumn<int>("printed");
        QTest::newRow("ten lines fit, eleven printed") << 10 << 11;
        QTest::newRow("the buffer holds 37") << 60 << 37;
        QTest::newRow("the 38th line scrolls in a tall window") << 60 << 38;
    }

    void consoleScrollsByOneLine()
    {
        QFETCH(int, fits);
        QFETCH(int, printed);
        Editor e;
        frmScreen *screen = e.run().screen();
        // The extra half line makes the window tall enough for the wanted number of lines but not
        // for one more, even if a few pixels go elsewhere.
        screen->resize(300, fits * screen->lineHeight() + screen->lineHeight() / 2);
        for (int i = 1; i <= printed; ++i)
            screen->printLine(QStringLiteral("γραμμή %1").arg(i), false);
        // The smallest of three limits counts: what fits, the 37 lines of the buffer and what was
        // printed. With 10 fitting and 11 printed, 10 lines show and the first is number 2. With
        // 60 and 38 it is 37 lines, again from number 2.
        const int shown = qMin(qMin(fits, 37), printed);
        const int first = printed - shown + 1;
        QCOMPARE(screen->lineCount(), shown);
        for (int s = 0; s < shown; ++s)
            QCOMPARE(screen->lineBufferAt(s), QStringLiteral("γραμμή %1").arg(first + s));
        // The lowest line is drawn: white pixels in its band, none below it.
        const QImage img = screen->image();
        // Looks for a light pixel in the first 100 columns of a band. The band is cut to the
        // image, so a band partly or wholly below the window is allowed.
        auto inkIn = [&img](int top, int bottom) {
            for (int y = qMax(0, top); y < qMin(bottom, img.height()); ++y)
                for (int x = 0; x < 100; ++x)
                    if (qGray(img.pixel(x, y)) > 128)
                        return true;
            return false;
        };
        const int h = screen->lineHeight();
        QVERIFY(inkIn((shown - 1) * h, shown * h));
        // No drawn remainder of a scrolled line may be left in the strip under the last one.
        QVERIFY(!inkIn(shown * h, shown * h + h));

        // Two prints on one line.
        screen->clearScreen();
        // True keeps the line open, so the next print continues on it instead of starting a new
        // one.
        screen->printLine(QStringLiteral("α"), true);
        screen->printLine(QStringLiteral("β"), false);
        QCOMPARE(screen->lineBufferAt(0), QStringLiteral("αβ"));
        QCOMPARE(screen->lineCount(), 1);
    }

    void consolePopupClearsTheScreen()
    {
        Editor e;
        frmScreen *screen = e.run().screen();
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        screen->printLine(QStringLiteral("κείμενο"), false);
        // The popup menu runs its own event loop inside the event sent below, so it has to be
        // found and operated from a timer.
        QTimer::singleShot(0, [] {
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QCOMPARE(menu->actions().size(), 1);
            QCOMPARE(menu->actions().first()->text(), QStringLiteral("Clear Screen"));
            // Makes the entry current first, since Return triggers the entry the menu stands on.
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), screen->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(screen, &ev);
        QCOMPARE(screen->lineCount(), 0);
        QCOMPARE(screen->lineBufferAt(0), QString());
        // Its close box hides it; the editor's console is never destroyed by a close.
        screen->close();
        QVERIFY(!screen->isVisible());
        // Closing hides the same object, so a later run finds it again. The flag for an open
        // screen must follow the close box too.
        QCOMPARE(e.run().existingScreen(), screen);
        QVERIFY(!e.run().flags().screenOpen);
    }

    void viewsAfterARun()
    {
        Editor e;
        e.straightChart();
        // Before the first run the variables grid stands empty, without titles.
        QTest::mouseClick(e.controls().cmdVars(), Qt::LeftButton);
        QTest::mousePress(e.controls().cmdStack(), Qt::LeftButton);
        QTest::mouseRelease(e.controls().cmdStack(), Qt::LeftButton);
        frmVars *vars = e.run().existingVarsWindow();
        frmStack *stack = e.run().existingStackWindow();
        QVERIFY(vars && vars->isVisible());
        QVERIFY(stack && stack->isVisible());
        QCOMPARE(vars->windowTitle(), QStringLiteral("Μεταβλητές"));
        QCOMPARE(stack->windowTitle(), QStringLiteral("Στοίβα"));
        QAbstractItemModel *vm = vars->grid()->model();
        // The grid shows one blank row and blank headers until a run has given it something to
        // list.
        QCOMPARE(vm->rowCount(), 1);
        QCOMPARE(vm->headerData(0, Qt::Horizontal).toString(), QString());

        e.setDelay(1);
        e.pressRun();
        QTRY_VERIFY(!e.run().isRunActive());
        // One row for each of a, b, c and d, in the order they were defined. The window was open
        // during the run, so this is the refreshed view.
        QCOMPARE(vm->rowCount(), 4);
        QCOMPARE(vm->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Μεταβλητή"));
        QCOMPARE(vm->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Τιμή"));
        QCOMPARE(vm->index(3, 0).data().toString(), QStringLiteral("d"));
        QCOMPARE(vm->index(3, 1).data().toString(), QStringLiteral("4"));

        // The outermost frame was pushed and popped: its texts stay above the mark.
        QAbstractItemModel *sm = stack->grid()->model();
        // The stack fills from the bottom row towards the top. The mark is back on row 249 after
        // the last pop, while the popped frame's texts still stand from row 248 up to 244. Row 243
        // was never written and shows "?".
        QCOMPARE(sm->rowCount(), 250);
        QCOMPARE(sm->columnCount(), 3);
        QCOMPARE(sm->index(249, 1).data().toString(), QStringLiteral("SP >"));
        QCOMPARE(sm->index(248, 1).data().toString(), QString());
        QCOMPARE(sm->index(248, 2).data().toString(), QStringLiteral("PARAM"));
        QCOMPARE(sm->index(244, 2).data().toString(), QStringLiteral("IP-OS"));
        QCOMPARE(sm->index(243, 2).data().toString(), QStringLiteral("?"));
        QCOMPARE(sm->index(17, 0).data().toString(), QStringLiteral("17"));
        QCOMPARE(stack->grid()->columnWidth(0), 33);
        QCOMPARE(stack->grid()->columnWidth(1), 40);

        // Close boxes only hide; F3 shows the variables again and logs it.
        vars->close();
        stack->close();
        QVERIFY(!vars->isVisible());
        // The other windows may have taken the focus, and F3 and F2 belong to the main window.
        e.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        e.key(Qt::Key_F3);
        QVERIFY(vars->isVisible());
        // The same window must come back. A new one would leave the model pointer used above
        // stale.
        QCOMPARE(e.run().existingVarsWindow(), vars);
        e.key(Qt::Key_F2);
        QVERIFY(e.run().existingScreen()->isVisible());
        const QString log = e.logText();
        // Once for the button at the beginning and once for F3. The run itself logs no showing of
        // a window.
        QCOMPARE(log.count(QStringLiteral("-Εμφάνιση μεταβλητών\r\n")), 2);
        QCOMPARE(log.count(QStringLiteral("-Εμφάνιση στοίβας μεταβλητών\r\n")), 1);
        QCOMPARE(log.count(QStringLiteral("-Εμφάνιση οθόνης χρήστη\r\n")), 1);
    }

    void varsWindowOpenedAfterARun()
    {
        Editor e;
        e.straightChart();
        e.setDelay(1);
        e.pressRun();
        QTRY_VERIFY(!e.run().isRunActive());
        // A run does not open this window by itself.
        QVERIFY(!e.run().existingVarsWindow());
        e.key(Qt::Key_F3);
        QAbstractItemModel *vm = e.run().existingVarsWindow()->grid()->model();
        // The window is made only now, so it has to be filled from the variables the finished run
        // left behind.
        QCOMPARE(vm->rowCount(), 4);
        QCOMPARE(vm->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Μεταβλητή"));
        QCOMPARE(vm->index(3, 0).data().toString(), QStringLiteral("d"));
        QCOMPARE(vm->index(3, 1).data().toString(), QStringLiteral("4"));
    }

    void editingControlsAroundARun()
    {
        Editor e;
        e.endlessChart();
        // Noted before the toolbar disappears, for the comparison during the run.
        const QPoint canvasAt = e.window.canvas()->mapTo(&e.window, QPoint());
        e.pressRun();
        QVERIFY(e.window.fraToolBar1()->isHidden());
        // The chart does not move while the toolbar is away.
        QCoreApplication::sendPostedEvents();
        // Compared after the posted events are delivered, because hiding a widget changes the
        // layout only through a later layout request.
        QCOMPARE(e.window.canvas()->mapTo(&e.window, QPoint()), canvasAt);
        for (QMenu *m : {e.window.mnuFile(), e.window.mnuEdit(), e.window.mnuDelete()})
            QVERIFY(!m->menuAction()->isEnabled());
        // The run menu is the exception, as pause, step and stop have to stay within reach.
        QVERIFY(e.window.mnuRun()->menuAction()->isEnabled());
        // The top bar's buttons stay usable.
        QVERIFY(e.window.fraDebug()->findChild<QPushButton *>(QStringLiteral("cmdConnect"))->isEnabled());
        e.pressStop();
        QVERIFY(!e.window.fraToolBar1()->isHidden());
        for (QMenu *m : {e.window.mnuFile(), e.window.mnuEdit(), e.window.mnuDelete()})
            QVERIFY(m->menuAction()->isEnabled());
    }

    void editingShortcutsAreInertDuringARun_data()
    {
        // Key and modifiers are stored as plain int and turned back into key values before the
        // press.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("selected"); // a lone block can be deleted, one with lines cannot
        QTest::newRow("Delete: block") << int(Qt::Key_Delete) << int(Qt::NoModifier) << QStringLiteral("id5");
        QTest::newRow("Shift+Delete: line") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << QStringLiteral("id4");
        QTest::newRow("Ctrl+L: line caption") << int(Qt::Key_L) << int(Qt::ControlModifier) << QStringLiteral("id4");
        QTest::newRow("Ctrl+N: new") << int(Qt::Key_N) << int(Qt::ControlModifier) << QStringLiteral("id4");
        QTest::newRow("Ctrl+O: open") << int(Qt::Key_O) << int(Qt::ControlModifier) << QStringLiteral("id4");
        QTest::newRow("Ctrl+S: save") << int(Qt::Key_S) << int(Qt::ControlModifier) << QStringLiteral("id4");
        QTest::newRow("Ctrl+E: make executable") << int(Qt::Key_E) << int(Qt::ControlModifier) << QStringLiteral("id4");
    }
    // The editing menus are off during a run, and so are their items' shortcuts: a key must not
    // delete a block the run stands on nor open a chart under it.
    void editingShortcutsAreInertDuringARun()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, selected);
        Editor e;
        e.endlessChart();
        // A fifth block without lines, so the row for Delete aims at a block that could be deleted
        // outside a run.
        e.block(5, QStringLiteral("DEFINITION"), QStringLiteral("z"), QStringLiteral("1"));
        e.doc().setSelected(e.doc().theBlockCollection.item(selected)->elementIndex());
        // With id4 selected and id3 selected before it, the pair names an existing line. The
        // shortcuts for lines thus have something to work on, and their silence is not due to an
        // empty selection.
        e.doc().setPrevSelected(e.doc().theBlockCollection.item(QStringLiteral("id3"))->elementIndex());
        // The top of the bar is step mode, so the run stands still after its first block and stays
        // active while the key is tried.
        e.setDelay(e.controls().scroll_ExecutionDelay()->maximum());
        e.pressRun();
        QVERIFY(e.run().isRunActive());
        // Anything modal the key opens is recorded and closed, so a fault cannot hang the test.
        QStringList opened;
        QTimer watchdog;
        QObject::connect(&watchdog, &QTimer::timeout, [&opened] {
            // Runs from a timer because a modal dialog would hold the key press below until it is
            // closed.
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened << modal->metaObject()->className();
                modal->close();
            }
        });
        watchdog.start(20);
        e.key(key, Qt::KeyboardModifiers(modifiers));
        // Five intervals of the watchdog, enough to catch a dialog that opens a little later than
        // the key.
        QTest::qWait(100);
        QCOMPARE(opened, QStringList());
        // Four blocks of the endless chart and the lone fifth one, and its four lines.
        QCOMPARE(e.doc().theBlockCollection.Count(), 5);
        QCOMPARE(e.doc().theLineCollection.Count(), 4);
        QVERIFY(e.run().isRunActive());
        QVERIFY(e.doc().sCurrentFile().isEmpty());
    }

    void noStartBlockEndsAtTheFirstTick()
    {
        Editor e;
        e.block(1, QStringLiteral("DEFINITION"), QStringLiteral("a"), QStringLiteral("1"));
        e.setDelay(1);
        e.pressRun();
        // The start itself is accepted. The missing START block is noticed when the first tick
        // looks for it, and run and timer both have to end there.
        QTRY_VERIFY(!e.run().isRunActive() && !e.run().isTimerEnabled());
        // The box is still open at this point, so it does not hold up the test. The destructor of
        // Editor closes it.
        QVERIFY(frm_mBox::current());
        QCOMPARE(frm_mBox::current()->text(), QStringLiteral("Το αντικείμενο: START - δεν υπάρχει!"));
        QVERIFY(e.controls().cmdRun()->isEnabled());
    }

    void closingTheWindowStopsTheRun()
    {
        Editor e;
        e.inputChart();
        e.setDelay(0);
        e.pressRun();
        Script script([&e] { e.run().stopCommand(RunController::Source::Menu); });
        // Waits until a line is being read, so that the window closes in the middle of a step.
        script.when([&] { return e.run().existingScreen() && e.run().existingScreen()->isReading(); },
                    [&] { e.window.close(); });
        PLAY(script);
        QVERIFY(!e.run().isRunActive());
        // Closing the main window has to end the reading in the console as well, or the unfinished
        // step would stay pending.
        QVERIFY(!e.run().existingScreen()->isReading());
        QTRY_VERIFY(!e.run().isLooping());
        QCOMPARE(e.var(QStringLiteral("x")), QStringLiteral("<none>"));
    }

    void largeChartScrollsToTheCurrentBlock()
    {
        Editor e;
        e.window.resize(600, 400);
        e.block(1, QStringLiteral("START"));
        // Placed by hand far outside the part of the chart a 600 by 400 window shows at the start.
        cBlock *far = e.doc().theBlockCollection.AddShape(0, QStringLiteral("id2"), 1500, 1800);
        far->setShapeWidth(80);
        far->setShapeHeight(30);
        far->zAction = QStringLiteral("INTERSECTION");
        e.block(3, QStringLiteral("STOP"));
        e.line(1, 2);
        e.line(2, 3);
        e.setDelay(2001);
        e.pressRun();
        // The start block has run and the pause has refreshed the views, so the canvas should now
        // have moved to id2.
        QTRY_VERIFY(e.run().pauseChecked());
        QCOMPARE(e.current(), QStringLiteral("id2"));
        QGraphicsView *view = e.window.canvas();
        // Turns the visible part of the view into chart coordinates, the ones the selector's frame
        // is given in.
        const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
        QVERIFY2(visible.contains(e.window.scene()->selector()->frame()), "the framed block is scrolled into view");
    }
};

// Needs the full application, because the tests work with real windows, clicks and keys.
QTEST_MAIN(tst_Run)
#include "tst_run.moc"
