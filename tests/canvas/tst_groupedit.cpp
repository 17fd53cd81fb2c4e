// Working on several blocks at once with real mouse and key events: the rubber band and
// Ctrl+click, dragging the selected blocks together and undoing it, copy and paste between two
// main windows and the file saved afterwards, a block dropped onto a decision's "Ναι" line,
// deleting with lines and deleting and joining, pasting what is not a chart, and what
// auto-connect shows.
#include "../common/editorwindow.h"
#include "editor/autoconnectfeedback.h"
#include "editor/blockitem.h"
#include "editor/canvasgestures.h"
#include "editor/chartscene.h"
#include "editor/groupeditcommands.h"
#include "editor/selectionframes.h"
#include "editor/selectionset.h"
#include "editor/selectoritem.h"
#include "model/blockkindtable.h"
#include "project/chartclipboard.h"
#include "project/projectfile.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QRubberBand>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

namespace {

// Pasting a start block is answered with exactly this text and nothing more, so it is compared
// whole. The other two are compared as beginnings, because `kUnreadable` ends in a colon and the
// details of the failure follow it.
const QString kHasStart = QStringLiteral("Το διάγραμμα έχει ήδη αρχή: η αρχή δεν επικολλήθηκε.");
const QString kNotAChart = QStringLiteral("Το πρόχειρο δεν περιέχει διάγραμμα του προγράμματος.");
const QString kUnreadable = QStringLiteral("Πρόβλημα στην επικόλληση: ");

// A main window with a chart built in it and helpers that act as the user does.
struct GroupEditor : EditorWindow {
    // A block as a loaded chart holds it: the shape and size of its kind, no selection after.
    cBlock *add(const QString &action, float x, float y, const QString &p1 = QString(), const QString &p2 = QString())
    {
        // The kind comes from the action name alone: `IF_LESS` gives a diamond, `START` and `STOP`
        // an ellipse, `INTERSECTION` a circle, and other names a rectangle.
        const bool decision = action.startsWith(QLatin1String("IF_"));
        const bool oval = action == QLatin1String("START") || action == QLatin1String("STOP");
        const bool junction = action == QLatin1String("INTERSECTION");
        Block_Collection &blocks = doc().theBlockCollection;
        // Tags are handed out in the order of the `add` calls. In an empty chart the first block
        // is id1 and the second id2, and the tests name blocks by these tags, so reordering the
        // calls changes what the expected values mean.
        cBlock *b = blocks.AddShape(decision ? ShapeDiamond : oval ? ShapeEllipse : junction ? ShapeCircle : ShapeRectangle,
                                    blocks.getFreeTagID(), x, y);
        // These sizes are part of the expected numbers below: decisions are 112 x 50, junctions 10
        // x 10, the rest 70 x 30. The line ends and drop positions in the tests are worked out
        // from them.
        b->setShapeWidth(decision ? 112 : junction ? 10 : 70);
        b->setShapeHeight(decision ? 50 : junction ? 10 : 30);
        b->zAction = action;
        b->zParam1 = p1;
        b->zParam2 = p2;
        b->setCaptionToAction();
        doc().setSelected(-1);
        doc().setPrevSelected(-1);
        // Clears the mark so that a later `bModified()` tells about the user's actions and not
        // about building the chart.
        doc().setModified(false);
        return b;
    }
    // Adds the line straight to the collection, so like `add` it leaves no undo step; tests that
    // expect a history count of 1 after one action depend on this. Lines are numbered from 1 in
    // the order they are joined.
    cLine *join(const cBlock *from, const cBlock *to, const QString &caption = QString())
    {
        cLine *l = doc().theLineCollection.AddLine(from->TagID(), to->TagID(), caption);
        doc().setModified(false);
        return l;
    }
    void press(const QPoint &at, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(canvas(), Qt::LeftButton, mods, at);
    }
    void moveTo(const QPoint &at, Qt::KeyboardModifiers mods = {}, Qt::MouseButtons held = Qt::LeftButton)
    {
        // A move (with the button held unless told), with the modifiers the user holds meanwhile.
        QMouseEvent move(QEvent::MouseMove, at, canvas()->mapToGlobal(at), Qt::NoButton, held, mods);
        // The event is built by hand because `QTest::mouseMove` takes no modifiers. `sendEvent`
        // delivers it before returning, so the effect can be checked on the next line.
        QApplication::sendEvent(canvas(), &move);
    }
    void release(const QPoint &at, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseRelease(canvas(), Qt::LeftButton, mods, at);
    }
    // Presses at `from`, moves there in steps and lets go at `to`.
    void drag(const QPoint &from, const QPoint &to, Qt::KeyboardModifiers mods = {})
    {
        // The press goes out without `mods`, so the modifier counts from the first move on. A
        // press with Ctrl held would take the Ctrl+click path instead of starting a drag or a
        // band.
        press(from);
        for (int i = 1; i <= 5; ++i)
            moveTo(from + (to - from) * i / 5, mods);
        // The last step, with i = 5, has already reached `to`, so the release happens where the
        // pointer is.
        release(to, mods);
    }
    QPoint view(const QPointF &canvasPos) { return window.canvas()->mapFromScene(canvasPos); }
    QPoint middle(const cBlock *b)
    {
        // Takes the centre from the model and converts it to canvas pixels. A 70 x 30 block at
        // (40,40) gives the chart point (75,55).
        return view(QPointF(b->shapeLeft() + b->shapeWidth() / 2.0, b->shapeTop() + b->shapeHeight() / 2.0));
    }
    SelectionSet &selection() { return *window.selection(); }
    QStringList selectedTags() { return selection().tags(); }
    // Looks the command up by its object name and gives null if the window has none.
    QAction *action(const char *name) { return window.findChild<QAction *>(QLatin1String(name)); }
    void keys(int key, Qt::KeyboardModifiers mods)
    {
        window.activateWindow();
        // Shortcuts reach the active window, and some tests have several open, so the target is
        // activated first. If that fails, `QVERIFY` leaves this helper without sending the key;
        // the test is marked failed, but its caller still runs on.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key(key), mods);
    }
    // The whole chart as text. Taken before an action and compared after undo, it shows a
    // difference in any field that the project format holds.
    QString text() { return ProjectFile::serialize(doc()); }
    // The frames of the blocks selected together beside the selected block, once drawn.
    int extraFrames()
    {
        // Lets pending events run first, since a count taken straight after a change of selection
        // could still be the old one.
        QCoreApplication::processEvents();
        return window.selectionFrames()->shownCount();
    }
};

// Moves the pointer away from every window, so that a paste lands beside the originals.
void pointerAway()
{
    QCursor::setPos(QPoint(5000, 5000));
    // Lets the window system's news of the move arrive before the paste asks where the pointer is.
    QCoreApplication::processEvents();
}

} // namespace

// Each test builds its own `GroupEditor`, so charts, selections and undo histories start fresh.
// The clipboard, the pointer and the collected messages are shared by the whole process, so a test
// that depends on one of them sets or empties it itself.
class TestGroupEdit : public QObject
{
    Q_OBJECT

private:
    // Holds the run logs and the saved chart, and is removed with its contents when the test
    // object goes.
    QTemporaryDir m_tmp;

private slots:
    // Runs once before the other tests, so the variable is set before the first window exists.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit()); // the run logs
    }

    void commandsAndTheirExactKeys_data()
    {
        // `name` and `menu` are the object names that the test looks up, not the texts the user
        // sees.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("select all") << "mnuSelectAll" << "mnuEdit" << QKeySequence(Qt::CTRL | Qt::Key_A);
        QTest::newRow("copy") << "mnuCopy" << "mnuEdit" << QKeySequence(Qt::CTRL | Qt::Key_C);
        QTest::newRow("cut") << "mnuCut" << "mnuEdit" << QKeySequence(Qt::CTRL | Qt::Key_X);
        QTest::newRow("paste") << "mnuPaste" << "mnuEdit" << QKeySequence(Qt::CTRL | Qt::Key_V);
        QTest::newRow("duplicate") << "mnuDuplicate" << "mnuEdit" << QKeySequence(Qt::CTRL | Qt::Key_D);
        QTest::newRow("delete with lines") << "mnuDeleteWithLines" << "mnuDelete" << QKeySequence(Qt::CTRL | Qt::Key_Delete);
        QTest::newRow("delete and join") << "mnuDeleteAndJoin" << "mnuDelete"
                                         << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete);
    }

    void commandsAndTheirExactKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, menu);
        QFETCH(QKeySequence, keys);
        GroupEditor e;
        // The temporary byte array lives until the end of this statement, which is long enough for
        // the lookup by name.
        QAction *a = e.action(name.toLatin1().constData());
        QVERIFY(a);
        // Exactly one key each: not the platform's lists, which add Shift+Del and Shift+Insert.
        QCOMPARE(a->shortcuts(), QList<QKeySequence>{keys});
        auto *m = e.window.findChild<QMenu *>(menu);
        QVERIFY(m && m->actions().contains(a));
        // A run disables the menu and the key with it.
        e.window.setEditingEnabled(false);
        // A disabled action does not answer its shortcut either, so this one check covers both the
        // menu entry and the key.
        QVERIFY(!a->isEnabled());
        e.window.setEditingEnabled(true);
        QVERIFY(a->isEnabled());
    }

    void rubberBand_data()
    {
        // `band` carries two points rather than an area: the top left is where the button goes
        // down and the bottom right where it comes up. `QRect` keeps both as given, even when the
        // second lies above and left of the first, so it must not be normalized.
        QTest::addColumn<QRect>("band");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("current");
        // Blocks: id1 at (40,40), id2 at (200,40), id3 at (40,200), id4 at (400,300); 70 x 30.
        QTest::newRow("whole blocks") << QRect(QPoint(20, 20), QPoint(300, 100)) << QStringList{"id1", "id2"} << "id2";
        // Overlap is enough, a block need not lie inside. The band covers x 60 to 115 and y 65 to
        // 205: id1 ends at (110,70) and id3 starts at (40,200), so it takes 5 pixels of the height
        // of each, while id2 starts at x 200.
        QTest::newRow("touching corners") << QRect(QPoint(115, 65), QPoint(60, 205)) << QStringList{"id1", "id3"} << "id3";
        // The drag ends at id1, yet id4 becomes the current block: the order of the blocks
        // decides, not the direction of the drag.
        QTest::newRow("dragged up and left") << QRect(QPoint(500, 400), QPoint(30, 30))
                                             << QStringList{"id1", "id2", "id3", "id4"} << "id4";
        // Passes between the rows: the upper blocks end at y 70 and id3 starts at y 200.
        QTest::newRow("nothing") << QRect(QPoint(150, 120), QPoint(350, 180)) << QStringList() << "";
    }

    void rubberBand()
    {
        QFETCH(QRect, band);
        QFETCH(QStringList, selected);
        QFETCH(QString, current);
        GroupEditor e;
        e.add(QStringLiteral("START"), 40, 40);
        e.add(QStringLiteral("DEFINITION"), 200, 40, QStringLiteral("x"), QStringLiteral("1"));
        e.add(QStringLiteral("DEFINITION"), 40, 200, QStringLiteral("y"), QStringLiteral("2"));
        e.add(QStringLiteral("STOP"), 400, 300);

        // The press has to hit empty canvas, or it would take hold of a block. In the "touching
        // corners" row it lands 5 pixels right of id1, whose edge is at x 110.
        e.press(band.topLeft());
        e.moveTo(band.topLeft() + (band.bottomRight() - band.topLeft()) / 2);
        QRubberBand *shown = e.canvas()->findChild<QRubberBand *>();
        QVERIFY(shown && shown->isVisible());
        e.moveTo(band.bottomRight());
        e.release(band.bottomRight());
        // `findChild` would also find a hidden band, so this asks for it to be gone from the
        // canvas, not just out of sight.
        QVERIFY(!e.canvas()->findChild<QRubberBand *>());

        QCOMPARE(e.selectedTags(), selected);
        // `iSelected()` is an element index, so it is turned into a tag here; an empty tag means
        // that no block is current.
        QCOMPARE(e.doc().blockTagAt(e.doc().iSelected()), current);
        QCOMPARE(e.window.scene()->selector()->isVisible(), !current.isEmpty());
        // The current block is marked by the selector and the others by extra frames: four
        // selected blocks give three frames. With none selected the count is held at 0 instead of
        // -1.
        QCOMPARE(e.extraFrames(), std::max(0, int(selected.size()) - 1));
        QCOMPARE(e.lastLog(), QStringLiteral("Επιλογή αντικειμένων: ") + QString::number(selected.size()));
        QVERIFY(!e.doc().bModified());
    }

    void ctrlClickAndSelectAll()
    {
        GroupEditor e;
        cBlock *a = e.add(QStringLiteral("START"), 40, 40);
        cBlock *b = e.add(QStringLiteral("DEFINITION"), 200, 40, QStringLiteral("x"), QStringLiteral("1"));
        cBlock *c = e.add(QStringLiteral("STOP"), 40, 200);
        e.select(a);
        // The steps build on one another, starting with `a` selected alone, so they cannot be
        // reordered. In the last one id3 leaves the set and `a` becomes current again, while the
        // previous block is still `b`, although `b` is no longer selected.
        const struct {
            const cBlock *clicked;
            QStringList selected;
            const cBlock *current;
            const cBlock *previous;
        } steps[] = {
            {b, {"id1", "id2"}, b, a},       // added: it is the block commands act on
            {c, {"id1", "id2", "id3"}, c, b},
            {b, {"id1", "id3"}, c, b},       // taken out: the selected block stays
            {c, {"id1"}, a, b},              // the selected one taken out: the last selected left
        };
        for (const auto &step : steps) {
            QTest::mouseClick(e.canvas(), Qt::LeftButton, Qt::ControlModifier, e.middle(step.clicked));
            QCOMPARE(e.selectedTags(), step.selected);
            QCOMPARE(e.doc().iSelected(), step.current->elementIndex());
            QCOMPARE(e.doc().iPrevSelected(), step.previous->elementIndex());
            QCOMPARE(e.window.scene()->selector()->frame(), SelectionFrames::frameRect(*step.current));
            QCOMPARE(e.extraFrames(), int(step.selected.size()) - 1);
        }
        // Ctrl+click never drags.
        QVERIFY(!e.doc().bModified());

        e.keys(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(e.selectedTags(), (QStringList{"id1", "id2", "id3"}));
        // `a` was current after the last step and still is. A rubber band around the same blocks
        // would have made the last one, id3, current.
        QCOMPARE(e.doc().iSelected(), a->elementIndex());
        QCOMPARE(e.extraFrames(), 2);

        // A plain click selects that block alone, the one selected before it as before.
        e.select(b);
        QCOMPARE(e.selectedTags(), QStringList{"id2"});
        QCOMPARE(e.doc().iSelected(), b->elementIndex());
        QCOMPARE(e.doc().iPrevSelected(), a->elementIndex());
        QCOMPARE(e.extraFrames(), 0);
        // Del keeps its rule: the selected block only.
        e.keys(Qt::Key_A, Qt::ControlModifier);
        e.keys(Qt::Key_Delete, Qt::NoModifier);
        // All three blocks were selected and one is gone, so 3 becomes 2. There are no lines in
        // this chart, so Del has no reason to refuse.
        QCOMPARE(e.doc().theBlockCollection.Count(), 2);
    }

    void groupDragAndItsUndo()
    {
        GroupEditor e;
        // Switched on so that the line count below can show that a group drag does not set it off.
        e.window.setAutoConnect(true);
        cBlock *a = e.add(QStringLiteral("START"), 100, 100);
        cBlock *b = e.add(QStringLiteral("DEFINITION"), 100, 200, QStringLiteral("x"), QStringLiteral("1"));
        cBlock *c = e.add(QStringLiteral("STOP"), 400, 400);
        cLine *ab = e.join(a, b);
        cLine *bc = e.join(b, c);
        const QString before = e.text();
        // Band around a and b.
        e.drag(QPoint(80, 80), QPoint(300, 250));
        QCOMPARE(e.selectedTags(), (QStringList{"id1", "id2"}));

        // Pressing a block that is already in the set keeps the set, so both move by (30,20): `a`
        // goes from (100,100) to (130,120) and `b` from (100,200) to (130,220).
        e.drag(e.middle(a), e.middle(a) + QPoint(30, 20));
        QCOMPARE(a->shapeLeft(), 130.0f);
        QCOMPARE(a->shapeTop(), 120.0f);
        QCOMPARE(b->shapeLeft(), 130.0f);
        QCOMPARE(b->shapeTop(), 220.0f);
        QCOMPARE(c->shapeLeft(), 400.0f);
        // The line leaves `a` at the middle of its lower edge: 130 + 35 = 165 and 120 + 30 = 150.
        QCOMPARE(ab->geometry().p1, QPointF(165, 150));
        // This one leaves `b` at the middle of its right edge, 130 + 70 = 200 and 220 + 15 = 235.
        // Its other end did not move, so a line with a single end in the group has to follow too.
        QCOMPARE(bc->geometry().p1.toPoint(), QPoint(200, 235));
        // Both blocks moved, but in one undo step.
        QCOMPARE(e.doc().history().count(), 1);
        QCOMPARE(e.doc().theLineCollection.Count(), 2); // no auto-connect after a group drag
        QCOMPARE(e.selectedTags(), (QStringList{"id1", "id2"}));
        QCOMPARE(e.extraFrames(), 1);
        // Taking hold of `a` made it the current block, so the one extra frame is that of `b`, and
        // it has followed the block to its new place.
        QCOMPARE(e.window.selectionFrames()->frameOf(b->elementIndex())->frame(), SelectionFrames::frameRect(*b));

        e.keys(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.text(), before);
        QCOMPARE(ab->geometry().p1, QPointF(135, 130));
        QVERIFY(!e.doc().canUndo());
        // Undoing back to the starting point also takes back the modified mark.
        QVERIFY(!e.doc().bModified());
        e.keys(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(b->shapeTop(), 220.0f);
    }

    void copyAndPasteBetweenTwoWindows()
    {
        GroupEditor from;
        cBlock *start = from.add(QStringLiteral("START"), 40, 40);
        cBlock *d = from.add(QStringLiteral("IF_LESS"), 40, 120, QStringLiteral("x"), QStringLiteral("3"));
        cBlock *out = from.add(QStringLiteral("OUTPUT"), 240, 200, QStringLiteral("x\r\ny"));
        cBlock *alone = from.add(QStringLiteral("STOP"), 500, 500);
        // Colour and width are set away from what `add` gives, so that a paste which fell back to
        // defaults would show.
        out->setBGColor(0x00FFCC);
        out->setShapeWidth(140);
        from.join(start, d);
        from.join(d, out, QStringLiteral("Ναι"));
        // This line has one end outside the copied blocks and so is not copied: the text checked
        // below announces 3 shapes but 2 lines.
        from.join(out, alone);
        from.drag(QPoint(20, 20), QPoint(400, 260)); // start, decision and output
        QCOMPARE(from.selectedTags().size(), 3);
        from.keys(Qt::Key_C, Qt::ControlModifier);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat(ChartClipboard::mimeType()));
        QVERIFY(data->text().startsWith(QStringLiteral("3") + ProjectFile::separator() + QStringLiteral("SHAPES\r\n2")));
        // The clipboard holds the same chart twice, as encoded bytes under the program's own
        // format and as plain text. Decoded, the two must agree.
        QCOMPARE(CodePage::decodeFile(data->data(ChartClipboard::mimeType())), data->text());
        const QString copied = data->text();

        GroupEditor to;
        to.add(QStringLiteral("START"), 300, 20);
        to.add(QStringLiteral("DEFINITION"), 300, 100, QStringLiteral("id3"), QStringLiteral("0"));
        pointerAway();
        to.keys(Qt::Key_V, Qt::ControlModifier);
        // The start block stays out, and the message says why.
        QCOMPARE(GroupEditor::takeMessages(), kHasStart);
        // Two blocks were there and two arrive, as the start block is refused. Its line to the
        // decision is dropped with it, which leaves the "Ναι" line as the one pasted line.
        QCOMPARE(to.doc().theBlockCollection.Count(), 4);
        QCOMPARE(to.doc().theLineCollection.Count(), 1);
        QCOMPARE(to.doc().history().count(), 1);
        // New tags, fields, sizes and colours kept, 20 pixels down and right.
        const cBlock *pd = to.doc().theBlockCollection.item(3);
        const cBlock *pout = to.doc().theBlockCollection.item(4);
        // In the source the decision was id2 and the output id3; here they become id3 and id4.
        // Since id3 now means another block, the ends of the line have to be translated along with
        // the tags, as checked further down.
        QCOMPARE(pd->TagID(), QStringLiteral("id3"));
        QCOMPARE(pout->TagID(), QStringLiteral("id4"));
        QCOMPARE(pd->zAction, d->zAction);
        QCOMPARE(pd->zParam2, QStringLiteral("3"));
        QCOMPARE(pout->zParam1, QStringLiteral("x\r\ny"));
        QCOMPARE(pout->BGColor(), 0x00FFCC);
        QCOMPARE(pout->shapeWidth(), 140);
        // 40 + 20 = 60 and 120 + 20 = 140, measured from the place in the source chart.
        QCOMPARE(QPointF(pd->shapeLeft(), pd->shapeTop()), QPointF(60, 140));
        QCOMPARE(QPointF(pout->shapeLeft(), pout->shapeTop()), QPointF(260, 220));
        const cLine *branch = to.doc().theLineCollection.item(1);
        QCOMPARE(branch->sFrom(), QStringLiteral("id3"));
        QCOMPARE(branch->sTo(), QStringLiteral("id4"));
        QCOMPARE(branch->sCaption(), QStringLiteral("Ναι"));
        // The pasted blocks are the selection.
        QCOMPARE(to.selectedTags(), (QStringList{"id3", "id4"}));
        // Of the pasted blocks the last one becomes current.
        QCOMPARE(to.doc().iSelected(), pout->elementIndex());

        // The saved file holds the result.
        const QString path = m_tmp.filePath(QStringLiteral("pasted.brv"));
        QVERIFY(to.window.save_FILE(path));
        GroupEditor reread;
        QVERIFY(reread.window.load_FILE(path));
        QCOMPARE(reread.text(), to.text());
        // The parameter contains a line break, which must come back from the file as part of one
        // field and not as the end of it.
        QCOMPARE(reread.doc().theBlockCollection.item(4)->zParam1, QStringLiteral("x\r\ny"));
        QCOMPARE(reread.doc().theLineCollection.item(1)->sCaption(), QStringLiteral("Ναι"));

        // Again, at the pointer: the top-left of the blocks lands under it.
        QCursor::setPos(to.canvas()->mapToGlobal(to.view(QPointF(500, 300))));
        // The new pointer position has to be known before the key arrives, or the paste could
        // still go by the old one.
        QCoreApplication::processEvents();
        to.keys(Qt::Key_V, Qt::ControlModifier);
        // The start block is refused again; its message is taken away so that it does not turn up
        // in a later check.
        GroupEditor::takeMessages();
        QCOMPARE(to.doc().theBlockCollection.Count(), 6);
        const cBlock *atPointer = to.doc().theBlockCollection.item(5);
        // The refused start block does not count for the corner. The decision at (40,120) is the
        // top left of what is pasted and lands on the pointer; measured from the start block at
        // (40,40) it would have come to (500,380).
        QCOMPARE(QPointF(atPointer->shapeLeft(), atPointer->shapeTop()), QPointF(500, 300));

        // One undo step each.
        to.keys(Qt::Key_Z, Qt::ControlModifier);
        to.keys(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(to.doc().theBlockCollection.Count(), 2);
        QCOMPARE(to.doc().theLineCollection.Count(), 0);

        // A copy into the chart it came from, and a duplicate: both keep the clipboard.
        pointerAway();
        from.select(out);
        from.keys(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(from.doc().theBlockCollection.Count(), 5);
        const cBlock *dup = from.doc().theBlockCollection.item(5);
        QCOMPARE(QPointF(dup->shapeLeft(), dup->shapeTop()), QPointF(260, 220));
        // A duplicate must not go by way of the clipboard, which still holds the three blocks
        // copied earlier.
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->text(), copied);

        // Cut: the blocks and their lines go in one step.
        from.drag(QPoint(20, 20), QPoint(150, 180));
        from.keys(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(from.doc().theBlockCollection.Count(), 3);
        // Of the three lines, two touch the cut blocks and go with them; the one from the output
        // to the stop block remains.
        QCOMPARE(from.doc().theLineCollection.Count(), 1);
        from.keys(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(from.doc().theBlockCollection.Count(), 5);
        QCOMPARE(from.doc().theLineCollection.Count(), 3);
    }

    void dropOntoADecisionsYesLine_data()
    {
        // The test reads `how` by its parts: it starts with "place" or "drag", and may end with
        // "shift" or "cancelled". A new row has to keep to these words.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("spliced");
        QTest::newRow("placed from the toolbar") << "place" << true;
        QTest::newRow("placed with Shift") << "place shift" << false;
        QTest::newRow("placement dialog cancelled") << "place cancelled" << false;
        QTest::newRow("block dragged onto it") << "drag" << true;
        QTest::newRow("dragged, dropped with Shift") << "drag shift" << false;
    }

    void dropOntoADecisionsYesLine()
    {
        QFETCH(QString, how);
        QFETCH(bool, spliced);
        GroupEditor e;
        e.window.setAutoConnect(true); // does not also run for a splice
        cBlock *d = e.add(QStringLiteral("IF_LESS"), 100, 100, QStringLiteral("x"), QStringLiteral("3"));
        cBlock *x = e.add(QStringLiteral("STOP"), 100, 300);
        cBlock *no = e.add(QStringLiteral("STOP"), 400, 100);
        cBlock *loose = e.add(QStringLiteral("INTERSECTION"), 400, 400);
        e.join(d, x, QStringLiteral("Ναι"));
        e.join(d, no, QStringLiteral("Όχι"));
        const QString before = e.text();
        const cLine *yes = e.doc().theLineCollection.item(1);
        // A point 2 pixels beside the "Ναι" line, a quarter of the way down (away from its label,
        // which takes presses for itself).
        const QPointF mid = yes->geometry().p1 + (yes->geometry().p2 - yes->geometry().p1) / 4 + QPointF(2, 0);
        // Kept from before the drop, to check afterwards that the line was redirected and not
        // replaced by a new one.
        const int yesElement = yes->elementIndex();

        const bool shift = how.endsWith(QLatin1String("shift"));
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        QString newTag;
        if (how.startsWith(QLatin1String("place"))) {
            const bool cancelled = how.endsWith(QLatin1String("cancelled"));
            // Stands in for the dialog. Returning without filling in the block counts as
            // cancelling. The lambda refers to `cancelled`, which ends with this branch, so no
            // placement may be started after it.
            e.window.setPlacementDialog([&](const QString &, cBlock *b) {
                if (cancelled)
                    return;
                b->zAction = QStringLiteral("DEFINITION");
                b->zParam1 = QStringLiteral("y");
                b->zParam2 = QStringLiteral("1");
                b->setCaptionToAction();
            });
            e.select(loose);
            QTest::mouseClick(e.window.fraToolBar1()->button(QStringLiteral("ACTION")), Qt::LeftButton);
            // The line the placement would go into is shown as the pointer comes near it.
            e.moveTo(e.view(mid) + QPoint(0, 20), mods, Qt::NoButton);
            // 0 means that no line is marked as the target.
            QCOMPARE(e.window.gestures()->dropTargetElement(), 0);
            e.moveTo(e.view(mid), mods, Qt::NoButton);
            // With Shift held the line is not offered even when the pointer is right at it.
            QCOMPARE(e.window.gestures()->dropTargetElement(), shift ? 0 : yesElement);
            QTest::mouseClick(e.canvas(), Qt::LeftButton, mods, e.view(mid));
            QCOMPARE(e.window.gestures()->dropTargetElement(), 0);
            // The chart already has id1 to id4, so a placed block gets id5. A cancelled one leaves
            // no block behind and so has no tag.
            newTag = cancelled ? QString() : QStringLiteral("id5");
        } else {
            e.press(e.middle(loose));
            for (int i = 1; i <= 4; ++i)
                e.moveTo(e.middle(loose) + (e.view(mid) - e.middle(loose)) * i / 4, mods);
            // Checked while the button is still down, because the mark is cleared on release.
            QCOMPARE(e.window.gestures()->dropTargetElement(), shift ? 0 : yesElement);
            e.release(e.view(mid), mods);
            QCOMPARE(e.window.gestures()->dropTargetElement(), 0);
            // A dragged block is the same block afterwards, so it keeps its tag.
            newTag = loose->TagID();
        }
        GroupEditor::takeMessages();

        const Line_Collection &lines = e.doc().theLineCollection;
        if (spliced) {
            // Two lines become three: the "Ναι" line now ends at the new block, the "Όχι" line
            // stays second, and the continuation is added third. The continuation has no caption,
            // as "Ναι" belongs to the decision's exit alone.
            QCOMPARE(lines.Count(), 3);
            // The line leaving the decision keeps its place and its "Ναι"; a new one goes on.
            QCOMPARE(lines.item(1)->sFrom(), d->TagID());
            QCOMPARE(lines.item(1)->sTo(), newTag);
            QCOMPARE(lines.item(1)->sCaption(), QStringLiteral("Ναι"));
            QCOMPARE(lines.item(1)->elementIndex(), yesElement);
            QCOMPARE(lines.item(3)->sFrom(), newTag);
            QCOMPARE(lines.item(3)->sTo(), x->TagID());
            QCOMPARE(lines.item(3)->sCaption(), QString());
            QCOMPARE(e.lastLog(), QStringLiteral("Παρεμβολή αντικειμένου σε γραμμή"));
        } else {
            // Auto-connect may have joined the placed block; the decision's lines are untouched.
            QCOMPARE(lines.item(1)->sTo(), x->TagID());
            QCOMPARE(lines.item(1)->sCaption(), QStringLiteral("Ναι"));
            QCOMPARE(lines.item(2)->sTo(), no->TagID());
        }
        // A splice and the placement or drag it ends are one step.
        if (spliced)
            QCOMPARE(e.doc().history().count(), 1);
        // A loop, because the number of steps differs: none after a cancelled placement, one after
        // a splice, and possibly a further one where auto-connect joined the block.
        while (e.doc().canUndo())
            e.keys(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.text(), before);
        QVERIFY(!e.doc().bModified());
    }

    void deleteWithLinesAndDeleteAndJoin_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("deleted");
        // The order counts. Lines that survive keep their places, and a line made by joining comes
        // last.
        QTest::addColumn<QStringList>("linesAfter"); // "from>to:caption" in order
        // Chart: id1 START -> id2 IF_LESS -Ναι-> id3 -> id4 -> id5 STOP; id2 -Όχι-> id6;
        //        id6 (one line in) -> id1 and id6 -> id5 (two lines out).
        QTest::newRow("with lines") << "mnuDeleteWithLines" << QStringList{"id3"}
                                    << QStringList{"id1>id2:", "id4>id5:", "id2>id6:Όχι", "id6>id1:", "id6>id5:"};
        // Deleting id3 takes id2>id3 and id3>id4 away. The new line goes from id2 to id4 and takes
        // its caption from the line that came in, so the decision does not lose its "Ναι" exit.
        QTest::newRow("join keeps Ναι") << "mnuDeleteAndJoin" << QStringList{"id3"}
                                        << QStringList{"id1>id2:", "id4>id5:", "id2>id6:Όχι", "id6>id1:", "id6>id5:",
                                                       "id2>id4:Ναι"};
        // Both blocks go, with the three lines that touch them, and one line bridges the whole gap
        // from id2 to id5: 7 - 3 + 1 = 5.
        QTest::newRow("join through a chain") << "mnuDeleteAndJoin" << QStringList{"id3", "id4"}
                                              << QStringList{"id1>id2:", "id2>id6:Όχι", "id6>id1:", "id6>id5:",
                                                             "id2>id5:Ναι"};
        // With two ways out there is no single block to join id2 to, so id6 goes with its three
        // lines and nothing takes their place.
        QTest::newRow("two out: not joined") << "mnuDeleteAndJoin" << QStringList{"id6"}
                                             << QStringList{"id1>id2:", "id2>id3:Ναι", "id3>id4:", "id4>id5:"};
    }

    void deleteWithLinesAndDeleteAndJoin()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, linesAfter);
        GroupEditor e;
        // Slot 0 stays empty so that `b[n]` is the block with tag idn.
        cBlock *b[7] = {};
        b[1] = e.add(QStringLiteral("START"), 100, 20);
        b[2] = e.add(QStringLiteral("IF_LESS"), 100, 100, QStringLiteral("x"), QStringLiteral("3"));
        b[3] = e.add(QStringLiteral("DEFINITION"), 100, 200, QStringLiteral("x"), QStringLiteral("1"));
        b[4] = e.add(QStringLiteral("DEFINITION"), 100, 300, QStringLiteral("y"), QStringLiteral("2"));
        b[5] = e.add(QStringLiteral("STOP"), 100, 400);
        b[6] = e.add(QStringLiteral("DEFINITION"), 400, 200, QStringLiteral("z"), QStringLiteral("3"));
        e.join(b[1], b[2]);
        e.join(b[2], b[3], QStringLiteral("Ναι"));
        e.join(b[3], b[4]);
        e.join(b[4], b[5]);
        e.join(b[2], b[6], QStringLiteral("Όχι"));
        e.join(b[6], b[1]);
        e.join(b[6], b[5]);
        const QString before = e.text();
        // A plain click starts the selection anew, and the Ctrl+clicks after it add the remaining
        // blocks.
        e.select(e.doc().theBlockCollection.item(deleted.first()));
        for (int i = 1; i < deleted.size(); ++i)
            QTest::mouseClick(e.canvas(), Qt::LeftButton, Qt::ControlModifier,
                              e.middle(e.doc().theBlockCollection.item(deleted[i])));

        // Del alone refuses a block with lines, as always.
        e.keys(Qt::Key_Delete, Qt::NoModifier);
        // Every row deletes blocks that have lines, so the count must still be 6. The refusal must
        // not leave an undo step either, since the history is expected to hold just one after the
        // real command.
        QCOMPARE(e.doc().theBlockCollection.Count(), 6);
        QVERIFY(!GroupEditor::takeMessages().isEmpty());

        const Qt::KeyboardModifiers mods = command == QLatin1String("mnuDeleteAndJoin")
                                             ? Qt::ControlModifier | Qt::ShiftModifier
                                             : Qt::ControlModifier;
        e.keys(Qt::Key_Delete, mods);
        QCOMPARE(e.doc().theBlockCollection.Count(), 6 - deleted.size());
        for (const QString &tag : deleted)
            QVERIFY(!e.doc().theBlockCollection.item(tag));
        QStringList lines;
        for (const cLine *l : e.doc().theLineCollection.lines())
            lines << l->sFrom() + QLatin1Char('>') + l->sTo() + QLatin1Char(':') + l->sCaption();
        QCOMPARE(lines, linesAfter);
        // Blocks, lines and a joining line change together as one undo step.
        QCOMPARE(e.doc().history().count(), 1);
        QVERIFY(!e.window.scene()->selector()->isVisible());

        e.keys(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.text(), before);
        QVERIFY(!e.doc().bModified());
        // The element index of the restored block must lead to its item on the canvas again, and
        // that item must be shown.
        for (const QString &tag : deleted)
            QVERIFY(e.window.scene()->blockItem(e.doc().theBlockCollection.item(tag)->elementIndex())->isVisible());
        e.keys(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e.doc().theLineCollection.Count(), linesAfter.size());
    }

    void pastingWhatIsNotAChart_data()
    {
        // An empty `mime` puts the content on the clipboard as plain text, otherwise it goes under
        // the named format.
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Taken from the project format itself, so that the rows fail for the damage they describe
        // and not for a wrong separator.
        const QByteArray sep = ProjectFile::separator().toLatin1();
        QTest::newRow("plain text") << "" << QByteArray("x <- 5\r\nprint x") << kNotAChart;
        QTest::newRow("empty clipboard") << "" << QByteArray() << kNotAChart;
        // The length is given because the data has a zero byte in it: 3 bytes and the 7 letters
        // make 10. Without it the array would end after the second byte.
        QTest::newRow("chart format, other bytes") << ChartClipboard::mimeType() << QByteArray("\xff\xfe\x00garbage", 10)
                                                   << kNotAChart;
        // Announces three shapes but stops within the first.
        QTest::newRow("cut short") << "" << QByteArray("3" + sep + "SHAPES\r\n0" + sep + "LINES\r\nid1\r\n2\r\n")
                                   << kUnreadable;
        // The announced count has no shapes behind it, so reading must end with the message and
        // not rely on the number.
        QTest::newRow("count too large") << "" << QByteArray("99999" + sep + "SHAPES\r\n0\r\n") << kUnreadable;
        // The one block is id1, but the line runs from id1 to id9, a tag that no block in the data
        // has. The block must not be pasted without its line.
        QTest::newRow("line to a missing block")
            << ChartClipboard::mimeType()
            << QByteArray("1" + sep + "SHAPES\r\n1" + sep + "LINES\r\nid1\r\n0\r\n0\r\n0\r\n70\r\n30\r\n0\r\n0\r\n0\r\n"
                          "-\r\n-\r\nSTOP\r\n\r\n\r\n\r\n  \r\n----\r\nid1,id9\r\nreserved 1\r\n\r\n")
            << kUnreadable;
    }

    void pastingWhatIsNotAChart()
    {
        QFETCH(QString, mime);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        GroupEditor e;
        cBlock *a = e.add(QStringLiteral("START"), 40, 40);
        e.select(a);
        const QString before = e.text();
        auto *data = new QMimeData;
        if (mime.isEmpty())
            data->setText(QString::fromUtf8(content));
        else
            data->setData(mime, content);
        // The clipboard takes ownership of `data` here, so the test must not delete it.
        QGuiApplication::clipboard()->setMimeData(data);
        pointerAway();
        e.keys(Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(GroupEditor::takeMessages().startsWith(message), qPrintable(message));
        // A refused paste leaves no trace: the chart is as it was, there is no undo step, and the
        // same block stays current.
        QCOMPARE(e.text(), before);
        QVERIFY(!e.doc().canUndo());
        QCOMPARE(e.doc().iSelected(), a->elementIndex());
    }

    void autoConnectShowsWhatItJoined()
    {
        GroupEditor e;
        cBlock *start = e.add(QStringLiteral("START"), 40, 40);
        // Fills in the block as the user would in the dialog; the caption made from these fields,
        // x<-5, appears in the status message below.
        e.window.setPlacementDialog([&](const QString &, cBlock *b) {
            b->zAction = QStringLiteral("DEFINITION");
            b->zParam1 = QStringLiteral("x");
            b->zParam2 = QStringLiteral("5");
            b->setCaptionToAction();
        });
        e.window.setAutoConnect(true);
        // The selected block is the one that the new block gets joined from, so it has to be
        // chosen before placing.
        e.select(start);
        QTest::mouseClick(e.window.fraToolBar1()->button(QStringLiteral("ACTION")), Qt::LeftButton);
        e.click(QPoint(40, 140));
        QCOMPARE(e.doc().theLineCollection.Count(), 1);
        QStatusBar *bar = e.window.statusBar();
        QCOMPARE(bar->currentMessage(), QStringLiteral("Σύνδεση: Αρχή → x<-5"));
        // The flash is on the new line itself, found by its element index.
        QCOMPARE(e.window.autoConnectFeedback()->flashingElement(), e.doc().theLineCollection.item(1)->elementIndex());
        // Runs the event loop until the flash has ended by itself. The 20 seconds are an upper
        // limit for slow machines, not a wait that is always spent.
        QTRY_COMPARE_WITH_TIMEOUT(e.window.autoConnectFeedback()->flashingElement(), 0, 20000);
        // The bar lies below the canvas, whose origin stays where it was.
        QVERIFY(bar->geometry().top() >= e.window.canvas()->mapTo(&e.window, QPoint(0, e.window.canvas()->height())).y());
        // The top left pixel still shows the chart's origin, so the message did not scroll or push
        // the drawing.
        QCOMPARE(e.window.canvas()->mapToScene(QPoint(0, 0)), QPointF(0, 0));
    }
};

// Supplies `main` with the application object that widgets need. The include after it is required
// because a class with `Q_OBJECT` is defined in a .cpp file.
QTEST_MAIN(TestGroupEdit)
#include "tst_groupedit.moc"
