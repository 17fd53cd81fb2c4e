// Debugging a run in the editor through the real keys and buttons: breakpoints, continuing,
// stepping over a call, and stepping back (variables, stack, console, the chart shown, input read
// again), the history's budget and its barrier at a user window's event flow.
#include "editorwindow.h"
#include "fixedmeasurer.h"

#include "commands/setblockcolour.h"
#include "editor/chartimageexporter.h"
#include "editor/blockitem.h"
#include "editor/chartscene.h"
#include "editor/selectoritem.h"
#include "engine/engine.h"
#include "engine/stephistory.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/projectfile.h"
#include "run/debugcontrols.h"
#include "run/frmscreen.h"
#include "run/frmtrace.h"
#include "run/frmvars.h"
#include "run/runcontroller.h"
#include "run/runcontrols.h"
#include "run/rundebugger.h"
#include "run/runtrace.h"
#include "run/tracemodel.h"
#include "trace/tracetable.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace brenvo;

namespace {

// A block of a chart file: action and parameters; blocks are tagged id1, id2, ... in order.
struct B {
    const char *action;
    QString p1 = QString();
    QString p2 = QString();
    QString p3 = QString();
};
// A line between blocks given by number, with its caption.
struct L {
    int from;
    int to;
    QString caption = QString();
};

// Writes a chart file with the blocks one under the other.
QString writeChart(const QTemporaryDir &dir, const QString &name, const QList<B> &blocks, const QList<L> &lines)
{
    // With elements, so that the blocks keep their places in the file.
    Document d;
    FixedMeasurer measurer;
    d.setMeasurer(&measurer);
    for (int i = 0; i < blocks.size(); ++i) {
        cBlock *b = d.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(i + 1), 100, 20 + 50.0f * i);
        b->setShapeWidth(90);
        b->setShapeHeight(30);
        b->zAction = QString::fromLatin1(blocks[i].action);
        b->zParam1 = blocks[i].p1;
        b->zParam2 = blocks[i].p2;
        b->zParam3 = blocks[i].p3;
    }
    for (const L &l : lines)
        d.theLineCollection.AddLine(QStringLiteral("id%1").arg(l.from), QStringLiteral("id%1").arg(l.to), l.caption);
    const QString path = dir.filePath(name + QStringLiteral(".brv"));
    if (!ProjectFile::save_FILE(d, path))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// Straight lines 1 -> 2 -> ... -> n.
QList<L> straight(int n)
{
    QList<L> lines;
    for (int i = 1; i < n; ++i)
        lines << L{i, i + 1};
    return lines;
}

const QString kYes = QStringLiteral("Ναι");
const QString kNo = QStringLiteral("Όχι");

// The main window and the run's debugging controls, used as the student uses them.
struct Debugger : EditorWindow {
    RunController &run() { return *window.run(); }
    Engine &engine() { return run().engine(); }
    StepHistory &history() { return run().debugger().history(); }
    QPushButton *button(const char *name) { return window.findChild<QPushButton *>(QString::fromLatin1(name)); }

    ~Debugger() { run().stopCommand(RunController::Source::Menu); }

    void open(const QString &path) { QVERIFY(window.load_FILE(path)); }
    void setDelay(int delay) { window.runControls()->scroll_ExecutionDelay()->setValue(delay); }
    // A key pressed in the main window (the console or the user window may have come forward).
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        QTest::keyClick(&window, Qt::Key(k), m);
    }
    cBlock *block(const QString &tag) { return doc().theBlockCollection.item(tag); }
    // Selects the block on the canvas and presses F9.
    void toggleBreakpoint(const QString &tag)
    {
        selectBlock(tag);
        key(Qt::Key_F9);
    }
    // Presses the middle of the block where the canvas shows it.
    void selectBlock(const QString &tag)
    {
        const cBlock *b = block(tag);
        click(window.canvas()->mapFromScene(QPointF(b->shapeLeft() + b->shapeWidth() / 2, b->shapeTop() + b->shapeHeight() / 2)));
        QCOMPARE(doc().iSelected(), b->elementIndex());
    }
    void stepBack() { key(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier); }
    void stepOver() { key(Qt::Key_F6, Qt::ControlModifier); }
    void continueRun() { key(Qt::Key_F8); }
    void step() { key(Qt::Key_F5, Qt::ControlModifier); }

    bool paused() { return run().isRunActive() && run().pauseChecked() && !engine().stepInProgress(); }
    QString current()
    {
        const cBlock *b = engine().currentBlock();
        return b ? b->TagID() : QString();
    }
    QString chartName() { return QFileInfo(doc().sCurrentFile()).fileName(); }
    QString var(const QString &name)
    {
        const int row = engine().store().findVarRow(name);
        return row > 0 ? engine().store().value(row) : QStringLiteral("<none>");
    }
    // The console's lines on the screen and its print position.
    QString console()
    {
        frmScreen *s = run().existingScreen();
        if (!s)
            return QString();
        QStringList lines;
        for (int i = 0; i <= s->lineCount() && i < frmScreen::kLines; ++i)
            lines << s->lineBufferAt(i);
        return lines.join(QLatin1Char('|')) + QStringLiteral(" @%1,%2").arg(s->printPosition().x()).arg(s->printPosition().y());
    }
    // Everything a step back must put back, as one text.
    QString state()
    {
        const VariableStore &store = engine().store();
        QStringList vars;
        for (int r = 1; r <= store.count(); ++r)
            vars << store.name(r) + QLatin1Char('=') + store.value(r);
        const ValueStack &stack = engine().stack();
        QStringList cells;
        for (int r = ValueStack::kEmptySP - 1; r >= 0 && r >= stack.SP(); --r)
            cells << stack.value(r);
        return QStringLiteral("chart=%1 at=%2 vars=[%3] stack=[%4] sp=%5 mark=%6 console=[%7]")
            .arg(chartName(), current(), vars.join(QLatin1Char(',')), cells.join(QLatin1Char(',')))
            .arg(stack.SP())
            .arg(stack.markRow())
            .arg(console());
    }
    // Types a line into the console once it reads one (from inside the reading's event loop).
    void answerInput(const QString &text)
    {
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, text] {
            frmScreen *s = run().existingScreen();
            if (!s || !s->isReading())
                return;
            timer->stop();
            timer->deleteLater();
            for (const QChar c : text)
                s->processKey(c);
            s->processKey(QChar(frmScreen::kEnter));
        });
        timer->start();
    }
};

} // namespace

class tst_Debugger : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_tmp;

    // i counts rounds to 5 (or `rounds`); each round prints "Γύρος" and i. Breakpoint target:
    // id6 (output).
    QString loopChart(int rounds = 5)
    {
        return writeChart(m_tmp, rounds == 5 ? QStringLiteral("loop") : QStringLiteral("loop%1").arg(rounds),
                          {{"START"},
                           {"DEFINITION", QStringLiteral("i"), QStringLiteral("0")},
                           {"INTERSECTION"},
                           {"IF_LESS", QStringLiteral("i"), QString::number(rounds)},
                           {"ADD", QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i")},
                           {"OUTPUT", QStringLiteral("Γύρος"), QStringLiteral("i")},
                           {"STOP"}},
                          {{1, 2}, {2, 3}, {3, 4}, {4, 5, kYes}, {4, 7, kNo}, {5, 6}, {6, 3}});
    }
    // main: n = 5, r = sq(n), print r. sq: local k, k = 7, RETURN = n + n.
    QString callCharts()
    {
        writeChart(m_tmp, QStringLiteral("sq"),
                   {{"START", QStringLiteral("k")},
                    {"DEFINITION", QStringLiteral("k"), QStringLiteral("7")},
                    {"ADD", QStringLiteral("n"), QStringLiteral("n"), QStringLiteral("RETURN")},
                    {"STOP"}},
                   straight(4));
        return writeChart(m_tmp, QStringLiteral("main"),
                          {{"START"},
                           {"DEFINITION", QStringLiteral("n"), QStringLiteral("5")},
                           {"DEFINITION", QStringLiteral("k"), QStringLiteral("1")},
                           {"FUNCTION", QStringLiteral("sq"), QStringLiteral("n"), QStringLiteral("r")},
                           {"OUTPUT", QStringLiteral("r"), QStringLiteral("r")},
                           {"STOP"}},
                          straight(6));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    void controlsAsDesigned()
    {
        Debugger d;
        QStringList items;
        for (QAction *a : d.window.findChild<QMenu *>(QStringLiteral("mnuRun"))->actions())
            items << a->text() + QLatin1Char('|') + a->shortcut().toString();
        for (const QString &expected : {QStringLiteral("Σημείο διακοπής|F9"), QStringLiteral("Συνέχεια|F8"),
                                        QStringLiteral("Εκτέλεση ως εδώ|Ctrl+F9"), QStringLiteral("Βήμα χωρίς είσοδο|Ctrl+F6"),
                                        QStringLiteral("Βήμα πίσω|Ctrl+Shift+F5")})
            QVERIFY2(items.contains(expected), qPrintable(items.join(QLatin1Char(' '))));
        // The two buttons stand right after the step button, disabled while nothing is paused.
        QPushButton *step = d.window.runControls()->cmdNextStep();
        QPushButton *over = d.button("cmdStepOver");
        QPushButton *back = d.button("cmdStepBack");
        QVERIFY(over && back);
        QCOMPARE(over->toolTip(), QStringLiteral("Βήμα χωρίς είσοδο"));
        QCOMPARE(back->toolTip(), QStringLiteral("Βήμα πίσω"));
        QVERIFY(step->geometry().right() < over->geometry().left());
        QVERIFY(over->geometry().right() < back->geometry().left());
        QVERIFY(!over->isEnabled());
        QVERIFY(!back->isEnabled());
        // The editor records; a stand-alone copy does not.
        QCOMPARE(d.engine().history(), &d.history());
        d.run().setStandAlone(true);
        QVERIFY(!d.engine().history());
        d.run().setStandAlone(false);
        QCOMPARE(d.engine().history(), &d.history());
    }

    // A breakpoint pauses the loop before its output block in every round, at delay 0 as at a
    // delay; from the third round, stepping back two rounds gives exactly the first round's
    // state (variables, stack, console, framed block), and three steps back the state three
    // steps before.
    void loopPausedAndSteppedBack_data()
    {
        QTest::addColumn<int>("delay");
        QTest::newRow("delay 0") << 0;
        QTest::newRow("delay 20") << 20;
    }
    void loopPausedAndSteppedBack()
    {
        QFETCH(int, delay);
        Debugger d;
        d.open(loopChart());
        d.setDelay(delay);
        d.toggleBreakpoint(QStringLiteral("id6"));
        QVERIFY(d.window.scene()->showsBreakpoint(QStringLiteral("id6")));
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id6"));
        QVERIFY(d.window.runControls()->chkPause()->isChecked());
        QCOMPARE(d.window.runControls()->chkPause()->isEnabled(), delay != 0);
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("1"));
        const QString round1 = d.state();
        // The canvas frames the block the run paused at.
        const cBlock *at = d.engine().currentBlock();
        QCOMPARE(d.window.scene()->selector()->frame().topLeft(), QPointF(at->shapeLeft() - 2, at->shapeTop() - 2));

        QStringList before; // the state before each step of the second and third rounds
        for (int round = 2; round <= 3; ++round) {
            d.continueRun();
            QTRY_VERIFY(d.paused());
            QCOMPARE(d.current(), QStringLiteral("id6"));
            QCOMPARE(d.var(QStringLiteral("i")), QString::number(round));
        }
        QVERIFY(d.state().contains(QStringLiteral("Γύρος 1|Γύρος 2|")));
        QVERIFY(d.button("cmdStepBack")->isEnabled());

        // Three steps back: the addition, the decision and the junction of the third round.
        d.stepBack();
        QCOMPARE(d.current(), QStringLiteral("id5"));
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("2"));
        d.stepBack();
        QCOMPARE(d.current(), QStringLiteral("id4"));
        d.stepBack();
        QCOMPARE(d.current(), QStringLiteral("id3"));
        QVERIFY(d.state().contains(QStringLiteral("Γύρος 1|Γύρος 2|")));
        // The output of round 2 and the rest of round 2: five more steps.
        for (int k = 0; k < 5; ++k)
            d.stepBack();
        QCOMPARE(d.state(), round1);
        QCOMPARE(d.window.scene()->selector()->frame().topLeft(), QPointF(at->shapeLeft() - 2, at->shapeTop() - 2));
        QVERIFY(d.window.runControls()->chkPause()->isChecked());

        // Forward again from there: the chart runs again and ends as without stepping back.
        d.toggleBreakpoint(QStringLiteral("id6"));
        QVERIFY(!d.window.scene()->showsBreakpoint(QStringLiteral("id6")));
        d.continueRun();
        QTRY_VERIFY(!d.run().isRunActive());
        QVERIFY(d.engine().endedAtEnd());
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("5"));
        QVERIFY(!d.button("cmdStepBack")->isEnabled());
    }

    // Breakpoints set and removed during a run take effect at the next step: set while paused (at
    // delay 0) or while the run goes on (at a delay), moved while paused, and removed; a run
    // started again at delay 0 then runs to its end.
    void breakpointsChangedDuringARun_data()
    {
        QTest::addColumn<int>("delay");
        QTest::newRow("delay 0, set while paused") << 0;
        QTest::newRow("delay 20, set while running") << 20;
    }
    void breakpointsChangedDuringARun()
    {
        QFETCH(int, delay);
        Debugger d;
        // Enough rounds that a run at a delay is still going when F9 comes.
        d.open(loopChart(1000));
        d.setDelay(delay);
        if (delay == 0) {
            d.toggleBreakpoint(QStringLiteral("id2"));
            d.key(Qt::Key_F5);
            QTRY_VERIFY(d.paused());
            QCOMPARE(d.current(), QStringLiteral("id2"));
            d.toggleBreakpoint(QStringLiteral("id2"));
            d.toggleBreakpoint(QStringLiteral("id6"));
            d.continueRun();
        } else {
            d.key(Qt::Key_F5);
            QVERIFY(d.run().isRunActive() && !d.paused());
            d.toggleBreakpoint(QStringLiteral("id6"));
        }
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id6"));
        const int round = d.var(QStringLiteral("i")).toInt();
        QVERIFY(round >= 1 && round < 999);
        // Moved: the run pauses at the new block only, in every round.
        d.toggleBreakpoint(QStringLiteral("id6"));
        d.toggleBreakpoint(QStringLiteral("id5"));
        for (int k = 0; k < 2; ++k) {
            d.continueRun();
            QTRY_VERIFY(d.paused());
            QCOMPARE(d.current(), QStringLiteral("id5"));
            QCOMPARE(d.var(QStringLiteral("i")), QString::number(round + k));
        }
        d.toggleBreakpoint(QStringLiteral("id5"));
        QVERIFY(d.run().debugger().shownBreakpoints().isEmpty());
        d.run().stopCommand(RunController::Source::Menu);
        QTRY_VERIFY(!d.run().isRunActive());
        d.setDelay(0);
        d.key(Qt::Key_F5);
        QTRY_VERIFY(!d.run().isRunActive());
        QVERIFY(d.engine().endedAtEnd());
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("1000"));
    }

    // A breakpoint names its block by chart file and tag, whatever blocks the chart is made of
    // now: it pauses the run in a chart loaded again from its file, and in a called chart at
    // each of its calls.
    void breakpointsFindTheirBlocksAgain()
    {
        Debugger d;
        const QString loop = loopChart();
        d.open(loop);
        d.setDelay(0);
        d.toggleBreakpoint(QStringLiteral("id6"));
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id6"));
        d.run().stopCommand(RunController::Source::Menu);
        QTRY_VERIFY(!d.run().isRunActive());
        d.open(callCharts());
        d.open(loop);
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id6"));
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("1"));
        d.run().stopCommand(RunController::Source::Menu);
        QTRY_VERIFY(!d.run().isRunActive());

        // main calls sq twice; sq's breakpoint pauses both calls.
        d.open(m_tmp.filePath(QStringLiteral("sq.brv")));
        d.toggleBreakpoint(QStringLiteral("id3"));
        d.open(writeChart(m_tmp, QStringLiteral("twice"),
                          {{"START"},
                           {"DEFINITION", QStringLiteral("n"), QStringLiteral("5")},
                           {"FUNCTION", QStringLiteral("sq"), QStringLiteral("n"), QStringLiteral("r")},
                           {"DEFINITION", QStringLiteral("n"), QStringLiteral("6")},
                           {"FUNCTION", QStringLiteral("sq"), QStringLiteral("n"), QStringLiteral("s")},
                           {"STOP"}},
                          straight(6)));
        d.key(Qt::Key_F5);
        for (const char *n : {"5", "6"}) {
            QTRY_VERIFY(d.paused());
            QCOMPARE(d.chartName(), QStringLiteral("sq.brv"));
            QCOMPARE(d.current(), QStringLiteral("id3"));
            QCOMPARE(d.var(QStringLiteral("n")), QString::fromLatin1(n));
            d.continueRun();
        }
        QTRY_VERIFY(!d.run().isRunActive());
        QVERIFY(d.engine().endedAtEnd());
        QCOMPARE(d.var(QStringLiteral("s")), QStringLiteral("12"));
    }

    // At delay 0 the step command from a pause runs exactly one block.
    void singleStepAtDelayZero()
    {
        Debugger d;
        d.open(loopChart());
        d.setDelay(0);
        d.toggleBreakpoint(QStringLiteral("id2"));
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id2"));
        QVERIFY(d.window.runControls()->cmdNextStep()->isEnabled());
        for (const char *next : {"id3", "id4", "id5", "id6"}) {
            d.step();
            QTRY_VERIFY(d.paused());
            QCOMPARE(d.current(), QString::fromLatin1(next));
        }
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("1"));
    }

    // The trace window (Ctrl+T) shows the run written down: a row per block but the junction,
    // stepping back takes rows away, a click selects a row's block and a double click goes back
    // to its step. A delay-0 run is written down with the window closed too, and the window
    // opened afterwards shows it.
    void traceWindowFollowsTheRun()
    {
        Debugger d;
        d.open(writeChart(m_tmp, QStringLiteral("trace"),
                          {{"START"},
                           {"DEFINITION", QStringLiteral("i"), QStringLiteral("0")},
                           {"INTERSECTION"},
                           {"ADD", QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i")},
                           {"IF_LESS", QStringLiteral("i"), QStringLiteral("3")},
                           {"OUTPUT", QString(), QStringLiteral("i")},
                           {"STOP"}},
                          {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 3, kYes}, {5, 6, kNo}, {6, 7}}));
        d.setDelay(0);
        d.key(Qt::Key_F5);
        QTRY_VERIFY(!d.run().isRunActive());
        // Αρχή, i<-0, (i+1, test) three times, the output and Τέλος.
        QCOMPARE(d.run().trace().table().count(), 10);

        d.key(Qt::Key_T, Qt::ControlModifier);
        frmTrace *w = d.run().trace().existingWindow();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->model()->rowCount(), 10);
        QCOMPARE(w->model()->index(8, 4).data().toString(), QStringLiteral("3")); // the output
        d.toggleBreakpoint(QStringLiteral("id6"));
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        w->refresh();
        // Αρχή, i<-0, then (i+1, test) three times.
        QCOMPARE(w->model()->rowCount(), 8);
        QCOMPARE(w->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("i"));
        QCOMPARE(w->model()->index(7, 3).data().toString(), QStringLiteral("i < 3: Όχι"));
        QCOMPARE(w->model()->index(6, 2).data().toString(), QStringLiteral("3"));
        QCOMPARE(w->model()->index(7, 2).data().toString(), QString()); // changes only
        w->cboView()->setCurrentIndex(1);
        QCOMPARE(w->model()->index(7, 2).data().toString(), QStringLiteral("3"));

        d.stepBack(); // the test
        w->refresh();
        QCOMPARE(w->model()->rowCount(), 7);

        // A click selects the row's block; a double click goes back to its step.
        const QRect cell = w->grid()->visualRect(w->model()->index(1, 1));
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(d.doc().iSelected(), d.block(QStringLiteral("id2"))->elementIndex());
        const QRect third = w->grid()->visualRect(w->model()->index(2, 1)); // i <- i + 1 (i = 1)
        // A double click as the mouse makes it: a click, then the second press.
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(w->grid()->viewport(), Qt::LeftButton, {}, third.center());
        w->refresh();
        QCOMPARE(w->model()->rowCount(), 3);
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("1"));
        QCOMPARE(d.current(), QStringLiteral("id5"));
        d.continueRun();
        QTRY_VERIFY(d.paused());
        w->refresh();
        QCOMPARE(w->model()->rowCount(), 8);
        // The shown window follows a run at a delay to its end, the end block's row included.
        d.setDelay(1);
        d.continueRun();
        QTRY_VERIFY(!d.run().isRunActive());
        QTRY_COMPARE(w->model()->rowCount(), 10);
        QCOMPARE(w->model()->index(9, 1).data().toString(), QStringLiteral("Τέλος"));
    }

    // Stepping back over an input block un-reads it: the next step asks again.
    void stepBackOverInputAsksAgain()
    {
        Debugger d;
        d.open(writeChart(m_tmp, QStringLiteral("input"),
                          {{"START"},
                           {"INPUT", QStringLiteral("Όνομα"), QStringLiteral("x")},
                           {"OUTPUT", QStringLiteral("Γεια"), QStringLiteral("x")},
                           {"STOP"}},
                          straight(4)));
        d.setDelay(0);
        d.toggleBreakpoint(QStringLiteral("id3"));
        d.answerInput(QStringLiteral("Άννα"));
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id3"));
        QCOMPARE(d.var(QStringLiteral("x")), QStringLiteral("Άννα"));
        QVERIFY(d.console().startsWith(QStringLiteral("Όνομα >Άννα|")));

        d.stepBack();
        QCOMPARE(d.current(), QStringLiteral("id2"));
        QCOMPARE(d.var(QStringLiteral("x")), QStringLiteral("<none>"));
        QCOMPARE(d.console(), QStringLiteral(" @0,0"));

        d.answerInput(QStringLiteral("Βασίλης"));
        d.step();
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id3"));
        QCOMPARE(d.var(QStringLiteral("x")), QStringLiteral("Βασίλης"));
        d.continueRun();
        QTRY_VERIFY(!d.run().isRunActive());
        QVERIFY(d.console().startsWith(QStringLiteral("Όνομα >Βασίλης|Γεια Βασίλης|")));
    }

    // A step into a call and the step of its return are taken back with the chart each came
    // from, read from the history even when the file on disk has changed since.
    void stepBackAcrossCallAndReturn()
    {
        Debugger d;
        const QString main = callCharts();
        d.open(main);
        d.setDelay(2001); // step mode: every step pauses
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        while (d.current() != QStringLiteral("id4")) {
            d.step();
            QTRY_VERIFY(d.paused());
        }
        const QString beforeCall = d.state();
        d.step();
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.chartName(), QStringLiteral("sq.brv"));
        QCOMPARE(d.current(), QStringLiteral("id1"));
        d.stepBack();
        QCOMPARE(d.state(), beforeCall);
        QVERIFY(d.window.windowTitle().startsWith(QStringLiteral("main.brv")));

        // Into the call again, to its end block.
        for (int k = 0; k < 4; ++k) {
            d.step();
            QTRY_VERIFY(d.paused());
        }
        QCOMPARE(d.chartName(), QStringLiteral("sq.brv"));
        QCOMPARE(d.current(), QStringLiteral("id4"));
        const QString beforeReturn = d.state();
        QVERIFY(beforeReturn.contains(QStringLiteral("k=7")));
        d.step();
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.chartName(), QStringLiteral("main.brv"));
        QCOMPARE(d.var(QStringLiteral("r")), QStringLiteral("10"));
        QCOMPARE(d.var(QStringLiteral("k")), QStringLiteral("1"));
        // The called chart's file is replaced on disk: stepping back shows it as it ran.
        writeChart(m_tmp, QStringLiteral("sq"), {{"START"}, {"STOP"}}, straight(2));
        d.stepBack();
        QCOMPARE(d.state(), beforeReturn);
        QCOMPARE(d.doc().theBlockCollection.Count(), 4);
        QCOMPARE(d.block(QStringLiteral("id3"))->zAction, QStringLiteral("ADD"));
        // Back through the whole call to the start of the run.
        while (d.button("cmdStepBack")->isEnabled())
            d.stepBack();
        QCOMPARE(d.chartName(), QStringLiteral("main.brv"));
        QCOMPARE(d.current(), QStringLiteral("id1"));
        QCOMPARE(d.engine().store().count(), 0);
        QCOMPARE(d.engine().stack().depth(), 5);
    }

    // Stepping over a call runs it whole and pauses after it in the caller, unless a
    // breakpoint inside the call pauses there first.
    void stepOverCall_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("breakInside");
        QTest::newRow("delay 0") << 0 << false;
        QTest::newRow("delay 0, breakpoint inside") << 0 << true;
        QTest::newRow("delay 30") << 30 << false;
        QTest::newRow("delay 30, breakpoint inside") << 30 << true;
    }
    void stepOverCall()
    {
        QFETCH(int, delay);
        QFETCH(bool, breakInside);
        Debugger d;
        const QString main = callCharts();
        if (breakInside) {
            d.open(m_tmp.filePath(QStringLiteral("sq.brv")));
            d.toggleBreakpoint(QStringLiteral("id3"));
        }
        d.open(main);
        // The called chart's breakpoint is its own: none shows in the caller.
        QVERIFY(!d.window.scene()->showsBreakpoint(QStringLiteral("id3")));
        d.setDelay(delay);
        d.toggleBreakpoint(QStringLiteral("id4"));
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id4"));
        QVERIFY(d.button("cmdStepOver")->isEnabled());
        QTest::mouseClick(d.button("cmdStepOver"), Qt::LeftButton);
        QTRY_VERIFY(d.paused());
        if (breakInside) {
            QCOMPARE(d.chartName(), QStringLiteral("sq.brv"));
            QCOMPARE(d.current(), QStringLiteral("id3"));
            QVERIFY(d.window.scene()->showsBreakpoint(QStringLiteral("id3")));
            QCOMPARE(d.var(QStringLiteral("k")), QStringLiteral("7"));
            return;
        }
        QCOMPARE(d.chartName(), QStringLiteral("main.brv"));
        QCOMPARE(d.current(), QStringLiteral("id5"));
        QCOMPARE(d.var(QStringLiteral("r")), QStringLiteral("10"));
        QCOMPARE(d.var(QStringLiteral("k")), QStringLiteral("1"));
        // On any other block it is a single step.
        d.stepOver();
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id6"));
        QVERIFY(d.console().startsWith(QStringLiteral("r 10|")));
    }

    // Stepping over a call runs the call at full speed, also at a delay: the canvas frames no
    // block of the call and shows the block after the call once, at the end.
    void stepOverRunsTheCallAtFullSpeed_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::newRow("another chart") << false;
        QTest::newRow("a recursion") << true;
    }
    void stepOverRunsTheCallAtFullSpeed()
    {
        QFETCH(bool, recursive);
        Debugger d;
        QString after;
        if (recursive) {
            // n = 0 at the first start; each level counts n up and calls itself until n = 4.
            d.open(writeChart(m_tmp, QStringLiteral("rec"),
                              {{"START"},
                               {"IF_EQUAL", QStringLiteral("started"), QStringLiteral("1")},
                               {"DEFINITION", QStringLiteral("started"), QStringLiteral("1")},
                               {"DEFINITION", QStringLiteral("n"), QStringLiteral("0")},
                               {"IF_LESS", QStringLiteral("n"), QStringLiteral("4")},
                               {"ADD", QStringLiteral("n"), QStringLiteral("1"), QStringLiteral("n")},
                               {"FUNCTION", QStringLiteral("rec")},
                               {"OUTPUT", QStringLiteral("n"), QStringLiteral("n")},
                               {"STOP"}},
                              {{1, 2}, {2, 5, kYes}, {2, 3, kNo}, {3, 4}, {4, 5}, {5, 6, kYes}, {5, 9, kNo},
                               {6, 7}, {7, 8}, {8, 9}}));
            d.setDelay(100);
            // Run to the call of the outermost level.
            d.selectBlock(QStringLiteral("id7"));
            d.key(Qt::Key_F9, Qt::ControlModifier);
            after = QStringLiteral("id8");
        } else {
            d.open(callCharts());
            d.setDelay(100);
            d.toggleBreakpoint(QStringLiteral("id4"));
            d.key(Qt::Key_F5);
            after = QStringLiteral("id5");
        }
        QTRY_VERIFY(d.paused());
        const int depth = d.engine().stack().depth();
        const QString chart = d.chartName();
        QSignalSpy framed(&d.run(), &RunController::frameBlock);
        d.stepOver();
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.chartName(), chart);
        QCOMPARE(d.current(), after);
        QCOMPARE(d.engine().stack().depth(), depth);
        if (recursive)
            QCOMPARE(d.var(QStringLiteral("n")), QStringLiteral("4"));
        else
            QCOMPARE(d.var(QStringLiteral("r")), QStringLiteral("10"));
        QVERIFY(framed.count() >= 1);
        for (const QList<QVariant> &args : std::as_const(framed))
            QCOMPARE(args.at(0).value<const cBlock *>(), d.engine().currentBlock());
        // The canvas shows the caller, as a whole.
        int shown = 0;
        for (QGraphicsItem *item : d.window.scene()->items())
            if (item->type() == BlockItem::Type && item->isVisible())
                ++shown;
        QCOMPARE(shown, d.doc().theBlockCollection.Count());
        QVERIFY(d.window.scene()->selector()->isVisible());
    }

    // F5 continues a paused run, at a breakpoint as after stepping back: "Εκκίνηση" is disabled
    // while a run is active, so nothing starts over.
    void f5ContinuesAPausedRun_data()
    {
        QTest::addColumn<bool>("stepBackFirst");
        QTest::newRow("at a breakpoint") << false;
        QTest::newRow("after a step back") << true;
    }
    void f5ContinuesAPausedRun()
    {
        QFETCH(bool, stepBackFirst);
        Debugger d;
        d.open(loopChart());
        d.setDelay(0);
        d.toggleBreakpoint(QStringLiteral("id6"));
        auto *start = d.window.findChild<QAction *>(QStringLiteral("mnuStart"));
        QVERIFY(start && start->isEnabled());
        QSignalSpy began(&d.run(), &RunController::runBegan);
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        QVERIFY(!start->isEnabled());
        if (stepBackFirst) {
            d.step();
            QTRY_VERIFY(d.paused());
            QCOMPARE(d.current(), QStringLiteral("id3"));
            d.stepBack();
            QCOMPARE(d.current(), QStringLiteral("id6"));
        }
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("1"));
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id6"));
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("2"));
        QVERIFY(d.console().startsWith(QStringLiteral("Γύρος 1|")));
        QCOMPARE(began.count(), 1);
        d.run().stopCommand(RunController::Source::Menu);
        QVERIFY(start->isEnabled());
    }

    // The run's and the debugger's keys work while the console has the focus (as it has after
    // every input) and while a watch window has it: step, step back, continue, the variables
    // window, stop.
    void debuggerKeysFromTheConsole()
    {
        Debugger d;
        d.open(writeChart(m_tmp, QStringLiteral("ask"),
                          {{"START"},
                           {"INPUT", QStringLiteral("Όνομα"), QStringLiteral("x")},
                           {"DEFINITION", QStringLiteral("a"), QStringLiteral("1")},
                           {"DEFINITION", QStringLiteral("b"), QStringLiteral("2")},
                           {"DEFINITION", QStringLiteral("c"), QStringLiteral("3")},
                           {"STOP"}},
                          straight(6)));
        d.toggleBreakpoint(QStringLiteral("id3"));
        d.toggleBreakpoint(QStringLiteral("id5"));
        // At delay 0 a step from a pause is one block.
        d.setDelay(0);
        // The answer is typed into the console from the event loop the input waits in.
        QTimer typist;
        bool typed = false;
        connect(&typist, &QTimer::timeout, this, [&] {
            frmScreen *s = d.run().existingScreen();
            if (!s || !s->isReading() || !s->isActiveWindow())
                return;
            typist.stop();
            QTest::keyClicks(s, QStringLiteral("Nikos"));
            QTest::keyClick(s, Qt::Key_Return);
            typed = true;
        });
        typist.start(10);
        d.key(Qt::Key_F5);
        QTRY_VERIFY(typed && d.paused());
        frmScreen *screen = d.run().existingScreen();
        QCOMPARE(d.var(QStringLiteral("x")), QStringLiteral("Nikos"));
        QCOMPARE(d.current(), QStringLiteral("id3"));
        QVERIFY(screen->isActiveWindow());
        const auto keyIn = [](QWidget *window, int k, Qt::KeyboardModifiers m) {
            window->activateWindow();
            QTRY_VERIFY(window->isActiveWindow());
            QTest::keyClick(window, Qt::Key(k), m);
        };
        keyIn(screen, Qt::Key_F5, Qt::ControlModifier);
        QTRY_VERIFY(d.paused() && d.current() == QStringLiteral("id4"));
        keyIn(screen, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(d.current(), QStringLiteral("id3"));
        keyIn(screen, Qt::Key_F8, Qt::NoModifier);
        QTRY_VERIFY(d.paused() && d.current() == QStringLiteral("id5"));
        keyIn(screen, Qt::Key_F3, Qt::NoModifier);
        QTRY_VERIFY(d.run().existingVarsWindow() && d.run().existingVarsWindow()->isVisible());
        keyIn(d.run().existingVarsWindow(), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(!d.run().isRunActive());
    }

    // "Run to here" with no run starts one and pauses at the selected block; from a pause it
    // goes on to the selected block.
    void runToHere()
    {
        Debugger d;
        d.open(loopChart());
        d.setDelay(0);
        d.selectBlock(QStringLiteral("id5"));
        d.key(Qt::Key_F9, Qt::ControlModifier);
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id5"));
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("0"));
        d.selectBlock(QStringLiteral("id7"));
        d.key(Qt::Key_F9, Qt::ControlModifier);
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.current(), QStringLiteral("id7"));
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("5"));
        d.continueRun();
        QTRY_VERIFY(!d.run().isRunActive());
        QVERIFY(d.engine().endedAtEnd());
    }

    // The history keeps to its budget by forgetting its oldest steps; stepping back stops at the
    // oldest kept one, with every state on the way exact.
    void budgetDropsOldestSteps()
    {
        Debugger d;
        d.open(writeChart(m_tmp, QStringLiteral("count"),
                          {{"START"},
                           {"DEFINITION", QStringLiteral("i"), QStringLiteral("0")},
                           {"INTERSECTION"},
                           {"IF_LESS", QStringLiteral("i"), QStringLiteral("300")},
                           {"ADD", QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i")},
                           {"OUTPUT", QStringLiteral("i"), QStringLiteral("i")},
                           {"STOP"}},
                          {{1, 2}, {2, 3}, {3, 4}, {4, 5, kYes}, {4, 6, kNo}, {5, 3}, {6, 7}}));
        d.setDelay(0);
        const size_t budget = 8 * 1024;
        d.history().setBudget(budget);
        d.toggleBreakpoint(QStringLiteral("id6"));
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("300"));
        QVERIFY(d.history().bytes() <= budget);
        QVERIFY(d.history().droppedSteps() > 0);
        const size_t kept = d.history().stepCount();
        QVERIFY(kept > 10);
        // 2 + 3 * 300 + 2 steps ran; after taking back k of them, n = 904 - k have run, and i
        // is the number of additions among them.
        const int ran = 904;
        size_t back = 0;
        while (d.button("cmdStepBack")->isEnabled()) {
            d.stepBack();
            ++back;
            const int n = ran - int(back);
            QCOMPARE(d.var(QStringLiteral("i")), QString::number((n - 2) / 3));
        }
        QCOMPARE(back, kept);
        QCOMPARE(d.button("cmdStepBack")->toolTip(), d.run().debugger().stepBackTip());
        QVERIFY(d.button("cmdStepBack")->toolTip() != QStringLiteral("Βήμα πίσω"));
        // Forward again, to the breakpoint and past it.
        d.continueRun();
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.var(QStringLiteral("i")), QStringLiteral("300"));
        d.continueRun();
        QTRY_VERIFY(!d.run().isRunActive());
        QVERIFY(d.console().startsWith(QStringLiteral("i 300|")));
    }

    // Nothing can be taken back while the student's window is open (also inside one of its event
    // flows), and the button says why, as it does once the window has closed.
    void stepBackRefusedWhileTheWindowIsOpen()
    {
        Debugger d;
        writeChart(m_tmp, QStringLiteral("ld"),
                   {{"START"}, {"DEFINITION", QStringLiteral("a"), QStringLiteral("1")},
                    {"DEFINITION", QStringLiteral("b"), QStringLiteral("2")}, {"STOP"}},
                   straight(4));
        d.open(writeChart(m_tmp, QStringLiteral("win"),
                          {{"START"},
                           {"DEFINITION", QStringLiteral("z"), QStringLiteral("0")},
                           {"WINDOW", QStringLiteral("4365|3585|"), QString(), QStringLiteral("ld||")},
                           {"STOP"}},
                          straight(4)));
        d.open(m_tmp.filePath(QStringLiteral("ld.brv")));
        d.toggleBreakpoint(QStringLiteral("id3"));
        d.open(m_tmp.filePath(QStringLiteral("win.brv")));
        d.setDelay(20);
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        QCOMPARE(d.chartName(), QStringLiteral("ld.brv"));
        QCOMPARE(d.current(), QStringLiteral("id3"));
        QCOMPARE(d.var(QStringLiteral("a")), QStringLiteral("1"));
        QVERIFY(d.run().windowLoaded());
        QVERIFY(!d.button("cmdStepBack")->isEnabled());
        QCOMPARE(d.button("cmdStepBack")->toolTip(),
                 QStringLiteral("Βήμα πίσω: δεν γίνεται πριν από το άνοιγμα του παραθύρου χρήστη"));
        d.stepBack(); // refused: nothing changes
        QCOMPARE(d.current(), QStringLiteral("id3"));
        QCOMPARE(d.var(QStringLiteral("a")), QStringLiteral("1"));
        QCOMPARE(d.chartName(), QStringLiteral("ld.brv"));
    }

    // The chart a run shows is read-only: an edit while paused is refused and the history stays.
    void editWhilePausedIsRefused()
    {
        Debugger d;
        d.open(loopChart());
        d.setDelay(0);
        d.toggleBreakpoint(QStringLiteral("id6"));
        d.key(Qt::Key_F5);
        QTRY_VERIFY(d.paused());
        QVERIFY(d.button("cmdStepBack")->isEnabled());
        cBlock *b = d.block(QStringLiteral("id2"));
        d.doc().setSelected(b->elementIndex());
        const size_t steps = d.history().stepCount();
        QVERIFY(!d.doc().apply(std::make_unique<SetBlockColour>(b->TagID(), SetBlockColour::Part::Fill, 0xFF)));
        QVERIFY(d.button("cmdStepBack")->isEnabled());
        QCOMPARE(d.history().stepCount(), steps);
    }

    // Breakpoints are drawn on the canvas but never exported, and never saved.
    void breakpointsNotExportedNorSaved()
    {
        Debugger d;
        const QString path = loopChart();
        d.open(path);
        const QString text = ProjectFile::serialize(d.doc());
        const QString plain = m_tmp.filePath(QStringLiteral("plain.png"));
        QVERIFY(ChartImageExporter::exportImage(*d.window.scene(), plain));
        d.toggleBreakpoint(QStringLiteral("id1"));
        // The canvas shows the dot at the block's top left corner.
        const cBlock *start = d.block(QStringLiteral("id1"));
        d.window.scene()->selector()->setVisible(false);
        QImage canvas(d.window.canvas()->viewport()->size(), QImage::Format_RGB32);
        d.window.canvas()->viewport()->render(&canvas);
        const QPoint dot = d.window.canvas()->mapFromScene(QPointF(start->shapeLeft() + 5, start->shapeTop() + 5));
        const QColor c = canvas.pixelColor(dot);
        QVERIFY2(c.red() > 150 && c.green() < 80 && c.blue() < 80, qPrintable(c.name()));
        const QString marked = m_tmp.filePath(QStringLiteral("marked.png"));
        QVERIFY(ChartImageExporter::exportImage(*d.window.scene(), marked));
        QCOMPARE(QImage(marked), QImage(plain));
        QCOMPARE(ProjectFile::serialize(d.doc()), text);
        // The breakpoint belongs to the file: it outlives loading another chart and this one again.
        d.open(callCharts());
        QVERIFY(!d.window.scene()->showsBreakpoint(QStringLiteral("id1")));
        d.open(path);
        QVERIFY(d.window.scene()->showsBreakpoint(QStringLiteral("id1")));
    }
};

QTEST_MAIN(tst_Debugger)
#include "tst_debugger.moc"
