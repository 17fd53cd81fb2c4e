// The chart from the keyboard alone: lesson one built, saved, run and read with key presses
// only; walking a chart with a decision; Insert on both branches, undone in one step and
// cancelled; Ctrl+K; Ctrl+arrows; F6 between the canvas and the run's windows.
#include "editorwindow.h"
#include "smallchart.h"

#include "commands/setblockcontent.h"
#include "dialogs/blockkindchooser.h"
#include "editor/blockspeech.h"
#include "editor/canvaskeyboard.h"
#include "editor/chartscene.h"
#include "editor/selectoritem.h"
#include "model/block_collection.h"
#include "model/cline.h"
#include "model/line_collection.h"
#include "project/projectfile.h"
#include "run/frmscreen.h"
#include "run/frmvars.h"
#include "run/runcontroller.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>

using namespace brenvo;

namespace {

// A key pressed where the keyboard focus is, as a user presses it.
void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Activation after a dialog reaches the window asynchronously: until then the focus may
    // still name a control of the dialog that went.
    QTRY_VERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->isVisible()
                     && QApplication::focusWidget()->window() == QApplication::activeWindow(),
                 "nothing shown has the keyboard focus");
    QTest::keyClick(QApplication::focusWidget(), key, mods);
}

// Answers the next kind chooser: `letters` typed (first letters), `downs` presses of Down,
// then Enter (or Esc when cancel). *offered gets the labels offered and *marked the row marked
// when the chooser came up.
QPointer<QTimer> answerChooser(const QString &letters, int downs = 0, bool cancel = false,
                               QStringList *offered = nullptr, int *marked = nullptr)
{
    return EditorWindow::onNextModal(
        [=](QWidget *w) {
            auto *chooser = qobject_cast<BlockKindChooser *>(w);
            QVERIFY(chooser);
            QCOMPARE(chooser->focusWidget(), chooser->list());
            if (offered)
                for (int i = 0; i < chooser->list()->count(); ++i)
                    *offered << chooser->list()->item(i)->text();
            if (marked)
                *marked = chooser->list()->currentRow();
            EditorWindow::type(chooser, letters);
            for (int i = 0; i < downs; ++i)
                EditorWindow::key(chooser, Qt::Key_Down);
            EditorWindow::key(chooser, cancel ? Qt::Key_Escape : Qt::Key_Return);
        },
        "brenvo::BlockKindChooser");
}

// Answers the next block dialog by typing `fields` into its fields, Tab between them, Enter.
QPointer<QTimer> answerDialog(const QStringList &fields, const char *kind, bool cancel = false)
{
    return EditorWindow::onNextModal(
        [=](QWidget *w) {
            for (int i = 0; i < fields.size(); ++i) {
                if (i > 0)
                    EditorWindow::key(w, Qt::Key_Tab);
                EditorWindow::type(w, fields[i]);
            }
            EditorWindow::key(w, cancel ? Qt::Key_Escape : Qt::Key_Return);
        },
        kind);
}

const cBlock *selected(EditorWindow &e)
{
    return e.doc().theBlockCollection.blockAtElement(e.doc().iSelected());
}

QString selectedTag(EditorWindow &e)
{
    const cBlock *b = selected(e);
    return b ? b->TagID() : QString();
}

// The caption of the line from `from` to `to`, or "(none)".
QString lineCaption(Document &doc, const QString &from, const QString &to)
{
    for (const cLine *l : doc.theLineCollection.lines())
        if (l->sFrom() == from && l->sTo() == to)
            return l->sCaption();
    return QStringLiteral("(none)");
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void lessonOneWithKeysOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lesson1.brv"));
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        // The canvas holds the focus as the window opens.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.window.canvas()));

        // Start: Insert, "α" jumps to "Αρχή" (accent and case ignored), Enter.
        QStringList offered;
        int marked = -1;
        answerChooser(QStringLiteral("α"), 0, false, &offered, &marked);
        press(Qt::Key_Insert);
        QCOMPARE(offered, QStringList({"Αρχή", "Ενέργεια", "Είσοδος", "Έξοδος", "Έλεγχος συνθήκης", "Ένωση γραμμών", "Τέλος"}));
        QCOMPARE(marked, 1); // the action block
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        QCOMPARE(selected(e)->zAction, QStringLiteral("START"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.window.canvas()));

        // x <- 5: Insert, Enter on the preselected action, then its dialog.
        answerChooser(QString());
        answerDialog({QStringLiteral("x"), QStringLiteral("5")}, "brenvo::frmDlgAction");
        press(Qt::Key_Insert);
        QCOMPARE(selected(e)->zAction, QStringLiteral("DEFINITION"));

        // Show x: two presses of Down reach "Έξοδος"; the variable is the dialog's second field.
        answerChooser(QString(), 2);
        answerDialog({QString(), QStringLiteral("x")}, "brenvo::frmDlgOutput");
        press(Qt::Key_Insert);
        QCOMPARE(selected(e)->zAction, QStringLiteral("OUTPUT"));

        // End: "τ".
        answerChooser(QStringLiteral("τ"));
        press(Qt::Key_Insert);
        QCOMPARE(selected(e)->zAction, QStringLiteral("STOP"));
        QCOMPARE(e.doc().theBlockCollection.Count(), 4);
        QCOMPARE(e.doc().theLineCollection.Count(), 3);

        // Save with Ctrl+S; the file name goes into the dialog's name field.
        EditorWindow::onNextModal(
            [=](QWidget *w) {
                auto *name = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            },
            "QFileDialog");
        press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(path));
        // The window manager's part: the window under a closed dialog is active again.
        e.window.activateWindow();

        // Run with F5 and wait for the end.
        press(Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(!e.window.run()->isRunActive(), 10000);
        frmScreen *screen = e.window.run()->existingScreen();
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->lineBufferAt(0), QStringLiteral("5"));

        // Read it: F6 brings the keyboard to the console, F6 again back to the canvas.
        QApplication::setActiveWindow(&e.window);
        e.window.canvas()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(screen));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.window.canvas()));

        // The saved chart: start -> x <- 5 -> show x -> end, each placed below the one before.
        Document saved;
        QVERIFY(ProjectFile::load_FILE(saved, path));
        const Block_Collection &blocks = saved.theBlockCollection;
        QCOMPARE(blocks.Count(), 4);
        const QStringList actions{"START", "DEFINITION", "OUTPUT", "STOP"};
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(blocks.item(i)->zAction, actions[i - 1]);
        QCOMPARE(blocks.item(2)->zParam1, QStringLiteral("x"));
        QCOMPARE(blocks.item(2)->zParam2, QStringLiteral("5"));
        QCOMPARE(blocks.item(3)->zParam2, QStringLiteral("x"));
        QCOMPARE(saved.theLineCollection.Count(), 3);
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(lineCaption(saved, blocks.item(i)->TagID(), blocks.item(i + 1)->TagID()), QString());
            QVERIFY(blocks.item(i + 1)->shapeTop() > blocks.item(i)->shapeTop() + blocks.item(i)->shapeHeight());
        }
    }

    void canvasTakesTheFocus()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        QWidget *canvas = e.window.canvas();
        // Tab from the block tool bar's last control.
        e.window.fraToolBar1()->autoConnect()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), canvas);
        // A click on the canvas.
        e.window.fraToolBar1()->button(QStringLiteral("START"))->setFocus();
        e.click(QPoint(300, 300));
        QTRY_COMPARE(QApplication::focusWidget(), canvas);
        // Back after a dialog: Enter's edit dialog closed with Esc.
        SmallChart c(e.doc());
        press(Qt::Key_Tab);
        EditorWindow::onNextModal([](QWidget *w) { EditorWindow::key(w, Qt::Key_Escape); });
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), canvas);
        // Ctrl+Tab leaves it.
        press(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(QApplication::focusWidget() != canvas);
    }

    void walksInChartOrder()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        SmallChart c(e.doc());
        const std::vector<QString> walked{c.s, c.d, c.o, c.e, c.a, c.s};
        for (const QString &tag : walked) {
            press(Qt::Key_Tab);
            QCOMPARE(selectedTag(e), tag);
            // The selection is framed.
            QVERIFY(e.window.scene()->selector()->isVisible());
        }
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(selectedTag(e), c.a);

        struct Step {
            Qt::Key key;
            QString expected;
        };
        const std::vector<Step> steps{
            {Qt::Key_Home, c.s}, {Qt::Key_Down, c.d}, {Qt::Key_Right, c.o}, // "Ναι"
            {Qt::Key_Up, c.d},   {Qt::Key_Left, c.e},                        // "Όχι"
        };
        for (const Step &s : steps) {
            press(s.key);
            QCOMPARE(selectedTag(e), s.expected);
        }
        // Lines from D and O lead to E: Up offers both, the way it came first and marked.
        CanvasKeyboard *keys = e.window.canvasKeyboard();
        press(Qt::Key_Up);
        QMenu *menu = keys->incomingMenu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        const Block_Collection &blocks = e.doc().theBlockCollection;
        QStringList offered;
        for (QAction *a : menu->actions())
            offered << a->text();
        QCOMPARE(offered, QStringList({BlockSpeech::name(*blocks.item(c.d)), BlockSpeech::name(*blocks.item(c.o))}));
        QCOMPARE(menu->activeAction(), menu->actions().at(0));
        QCOMPARE(selectedTag(e), c.e); // nothing moves until one is chosen
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!keys->incomingMenu());
        QCOMPARE(selectedTag(e), c.o);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.window.canvas()));
        // Chosen the way it came: Esc chooses nothing.
        press(Qt::Key_Down);
        QCOMPARE(selectedTag(e), c.e);
        press(Qt::Key_Up);
        QTRY_VERIFY(keys->incomingMenu() && keys->incomingMenu()->isVisible());
        QCOMPARE(keys->incomingMenu()->actions().at(0)->text(), BlockSpeech::name(*blocks.item(c.o)));
        QTest::keyClick(keys->incomingMenu(), Qt::Key_Escape);
        QTRY_VERIFY(!keys->incomingMenu());
        QCOMPARE(selectedTag(e), c.e);
        e.window.activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.window.canvas()));

        // A key that moves nothing says why, on the status bar and to screen readers.
        QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(e.window.canvas());
        struct Still {
            Qt::Key key;
            QString at;
            QString notice;
        };
        const std::vector<Still> stills{
            {Qt::Key_Right, c.e, QStringLiteral("Τα βέλη δεξιά και αριστερά ακολουθούν τους κλάδους «Ναι» και «Όχι» ενός "
                                                "ελέγχου συνθήκης, και αυτό το αντικείμενο δεν είναι έλεγχος.")},
            {Qt::Key_Up, c.s, QStringLiteral("Καμία γραμμή δεν οδηγεί στην «Αρχή»: εδώ αρχίζει το διάγραμμα.")},
            {Qt::Key_Up, c.a, QStringLiteral("Καμία γραμμή δεν οδηγεί σε αυτό το αντικείμενο.")},
        };
        for (const Still &still : stills) {
            QVERIFY(keys->select(blocks.item(still.at)->elementIndex()));
            QVERIFY(keys->notice().isEmpty());
            press(still.key);
            QCOMPARE(selectedTag(e), still.at);
            QCOMPARE(keys->notice(), still.notice);
            QCOMPARE(e.window.statusBar()->currentMessage(), still.notice);
            QCOMPARE(canvas->text(QAccessible::Description), still.notice);
        }
        // Moving again clears it.
        press(Qt::Key_Home);
        QVERIFY(keys->notice().isEmpty());
        QVERIFY(canvas->text(QAccessible::Description) != stills.back().notice);

        // The rest of the walk.
        const std::vector<Step> more{
            {Qt::Key_Home, c.s}, {Qt::Key_Down, c.d}, {Qt::Key_Down, c.o}, // "Ναι" first
            {Qt::Key_Down, c.e}, {Qt::Key_Down, c.e}, // the end leads nowhere
        };
        for (const Step &s : more) {
            press(s.key);
            QCOMPARE(selectedTag(e), s.expected);
        }
        // Walking changes nothing in the chart: the nine steps that built it are all there is.
        QCOMPARE(e.doc().history().count(), 9);
    }

    void insertOnBothBranches()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        SmallChart c(e.doc());
        Document &doc = e.doc();
        // The dialogs' part is tested with the dialogs; here the placement fills a decision and
        // an action as their dialogs would, or nothing, as a cancelled dialog does.
        bool cancel = false;
        e.window.setPlacementDialog([&](const QString &kind, cBlock *block) {
            if (cancel)
                return;
            const BlockContent content = kind == QLatin1String("JUNCTION")
                ? BlockContent{QStringLiteral("IF_LESS"), QStringLiteral("n"), QStringLiteral("0"), {}}
                : BlockContent{QStringLiteral("DEFINITION"), QStringLiteral("n"), QStringLiteral("1"), {}};
            doc.apply(std::make_unique<SetBlockContent>(block->TagID(), content));
        });
        auto places = [&doc] {
            QList<QPointF> list;
            for (const cBlock *b : doc.theBlockCollection.blocks())
                list << QPointF(b->shapeLeft(), b->shapeTop());
            return list;
        };

        // A decision below the loose block A: "ε" three times passes Είσοδος and Έξοδος.
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(selectedTag(e), c.a);
        const cBlock *a = selected(e);
        QList<QPointF> before = places();
        answerChooser(QStringLiteral("εεε"));
        press(Qt::Key_Insert);
        const cBlock *n = selected(e);
        QCOMPARE(n->zAction, QStringLiteral("IF_LESS"));
        QCOMPARE(n->shapeTop(), a->shapeTop() + float(a->shapeHeight() + CanvasKeyboard::kInsertGap));
        QCOMPARE(n->shapeLeft() + float(n->shapeWidth()) / 2, a->shapeLeft() + float(a->shapeWidth()) / 2);
        QCOMPARE(lineCaption(doc, a->TagID(), n->TagID()), QString());
        QCOMPARE(places().mid(0, before.size()), before); // nothing else moved
        const QString nTag = n->TagID();

        // Shift+Insert first: the "Όχι" branch, though it is the decision's first line.
        const int steps = doc.history().count();
        answerChooser(QString());
        press(Qt::Key_Insert, Qt::ShiftModifier);
        const QString noTag = selectedTag(e);
        QCOMPARE(lineCaption(doc, nTag, noTag), QStringLiteral("Όχι"));
        QVERIFY(selected(e)->shapeLeft() > n->shapeLeft() + float(n->shapeWidth()));
        QCOMPARE(doc.history().count(), steps + 1); // block, content and line: one step
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.window.canvas()));

        // Back up the line, Insert: the "Ναι" branch below.
        press(Qt::Key_Up);
        QCOMPARE(selectedTag(e), nTag);
        answerChooser(QString());
        press(Qt::Key_Insert);
        const QString yesTag = selectedTag(e);
        QCOMPARE(lineCaption(doc, nTag, yesTag), QStringLiteral("Ναι"));
        QCOMPARE(selected(e)->shapeTop(), n->shapeTop() + float(n->shapeHeight() + CanvasKeyboard::kInsertGap));

        // Both branches taken: Insert says so and offers nothing.
        press(Qt::Key_Up);
        bool offered = false;
        QPointer<QTimer> watch = EditorWindow::onNextModal([&](QWidget *w) {
            offered = true;
            static_cast<QDialog *>(w)->reject();
        });
        const int blocks = doc.theBlockCollection.Count();
        press(Qt::Key_Insert);
        QTest::qWait(50);
        QVERIFY(!offered);
        delete watch.data();
        QCOMPARE(EditorWindow::takeMessages(), QStringLiteral("Ο κλάδος «Ναι» έχει ήδη γραμμή!"));
        e.window.activateWindow(); // as the window manager does when the message closes
        QCOMPARE(doc.theBlockCollection.Count(), blocks);

        // Ctrl+Z takes the last block and its line in one step; Ctrl+Y brings both back.
        const int lines = doc.theLineCollection.Count();
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(doc.theBlockCollection.Count(), blocks - 1);
        QCOMPARE(doc.theLineCollection.Count(), lines - 1);
        QVERIFY(!doc.theBlockCollection.item(yesTag));
        press(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(doc.theBlockCollection.Count(), blocks);
        QCOMPARE(lineCaption(doc, nTag, yesTag), QStringLiteral("Ναι"));

        // A cancelled dialog places nothing: no block, no line, no step; the selection stays.
        cancel = true;
        e.window.canvasKeyboard()->select(doc.theBlockCollection.item(yesTag)->elementIndex());
        const int stepsNow = doc.history().count();
        answerChooser(QString());
        press(Qt::Key_Insert);
        QCOMPARE(doc.theBlockCollection.Count(), blocks);
        QCOMPARE(doc.theLineCollection.Count(), lines);
        QCOMPARE(doc.history().count(), stepsNow);
        QCOMPARE(selectedTag(e), yesTag);
        // Esc in the chooser: nothing either.
        answerChooser(QString(), 0, true);
        press(Qt::Key_Insert);
        QCOMPARE(doc.theBlockCollection.Count(), blocks);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.window.canvas()));
    }

    void connectsWithCtrlK()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        SmallChart c(e.doc());
        Document &doc = e.doc();
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(selectedTag(e), c.a);
        // Ctrl+K, walk to the target, Enter joins the first to it.
        press(Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(e.window.canvasKeyboard()->connectSource(), SmallChart::block(doc, c.a));
        press(Qt::Key_Home);
        press(Qt::Key_Return);
        QCOMPARE(lineCaption(doc, c.a, c.s), QString());
        QVERIFY(!e.window.canvasKeyboard()->connectSource());
        QCOMPARE(selectedTag(e), c.s);
        // Esc cancels and gives the selection back to the source.
        const int lines = doc.theLineCollection.Count();
        press(Qt::Key_K, Qt::ControlModifier);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        press(Qt::Key_Escape);
        QCOMPARE(doc.theLineCollection.Count(), lines);
        QCOMPARE(selectedTag(e), c.s);
        // Enter without Ctrl+K edits the selected block.
        bool edited = false;
        EditorWindow::onNextModal([&](QWidget *w) {
            edited = true;
            static_cast<QDialog *>(w)->reject();
        });
        press(Qt::Key_Down); // the decision
        press(Qt::Key_Return);
        QVERIFY(edited);
    }

    void movesWithCtrlArrows()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        SmallChart c(e.doc());
        Document &doc = e.doc();
        press(Qt::Key_Home);
        const cBlock *s = selected(e);
        const QPointF at(s->shapeLeft(), s->shapeTop());
        const int steps = doc.history().count();
        for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
            press(k, Qt::ControlModifier);
        QCOMPARE(QPointF(s->shapeLeft(), s->shapeTop()), at + QPointF(30, 10));
        QCOMPARE(doc.history().count(), steps + 1); // one step for the run of presses
        // Another key ends the run: the next press is a step of its own.
        press(Qt::Key_Home);
        press(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(doc.history().count(), steps + 2);
        press(Qt::Key_Z, Qt::ControlModifier);
        press(Qt::Key_Z, Qt::ControlModifier);
        const cBlock *back = SmallChart::block(doc, c.s);
        QCOMPARE(QPointF(back->shapeLeft(), back->shapeTop()), at);
    }

    void consoleTakesTypingAfterF6()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        Document &doc = e.doc();
        SmallChart::chain(doc, {{"START", std::nullopt},
                                {"INPUT", BlockContent{QStringLiteral("INPUT"), QStringLiteral("Δώσε n"), QStringLiteral("n"), {}}},
                                {"OUTPUT", BlockContent{QStringLiteral("OUTPUT"), QString(), QStringLiteral("n"), {}}},
                                {"END", std::nullopt}});

        // The reading waits in an event loop of its own: the keys are pressed from inside it.
        int stage = 0;
        int selectedDuringRun = -2;
        frmScreen *screen = nullptr;
        QTimer script;
        script.setInterval(10);
        connect(&script, &QTimer::timeout, [&] {
            screen = e.window.run()->existingScreen();
            if (stage == 0 && screen && screen->isReading()) {
                // While the run is active the canvas keys do nothing: Tab leaves the selection.
                QApplication::setActiveWindow(&e.window);
                e.window.canvas()->setFocus();
                const int before = doc.iSelected();
                QTest::keyClick(e.window.canvas(), Qt::Key_Tab);
                selectedDuringRun = doc.iSelected() == before ? 1 : 0;
                // F6: to the console, where typing goes into the line being read.
                QTest::keyClick(e.window.canvas(), Qt::Key_F6);
                stage = 1;
            } else if (stage == 1 && QApplication::focusWidget() == screen) {
                QTest::keyClick(screen, Qt::Key_7);
                QTest::keyClick(screen, Qt::Key_Return);
                stage = 2;
                script.stop();
            }
        });
        script.start();
        press(Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(stage == 2 && !e.window.run()->isRunActive(), 10000);
        QCOMPARE(selectedDuringRun, 1);
        QCOMPARE(screen->lineBufferAt(1), QStringLiteral("7"));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
