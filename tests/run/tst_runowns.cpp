// A run in the editor works on charts of its own: the chart open in the editor is run as the
// editor holds it (unsaved edits included, also when a call or a return comes back to it), other
// charts as their files say, and when the run ends, however it ends, the editor has its document
// exactly as before: chart, dirty flag, undo history, file, caption, selection and scroll.
#include "commands/setblockcontent.h"
#include "editor/blockitem.h"
#include "editor/canvasview.h"
#include "editor/chartscene.h"
#include "editor/frmmain.h"
#include "engine/engine.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/projectfile.h"
#include "run/rundebugger.h"
#include "run/runcontroller.h"
#include "chartfile.h"
#include "editorwindow.h"

#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

namespace {

// main: before = 1, a call of `callee`, after = 1, end. f sets inF; bad divides by zero; rec
// sets n = 0 at its first start and counts it up to 3, calling itself at every count.
void writeCharts(const QString &folder)
{
    for (const char *callee : {"f", "bad"}) {
        ChartFile(true, 300)
            .block(1, "START")
            .block(2, "DEFINITION", QStringLiteral("before"), QStringLiteral("1"))
            .block(3, "FUNCTION", QString::fromLatin1(callee))
            .block(4, "DEFINITION", QStringLiteral("after"), QStringLiteral("1"))
            .block(5, "STOP")
            .line(1, 2)
            .line(2, 3)
            .line(3, 4)
            .line(4, 5)
            .save(folder + QStringLiteral("/main_") + QString::fromLatin1(callee) + QStringLiteral(".brv"));
    }
    ChartFile(true, 300)
        .block(1, "START")
        .block(2, "DEFINITION", QStringLiteral("inF"), QStringLiteral("1"))
        .block(3, "STOP")
        .line(1, 2)
        .line(2, 3)
        .save(folder + QStringLiteral("/f.brv"));
    ChartFile(true, 300)
        .block(1, "START")
        .block(2, "DIVIDE", QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("q"))
        .block(3, "STOP")
        .line(1, 2)
        .line(2, 3)
        .save(folder + QStringLiteral("/bad.brv"));
    ChartFile(true, 300)
        .block(1, "START")
        .block(2, "IF_EQUAL", QStringLiteral("started"), QStringLiteral("1"))
        .block(3, "DEFINITION", QStringLiteral("started"), QStringLiteral("1"))
        .block(4, "DEFINITION", QStringLiteral("n"), QStringLiteral("0"))
        .block(5, "IF_LESS", QStringLiteral("n"), QStringLiteral("3"))
        .block(6, "ADD", QStringLiteral("n"), QStringLiteral("1"), QStringLiteral("n"))
        .block(7, "FUNCTION", QStringLiteral("rec"))
        .block(8, "STOP")
        .line(1, 2)
        .line(2, 5, QStringLiteral("Ναι"))
        .line(2, 3, QStringLiteral("Όχι"))
        .line(3, 4)
        .line(4, 5)
        .line(5, 6, QStringLiteral("Ναι"))
        .line(5, 8, QStringLiteral("Όχι"))
        .line(6, 7)
        .line(7, 8)
        .save(folder + QStringLiteral("/rec.brv"));
}

// What the editor's document is, as far as the student can tell.
struct DocumentState {
    QString text;     // the chart as its file would hold it
    bool modified;    // the dirty flag
    int undoSteps;    // steps the history can undo
    bool canUndo;
    QString file;
    QString folder;
    QString caption;
    int selected;
    int prevSelected;
    QPoint scroll;    // the canvas's scroll bars
    qreal zoom;       // its zoom level
    int items;        // blocks the canvas shows

    static DocumentState of(frmMain &window)
    {
        Document &doc = window.document();
        int shown = 0;
        for (QGraphicsItem *item : window.scene()->items())
            if (dynamic_cast<BlockItem *>(item) && item->isVisible())
                ++shown;
        return DocumentState{ProjectFile::serialize(doc),
                             doc.bModified(),
                             doc.history().count(),
                             doc.canUndo(),
                             doc.sCurrentFile(),
                             doc.sBaseFolder(),
                             doc.windowCaption(),
                             doc.iSelected(),
                             doc.iPrevSelected(),
                             QPoint(window.canvas()->horizontalScrollBar()->value(),
                                    window.canvas()->verticalScrollBar()->value()),
                             window.canvas()->transform().m11(),
                             shown};
    }
    void compare(const DocumentState &o) const
    {
        QCOMPARE(o.text, text);
        QCOMPARE(o.modified, modified);
        QCOMPARE(o.undoSteps, undoSteps);
        QCOMPARE(o.canUndo, canUndo);
        QCOMPARE(o.file, file);
        QCOMPARE(o.folder, folder);
        QCOMPARE(o.caption, caption);
        QCOMPARE(o.selected, selected);
        QCOMPARE(o.prevSelected, prevSelected);
        QCOMPARE(o.scroll, scroll);
        QCOMPARE(o.zoom, zoom);
        QCOMPARE(o.items, items);
    }
};

// Gives the block of the editor's chart a new second parameter, as its dialog's OK does.
void editParam2(Document &doc, const QString &tag, const QString &value)
{
    const cBlock *b = doc.theBlockCollection.item(tag);
    QVERIFY(b);
    QVERIFY(doc.apply(std::make_unique<SetBlockContent>(
        tag, BlockContent{b->zAction, b->zParam1, value, b->zParam3})));
}

// Starts a run with the run button, answering the question about unsaved changes with `answer`
// when it comes, and waits for the run's end.
void runToTheEnd(EditorWindow &e, QMessageBox::StandardButton answer)
{
    RunController &run = *e.window.run();
    QSignalSpy ended(&run, &RunController::runEnded);
    QPointer<QTimer> waiting;
    if (e.doc().bModified())
        waiting = EditorWindow::onNextModal([answer](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
        }, "QMessageBox");
    run.cmdRun_ClickP();
    QVERIFY(ended.count() == 1 || ended.wait(20000));
    QVERIFY(!waiting);
}

QString var(frmMain &window, const char *name)
{
    const VariableStore &store = window.run()->engine().store();
    const QString n = QString::fromLatin1(name);
    return store.findVarRow(n) > 0 ? store.getVar(n) : QStringLiteral("<none>");
}

} // namespace

class tst_RunOwns : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_tmp;                // the run logs
    std::unique_ptr<QTemporaryDir> m_charts; // the charts, written afresh for every test

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }
    void init()
    {
        m_charts = std::make_unique<QTemporaryDir>();
        QVERIFY(m_charts->isValid());
        writeCharts(m_charts->path());
    }

    // Each row: the chart opened, the delay, whether it is edited (and then saved or not), and
    // how the run ends; the document after the run is the one before it.
    void documentComesBackWhole_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QStringList>("edits"); // tag=value: a block's new second parameter
        QTest::addColumn<bool>("save");
        const QStringList mainEdits{QStringLiteral("id2=2"), QStringLiteral("id4=2")};
        QTest::newRow("unsaved edits, call and return, delay 0") << "main_f" << 0 << mainEdits << false;
        QTest::newRow("unsaved edits, call and return, delay 1") << "main_f" << 1 << mainEdits << false;
        QTest::newRow("edits saved, call and return") << "main_f" << 0 << mainEdits << true;
        QTest::newRow("no edits, call and return") << "main_f" << 1 << QStringList() << false;
        QTest::newRow("unsaved edits, error in the called chart") << "main_bad" << 0 << mainEdits << false;
        QTest::newRow("unsaved edits, recursion into itself")
            << "rec" << 1 << QStringList{QStringLiteral("id4=1"), QStringLiteral("id5=4")} << false;
    }
    void documentComesBackWhole()
    {
        QFETCH(QString, chart);
        QFETCH(int, delay);
        QFETCH(QStringList, edits);
        QFETCH(bool, save);
        EditorWindow e;
        e.window.resize(500, 400);
        QVERIFY(e.window.load_FILE(m_charts->filePath(chart + QStringLiteral(".brv"))));
        for (const QString &edit : edits)
            editParam2(e.doc(), edit.section(QLatin1Char('='), 0, 0), edit.section(QLatin1Char('='), 1));
        if (!edits.isEmpty()) {
            // Something to redo too.
            e.doc().undo();
            e.doc().redo();
            e.doc().undo();
        }
        if (save) {
            QVERIFY(e.window.save_FILE(e.doc().sCurrentFile()));
            e.doc().setModified(false);
        }
        // A selection and a scrolled canvas.
        e.doc().setSelected(e.doc().theBlockCollection.item(QStringLiteral("id3"))->elementIndex());
        e.doc().setPrevSelected(e.doc().theBlockCollection.item(QStringLiteral("id1"))->elementIndex());
        e.window.canvas()->updateScrollArea();
        e.window.canvas()->verticalScrollBar()->setValue(e.window.canvas()->verticalScrollBar()->maximum() / 3);
        const DocumentState before = DocumentState::of(e.window);
        QVERIFY(before.scroll.y() > 0);
        e.window.run()->setDelay(delay);
        runToTheEnd(e, QMessageBox::No);
        EditorWindow::dismissMessages();
        QTRY_COMPARE(DocumentState::of(e.window).scroll, before.scroll);
        DocumentState::of(e.window).compare(before);
        if (save) {
            // The run did not save anything either.
            Document reread;
            QVERIFY(ProjectFile::load_FILE(reread, e.doc().sCurrentFile()));
            QCOMPARE(ProjectFile::serialize(reread), before.text);
        }
    }

    // The student declines to save: the run uses the edits before the call and after the return
    // alike, and afterwards they are still unsaved edits that undo takes back one by one.
    void unsavedEditSurvivesARunWithCalls()
    {
        EditorWindow e;
        QVERIFY(e.window.load_FILE(m_charts->filePath(QStringLiteral("main_f.brv"))));
        editParam2(e.doc(), QStringLiteral("id2"), QStringLiteral("2"));
        editParam2(e.doc(), QStringLiteral("id4"), QStringLiteral("3"));
        e.window.run()->setDelay(0);
        runToTheEnd(e, QMessageBox::No);
        QVERIFY(e.window.run()->engine().endedAtEnd());
        QCOMPARE(var(e.window, "before"), QStringLiteral("2"));
        QCOMPARE(var(e.window, "inF"), QStringLiteral("1"));
        QCOMPARE(var(e.window, "after"), QStringLiteral("3"));
        QVERIFY(e.doc().bModified());
        QCOMPARE(e.doc().history().count(), 2);
        QVERIFY(e.window.mnuUndo()->isEnabled());
        e.window.mnuUndo_Click();
        QCOMPARE(e.doc().theBlockCollection.item(QStringLiteral("id4"))->zParam2, QStringLiteral("1"));
        QCOMPARE(e.doc().theBlockCollection.item(QStringLiteral("id2"))->zParam2, QStringLiteral("2"));
        e.window.mnuUndo_Click();
        QCOMPARE(e.doc().theBlockCollection.item(QStringLiteral("id2"))->zParam2, QStringLiteral("1"));
        QVERIFY(!e.doc().bModified());
        // The file was never touched.
        Document reread;
        QVERIFY(ProjectFile::load_FILE(reread, m_charts->filePath(QStringLiteral("main_f.brv"))));
        QCOMPARE(reread.theBlockCollection.item(QStringLiteral("id4"))->zParam2, QStringLiteral("1"));
    }

    // Stepping back across a call and a return shows the charts as they were (the edited one as
    // the editor holds it), and the document still comes back whole when the run is stopped.
    void steppingBackAcrossCallsKeepsTheDocument()
    {
        EditorWindow e;
        QVERIFY(e.window.load_FILE(m_charts->filePath(QStringLiteral("main_f.brv"))));
        editParam2(e.doc(), QStringLiteral("id4"), QStringLiteral("7"));
        const DocumentState before = DocumentState::of(e.window);
        RunController &run = *e.window.run();
        run.setDelay(RunController::kStepMode);
        QPointer<QTimer> waiting = EditorWindow::onNextModal([](QWidget *w) {
            QTest::mouseClick(qobject_cast<QMessageBox *>(w)->button(QMessageBox::No), Qt::LeftButton);
        }, "QMessageBox");
        run.cmdRun_ClickP();
        const auto currentIs = [&](const char *file, const char *tag) {
            const cBlock *b = run.engine().currentBlock();
            return run.pauseChecked() && b && b->TagID() == QLatin1String(tag)
                && QFileInfo(e.doc().sCurrentFile()).fileName() == QLatin1String(file);
        };
        QTRY_VERIFY(currentIs("main_f.brv", "id2"));
        // Into f and out of it again.
        const char *path[][2] = {{"main_f.brv", "id3"}, {"f.brv", "id1"}, {"f.brv", "id2"}, {"f.brv", "id3"},
                                 {"main_f.brv", "id4"}};
        for (const auto &at : path) {
            run.stepCommand();
            QTRY_VERIFY(currentIs(at[0], at[1]));
        }
        QCOMPARE(e.doc().theBlockCollection.item(QStringLiteral("id4"))->zParam2, QStringLiteral("7"));
        // Back over the return, then over the call.
        for (int i = 0; i < 4; ++i)
            run.debugger().stepBackCommand();
        QVERIFY(currentIs("main_f.brv", "id3"));
        QCOMPARE(e.doc().theBlockCollection.item(QStringLiteral("id4"))->zParam2, QStringLiteral("7"));
        run.stepCommand();
        QTRY_VERIFY(currentIs("f.brv", "id1"));
        run.stopCommand(RunController::Source::Menu);
        QVERIFY(!waiting);
        DocumentState::of(e.window).compare(before);
        e.window.mnuUndo_Click();
        QCOMPARE(e.doc().theBlockCollection.item(QStringLiteral("id4"))->zParam2, QStringLiteral("1"));
    }

    // A chart that calls itself runs as the editor holds it at every level: the edited limit.
    void recursionRunsTheEditedChart()
    {
        EditorWindow e;
        QVERIFY(e.window.load_FILE(m_charts->filePath(QStringLiteral("rec.brv"))));
        editParam2(e.doc(), QStringLiteral("id5"), QStringLiteral("5"));
        e.window.run()->setDelay(0);
        runToTheEnd(e, QMessageBox::No);
        QVERIFY(e.window.run()->engine().endedAtEnd());
        QCOMPARE(var(e.window, "n"), QStringLiteral("5"));
        QCOMPARE(e.doc().theBlockCollection.item(QStringLiteral("id5"))->zParam2, QStringLiteral("5"));
    }

    // While the run holds the document nothing edits the chart it shows, neither a command nor
    // undo; the menu's keys are off too.
    void theRunsChartIsReadOnly()
    {
        EditorWindow e;
        QVERIFY(e.window.load_FILE(m_charts->filePath(QStringLiteral("main_f.brv"))));
        editParam2(e.doc(), QStringLiteral("id2"), QStringLiteral("2"));
        QVERIFY(e.window.save_FILE(e.doc().sCurrentFile()));
        e.doc().setModified(false);
        e.window.run()->setDelay(RunController::kStepMode);
        e.window.run()->cmdRun_ClickP();
        QTRY_VERIFY(e.window.run()->pauseChecked());
        QVERIFY(e.doc().isHeldByRun());
        const QString text = ProjectFile::serialize(e.doc());
        QVERIFY(!e.doc().apply(std::make_unique<SetBlockContent>(
            QStringLiteral("id2"), BlockContent{QStringLiteral("DEFINITION"), QStringLiteral("x"), QStringLiteral("9"), QString()})));
        e.doc().undo();
        QCOMPARE(ProjectFile::serialize(e.doc()), text);
        QCOMPARE(e.doc().history().count(), 1);
        e.window.run()->stopCommand(RunController::Source::Menu);
        QVERIFY(!e.doc().isHeldByRun());
        QVERIFY(e.doc().canUndo());
    }
};

QTEST_MAIN(tst_RunOwns)
#include "tst_runowns.moc"
