// Editing on the canvas with real mouse and key events: placing from the toolbar, selecting,
// dragging, auto-connect, connecting a decision's branches, line captions, deleting and the
// refusals, the size dialog and the colour commands, scrolling, the bars and the run log.
#include "commands/deletelines.h"
#include "commands/setblockcontent.h"
#include "../common/editorwindow.h"
#include "editor/blockitem.h"
#include "editor/blocktoolbar.h"
#include "editor/canvasview.h"
#include "editor/chartscene.h"
#include "editor/frmmain.h"
#include "editor/frmsize.h"
#include "editor/selectoritem.h"
#include "editor/updowncontrol.h"
#include "project/projectfile.h"
#include "services/frm_mbox.h"
#include "services/twips.h"
#include "text/codepage.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace brenvo;

namespace {

// The refusal for fewer than two selected blocks. The tests expect it from the connect button,
// from the line caption command and from auto-connect after a placement that left the selection
// empty. The whole text is compared, so a changed letter in the editor's message fails here.
const QString kTwoObjects = QStringLiteral("Πρέπει να επιλεχθούν δύο αντικείμενα!");
const QString kAlreadyJoined = QStringLiteral("Τα αντικείμενα είναι ήδη συνδεδεμένα!");
// Expected together with the hint below, joined by one newline, because the refusal to delete a
// connected block shows both in a single message.
const QString kLinked = QStringLiteral("Δεν είναι εφικτή η διαγραφή διασυνδεδεμένου αντικειμένου.");
// What the editor adds when Del is refused: the key that deletes the block with its lines.
const QString kLinkedHint = QStringLiteral("Με Ctrl+Del («Διαγραφή με τις γραμμές») διαγράφεται μαζί με τις γραμμές του.");
// Deleting a line without a selected pair has this text of its own; it does not share kTwoObjects
// with connecting and captioning.
const QString kNoLine = QStringLiteral("Δεν είναι εφικτός ο προσδιορισμός της γραμμής που θέλετε να διαγραφεί.");
// The log entry for a press that hits no block. A press on a line counts as such a press as well,
// while a press on a line's label logs nothing.
const QString kCanvasClick = QStringLiteral("Ο χρήστης έκανε κλικ πάνω στην επιφάνεια εργασίας");

// The main window with a chart built in it, shown, and helpers that act as the user does.
struct Editor : EditorWindow {
    // A block made as a loaded chart would hold it; the selection is left empty afterwards.
    cBlock *block(int shape, float x, float y, const QString &action, int w = 70, int h = 30)
    {
        // The block goes straight into the collection instead of through doc().apply(), so it is
        // no undo step. Tests that compare history().count() with 1 or 2 count only what the user
        // did and rely on this.
        Block_Collection &blocks = doc().theBlockCollection;
        cBlock *b = blocks.AddShape(shape, blocks.getFreeTagID(), x, y);
        b->setShapeWidth(w);
        b->setShapeHeight(h);
        b->zAction = action;
        // The same two parameters are set whatever the action is. They show up in captions of
        // assignments: DEFINITION with x and 5 is captioned "x<-5". They must be in place before
        // setCaptionToAction().
        b->zParam1 = QStringLiteral("x");
        b->zParam2 = QStringLiteral("5");
        b->setCaptionToAction();
        // Both halves of the selected pair are emptied, so a test starts from no selection even if
        // an earlier select() had set it. A test that adds a block halfway has to select its pair
        // again afterwards.
        doc().setSelected(-1);
        doc().setPrevSelected(-1);
        // Done last, so that bModified() tells only of what the test does after building its
        // chart.
        doc().setModified(false);
        return b;
    }
    // Joins two blocks by their tags, not by their element indexes, and like block() bypasses the
    // undo history. The caption is taken as given: no "Ναι" or "Όχι" is worked out here, even when
    // the line starts at a decision.
    cLine *line(const cBlock *from, const cBlock *to, const QString &caption = QString())
    {
        cLine *l = doc().theLineCollection.AddLine(from->TagID(), to->TagID(), caption);
        doc().setModified(false);
        return l;
    }

    // Positions are pixels of the visible canvas. They equal chart coordinates only while the view
    // is unscrolled; after scrolling a test has to convert with mapFromScene() first.
    void press(const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(canvas(), button, {}, at);
    }
    void release(const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(canvas(), button, {}, at);
    }
    // Finds the button by object name anywhere below the window, whether it sits on the toolbar or
    // the top bar. A failed QVERIFY2 leaves only this helper: the failure is recorded, and the
    // calling test goes on with its next line.
    void clickButton(const char *name)
    {
        auto *b = window.findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Gives null for a name that no action has. The callers use the result at once, so the name
    // must be that of an existing action.
    QAction *menuAction(const char *name) { return window.findChild<QAction *>(QLatin1String(name)); }
};

// Lets the test class, which does not derive from Editor, use the static helper by its short name.
QPoint middleOf(const cBlock *b)
{
    return EditorWindow::middleOf(b);
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows for the test of the same name. Each test builds its own Editor, so
// chart, selection and undo history start fresh; the temporary folder is the state they share.
class TestCanvasEdit : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, and its destructor removes the folder with what is in it:
    // the run logs and the chart that loadingRebuildsTheCanvas() saves.
    QTemporaryDir m_tmp;

private slots:
    // QtTest calls this before the other slots and skips them if it fails. TMPDIR is thereby set
    // before the first Editor exists, which matters because the window may open its log early.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // The run log goes to the temporary folder; keep it inside the test's own.
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    void barsAndToolbar()
    {
        Editor e;
        BlockToolBar *bar = e.window.fraToolBar1();
        QCOMPARE(bar->objectName(), QStringLiteral("fraToolBar1"));
        const QStringList order = {QStringLiteral("START"), QStringLiteral("ACTION"), QStringLiteral("INPUT"),
                                   QStringLiteral("OUTPUT"), QStringLiteral("JUNCTION"), QStringLiteral("INTERSECTION"),
                                   QStringLiteral("END"), QStringLiteral("FUNCTION"), QStringLiteral("WINDOW")};
        // Starts below zero so that a first button placed at the very top, at y = 0, still counts
        // as lower than the one before it.
        int y = -1;
        for (const QString &kind : order) {
            QToolButton *b = bar->button(kind);
            QVERIFY2(b, qPrintable(kind));
            // The expected size is given in twips, 1440 to the inch. At 96 pixels to the inch that
            // would be 100 by 55 pixels; going through Twips keeps the check independent of the
            // resolution.
            QCOMPARE(b->size(), QSize(Twips::toPixels(1500), Twips::toPixels(825)));
            // These two kinds have a button that is never shown. They must still exist, since
            // placementClosedWithoutOkLeavesNoBlock() presses them from code; their position is
            // left out of the order check.
            const bool hidden = kind == QLatin1String("FUNCTION") || kind == QLatin1String("WINDOW");
            QCOMPARE(b->isVisible(), !hidden);
            if (!hidden) {
                QVERIFY(b->y() > y); // top to bottom in the table's order
                y = b->y();
            }
        }
        QCOMPARE(bar->button(QStringLiteral("JUNCTION"))->toolTip(), QStringLiteral("Έλεγχος συνθήκης"));
        QCheckBox *chk = bar->autoConnect();
        QCOMPARE(chk->objectName(), QStringLiteral("chkCONTINUED_CONNECTION"));
        QCOMPARE(chk->text(), QStringLiteral("Αυτόματη σύνδεση"));
        QCOMPARE(chk->toolTip(), QStringLiteral("Σύνδεση κάθε νέου αντικειμένου με το προηγούμενο"));
        QVERIFY(!chk->isChecked());
        // END is the last of the visible buttons, and the loop above has shown that they run
        // downwards, so lying below END means lying below them all.
        QVERIFY(chk->y() > bar->button(QStringLiteral("END"))->y());

        // Toggling the switch either way is logged.
        QTest::mouseClick(chk, Qt::LeftButton);
        // The first click turns the switch on and the second turns it off again. Both write the
        // same text, hence a count of 2 and not one entry per state.
        QVERIFY(e.window.autoConnect());
        QTest::mouseClick(chk, Qt::LeftButton);
        QVERIFY(!e.window.autoConnect());
        QCOMPARE(e.log().count(QStringLiteral("Ενεργοποιήθηκε ή απενεργοποιήθηκε η αυτόματη σύνδεση αντικειμένων")), 2);

        // The top bar spans the window; its help button stays at its right end.
        for (int width : {900, 1300, 700}) {
            e.window.resize(width, 600);
            // The resize reaches the bar through the event loop, so the width is polled. The
            // widths grow and then shrink, 900, 1300, 700, to show that the bar follows in both
            // directions.
            QTRY_COMPARE(e.window.fraDebug()->width(), width);
            auto *help = e.window.findChild<QPushButton *>(QStringLiteral("cmdHelp"));
            QCOMPARE(help->text(), QStringLiteral("Βοήθεια"));
            // In the window's own coordinates, its outer right edge lies past its inner width by
            // the frame.
            const int outerRight = e.window.frameGeometry().x() + e.window.frameGeometry().width() - e.window.geometry().x();
            QCOMPARE(help->x(), outerRight - Twips::toPixels(970));
            QVERIFY(e.window.fraDebug()->rect().contains(help->geometry()));
            // However narrow the window, the bar's controls never lie over each other (a narrow
            // window cuts them off on the right).
            const QList<QWidget *> controls = e.window.fraDebug()->findChild<QWidget *>(QStringLiteral("barContents"))
                                                  ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
            // Keeps the pair loops below from passing on an empty or nearly empty list, for
            // instance after the container was renamed or the controls were moved into another
            // one.
            QVERIFY(controls.size() > 10);
            for (int i = 0; i < controls.size(); ++i) {
                // Starting at i + 1 compares each pair once and no control with itself, which
                // would of course intersect.
                for (int j = i + 1; j < controls.size(); ++j) {
                    if (!controls[i]->isHidden() && !controls[j]->isHidden())
                        QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                                 qPrintable(controls[i]->objectName() + QLatin1Char(' ') + controls[j]->objectName()));
                }
            }
        }
        auto *connectButton = e.window.findChild<QPushButton *>(QStringLiteral("cmdConnect"));
        QCOMPARE(connectButton->text(), QStringLiteral("Σύνδεση"));
        QCOMPARE(connectButton->toolTip(), QStringLiteral("Σύνδεση αντικειμένων"));
        QVERIFY(e.window.fraDebug()->isAncestorOf(connectButton));

        // While a chart runs the toolbar and the editing menus are out of reach.
        e.window.setEditingEnabled(false);
        QVERIFY(!bar->isVisible());
        QVERIFY(!e.window.mnuEdit()->menuAction()->isEnabled());
        // The command's own action must be disabled too, not just the menu entry above it: its
        // shortcut Ctrl+L would otherwise still reach it, since Qt ignores a shortcut only when
        // its action is disabled.
        QVERIFY(!e.menuAction("mnuAddCaptionToLine")->isEnabled());
        e.window.setEditingEnabled(true);
        QVERIFY(bar->isVisible());
        QVERIFY(e.window.mnuDelete()->menuAction()->isEnabled());
    }

    // The kind is the toolbar's key, the action is what the block stores, and the two can differ:
    // END stores STOP. Mind the row called "junction": its kind is INTERSECTION, while the kind
    // JUNCTION is the decision, which needs a dialog and is tested further down.
    void placesBlocksThatNeedNoDialog_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::newRow("start") << "START" << "cmdStart" << "START" << "Αρχή" << QSize(70, 30) << "Αρχή";
        QTest::newRow("end") << "END" << "cmdEnd" << "STOP" << "Τέλος" << QSize(70, 30) << "Τέλος";
        QTest::newRow("junction") << "INTERSECTION" << "cmdIntersection" << "INTERSECTION" << "" << QSize(10, 10)
                                  << "Ένωση";
    }

    void placesBlocksThatNeedNoDialog()
    {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(QString, name);
        Editor e;
        // A block is selected before the placement so that the move of the pair can be seen: the
        // new block becomes the selected one and this one the previous one.
        cBlock *a = e.block(0, 40, 40, QStringLiteral("DEFINITION"));
        e.select(a);

        // The temporary byte array lives until the end of the whole statement, so the pointer
        // stays valid during the call. Storing constData() in a variable first would leave it
        // dangling.
        e.clickButton(button.toLatin1().constData());
        QCOMPARE(e.window.sPendingKind(), kind);
        // A pending kind shows as a cursor made from a picture, which Qt reports as BitmapCursor.
        QCOMPARE(e.canvas()->cursor().shape(), Qt::BitmapCursor);

        e.click(QPoint(250, 170));
        QCOMPARE(e.doc().theBlockCollection.Count(), 2);
        // The collection counts from 1, so item(2) is the second block. With a string instead of a
        // number, item() looks a block up by its tag.
        cBlock *b = e.doc().theBlockCollection.item(2);
        // The pressed point becomes the block's top left corner, not its centre, and this holds
        // for the small 10 by 10 shape as well.
        QCOMPARE(b->shapeLeft(), 250.0f);
        QCOMPARE(b->shapeTop(), 170.0f);
        QCOMPARE(QSize(b->shapeWidth(), b->shapeHeight()), size);
        QCOMPARE(b->zAction, action);
        QCOMPARE(b->sCaption(), caption);
        QCOMPARE(e.doc().iSelected(), b->elementIndex());
        QCOMPARE(e.doc().iPrevSelected(), a->elementIndex());
        QVERIFY(e.doc().bModified());
        // Framed, one kind per press, the normal cursor back, no line without auto-connect.
        SelectorItem *frame = e.window.scene()->selector();
        QVERIFY(frame->isVisible());
        // The frame begins 2 pixels outside the block and is 5 pixels larger each way. A 70 by 30
        // block at (250, 170) gives (248, 168) with 75 by 35; the 10 by 10 one gives 15 by 15.
        QCOMPARE(frame->frame(), QRectF(248, 168, size.width() + 5, size.height() + 5));
        QVERIFY(e.window.sPendingKind().isEmpty());
        // The cursor must be unset and not replaced by an arrow: only then does the attribute go
        // off and the widget inherit its parent's cursor again.
        QVERIFY(!e.canvas()->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(e.doc().theLineCollection.Count(), 0);
        QCOMPARE(e.lastLog(), QStringLiteral("Προσθήκη του αντικειμένου:    ") + name);
        QVERIFY(e.window.scene()->blockItem(b->elementIndex())->isVisible());

        // The next press only logs a click.
        e.click(QPoint(400, 300));
        QCOMPARE(e.doc().theBlockCollection.Count(), 2);
        QCOMPARE(e.lastLog(), kCanvasClick);
    }

    // The kinds whose placement opens a dialog, including the two without a visible button. The
    // name is the one that the log shows for the kind.
    void placementClosedWithoutOkLeavesNoBlock_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("action") << "ACTION" << "Ενέργεια";
        QTest::newRow("input") << "INPUT" << "Διάβασε";
        QTest::newRow("output") << "OUTPUT" << "Γράψε";
        QTest::newRow("decision") << "JUNCTION" << "Δομή επιλογής";
        QTest::newRow("function (hidden button)") << "FUNCTION" << "Συνάρτηση";
        QTest::newRow("window (hidden button)") << "WINDOW" << "Παράθυρο";
    }

    void placementClosedWithoutOkLeavesNoBlock()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        Editor e;
        cBlock *a = e.block(2, 40, 40, QStringLiteral("START"));
        e.select(a);
        QString shownFor;
        // The callback stands in for the real dialog. It leaves the block without content, and the
        // block is then taken out again; the callback in the auto-connect test fills the block in,
        // and there it stays.
        e.window.setPlacementDialog([&](const QString &k, cBlock *b) {
            // The dialog works on the selected block, which is the new one; it is closed unconfirmed.
            shownFor = k;
            QCOMPARE(e.doc().iSelected(), b->elementIndex());
        });
        // click() is called on the button itself because a mouse event cannot hit the hidden
        // FUNCTION and WINDOW buttons.
        e.window.fraToolBar1()->button(kind)->click();
        e.click(QPoint(300, 200));
        QCOMPARE(shownFor, kind);
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        // Placing made the new block the selected one and moved the START block to the previous
        // place. Removing the new block empties only the first half, so the pair is now -1 and the
        // START block.
        QCOMPARE(e.doc().iSelected(), -1);
        QCOMPARE(e.doc().iPrevSelected(), a->elementIndex());
        QVERIFY(!e.window.scene()->selector()->isVisible());
        // The attempt is logged although no block remains.
        QCOMPARE(e.lastLog(), QStringLiteral("Προσθήκη του αντικειμένου:    ") + name);
        QVERIFY(Editor::takeMessages().isEmpty());

        // With auto-connect on, the empty selection is reported.
        e.window.setAutoConnect(true);
        // The first placement used up the pending kind, so it has to be chosen again, this time
        // without the button. Auto-connect then finds the selected half of the pair empty and
        // reports that two objects are needed.
        e.window.choosePendingKind(kind);
        e.click(QPoint(300, 200));
        QCOMPARE(Editor::takeMessages(), kTwoObjects);
        QCOMPARE(e.doc().theLineCollection.Count(), 0);
    }

    void autoConnectJoinsEachPlacedBlockToThePreviousOne()
    {
        Editor e;
        cBlock *start = e.block(2, 40, 40, QStringLiteral("START"));
        // Fills the block as a confirmed dialog would, which keeps it in the chart. The caption
        // has to be renewed after the parameters, or it would not become "x<-5".
        e.window.setPlacementDialog([&](const QString &, cBlock *b) {
            b->zAction = QStringLiteral("DEFINITION");
            b->zParam1 = QStringLiteral("x");
            b->zParam2 = QStringLiteral("5");
            b->setCaptionToAction();
        });
        e.select(start);
        QTest::mouseClick(e.window.fraToolBar1()->autoConnect(), Qt::LeftButton);

        e.clickButton("cmdAction");
        e.click(QPoint(40, 140));
        QCOMPARE(e.doc().theBlockCollection.Count(), 2);
        cBlock *action = e.doc().theBlockCollection.item(2);
        QCOMPARE(action->sCaption(), QStringLiteral("x<-5"));
        QCOMPARE(e.doc().theLineCollection.Count(), 1);
        // The line runs from the previously selected block to the new one. Each placement then
        // serves as the start of the next, which gives START to assignment and assignment to STOP.
        QCOMPARE(e.doc().theLineCollection.item(1)->sFrom(), start->TagID());
        QCOMPARE(e.doc().theLineCollection.item(1)->sTo(), action->TagID());
        QCOMPARE(e.lastLog(), QStringLiteral("Σύνδεση αντικειμένων Αρχή-Ορισμός"));

        // END opens no dialog, so this shows that auto-connect works for both ways of placing a
        // block.
        e.clickButton("cmdEnd");
        e.click(QPoint(40, 240));
        cBlock *end = e.doc().theBlockCollection.item(3);
        QCOMPARE(e.doc().theLineCollection.Count(), 2);
        QCOMPARE(e.doc().theLineCollection.item(2)->sFrom(), action->TagID());
        QCOMPARE(e.doc().theLineCollection.item(2)->sTo(), end->TagID());
        QCOMPARE(e.lastLog(), QStringLiteral("Σύνδεση αντικειμένων Ορισμός-STOP"));

        // Pressing two blocks joins them on the release; pressing them again adds nothing
        // and says nothing.
        e.select(start);
        e.select(end);
        // The two presses add one line together, not one each. Blocks joined in either direction
        // count as joined, so once one release has made the line the other finds it there.
        QCOMPARE(e.doc().theLineCollection.Count(), 3);
        e.select(start);
        e.select(end);
        QCOMPARE(e.doc().theLineCollection.Count(), 3);
        // The connect button answers the same situation with kAlreadyJoined; auto-connect has to
        // stay silent, or every change of selection would bring up a message.
        QVERIFY(Editor::takeMessages().isEmpty());
    }

    void pressesOnTheCanvasLinesAndLabels()
    {
        Editor e;
        cBlock *a = e.block(0, 100, 100, QStringLiteral("START"));
        cBlock *b = e.block(0, 100, 300, QStringLiteral("STOP"));
        // Both blocks are 70 wide at x = 100, so the line runs straight down x = 135 from y = 130
        // to y = 300. Its label is centred at y = 215, which leaves y = 150 on the line and clear
        // of the label.
        cLine *l = e.line(a, b, QStringLiteral("Ναι"));
        e.select(a);
        const QRectF frame = e.window.scene()->selector()->frame();
        // Counted after the selection, so that only the entries of the presses below are compared.
        const int logged = e.log().size();

        // On the line (away from its label): a press on the canvas, which only logs.
        e.click(QPoint(135, 150));
        QCOMPARE(e.log().size(), logged + 1);
        QCOMPARE(e.lastLog(), kCanvasClick);
        QCOMPARE(e.doc().iSelected(), a->elementIndex());
        QVERIFY(e.window.scene()->selector()->isVisible());
        QCOMPARE(e.window.scene()->selector()->frame(), frame);

        // On the label: taken and ignored.
        const LineGeometry &g = l->geometry();
        // The centre of the label is worked out from the line's geometry because the label's size
        // depends on the font.
        e.click((g.labelTopLeft + QPointF(g.labelSize.width() / 2, g.labelSize.height() / 2)).toPoint());
        QCOMPARE(e.log().size(), logged + 1);

        // A pending kind stays pending over a press on a block; the canvas then places it.
        e.clickButton("cmdStart");
        // With a kind pending, a press on a block still selects that block. It neither places
        // anything nor cancels the kind.
        e.select(b);
        QCOMPARE(e.window.sPendingKind(), QStringLiteral("START"));
        QCOMPARE(e.doc().iSelected(), b->elementIndex());
        e.click(QPoint(300, 100));
        QCOMPARE(e.doc().theBlockCollection.Count(), 3);

        // A press on the toolbar's background cancels a pending kind.
        e.clickButton("cmdEnd");
        BlockToolBar *bar = e.window.fraToolBar1();
        // Aims at the middle of the bar 5 pixels above its lower edge, below the buttons and the
        // switch, because a press on one of those would do something else.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 5));
        QVERIFY(e.window.sPendingKind().isEmpty());
        QVERIFY(!e.canvas()->testAttribute(Qt::WA_SetCursor));
        e.click(QPoint(300, 200));
        QCOMPARE(e.doc().theBlockCollection.Count(), 3);
    }

    void selectingMovesThePair()
    {
        Editor e;
        cBlock *a = e.block(0, 100, 100, QStringLiteral("START"));
        cBlock *b = e.block(0, 300, 100, QStringLiteral("STOP"));
        const int ia = a->elementIndex();
        const int ib = b->elementIndex();
        // Each step holds the pressed block and the expected pair of selected and previous index.
        // The third step presses the selected block again: the pair must stay as it is, since
        // otherwise b would become its own predecessor. The last step ends on a, which the
        // stacking check after the loop needs.
        const QList<QPair<const cBlock *, QPair<int, int>>> steps = {
            {a, {ia, -1}}, {b, {ib, ia}}, {b, {ib, ia}}, {a, {ia, ib}}};
        for (const auto &step : steps) {
            e.press(middleOf(step.first), Qt::RightButton); // any button selects
            // The frame is hidden from the press until the release, and iDragged() names the block
            // only during that time. Both must be restored even when the mouse did not move.
            QVERIFY(!e.window.scene()->selector()->isVisible());
            QCOMPARE(e.window.iDragged(), step.first->elementIndex());
            e.release(middleOf(step.first), Qt::RightButton);
            QCOMPARE(e.window.iDragged(), -1);
            QCOMPARE(e.doc().iSelected(), step.second.first);
            QCOMPARE(e.doc().iPrevSelected(), step.second.second);
            QVERIFY(e.window.scene()->selector()->isVisible());
        }
        // The pressed block comes to the front of the others.
        QVERIFY(e.window.scene()->blockItem(ia)->zValue() > e.window.scene()->blockItem(ib)->zValue());
        // Changing the selection or the stacking order is no change to the chart and must not lead
        // to a question about saving.
        QVERIFY(!e.doc().bModified());
    }

    void draggingMovesTheBlockAndOnlyItsLines()
    {
        Editor e;
        cBlock *a = e.block(0, 100, 100, QStringLiteral("START"));
        cBlock *b = e.block(0, 100, 200, QStringLiteral("DEFINITION"));
        cBlock *c = e.block(0, 300, 300, QStringLiteral("STOP"));
        cLine *ab = e.line(a, b);
        cLine *bc = e.line(b, c);
        // Remembered before the drag. The line from b to c does not touch the dragged block, so
        // the value must be the same afterwards, while the line from a follows.
        const quint64 bcRevision = bc->geometry().arrowRevision;

        // Press and release without a move changes nothing.
        e.click(QPoint(110, 110));
        QVERIFY(!e.doc().bModified());

        // The block is gripped 10 pixels right of and below its corner, and that distance is kept.
        // With the pointer at (140, 110) the corner is at (130, 100); the 2 pixels of downward
        // movement in the intermediate step leave no trace.
        e.press(QPoint(110, 110));
        QTest::mouseMove(e.canvas(), QPoint(125, 112));
        QTest::mouseMove(e.canvas(), QPoint(140, 110));
        QCOMPARE(a->shapeLeft(), 130.0f);
        QCOMPARE(a->shapeTop(), 100.0f);
        QVERIFY(e.doc().bModified());
        // The line leaves from the middle of the lower edge: 130 + 35 = 165 across and 100 + 30 =
        // 130 down.
        QCOMPARE(ab->geometry().p1, QPointF(165, 130));
        QCOMPARE(bc->geometry().arrowRevision, bcRevision);
        QCOMPARE(e.window.scene()->blockItem(a->elementIndex())->pos(), QPointF(130, 100));
        e.release(QPoint(140, 110));
        QCOMPARE(e.window.scene()->selector()->frame(), QRectF(128, 98, 75, 35));

        // Off the canvas to negative positions: kept, lines follow, the canvas scrolls to them.
        e.press(QPoint(140, 110));
        // The pointer leaves the canvas with the button held. The same grip of 10 and 10 gives a
        // corner of (-100, -50); positions are not clamped at zero.
        QTest::mouseMove(e.canvas(), QPoint(-90, -40));
        e.release(QPoint(-90, -40));
        QCOMPARE(a->shapeLeft(), -100.0f);
        QCOMPARE(a->shapeTop(), -50.0f);
        // The line has changed sides and now leaves from the middle of the right edge: -100 + 70 =
        // -30 across and -50 + 15 = -35 down.
        QCOMPARE(ab->geometry().p1, QPointF(-30, -35));
        // The scroll range is adjusted after the move, so it is polled here. Once it has changed,
        // the vertical bar can be read directly.
        QTRY_VERIFY(e.window.canvas()->horizontalScrollBar()->minimum() < 0);
        QVERIFY(e.window.canvas()->verticalScrollBar()->minimum() < 0);
        // What was on screen stayed where it was.
        QCOMPARE(e.window.canvas()->mapToScene(QPoint(0, 0)), QPointF(0, 0));
    }

    void connectingADecisionThreeTimes()
    {
        Editor e;
        cBlock *d = e.block(92, 100, 100, QStringLiteral("IF_LESS"), 112, 50);
        cBlock *x = e.block(91, 300, 60, QStringLiteral("OUTPUT"), 90, 40);
        cBlock *y = e.block(0, 300, 160, QStringLiteral("DEFINITION"));
        cBlock *z = e.block(2, 300, 260, QStringLiteral("STOP"));
        // The caption depends on the branches the decision already has: the first line out of it
        // is "Ναι", and each one after that is "Όχι", the third included.
        const QList<QPair<cBlock *, QString>> steps = {
            {x, QStringLiteral("Σύνδεση Δομής επιλογής κλάδος:Ναι με Έξοδος")},
            {y, QStringLiteral("Σύνδεση Δομής επιλογής κλάδος:Όχι με Ορισμός")},
            {z, QStringLiteral("Σύνδεση Δομής επιλογής κλάδος:Όχι με STOP")}};
        for (const auto &step : steps) {
            e.select(d);
            e.select(step.first);
            // Cleared in each round, so that the flag checked below was set by this connection and
            // not by the one before.
            e.doc().setModified(false);
            e.clickButton("cmdConnect");
            QCOMPARE(e.lastLog(), step.second);
            QVERIFY(e.doc().bModified());
        }
        QCOMPARE(e.doc().theLineCollection.Count(), 3);
        const QStringList captions = {QStringLiteral("Ναι"), QStringLiteral("Όχι"), QStringLiteral("Όχι")};
        for (int i = 1; i <= 3; ++i) {
            cLine *l = e.doc().theLineCollection.item(i);
            QCOMPARE(l->sFrom(), d->TagID());
            QCOMPARE(l->sCaption(), captions.at(i - 1));
            // The label is shown, centred on its line.
            const LineGeometry &g = l->geometry();
            QVERIFY(e.window.scene()->linePart(l->elementIndex(), LinePart::Label)->isVisible());
            // The centre of the label lies halfway between the ends of the line: half the label's
            // size is subtracted from the midpoint to get its top left corner.
            QCOMPARE(g.labelTopLeft, (g.p1 + g.p2) / 2 - QPointF(g.labelSize.width() / 2, g.labelSize.height() / 2));
        }

        // A line into the decision gets no caption.
        cBlock *w = e.block(2, 100, 20, QStringLiteral("START"));
        e.select(w);
        e.select(d);
        e.clickButton("cmdConnect");
        // Only a line that starts at a decision gets a branch caption. This one ends there, and
        // its log entry has the plain form without a branch.
        QVERIFY(e.doc().theLineCollection.item(4)->sCaption().isEmpty());
        QCOMPARE(e.lastLog(), QStringLiteral("Σύνδεση αντικειμένων Αρχή-IF_LESS"));

        // The Yes branch recaptioned "yes" still counts as Yes: the next branch is a No.
        e.select(d);
        e.select(x);
        // The handler has to be set up before the command, because the command does not return
        // until the input dialog has been closed.
        Editor::onNextModal([](QWidget *modal) {
            auto *input = qobject_cast<QInputDialog *>(modal);
            QVERIFY(input);
            input->setTextValue(QStringLiteral("yes"));
            input->accept();
        });
        e.window.mnuAddCaptionToLine_Click();
        QCOMPARE(e.doc().theLineCollection.item(1)->sCaption(), QStringLiteral("yes"));
        cBlock *v = e.block(0, 300, 360, QStringLiteral("DEFINITION"));
        e.select(d);
        e.select(v);
        e.clickButton("cmdConnect");
        // Three branches and the line from START came before, so this is the fifth line. Its
        // caption shows that the Yes branch is recognised by more than the exact word "Ναι".
        QCOMPARE(e.doc().theLineCollection.item(5)->sCaption(), QStringLiteral("Όχι"));

        // Without its Yes branch, the decision's next line is the Yes branch again.
        e.select(d);
        e.select(x);
        e.clickButton("cmdDeleteLine");
        // The remaining lines move up, so four are left and the next new one is item(5) once more.
        QCOMPARE(e.doc().theLineCollection.Count(), 4);
        cBlock *u = e.block(0, 300, 460, QStringLiteral("DEFINITION"));
        e.select(d);
        e.select(u);
        e.clickButton("cmdConnect");
        // Three "Όχι" branches are left at this point. What decides is that no Yes branch exists,
        // not how many lines leave the decision.
        QCOMPARE(e.doc().theLineCollection.item(5)->sCaption(), QStringLiteral("Ναι"));
    }

    void refusals()
    {
        Editor e;
        cBlock *a = e.block(2, 100, 100, QStringLiteral("START"));
        cBlock *b = e.block(91, 100, 200, QStringLiteral("OUTPUT"), 90, 40);
        // The four commands that follow find nothing selected and must leave the log at this
        // length, in contrast to the refused deletion further down, which is logged.
        const int logged = e.log().size();

        // Nothing selected: connect, caption and line deletion refuse; block deletion is silent.
        e.clickButton("cmdConnect");
        QCOMPARE(Editor::takeMessages(), kTwoObjects);
        e.window.mnuAddCaptionToLine_Click();
        QCOMPARE(Editor::takeMessages(), kTwoObjects);
        e.clickButton("cmdDeleteLine");
        QCOMPARE(Editor::takeMessages(), kNoLine);
        e.clickButton("cmdDeleteBlock");
        QVERIFY(Editor::takeMessages().isEmpty());
        QCOMPARE(e.log().size(), logged);

        // One selected is not two.
        e.select(a);
        e.clickButton("cmdConnect");
        QCOMPARE(Editor::takeMessages(), kTwoObjects);

        // Joined already, in either direction.
        e.select(b);
        e.clickButton("cmdConnect");
        QVERIFY(Editor::takeMessages().isEmpty());
        QCOMPARE(e.lastLog(), QStringLiteral("Σύνδεση αντικειμένων Αρχή-Έξοδος"));
        e.clickButton("cmdConnect");
        QCOMPARE(Editor::takeMessages(), kAlreadyJoined);
        // Pressing a again turns the pair round to b and then a. The existing line from a to b
        // still counts, so no second line in the opposite direction can be made this way.
        e.select(a);
        e.clickButton("cmdConnect");
        QCOMPARE(Editor::takeMessages(), kAlreadyJoined);
        QCOMPARE(e.doc().theLineCollection.Count(), 1);

        // A block with a line stays; the attempt is logged all the same.
        e.doc().setModified(false);
        e.clickButton("cmdDeleteBlock");
        QCOMPARE(Editor::takeMessages(), kLinked + QLatin1Char('\n') + kLinkedHint);
        QCOMPARE(e.doc().theBlockCollection.Count(), 2);
        // A refused deletion leaves the selection alone. The Ctrl+Del below depends on it, since
        // it deletes the selected block.
        QCOMPARE(e.doc().iSelected(), a->elementIndex());
        QCOMPARE(e.lastLog(), QStringLiteral("Διαγραφή αντικειμένου Αρχή"));
        QVERIFY(!e.doc().bModified());
        // The key the message names deletes the block and its line.
        e.window.activateWindow();
        // Qt delivers shortcuts only in the active window, so the key press would be lost if the
        // test did not wait here.
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        QTest::keyClick(&e.window, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(Editor::takeMessages().isEmpty());
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        QCOMPARE(e.doc().theLineCollection.Count(), 0);
        // Looked up by tag, because a count of 1 alone does not tell which of the two blocks is
        // left.
        QVERIFY(e.doc().theBlockCollection.item(b->TagID()));
    }

    void deletingLinesAndBlocksWithTheKeys()
    {
        Editor e;
        cBlock *a = e.block(2, 100, 100, QStringLiteral("START"));
        cBlock *b = e.block(91, 100, 200, QStringLiteral("OUTPUT"), 90, 40);
        cBlock *c = e.block(0, 300, 200, QStringLiteral("ADD"));
        cBlock *d = e.block(2, 300, 300, QStringLiteral("STOP"));
        e.line(a, b);
        // A second line between the same blocks in the other direction. The connect command would
        // refuse it, but one Shift+Del has to remove both, which leaves one of the three lines.
        e.line(b, a);
        e.line(a, c);
        e.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.window));

        e.select(a);
        e.select(b);
        QTest::keyClick(&e.window, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(e.doc().theLineCollection.Count(), 1);
        // The line from a to c was made third and is now item(1), since the collection closes its
        // gaps.
        QCOMPARE(e.doc().theLineCollection.item(1)->sTo(), c->TagID());
        QCOMPARE(e.lastLog(), QStringLiteral("Διαγραφή γραμμής που συνέδεε ΑρχήμεΈξοδος"));
        // Deleting is an unsaved change; deleting nothing is not.
        QVERIFY(e.doc().bModified());
        e.doc().setModified(false);
        // The scene looks its items up by element index, which is not the position in the
        // collection. Index 1 belonged to the deleted line and has no item any more, although
        // item(1) of the collection now gives the line from a to c.
        QVERIFY(!e.window.scene()->linePart(1, LinePart::Line));

        // Between blocks without a line: nothing changes, the log line is written.
        e.select(c);
        e.select(d);
        QTest::keyClick(&e.window, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(e.doc().theLineCollection.Count(), 1);
        QCOMPARE(e.lastLog(), QStringLiteral("Διαγραφή γραμμής που συνέδεε ADDμεSTOP"));
        QVERIFY(!e.doc().bModified());

        // Del twice: the first deletes the unconnected block, the second does nothing.
        const int index = d->elementIndex();
        QTest::keyClick(&e.window, Qt::Key_Delete);
        QCOMPARE(e.doc().theBlockCollection.Count(), 3);
        QCOMPARE(e.doc().iSelected(), -1);
        // Only the selected half of the pair is emptied; c stays the previous block.
        QCOMPARE(e.doc().iPrevSelected(), c->elementIndex());
        QVERIFY(!e.window.scene()->blockItem(index));
        QVERIFY(!e.window.scene()->selector()->isVisible());
        QCOMPARE(e.lastLog(), QStringLiteral("Διαγραφή αντικειμένου STOP"));
        QVERIFY(e.doc().bModified());
        e.doc().setModified(false);
        const int logged = e.log().size();
        QTest::keyClick(&e.window, Qt::Key_Delete);
        QCOMPARE(e.log().size(), logged);
        QVERIFY(!e.doc().bModified());

        // The next block pressed is selected with nothing before it.
        e.select(b);
        QCOMPARE(e.doc().iSelected(), b->elementIndex());
        // Selecting moves the current selection to the previous place even when it is empty. The
        // -1 left by the deletion thus pushes out c, and connecting now would be refused.
        QCOMPARE(e.doc().iPrevSelected(), -1);
    }

    void captioningALine()
    {
        Editor e;
        cBlock *a = e.block(2, 100, 100, QStringLiteral("START"));
        cBlock *b = e.block(0, 100, 200, QStringLiteral("STOP"));
        cLine *l = e.line(a, b);
        cBlock *c = e.block(0, 300, 200, QStringLiteral("STOP"));
        // Made after the line to be captioned, so that there is something above which the new
        // label must not rise.
        cLine *later = e.line(b, c);
        // A line without a caption has no label item; the one its caption brings is stacked
        // where the line's label always stood: above the line, below lines made after it.
        QVERIFY(!e.window.scene()->linePart(l->elementIndex(), LinePart::Label));
        e.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        e.select(b);
        e.select(a); // the pair in the other order names the same line

        QString prompt, title;
        // The dialog's texts are copied out and compared after it has closed. A check that fails
        // inside the handler would leave only the handler.
        Editor::onNextModal([&](QWidget *modal) {
            auto *input = qobject_cast<QInputDialog *>(modal);
            QVERIFY(input);
            prompt = input->labelText();
            title = input->windowTitle();
            QVERIFY(input->textValue().isEmpty());
            input->setTextValue(QStringLiteral("loop"));
            input->accept();
        });
        QTest::keyClick(&e.window, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(prompt, QStringLiteral("Παρακαλώ εισάγετε την επιθυμητή ετικέτα για την επιλεχθείσα γραμμή:"));
        QCOMPARE(title, QStringLiteral("Προσθήκη ετικέτας στην επιλεχθείσα γραμμή"));
        QCOMPARE(l->sCaption(), QStringLiteral("loop"));
        const LinePartItem *label = e.window.scene()->linePart(l->elementIndex(), LinePart::Label);
        QVERIFY(label && label->isVisible());
        // Together the two comparisons place the late label between its own line and the next one.
        // Putting it simply on top of everything would fail the second.
        QVERIFY(label->zValue() > e.window.scene()->linePart(l->elementIndex(), LinePart::Line)->zValue());
        QVERIFY(label->zValue() < e.window.scene()->linePart(later->elementIndex(), LinePart::Line)->zValue());
        QCOMPARE(e.lastLog(), QStringLiteral("Προσθήκη ετικέτας σε γραμμή:    Ενέργεια loop"));
        QVERIFY(e.doc().bModified());
        e.doc().setModified(false);

        // Cancelling removes the caption.
        Editor::onNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
        e.window.mnuAddCaptionToLine_Click();
        // Cancelling is treated like confirming an empty text: the caption goes, the attempt is
        // logged with nothing after the action, and the chart counts as modified.
        QVERIFY(l->sCaption().isEmpty());
        // The label item stays in the scene and is only hidden, unlike at the start of the test,
        // when the line had no such item at all.
        QVERIFY(!e.window.scene()->linePart(l->elementIndex(), LinePart::Label)->isVisible());
        QCOMPARE(e.lastLog(), QStringLiteral("Προσθήκη ετικέτας σε γραμμή:    Ενέργεια "));
        QVERIFY(e.doc().bModified());
    }

    void sizeDialog()
    {
        Editor e;
        // Nothing selected: nothing opens.
        e.menuAction("mnuChangeSize")->trigger();
        QVERIFY(!e.window.sizeDialog());

        cBlock *a = e.block(2, 100, 100, QStringLiteral("START"));
        cBlock *j = e.block(3, 300, 100, QStringLiteral("INTERSECTION"), 10, 10);
        cLine *l = e.line(a, j);
        e.select(j);
        e.menuAction("mnuChangeSize")->trigger();
        frmSize *dlg = e.window.sizeDialog();
        QVERIFY(dlg);
        QVERIFY(dlg->isVisible());
        QVERIFY(!dlg->isModal());
        QVERIFY(dlg->windowFlags() & Qt::Tool);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Διαστάσεις (σε pixels)"));
        // Opening the dialog loads the selected block's size into its controls. That must not be
        // taken for a change by the user, or merely looking at the size would mark the chart as
        // modified.
        QCOMPARE(dlg->UpDownWidth()->value(), 10);
        QCOMPARE(dlg->txtWidth()->text(), QStringLiteral("10"));
        QVERIFY(dlg->txtWidth()->isReadOnly());
        QVERIFY(!e.doc().bModified()); // showing the size changes nothing

        // A circle stays round.
        dlg->UpDownWidth()->setValue(30);
        // Only the width was set, yet the height follows for shape 3. The circle's centre moves to
        // (315, 115), level with the middle of the START block, so the line now ends at x = 300 on
        // its left border.
        QCOMPARE(QSize(j->shapeWidth(), j->shapeHeight()), QSize(30, 30));
        QCOMPARE(dlg->txtHeight()->text(), QStringLiteral("30"));
        QCOMPARE(l->geometry().p2, QPointF(300, 115)); // the line meets the new border
        QCOMPARE(e.window.scene()->selector()->frame(), QRectF(298, 98, 35, 35));
        QVERIFY(e.doc().bModified());

        // Any other block changes only the side asked for; the arrows step by one.
        e.select(a);
        e.menuAction("mnuChangeSize")->trigger();
        // The dialog is not modal and is still open. Running the command again loads the newly
        // selected block into the same dialog, so dlg stays usable.
        QCOMPARE(dlg->UpDownWidth()->value(), 70);
        QCOMPARE(dlg->UpDownHeight()->value(), 30);
        QTest::mouseClick(dlg->UpDownWidth()->upButton(), Qt::LeftButton);
        QCOMPARE(QSize(a->shapeWidth(), a->shapeHeight()), QSize(71, 30));
        QCOMPARE(dlg->txtWidth()->text(), QStringLiteral("71"));
        dlg->UpDownHeight()->setValue(60);
        QCOMPARE(QSize(a->shapeWidth(), a->shapeHeight()), QSize(71, 60));

        // With no block selected the controls change nothing.
        e.doc().setSelected(-1);
        dlg->UpDownHeight()->setValue(80);
        // The control itself has gone to 80, but without a selected block the value has nowhere to
        // go. The block that was selected last keeps its 60.
        QCOMPARE(a->shapeHeight(), 60);
        dlg->close();
    }

    // Each row names a menu command and the one of the three colours it must change, so a single
    // test body serves all three.
    void colourCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("field"); // 0 text, 1 fill, 2 outline
        QTest::newRow("text") << "mnuChangeTextColor" << 0;
        QTest::newRow("background") << "mnuChangeBackColor" << 1;
        QTest::newRow("border") << "mnuChangeBorderColor" << 2;
    }

    void colourCommands()
    {
        QFETCH(QString, command);
        QFETCH(int, field);
        Editor e;
        // Reads the colour that this row is about. The other two are not looked at.
        auto value = [field](const cBlock *b) {
            return field == 0 ? b->TextColor() : field == 1 ? b->BGColor() : b->BorderColor();
        };
        // Nothing selected: no dialog.
        bool opened = false;
        // Waits for a dialog that must not appear. The pointer is kept because the watcher has to
        // be removed before the next part, where it would reject the dialog meant to be accepted;
        // QPointer turns null if the watcher has already gone, and deleting null does nothing.
        QPointer<QTimer> watch = Editor::onNextModal([&](QWidget *modal) {
            opened = true;
            static_cast<QDialog *>(modal)->reject();
        });
        e.menuAction(command.toLatin1().constData())->trigger();
        // Gives the event loop time for a dialog that opens late and for the watcher to notice it.
        QTest::qWait(50);
        QVERIFY(!opened);
        delete watch.data();

        cBlock *a = e.block(0, 100, 100, QString());
        e.select(a);
        const qint32 before = value(a);
        Editor::onNextModal([](QWidget *modal) {
            auto *dlg = qobject_cast<QColorDialog *>(modal);
            QVERIFY(dlg);
            dlg->setCurrentColor(QColor(255, 0, 0));
            dlg->accept();
        });
        e.menuAction(command.toLatin1().constData())->trigger();
        // Red is kept in the lowest byte, so pure red is 255. In Qt's own order, with red in the
        // high byte, the same colour would be 16711680.
        QCOMPARE(value(a), 255); // red in the model's layout
        QVERIFY(e.doc().bModified());
        if (field == 1) {
            // Takes a pixel from inside the block, which covers 100 to 170 across and 100 to 130
            // down. Only the fill is checked on the screen, and with polling, since the repaint
            // comes later.
            const auto shownAt = [&e] { return QColor(e.window.canvas()->viewport()->grab().toImage().pixel(120, 110)); };
            QTRY_COMPARE(shownAt(), QColor(255, 0, 0));
        }

        // Cancelled: nothing changes; the dialog opens on the colour chosen last.
        e.doc().setModified(false);
        QColor offered;
        Editor::onNextModal([&](QWidget *modal) {
            offered = static_cast<QColorDialog *>(modal)->currentColor();
            static_cast<QDialog *>(modal)->reject();
        });
        e.menuAction(command.toLatin1().constData())->trigger();
        // A cancelled dialog must leave both the colour and the modified flag as they were. Since
        // the flag was cleared just before, a command that wrote the old colour back as a change
        // would be noticed.
        QCOMPARE(offered, QColor(255, 0, 0));
        QCOMPARE(value(a), 255);
        QVERIFY(!e.doc().bModified());
        Q_UNUSED(before);
    }

    void scrollingReachesBlocksBeyondTheWindow()
    {
        Editor e;
        e.window.resize(800, 600);
        cBlock *near = e.block(2, 100, 100, QStringLiteral("START"));
        // Lets the pending resize and layout take effect before the bars are judged.
        QCoreApplication::processEvents();
        QTRY_VERIFY(!e.window.canvas()->horizontalScrollBar()->isVisible());
        QVERIFY(!e.window.canvas()->verticalScrollBar()->isVisible());

        cBlock *far = e.block(2, 2000, 1500, QStringLiteral("STOP"));
        e.line(near, far);
        QTRY_VERIFY(e.window.canvas()->horizontalScrollBar()->isVisible());
        QVERIFY(e.window.canvas()->verticalScrollBar()->isVisible());
        e.window.canvas()->horizontalScrollBar()->setValue(e.window.canvas()->horizontalScrollBar()->maximum());
        e.window.canvas()->verticalScrollBar()->setValue(e.window.canvas()->verticalScrollBar()->maximum());
        // The far block can be pressed; the canvas keeps its positions.
        const QPoint at = e.window.canvas()->mapFromScene(QPointF(2035, 1515));
        // A point outside the visible part would make the press below miss, so this is checked
        // first, with the bars at their far ends.
        QVERIFY(e.canvas()->rect().contains(at));
        e.click(at);
        QCOMPARE(e.doc().iSelected(), far->elementIndex());
        QCOMPARE(far->shapeLeft(), 2000.0f);

        // Deleting it makes the area small again.
        e.window.canvas()->horizontalScrollBar()->setValue(0);
        e.window.canvas()->verticalScrollBar()->setValue(0);
        e.select(near);
        e.select(far);
        // The order matters: a block that still has a line is refused, so the line goes first. The
        // far block was pressed last and is therefore the one deleted.
        e.window.mnuDeleteLine_Click();
        e.window.mnuDeleteBlock_Click();
        QTRY_VERIFY(!e.window.canvas()->horizontalScrollBar()->isVisible());
    }

    void draggingToTheEdgeScrollsAlongAndTheBarsShowTheTrueRange()
    {
        Editor e;
        e.window.resize(800, 600);
        cBlock *a = e.block(0, 100, 100, QStringLiteral("START"));
        QScrollBar *across = e.window.canvas()->horizontalScrollBar();
        QScrollBar *down = e.window.canvas()->verticalScrollBar();
        QTRY_VERIFY(!across->isVisible());
        const int width = e.canvas()->width();

        // Held at the right edge: the view scrolls and the block comes along under the pointer.
        e.press(QPoint(110, 110));
        // The last pixel column inside the canvas. The pointer rests there after a single move, so
        // the scrolling that follows has to go on without further mouse events.
        const QPoint edge(width - 1, 110);
        QTest::mouseMove(e.canvas(), edge);
        QTRY_VERIFY(across->value() >= 100);
        e.release(edge);
        QCoreApplication::processEvents();
        const int scrolled = across->value();
        // The block was gripped 10 pixels in from its corner, and that very point must still be
        // under the pointer: scrolling has to move the block by as much as the view.
        QCOMPARE(e.window.canvas()->mapFromScene(QPointF(a->shapeLeft() + 10, a->shapeTop() + 10)), edge);
        // The range reaches exactly the margin past the block; the thumb stands where the view is.
        QCOMPARE(across->maximum(), int(a->shapeLeft()) + 70 + CanvasView::kMargin - e.window.canvas()->viewport()->width());
        QCOMPARE(across->minimum(), 0);
        QCOMPARE(across->pageStep(), e.window.canvas()->viewport()->width());
        QVERIFY(across->isVisible());
        QCOMPARE(down->value(), 0);
        QTest::qWait(100);
        QCOMPARE(across->value(), scrolled); // no scrolling once let go

        // Past the top-left corner to negative positions: the range opens below zero.
        const QPoint onBlock = e.window.canvas()->mapFromScene(QPointF(a->shapeLeft() + 10, a->shapeTop() + 10));
        e.press(onBlock);
        // The target lies within the canvas, 2 pixels from both edges, so being near an edge is
        // enough to scroll and both directions are covered at once.
        QTest::mouseMove(e.canvas(), QPoint(2, 2));
        QTRY_VERIFY(a->shapeLeft() < -30 && a->shapeTop() < -30);
        e.release(QPoint(2, 2));
        QCoreApplication::processEvents();
        // Rounded down and not towards zero: a block at -30.5 needs the range to start from -31,
        // while a plain conversion to int would give -30 and cut off part of the margin.
        QCOMPARE(across->minimum(), int(std::floor(a->shapeLeft())) - CanvasView::kMargin);
        QCOMPARE(down->minimum(), int(std::floor(a->shapeTop())) - CanvasView::kMargin);
        QVERIFY(across->value() >= across->minimum() && across->value() <= across->maximum());
        QCOMPARE(e.window.canvas()->mapFromScene(QPointF(a->shapeLeft() + 10, a->shapeTop() + 10)), QPoint(2, 2));
    }

    void doubleClickRunsTheEditCommand()
    {
        Editor e;
        cBlock *a = e.block(2, 100, 100, QStringLiteral("START"));
        int edits = 0;
        // Neither an element index, which begins at 1 here, nor the -1 for no selection, so a
        // command that never ran cannot look like a right answer.
        int selectedWhenEdited = 0;
        e.window.setEditCommand([&] {
            ++edits;
            selectedWhenEdited = e.doc().iSelected();
        });
        // The simulated double click includes an ordinary press, which selects the block. The edit
        // command works on the selection and must therefore run after it.
        QTest::mouseDClick(e.canvas(), Qt::LeftButton, {}, middleOf(a));
        QCOMPARE(edits, 1);
        QCOMPARE(selectedWhenEdited, a->elementIndex());
        e.clickButton("cmdEdit");
        QCOMPARE(edits, 2);
        // A double click on the canvas is no edit.
        QTest::mouseDClick(e.canvas(), Qt::LeftButton, {}, QPoint(400, 400));
        QCOMPARE(edits, 2);
    }

    void unknownShapeMessageOnEveryRepaint()
    {
        Editor e;
        // Shape 5 is one that the drawing code does not know, and painting the block is what
        // brings up the message.
        e.block(5, 100, 100, QStringLiteral("STOP"));
        // Looks the box up afresh at each call and accepts only a visible one, so a box that has
        // been closed but still exists gives null.
        auto box = [&]() -> QMessageBox * {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("badShapeMessage") && w->isVisible())
                    return qobject_cast<QMessageBox *>(w);
            return nullptr;
        };
        QTRY_VERIFY(box());
        QCOMPARE(box()->text(), QStringLiteral("Εσφαλμένη ιδιότητα Σχήματος: 5"));
        // While it is open, repaints add no second box.
        e.canvas()->repaint();
        QCoreApplication::processEvents();
        int open = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            open += w->objectName() == QLatin1String("badShapeMessage") && w->isVisible();
        QCOMPARE(open, 1);
        box()->accept();
        // Closing the box allows the next repaint to report again: the message is held back only
        // while one is open, not after it has been shown once.
        QTRY_VERIFY(!box());
        e.canvas()->repaint();
        QTRY_VERIFY(box());
        box()->accept();
    }

    void undoAndRedoWithTheKeyboard()
    {
        Editor e;
        cBlock *a = e.block(0, 100, 100, QStringLiteral("START"));
        cBlock *b = e.block(0, 100, 200, QStringLiteral("STOP"));
        e.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        // At the top of "Τροποποίηση", disabled while there is nothing to undo or redo.
        const QList<QAction *> items = e.window.mnuEdit()->actions();
        // value() gives null for a missing position where at() would stop the program, so a menu
        // that is too short shows up as a failed comparison.
        QCOMPARE(items.value(0), e.menuAction("mnuUndo"));
        QCOMPARE(items.value(1), e.menuAction("mnuRedo"));
        QCOMPARE(e.menuAction("mnuUndo")->text(), QStringLiteral("Αναίρεση"));
        QCOMPARE(e.menuAction("mnuRedo")->text(), QStringLiteral("Επανάληψη"));
        QVERIFY(!e.menuAction("mnuUndo")->isEnabled());
        QVERIFY(!e.menuAction("mnuRedo")->isEnabled());

        e.select(a);
        e.select(b);
        e.clickButton("cmdConnect");
        QCOMPARE(e.doc().theLineCollection.Count(), 1);
        QVERIFY(e.menuAction("mnuUndo")->isEnabled());
        QVERIFY(e.doc().bModified());

        QTest::keyClick(&e.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.doc().theLineCollection.Count(), 0);
        // After the undo the line's item may be gone or merely hidden; both count as not shown.
        QVERIFY(!e.window.scene()->linePart(1, LinePart::Line) || !e.window.scene()->linePart(1, LinePart::Line)->isVisible());
        // Undoing the only step leads back to the state in which the helpers cleared the flag, so
        // the chart counts as unmodified again, and the redo below sets the flag once more.
        QVERIFY(!e.doc().bModified());
        QVERIFY(!e.menuAction("mnuUndo")->isEnabled());
        QVERIFY(e.menuAction("mnuRedo")->isEnabled());

        QTest::keyClick(&e.window, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e.doc().theLineCollection.Count(), 1);
        const cLine *l = e.doc().theLineCollection.item(1);
        QCOMPARE(l->sFrom(), a->TagID());
        QCOMPARE(l->sTo(), b->TagID());
        // The line returns under its old element index. The scene finds its items by that index,
        // so a new number would leave the check below without its item.
        QCOMPARE(l->elementIndex(), 1);
        QVERIFY(e.window.scene()->linePart(1, LinePart::Line)->isVisible());
        QVERIFY(e.doc().bModified());

        // Ctrl+Shift+Z redoes too.
        QTest::keyClick(&e.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.doc().theLineCollection.Count(), 0);
        QTest::keyClick(&e.window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e.doc().theLineCollection.Count(), 1);

        // Deleting the line and the block, then undoing both, gives back the same chart.
        // The deleted block comes back as a new object: look it up again by its tag.
        const QString saved = ProjectFile::serialize(e.doc());
        // Copied now, because b must not be used once the block has been deleted.
        const QString bTag = b->TagID();
        // The pair a and b is still selected, so Shift+Del removes the line between them. That has
        // to come first: Del would refuse b while it has a line.
        QTest::keyClick(&e.window, Qt::Key_Delete, Qt::ShiftModifier);
        QTest::keyClick(&e.window, Qt::Key_Delete);
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        QVERIFY(!e.window.scene()->selector()->isVisible());
        QTest::keyClick(&e.window, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&e.window, Qt::Key_Z, Qt::ControlModifier);
        // Comparing the saved form covers everything the file holds, contents, positions and
        // order, without checking each property on its own.
        QCOMPARE(ProjectFile::serialize(e.doc()), saved);
        const cBlock *restored = e.doc().theBlockCollection.item(bTag);
        QVERIFY(restored);
        // Undo brings back the selection along with the block, and with it the frame.
        QCOMPARE(e.doc().iSelected(), restored->elementIndex());
        QVERIFY(e.window.scene()->selector()->isVisible());
        QVERIFY(e.window.scene()->blockItem(restored->elementIndex())->isVisible());
    }

    void aDragIsUndoneInOneStep()
    {
        Editor e;
        cBlock *a = e.block(0, 100, 100, QStringLiteral("START"));
        cBlock *b = e.block(0, 100, 200, QStringLiteral("STOP"));
        cLine *ab = e.line(a, b);
        const QPointF start = ab->geometry().p1;
        e.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.window));

        e.press(QPoint(110, 110));
        // Eighteen moves from x = 115 to x = 200. The last one is at y = 110 + 200 / 10 = 130, the
        // same point as the release, so the corner ends at (190, 120).
        for (int x = 115; x <= 200; x += 5)
            QTest::mouseMove(e.canvas(), QPoint(x, 110 + x / 10));
        e.release(QPoint(200, 130));
        QCOMPARE(a->shapeLeft(), 190.0f);
        QCOMPARE(a->shapeTop(), 120.0f);
        // All the moves between press and release form one step. One step per mouse event would
        // need eighteen undos to get the block back.
        QCOMPARE(e.doc().history().count(), 1);

        QTest::keyClick(&e.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(a->shapeLeft(), 100.0f);
        QCOMPARE(a->shapeTop(), 100.0f);
        QCOMPARE(ab->geometry().p1, start);
        // The model, the item on the canvas, the line and the frame are checked separately, since
        // the undo has to bring each of them back.
        QCOMPARE(e.window.scene()->blockItem(a->elementIndex())->pos(), QPointF(100, 100));
        QCOMPARE(e.window.scene()->selector()->frame(), QRectF(98, 98, 75, 35));
        QVERIFY(!e.doc().bModified());
        QVERIFY(!e.doc().canUndo());

        QTest::keyClick(&e.window, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(a->shapeLeft(), 190.0f);
        QCOMPARE(a->shapeTop(), 120.0f);

        // The next drag is a step of its own.
        e.press(QPoint(200, 130));
        QTest::mouseMove(e.canvas(), QPoint(220, 130));
        e.release(QPoint(220, 130));
        // Two drags of the same block in a row must not be merged, or one undo would take back
        // both.
        QCOMPARE(e.doc().history().count(), 2);
    }

    void undoFollowsTheEditMenu()
    {
        Editor e;
        cBlock *a = e.block(0, 100, 100, QStringLiteral("START"));
        cBlock *b = e.block(0, 100, 200, QStringLiteral("STOP"));
        e.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        e.select(a);
        e.select(b);
        e.clickButton("cmdConnect");
        // Undoing and connecting again leaves one line and one step to undo. The undo command
        // would thus be enabled if it went by the history alone.
        QTest::keyClick(&e.window, Qt::Key_Z, Qt::ControlModifier);
        e.clickButton("cmdConnect");
        // While a chart runs the menu is disabled, and with it undo and redo and their keys;
        // the top bar's buttons stay, and what they do is recorded.
        e.window.setEditingEnabled(false);
        QVERIFY(!e.menuAction("mnuUndo")->isEnabled());
        QTest::keyClick(&e.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.doc().theLineCollection.Count(), 1);
        // This deletion is recorded while undo is out of reach. Recording a step must not enable
        // the menu entry again, which is checked two lines further on.
        e.clickButton("cmdDeleteLine");
        QCOMPARE(e.doc().theLineCollection.Count(), 0);
        QVERIFY(!e.menuAction("mnuUndo")->isEnabled());
        e.window.setEditingEnabled(true);
        QVERIFY(e.menuAction("mnuUndo")->isEnabled());
        // Takes back the deletion made while editing was disabled, which shows that the step was
        // kept and not just that the entry is enabled.
        QTest::keyClick(&e.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.doc().theLineCollection.Count(), 1);
    }

    void aPlacementAndItsDialogAreUndoneTogether()
    {
        Editor e;
        e.window.setPlacementDialog([&](const QString &, cBlock *b) {
            // Changes the block through a command, as opposed to the callback in the auto-connect
            // test that writes to the block directly. Only so does the history learn of the
            // content and have a second command to combine with the placement.
            e.doc().apply(std::make_unique<SetBlockContent>(b->TagID(), BlockContent{QStringLiteral("DEFINITION"),
                                                                                   QStringLiteral("x"), QStringLiteral("5"), QString()}));
        });
        e.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        e.clickButton("cmdAction");
        e.click(QPoint(200, 200));
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        // Placing and filling in are two commands but one step. If they were separate, the first
        // undo would leave an empty block on the canvas.
        QCOMPARE(e.doc().history().count(), 1);
        QTest::keyClick(&e.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.doc().theBlockCollection.Count(), 0);
        QVERIFY(!e.window.scene()->selector()->isVisible());
        QTest::keyClick(&e.window, Qt::Key_Y, Qt::ControlModifier);
        // One redo restores the block and its content, so the caption is there again without the
        // dialog.
        QCOMPARE(e.doc().theBlockCollection.item(1)->sCaption(), QStringLiteral("x<-5"));
        QCOMPARE(e.doc().iSelected(), 1);
        QVERIFY(e.window.scene()->selector()->isVisible());
    }

    void loadingRebuildsTheCanvas()
    {
        Editor e;
        cBlock *a = e.block(2, 100, 100, QStringLiteral("START"));
        cBlock *b = e.block(0, 100, 200, QStringLiteral("STOP"));
        e.line(a, b, QStringLiteral("Ναι"));
        const QString path = m_tmp.filePath(QStringLiteral("chart.brv"));
        QVERIFY(e.window.save_FILE(path));

        // Added after saving, so the file does not contain it. Its item must be gone once the file
        // has been loaded.
        e.block(0, 400, 400, QStringLiteral("STOP"));
        QVERIFY(e.window.scene()->blockItem(3));
        e.select(a);
        // Goes through apply() to put a step into the history, because the blocks and lines made
        // by the helpers are not recorded. Without it, the check that loading clears the undo
        // steps would prove nothing.
        QVERIFY(e.doc().apply(std::make_unique<DeleteLines>(a->TagID(), b->TagID())));
        QVERIFY(e.menuAction("mnuUndo")->isEnabled());
        QVERIFY(e.window.load_FILE(path));
        QVERIFY(!e.menuAction("mnuUndo")->isEnabled());
        ChartScene *scene = e.window.scene();
        QVERIFY(scene->blockItem(1) && scene->blockItem(2));
        QVERIFY(!scene->blockItem(3));
        // The item must point to the block object of the loaded chart. The pointers taken before
        // the load, a and b, are not used from here on.
        QCOMPARE(scene->blockItem(1)->block(), e.doc().theBlockCollection.item(1));
        // The caption comes from the file, so the label has to exist straight after loading and
        // not only when a caption is edited.
        LinePartItem *label = scene->linePart(1, LinePart::Label);
        QVERIFY(label && label->isVisible());
        // Blocks above every line item.
        for (int i = 0; i < LinePartItem::kPartCount; ++i)
            QVERIFY(scene->linePart(1, LinePart(i))->zValue() < scene->blockItem(1)->zValue());
        // 2 blocks, 3 items for the line, the selection frame and the run's error ring.
        QCOMPARE(scene->items().size(), 2 + 3 + 2);
    }
};

// Provides main() with a QApplication, which the widgets need. The include after it is required
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestCanvasEdit)
#include "tst_canvasedit.moc"
