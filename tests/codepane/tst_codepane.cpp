// The code pane in the main window: shown by F4, it writes the chart as it stands in memory once
// its follow timer fires after an edit, keeps the language chosen, highlights the statement of
// the block a run is at while stepping and stepping back (and announces it), selects the block of
// a clicked statement, highlights the statement of the selected block, and marks statements that
// stand for copies with a tool tip that says why.
#include "chartfile.h"
#include "editorwindow.h"

#include "commands/setblockcontent.h"
#include "editor/canvasview.h"
#include "editor/codepane.h"
#include "engine/engine.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/projectfile.h"
#include "run/runcontroller.h"
#include "run/runcontrols.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolTip>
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

const QString kYes = QStringLiteral("Ναι");
const QString kNo = QStringLiteral("Όχι");

// Writes a chart file with the blocks one under the other.
QString writeChart(const QTemporaryDir &dir, const QString &name, const QList<B> &blocks, const QList<L> &lines)
{
    ChartFile chart(true, 50);
    for (int i = 0; i < blocks.size(); ++i)
        chart.block(i + 1, blocks[i].action, blocks[i].p1, blocks[i].p2, blocks[i].p3);
    for (const L &l : lines)
        chart.line(l.from, l.to, l.caption);
    const QString path = dir.filePath(name + QStringLiteral(".brv"));
    chart.save(path);
    return path;
}

// The main window with its code pane shown, as F4 shows it.
struct PaneWindow : EditorWindow {
    CodePane &pane() { return *window.codePane(); }
    QPlainTextEdit *view() { return pane().view(); }
    RunController &run() { return *window.run(); }
    Engine &engine() { return run().engine(); }

    PaneWindow()
    {
        QTest::keyClick(&window, Qt::Key_F4);
        if (!pane().isVisible())
            qWarning("F4 did not show the code pane");
    }
    ~PaneWindow() { run().stopCommand(RunController::Source::Menu); }

    QString text() { return view()->toPlainText(); }
    QString lineText(int line) { return view()->document()->findBlockByNumber(line).text(); }
    // Whether line `line` shows in the view.
    bool shows(int line)
    {
        const int first = view()->verticalScrollBar()->value();
        const int rows = view()->viewport()->height() / view()->fontMetrics().lineSpacing();
        return line >= first && line < first + rows;
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        QTest::keyClick(&window, Qt::Key(k), m);
    }
    bool paused() { return run().isRunActive() && run().pauseChecked() && !engine().stepInProgress(); }
    QString current()
    {
        const cBlock *b = engine().currentBlock();
        return b ? b->TagID() : QString();
    }
    // Clicks the middle of line `line` of the code.
    void clickLine(int line)
    {
        QTextCursor c(view()->document()->findBlockByNumber(line));
        const QRect r = view()->cursorRect(c);
        const QPoint at(r.left() + 2, r.center().y());
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace

class tst_CodePane : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_tmp;

    // i counts rounds to 5, printing "Γύρος" and i each round: a loop with its test at the top.
    QString loopChart()
    {
        return writeChart(m_tmp, QStringLiteral("loop"),
                          {{"START"},
                           {"DEFINITION", QStringLiteral("i"), QStringLiteral("0")},
                           {"INTERSECTION"},
                           {"IF_LESS", QStringLiteral("i"), QStringLiteral("5")},
                           {"ADD", QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i")},
                           {"OUTPUT", QStringLiteral("Γύρος"), QStringLiteral("i")},
                           {"STOP"}},
                          {{1, 2}, {2, 3}, {3, 4}, {4, 5, kYes}, {4, 7, kNo}, {5, 6}, {6, 3}});
    }

private slots:
    void initTestCase()
    {
        // The language choice goes to a test folder, never to the user's.
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(UserChoices::defaultFile());
    }

    void f4ShowsAndHidesThePane()
    {
        EditorWindow w;
        CodePane *pane = w.window.codePane();
        QVERIFY(!pane->isVisible());
        QAction *show = w.window.findChild<QAction *>(QStringLiteral("mnuCode"));
        QVERIFY(show);
        QVERIFY(w.window.mnuView()->actions().contains(show));
        QCOMPARE(show->shortcut(), QKeySequence(Qt::Key_F4));
        QTest::keyClick(&w.window, Qt::Key_F4);
        QVERIFY(pane->isVisible());
        QCOMPARE(w.window.dockWidgetArea(pane), Qt::RightDockWidgetArea);
        QVERIFY(pane->view()->isReadOnly());
        QTest::keyClick(&w.window, Qt::Key_F4);
        QVERIFY(!pane->isVisible());
    }

    void followsEditsInMemory()
    {
        PaneWindow w;
        QVERIFY(w.window.load_FILE(loopChart()));
        QVERIFY(w.pane().followTimer().isActive());
        QVERIFY(w.pane().followTimer().interval() <= 300);
        w.pane().flushFollow();
        QVERIFY2(w.text().contains(QStringLiteral("ΟΣΟ i < 5 ΕΠΑΝΑΛΑΒΕ")), qPrintable(w.text()));
        QVERIFY(w.text().contains(QStringLiteral("i <- 0")));

        // An edit that is not saved: the pane shows it once its timer fires, not before.
        QVERIFY(w.doc().apply(std::make_unique<SetBlockContent>(
            QStringLiteral("id2"), BlockContent{QStringLiteral("DEFINITION"), QStringLiteral("i"), QStringLiteral("2"), {}})));
        QVERIFY(w.text().contains(QStringLiteral("i <- 0")));
        QVERIFY(w.pane().followTimer().isActive());
        w.pane().flushFollow();
        QVERIFY(w.text().contains(QStringLiteral("i <- 2")));
        QVERIFY(!w.text().contains(QStringLiteral("i <- 0")));
        // Undo is an edit too.
        w.doc().undo();
        w.pane().flushFollow();
        QVERIFY(w.text().contains(QStringLiteral("i <- 0")));

        // A hidden pane writes nothing; shown again, it catches up.
        QTest::keyClick(&w.window, Qt::Key_F4);
        QVERIFY(!w.pane().isVisible());
        w.doc().redo();
        w.pane().flushFollow();
        QVERIFY(w.text().contains(QStringLiteral("i <- 0")));
        QTest::keyClick(&w.window, Qt::Key_F4);
        QVERIFY(w.text().contains(QStringLiteral("i <- 2")));
    }

    void languageChoiceIsKept_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pseudo-code") << 1 << QStringLiteral("Όσο i < 5 επανάλαβε");
        QTest::newRow("Python") << 2 << QStringLiteral("while i < 5:");
        QTest::newRow("ΓΛΩΣΣΑ") << 0 << QStringLiteral("ΟΣΟ i < 5 ΕΠΑΝΑΛΑΒΕ");
    }
    void languageChoiceIsKept()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        const QString chart = loopChart();
        {
            PaneWindow w;
            QVERIFY(w.window.load_FILE(chart));
            w.pane().flushFollow();
            QComboBox *box = w.pane().languageBox();
            box->setCurrentIndex(index);
            emit box->activated(index);
            QVERIFY2(w.text().contains(expected), qPrintable(w.text()));
        }
        // The next start shows the same language.
        PaneWindow again;
        QCOMPARE(again.pane().languageBox()->currentIndex(), index);
        QVERIFY(again.window.load_FILE(chart));
        again.pane().flushFollow();
        QVERIFY2(again.text().contains(expected), qPrintable(again.text()));
    }

    void copiesSelectedText()
    {
        PaneWindow w;
        QVERIFY(w.window.load_FILE(loopChart()));
        w.pane().flushFollow();
        w.view()->setFocus();
        QTest::keyClick(w.view(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.view(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), w.text());
        // Keys that would edit change nothing.
        QTest::keyClick(w.view(), Qt::Key_X);
        QTest::keyClick(w.view(), Qt::Key_Delete);
        QVERIFY(w.text().contains(QStringLiteral("ΟΣΟ i < 5 ΕΠΑΝΑΛΑΒΕ")));
    }

    void clickSelectsAndSelectionHighlights()
    {
        PaneWindow w;
        QVERIFY(w.window.load_FILE(loopChart()));
        w.pane().flushFollow();
        // A click on the addition's statement selects the addition on the canvas.
        const int add = w.pane().lineOf(0, QStringLiteral("id5"));
        QVERIFY(add >= 0);
        QVERIFY2(w.lineText(add).contains(QStringLiteral("i <- i + 1")), qPrintable(w.lineText(add)));
        w.clickLine(add);
        QCOMPARE(w.doc().blockTagAt(w.doc().iSelected()), QStringLiteral("id5"));
        QCOMPARE(w.pane().selectedLine(), add);

        // Selecting a block on the canvas highlights its statement.
        const cBlock *output = w.doc().theBlockCollection.item(QStringLiteral("id6"));
        w.select(output);
        QCOMPARE(w.doc().iSelected(), output->elementIndex());
        const int out = w.pane().selectedLine();
        QCOMPARE(out, w.pane().lineOf(0, QStringLiteral("id6")));
        QVERIFY(w.lineText(out).contains(QStringLiteral("ΓΡΑΨΕ 'Γύρος', i")));
        QVERIFY(w.shows(out));
        const QList<QTextEdit::ExtraSelection> marks = w.view()->extraSelections();
        QVERIFY(std::any_of(marks.begin(), marks.end(),
                            [out](const QTextEdit::ExtraSelection &s) { return s.cursor.blockNumber() == out; }));
        // A line that stands for no block selects nothing.
        w.clickLine(0);
        QCOMPARE(w.doc().iSelected(), output->elementIndex());
    }

    void countingLoopShowsItsStartAndStepAtItsHead()
    {
        PaneWindow w;
        const QString chart = writeChart(m_tmp, QStringLiteral("count"),
                                         {{"START"},
                                          {"DEFINITION", QStringLiteral("i"), QStringLiteral("1")},
                                          {"INTERSECTION"},
                                          {"IF_LESS_EQUAL", QStringLiteral("i"), QStringLiteral("3")},
                                          {"OUTPUT", QStringLiteral("i ="), QStringLiteral("i")},
                                          {"ADD", QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i")},
                                          {"STOP"}},
                                         {{1, 2}, {2, 3}, {3, 4}, {4, 5, kYes}, {4, 7, kNo}, {5, 6}, {6, 3}});
        QVERIFY(w.window.load_FILE(chart));
        w.pane().flushFollow();
        const int head = w.pane().lineOf(0, QStringLiteral("id4"));
        QVERIFY2(head >= 0 && w.lineText(head).contains(QStringLiteral("ΓΙΑ i ΑΠΟ 1 ΜΕΧΡΙ 3")), qPrintable(w.text()));
        // The run at the start or the step of the loop is at the loop's line.
        QCOMPARE(w.pane().lineOf(0, QStringLiteral("id2")), head);
        QCOMPARE(w.pane().lineOf(0, QStringLiteral("id6")), head);
        QVERIFY(w.lineText(w.pane().lineOf(0, QStringLiteral("id5"))).contains(QStringLiteral("ΓΡΑΨΕ")));
    }

    void highlightsTheRunWhileSteppingAndBack()
    {
        std::vector<QString> announced; // outlives the window, which may announce at its end
        PaneWindow w;
        QVERIFY(w.window.load_FILE(loopChart()));
        w.pane().flushFollow();
        w.pane().setObserver([&announced, &w](QAccessibleEvent *e) {
            if (e->type() == QAccessible::DescriptionChanged)
                announced.push_back(w.view()->accessibleDescription());
        });
        w.window.runControls()->scroll_ExecutionDelay()->setValue(RunController::kStepMode);
        w.key(Qt::Key_F5);
        QTRY_VERIFY(w.paused());
        QStringList seen;
        for (int k = 0; k < 8; ++k) {
            w.key(Qt::Key_F5, Qt::ControlModifier);
            QTRY_VERIFY(w.paused());
            const int line = w.pane().lineOf(0, w.current());
            if (line < 0)
                continue; // a junction stands for no statement
            QCOMPARE(w.pane().runLine(), line);
            QVERIFY(w.shows(line));
            QVERIFY(!announced.empty());
            QCOMPARE(announced.back(), w.lineText(line).trimmed());
            seen << w.current();
        }
        QVERIFY2(seen.contains(QStringLiteral("id5")) && seen.contains(QStringLiteral("id6")), qPrintable(seen.join(',')));

        // Stepping back moves the highlight back with the run.
        const QString before = w.current();
        w.key(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(w.current() != before);
        const int back = w.pane().lineOf(0, w.current());
        QCOMPARE(w.pane().runLine(), back);

        // The run's end leaves no highlight.
        w.run().stopCommand(RunController::Source::Menu);
        QTRY_VERIFY(!w.run().isRunActive());
        QCOMPARE(w.pane().runLine(), -1);
    }

    void followsTheRunIntoACalledChart()
    {
        // main: n = 5, r = sq(n), print r. sq: RETURN = n + n, with a local k.
        writeChart(m_tmp, QStringLiteral("sq"),
                   {{"START", QStringLiteral("k")},
                    {"DEFINITION", QStringLiteral("k"), QStringLiteral("7")},
                    {"ADD", QStringLiteral("n"), QStringLiteral("n"), QStringLiteral("RETURN")},
                    {"STOP"}},
                   {{1, 2}, {2, 3}, {3, 4}});
        const QString main = writeChart(m_tmp, QStringLiteral("main"),
                                        {{"START"},
                                         {"DEFINITION", QStringLiteral("n"), QStringLiteral("5")},
                                         {"FUNCTION", QStringLiteral("sq"), QStringLiteral("n"), QStringLiteral("r")},
                                         {"OUTPUT", QStringLiteral("r"), QStringLiteral("r")},
                                         {"STOP"}},
                                        {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
        PaneWindow w;
        QVERIFY(w.window.load_FILE(main));
        w.pane().flushFollow();
        const QString before = w.text();
        QVERIFY2(before.contains(QStringLiteral("sq")), qPrintable(before));
        w.window.runControls()->scroll_ExecutionDelay()->setValue(RunController::kStepMode);
        w.key(Qt::Key_F5);
        QTRY_VERIFY(w.paused());
        bool inside = false;
        for (int k = 0; k < 12 && w.run().isRunActive(); ++k) {
            w.key(Qt::Key_F5, Qt::ControlModifier);
            QTRY_VERIFY(w.paused() || !w.run().isRunActive());
            if (!w.run().isRunActive())
                break;
            // The code stays the main chart's program while the run is in the called one.
            QCOMPARE(w.text(), before);
            if (QFileInfo(w.doc().sCurrentFile()).fileName() == QLatin1String("sq.brv")
                && w.current() == QStringLiteral("id3")) {
                inside = true;
                const int line = w.pane().runLine();
                QVERIFY(line >= 0);
                QCOMPARE(w.pane().code().lines[size_t(line)].chart, 1);
                QVERIFY2(w.lineText(line).contains(QStringLiteral("n + n")), qPrintable(w.lineText(line)));
            }
        }
        QVERIFY(inside);
    }

    void followsAFastRunOncePerFrame()
    {
        PaneWindow w;
        // A loop that runs until stopped.
        const QString chart = writeChart(m_tmp, QStringLiteral("long"),
                                         {{"START"},
                                          {"DEFINITION", QStringLiteral("i"), QStringLiteral("0")},
                                          {"INTERSECTION"},
                                          {"IF_LESS", QStringLiteral("i"), QStringLiteral("1000000000")},
                                          {"ADD", QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i")},
                                          {"STOP"}},
                                         {{1, 2}, {2, 3}, {3, 4}, {4, 5, kYes}, {4, 6, kNo}, {5, 3}});
        QVERIFY(w.window.load_FILE(chart));
        w.pane().flushFollow();
        w.window.runControls()->scroll_ExecutionDelay()->setValue(0);
        // Each time the run frames a block (at delay 0 once a drawn frame or view period), the
        // pane already highlights that block's statement. The views are brought up to date from
        // the event loop between the run's slices, as a drawn frame does; after three the run stops.
        int framed = 0;
        int wrong = 0;
        CodePane &pane = w.pane();
        QObject::connect(&w.run(), &RunController::frameBlock, &pane, [&](const cBlock *b) {
            if (!b || !w.run().isRunActive())
                return;
            ++framed;
            if (pane.runLine() != pane.lineOf(0, b->TagID()) || b != w.engine().currentBlock())
                ++wrong;
        });
        QTimer frames;
        frames.setInterval(0);
        QObject::connect(&frames, &QTimer::timeout, &w.run(), [&] {
            if (!w.run().isLooping())
                return;
            w.run().refreshViews();
            if (framed >= 3)
                w.run().stopCommand(RunController::Source::Menu);
        });
        frames.start();
        w.key(Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(framed >= 3 && !w.run().isRunActive(), 30000);
        frames.stop();
        QCOMPARE(wrong, 0);
        // The run's end leaves no highlight.
        QCOMPARE(pane.runLine(), -1);
    }

    void markedStatementsSayWhy()
    {
        PaneWindow w;
        // A loop left from its middle: the read is written again at the end of the loop.
        const QString chart = writeChart(m_tmp, QStringLiteral("sum"),
                                         {{"START"},
                                          {"DEFINITION", QStringLiteral("s"), QStringLiteral("0")},
                                          {"INPUT", QStringLiteral("x;"), QStringLiteral("x")},
                                          {"IF_EQUAL", QStringLiteral("x"), QStringLiteral("0")},
                                          {"ADD", QStringLiteral("s"), QStringLiteral("x"), QStringLiteral("s")},
                                          {"OUTPUT", QStringLiteral("s ="), QStringLiteral("s")},
                                          {"STOP"}},
                                         {{1, 2}, {2, 3}, {3, 4}, {4, 6, kYes}, {4, 5, kNo}, {5, 3}, {6, 7}});
        QVERIFY(w.window.load_FILE(chart));
        w.pane().flushFollow();
        const CodeText &code = w.pane().code();
        int copied = -1;
        for (int i = 0; i < int(code.lines.size()); ++i)
            if (code.lines[size_t(i)].mark == CodeStatement::Mark::Copied)
                copied = i;
        QVERIFY2(copied >= 0, qPrintable(w.text()));
        QVERIFY(w.pane().reasonAt(copied).startsWith(QStringLiteral("Αντίγραφο")));
        QVERIFY(w.pane().reasonAt(0).isEmpty());
        // The statement of the read is the first one, not its copy.
        const int read = w.pane().lineOf(0, QStringLiteral("id3"));
        QVERIFY(read >= 0 && read < copied);
        QCOMPARE(code.lines[size_t(read)].mark, CodeStatement::Mark::None);
        // The marked line is drawn marked.
        const QList<QTextEdit::ExtraSelection> marks = w.view()->extraSelections();
        QVERIFY(std::any_of(marks.begin(), marks.end(),
                            [copied](const QTextEdit::ExtraSelection &s) { return s.cursor.blockNumber() == copied; }));
        // Its tool tip says why.
        QTextCursor c(w.view()->document()->findBlockByNumber(copied));
        const QPoint at = w.view()->cursorRect(c).center() + QPoint(4, 0);
        QHelpEvent help(QEvent::ToolTip, at, w.view()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w.view()->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), w.pane().reasonAt(copied));
        QToolTip::hideText();
    }

    void accessibleAsText()
    {
        PaneWindow w;
        QVERIFY(w.window.load_FILE(loopChart()));
        w.pane().flushFollow();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w.view());
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().readOnly);
        QVERIFY(iface->textInterface());
        QVERIFY(iface->textInterface()->text(0, iface->textInterface()->characterCount()).contains(QStringLiteral("ΟΣΟ")));
        QVERIFY(!iface->text(QAccessible::Name).isEmpty());
    }
};

QTEST_MAIN(tst_CodePane)
#include "tst_codepane.moc"
