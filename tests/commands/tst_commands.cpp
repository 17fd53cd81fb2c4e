// Editing through commands: every command applied, undone and redone against the saved text of
// the chart, the refusals that leave the chart and the history alone, the rules of connecting,
// the dirty flag along the history, the selection around steps, merged drags, groups, and the
// history emptied by a load.
#include "commands/captionlines.h"
#include "commands/connectblocks.h"
#include "commands/deleteblock.h"
#include "commands/deletelines.h"
#include "commands/deletewithlines.h"
#include "commands/moveblock.h"
#include "commands/moveblocks.h"
#include "commands/pasteblocks.h"
#include "commands/placeblock.h"
#include "commands/resizeblock.h"
#include "commands/setblockcolour.h"
#include "commands/setblockcontent.h"
#include "commands/spliceblock.h"
#include "fixedmeasurer.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace brenvo;

namespace {

// The refusal tests compare these texts whole, so rewording a message in a command means changing
// it here too.
const QString kTwoObjects = QStringLiteral("Πρέπει να επιλεχθούν δύο αντικείμενα!");
const QString kAlreadyJoined = QStringLiteral("Τα αντικείμενα είναι ήδη συνδεδεμένα!");
const QString kLinked = QStringLiteral("Δεν είναι εφικτή η διαγραφή διασυνδεδεμένου αντικειμένου.");
const QString kNoLine = QStringLiteral("Δεν είναι εφικτός ο προσδιορισμός της γραμμής που θέλετε να διαγραφεί.");

using MakeCommand = std::function<std::unique_ptr<ChartCommand>()>;

// A small chart built as a load builds it: a start block, a definition, a decision with a Yes
// branch to the end and a No branch back to the definition, a free circle and a free output.
struct Fixture {
    // The order of the members matters. The document is handed the address of the measurer and the
    // spy listens to the document, so each is declared after what it uses and destroyed before it.
    FixedMeasurer measurer;
    Document doc;
    QSignalSpy messages{&doc, &Document::messageRaised};

    Fixture()
    {
        doc.setMeasurer(&measurer);
        block(QStringLiteral("id1"), 2, 100, 20, QStringLiteral("START"));
        block(QStringLiteral("id2"), 0, 100, 100, QStringLiteral("DEFINITION"), QStringLiteral("x"), QStringLiteral("5"));
        block(QStringLiteral("id3"), 92, 80, 180, QStringLiteral("IF_LESS"), QStringLiteral("x"), QStringLiteral("9"));
        block(QStringLiteral("id4"), 2, 100, 280, QStringLiteral("STOP"));
        block(QStringLiteral("id5"), 3, 300, 100, QStringLiteral("INTERSECTION"));
        block(QStringLiteral("id6"), 91, 300, 200, QStringLiteral("OUTPUT"), QStringLiteral("Γεια"));
        line(QStringLiteral("id1"), QStringLiteral("id2"));
        line(QStringLiteral("id2"), QStringLiteral("id3"));
        line(QStringLiteral("id3"), QStringLiteral("id4"), QStringLiteral("Ναι"));
        line(QStringLiteral("id3"), QStringLiteral("id2"), QStringLiteral("Όχι"));
        // Filling the collections directly bypasses the history, so a fresh fixture has nothing to
        // undo. Clearing the flag here lets the tests read a set flag as the work of their own
        // commands.
        doc.setModified(false);
    }
    void block(const QString &tag, int shape, float x, float y, const QString &action,
               const QString &p1 = QString(), const QString &p2 = QString())
    {
        // The blocks are added in the order of their tags, so id1 to id6 are elements 1 to 6.
        // Tests that select by number, as in setSelected(2), depend on this.
        cBlock *b = doc.theBlockCollection.AddShape(shape, tag, x, y);
        b->zAction = action;
        b->zParam1 = p1;
        b->zParam2 = p2;
        b->setCaptionToAction();
    }
    void line(const QString &from, const QString &to, const QString &caption = QString())
    {
        // A failed QVERIFY returns only from this helper. The test is marked as failed, but the
        // constructor and the test body go on.
        QVERIFY(doc.theLineCollection.AddLine(from, to, caption));
    }
    QString text() const { return ProjectFile::serialize(doc); }
    // Element counters and the tags of every element, which a faithful undo also restores.
    QString elements() const
    {
        // Elements count from 1. For the untouched fixture the result is six block tags, the
        // element numbers of the four lines in their order, and the line counter, so a line put
        // back in another place or under another number shows up.
        QStringList out;
        const Block_Collection &blocks = doc.theBlockCollection;
        for (int i = 1; i <= blocks.iShapeCount(); ++i)
            out << blocks.elementTag(i);
        for (const cLine *l : doc.theLineCollection.lines())
            out << QString::number(l->elementIndex());
        out << QString::number(doc.theLineCollection.iLineCount());
        return out.join(QLatin1Char(' '));
    }
    QStringList messageTexts() const
    {
        QStringList out;
        // Each entry of the spy holds the arguments of one signal; the first is the message text.
        for (const auto &m : messages)
            out << m.at(0).toString();
        return out;
    }
    // Positions count from 1: the fixture's lines are 1 to 4, so the first line a test adds is
    // lineAt(5).
    const cLine *lineAt(int position) const { return doc.theLineCollection.item(position); }
};

BlockContent content(const char *action, const char *p1 = "", const char *p2 = "", const char *p3 = "")
{
    // The texts are read as UTF-8 because the rows pass Greek literals. A parameter left out
    // becomes an empty string.
    return BlockContent{QString::fromUtf8(action), QString::fromUtf8(p1), QString::fromUtf8(p2), QString::fromUtf8(p3)};
}

// A block as a paste brings it.
cBlock::State pastedBlock(const char *tag, const char *action, float x, float y)
{
    // The state is filled by hand, size and colour included, because a paste brings finished
    // blocks and not just an action to be laid out.
    cBlock::State s;
    s.tag = QString::fromLatin1(tag);
    s.zAction = QString::fromLatin1(action);
    s.caption = s.zAction;
    s.shape = 0;
    s.left = x;
    s.top = y;
    s.width = 80;
    s.height = 30;
    s.bgColor = 0x00FFCC;
    s.visible = true;
    return s;
}

} // namespace

// Qt Test keeps its table cells as meta-type values, so the factory type must be declared, and at
// global scope. The rows hold factories and not commands because a command is a unique_ptr, which
// cannot be copied into a table and is used up by apply().
Q_DECLARE_METATYPE(MakeCommand)

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandUndoesAndRedoesExactly_data()
    {
        QTest::addColumn<MakeCommand>("make");
        // The parameter type turns each lambda into a MakeCommand. Streaming a bare lambda into
        // the row would give a type that does not match the column.
        auto row = [](const char *name, MakeCommand make) { QTest::newRow(name) << make; };
        // The lambdas capture these tags by value: they run later, in the test itself, when the
        // locals of this function are gone.
        const QString t1 = QStringLiteral("id1"), t2 = QStringLiteral("id2"), t3 = QStringLiteral("id3");
        const QString t4 = QStringLiteral("id4"), t5 = QStringLiteral("id5"), t6 = QStringLiteral("id6");
        // The fixture ends at id6, so id7 is the first free tag for rows that add a block.
        row("place a start block", [] { return std::make_unique<PlaceBlock>(QStringLiteral("START"), QStringLiteral("id7"), 10, 10); });
        row("place a junction", [] { return std::make_unique<PlaceBlock>(QStringLiteral("INTERSECTION"), QStringLiteral("id7"), -5.5f, 3); });
        row("place with dialog content", [] {
            return std::make_unique<PlaceBlock>(QStringLiteral("ACTION"), QStringLiteral("id7"), 400, 40,
                                                content("ADD", "a", "b", "a very long result name"));
        });
        row("move", [t2] { return std::make_unique<MoveBlock>(t2, 130.25f, -40); });
        row("connect", [t4, t1] { return std::make_unique<ConnectBlocks>(t4, t1); });
        row("connect a decision's further branch", [t3, t6] { return std::make_unique<ConnectBlocks>(t3, t6); });
        row("delete a free block", [t5] { return std::make_unique<DeleteBlock>(t5); });
        // The fixture has a line from id2 to id3 and another from id3 back to id2. One command
        // takes both away, and one undo must return both to their old positions.
        row("delete lines both ways", [t3, t2] { return std::make_unique<DeleteLines>(t3, t2); });
        // The blocks are named against the direction of the line, which runs from id1 to id2, so
        // their order does not matter. As this is the first line, undo has to insert it at the
        // front; appending it would change the saved text.
        row("delete the first line", [t1, t2] { return std::make_unique<DeleteLines>(t2, t1); });
        row("caption lines both ways", [t2, t3] { return std::make_unique<CaptionLines>(t2, t3, QStringLiteral("βρόχος")); });
        // An empty caption is a real change here, because the line carries Ναι. The blocks are
        // again given end first.
        row("clear a caption", [t3, t4] { return std::make_unique<CaptionLines>(t4, t3, QString()); });
        row("widen", [t2] { return std::make_unique<ResizeBlock>(t2, ResizeBlock::Side::Width, 150); });
        row("a circle stays round", [t5] { return std::make_unique<ResizeBlock>(t5, ResizeBlock::Side::Height, 30); });
        row("text colour", [t1] { return std::make_unique<SetBlockColour>(t1, SetBlockColour::Part::Text, 255); });
        row("fill colour", [t1] { return std::make_unique<SetBlockColour>(t1, SetBlockColour::Part::Fill, 65280); });
        row("border colour", [t1] { return std::make_unique<SetBlockColour>(t1, SetBlockColour::Part::Border, 16711680); });
        row("content that widens the block", [t2] {
            return std::make_unique<SetBlockContent>(t2, content("DEFINITION", "όνομα", "\"κείμενο\r\nμε αλλαγή γραμμής\""));
        });
        row("content of a window block", [t6] {
            return std::make_unique<SetBlockContent>(t6, content("WINDOW", "4000|3000|", "", "load|resize|"));
        });
        row("move several", [t2, t3, t5] { return std::make_unique<MoveBlocks>(QStringList{t2, t3, t5}, 12.5f, -3); });
        // The position given to SpliceBlock counts from 0, unlike lineAt(): 2 is the third line,
        // from id3 to id4. The two tags repeat the ends of that line so that the command can tell
        // whether it still has the right one.
        row("splice a free block into a Yes branch", [t5, t3, t4] { return std::make_unique<SpliceBlock>(t5, 2, t3, t4); });
        // id2 has three lines, one from id1, one to id3 and one back from id3. They go with the
        // block, and undo must bring all of them back in their places.
        row("delete with lines", [t2] { return std::make_unique<DeleteWithLines>(QStringList{t2}, false); });
        // The tags are given out of chart order and include the unconnected id5. Of the chain from
        // id1 to id4 only the two ends remain, which are the blocks left to join.
        row("delete several and join", [t2, t3, t5] {
            return std::make_unique<DeleteWithLines>(QStringList{t5, t3, t2}, true);
        });
        // id4 has a line in but none out, so the join has no second end. The command must still
        // delete the block and its line.
        row("delete and join an end block: nothing to join", [] {
            return std::make_unique<DeleteWithLines>(QStringList{QStringLiteral("id4")}, true);
        });
        // Both ends of the pasted line are new blocks, so the line can only be added after them,
        // and undo has to take away all three.
        row("paste blocks and their line", [] {
            return std::make_unique<PasteBlocks>(
                std::vector<cBlock::State>{pastedBlock("id7", "STOP", 500, 40), pastedBlock("id8", "STOP", 500, 140)},
                std::vector<PasteBlocks::Line>{{QStringLiteral("id7"), QStringLiteral("id8"), QStringLiteral("Ναι")}});
        });
    }

    void everyCommandUndoesAndRedoesExactly()
    {
        QFETCH(MakeCommand, make);
        Fixture f;
        const QString before = f.text();
        // The saved text alone would not show a changed element number, so the numbering is kept
        // and compared beside it.
        const QString elementsBefore = f.elements();
        QVERIFY(f.doc.apply(make()));
        const QString after = f.text();
        const QString elementsAfter = f.elements();
        // A command that did nothing would pass each of the undo checks below, so a visible change
        // is required first.
        QVERIFY(after != before);
        QVERIFY(f.doc.bModified());
        QVERIFY(f.doc.canUndo());

        f.doc.undo();
        QCOMPARE(f.text(), before);
        QCOMPARE(f.elements(), elementsBefore);
        // The fixture started unmodified, so undoing the only step must clear the flag as well.
        QVERIFY(!f.doc.bModified());
        QVERIFY(!f.doc.canUndo());
        QVERIFY(f.doc.canRedo());

        f.doc.redo();
        // Redo must give the very text and numbering of the first run, not just a similar chart:
        // later steps in a history were made against exactly that state.
        QCOMPARE(f.text(), after);
        QCOMPARE(f.elements(), elementsAfter);
        QVERIFY(f.doc.bModified());

        // A second undo shows that redo left the command with what it needs to be undone again.
        f.doc.undo();
        QCOMPARE(f.text(), before);
        // Lines are routed again after the undo: every line still has both ends on blocks.
        QString error;
        QVERIFY2(f.doc.theLineCollection.updateAllLines(&error), qPrintable(error));
        // A command that succeeds raises no message, neither when applied nor when undone or
        // redone.
        QVERIFY(f.messageTexts().isEmpty());
    }

    void refusalsChangeNothingAndRecordNothing_data()
    {
        QTest::addColumn<MakeCommand>("make");
        // An empty message means a silent refusal: the command returns false and the user is told
        // nothing.
        QTest::addColumn<QString>("message");
        const QString t1 = QStringLiteral("id1"), t2 = QStringLiteral("id2"), t3 = QStringLiteral("id3");
        const QString t4 = QStringLiteral("id4"), t5 = QStringLiteral("id5");
        QTest::newRow("connect without a first block") << MakeCommand([t2] { return std::make_unique<ConnectBlocks>(QString(), t2); }) << kTwoObjects;
        QTest::newRow("connect to a deleted element") << MakeCommand([t2] { return std::make_unique<ConnectBlocks>(t2, QStringLiteral("id9-DELETED")); }) << kTwoObjects;
        QTest::newRow("connect joined blocks") << MakeCommand([t1, t2] { return std::make_unique<ConnectBlocks>(t1, t2); }) << kAlreadyJoined;
        // The fixture's line runs from id1 to id2, so the check for joined blocks has to look in
        // both directions.
        QTest::newRow("connect joined blocks backwards") << MakeCommand([t1, t2] { return std::make_unique<ConnectBlocks>(t2, t1); }) << kAlreadyJoined;
        // The third argument marks an automatic connection. It is refused like the one above, but
        // without a message, since the user did not ask for the line.
        QTest::newRow("auto-connect joined blocks") << MakeCommand([t1, t2] { return std::make_unique<ConnectBlocks>(t1, t2, true); }) << QString();
        QTest::newRow("delete a block with a line out") << MakeCommand([t1] { return std::make_unique<DeleteBlock>(t1); }) << kLinked;
        QTest::newRow("delete a block with a line in") << MakeCommand([t4] { return std::make_unique<DeleteBlock>(t4); }) << kLinked;
        QTest::newRow("delete a block that is gone") << MakeCommand([] { return std::make_unique<DeleteBlock>(QStringLiteral("id9")); }) << QString();
        QTest::newRow("delete lines without two blocks") << MakeCommand([t1] { return std::make_unique<DeleteLines>(t1, QString()); }) << kNoLine;
        QTest::newRow("delete lines where there are none") << MakeCommand([t1, t5] { return std::make_unique<DeleteLines>(t1, t5); }) << QString();
        QTest::newRow("caption where there is no line") << MakeCommand([t1, t5] { return std::make_unique<CaptionLines>(t1, t5, QStringLiteral("x")); }) << QString();
        // The line already reads Ναι. Setting the same caption would record a step whose undo
        // shows nothing, so it is refused, as are a move by nothing and the same content again.
        QTest::newRow("caption a line with its own caption") << MakeCommand([t3, t4] { return std::make_unique<CaptionLines>(t3, t4, QStringLiteral("Ναι")); }) << QString();
        QTest::newRow("move to where it is") << MakeCommand([t2] { return std::make_unique<MoveBlock>(t2, 100, 100); }) << QString();
        QTest::newRow("same content again") << MakeCommand([t2] { return std::make_unique<SetBlockContent>(t2, content("DEFINITION", "x", "5")); }) << QString();
        // The taken key is id2 and the new one ID2, so keys that differ only in case count as
        // equal. The message repeats the key as it was asked for.
        QTest::newRow("place under a taken key") << MakeCommand([] { return std::make_unique<PlaceBlock>(QStringLiteral("END"), QStringLiteral("ID2"), 0, 0); }) << QStringLiteral("Το κλειδί \"ID2\" υπάρχει ήδη στο διάγραμμα.");
        // id2 already has lines of its own; only a block without lines can be put into an existing
        // line.
        QTest::newRow("splice a block that has lines") << MakeCommand([t2, t3, t4] { return std::make_unique<SpliceBlock>(t2, 2, t3, t4); }) << QString();
        // Position 0 holds the line from id1 to id2, not the one from id3 to id4 that the command
        // names. The mismatch makes it refuse instead of cutting the wrong line.
        QTest::newRow("splice into a line no longer there") << MakeCommand([t5, t3, t4] { return std::make_unique<SpliceBlock>(t5, 0, t3, t4); }) << QString();
        QTest::newRow("move several by nothing") << MakeCommand([t2, t3] { return std::make_unique<MoveBlocks>(QStringList{t2, t3}, 0, 0); }) << QString();
        QTest::newRow("delete with lines what is gone") << MakeCommand([] { return std::make_unique<DeleteWithLines>(QStringList{QStringLiteral("id9")}, true); }) << QString();
        // The first block, id7, could be placed, but the second clashes with id1. A paste is all
        // or nothing: the unchanged text after the refusal shows that id7 was not left behind.
        QTest::newRow("paste under a taken key") << MakeCommand([] {
            return std::make_unique<PasteBlocks>(std::vector<cBlock::State>{pastedBlock("id7", "STOP", 0, 0), pastedBlock("ID1", "STOP", 0, 0)},
                                                 std::vector<PasteBlocks::Line>{});
        }) << QStringLiteral("Το κλειδί \"ID1\" υπάρχει ήδη στο διάγραμμα.");
        QTest::newRow("place an unknown kind") << MakeCommand([] { return std::make_unique<PlaceBlock>(QStringLiteral("CLOUD"), QStringLiteral("id7"), 0, 0); }) << QString();
    }

    void refusalsChangeNothingAndRecordNothing()
    {
        QFETCH(MakeCommand, make);
        QFETCH(QString, message);
        Fixture f;
        const QString before = f.text();
        QVERIFY(!f.doc.apply(make()));
        QCOMPARE(f.text(), before);
        // The whole list is compared, so a refusal that raises its message twice, or adds another,
        // fails as well.
        QCOMPARE(f.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused command must not become a step, or the next undo would seem to do nothing.
        QVERIFY(!f.doc.canUndo());
        QVERIFY(!f.doc.bModified());
    }

    void decisionBranchesFollowTheYesRule()
    {
        Fixture f;
        const QString d = QStringLiteral("id3");
        // id3 already has a "Ναι" line: every further line is a No branch.
        QVERIFY(f.doc.apply(std::make_unique<ConnectBlocks>(d, QStringLiteral("id5"))));
        // The fixture has four lines, so the new one is the fifth.
        QCOMPARE(f.lineAt(5)->sCaption(), QStringLiteral("Όχι"));
        // The Yes line recaptioned "yes" still counts as the Yes branch.
        QVERIFY(f.doc.apply(std::make_unique<CaptionLines>(d, QStringLiteral("id4"), QStringLiteral("yes"))));
        QVERIFY(f.doc.apply(std::make_unique<ConnectBlocks>(d, QStringLiteral("id1"))));
        QCOMPARE(f.lineAt(6)->sCaption(), QStringLiteral("Όχι"));
        // Without its Yes line, the next line of the decision is the Yes branch again.
        QVERIFY(f.doc.apply(std::make_unique<DeleteLines>(d, QStringLiteral("id4"))));
        QVERIFY(f.doc.apply(std::make_unique<ConnectBlocks>(d, QStringLiteral("id6"))));
        // Deleting the Yes line moved the later lines up by one, so the new line is found as the
        // last one and not by a fixed number.
        QCOMPARE(f.doc.theLineCollection.item(f.doc.theLineCollection.Count())->sCaption(), QStringLiteral("Ναι"));
        // A line into a decision, or out of any other block, has no caption.
        QVERIFY(f.doc.apply(std::make_unique<ConnectBlocks>(QStringLiteral("id6"), QStringLiteral("id5"))));
        QCOMPARE(f.doc.theLineCollection.item(f.doc.theLineCollection.Count())->sCaption(), QString());
    }

    void dirtyFlagFollowsTheHistory()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.brv"));
        Fixture f;
        // The spy is created before the first edit because the count further down covers every
        // change of the flag in between.
        QSignalSpy modified(&f.doc, &Document::modifiedChanged);
        QVERIFY(f.doc.apply(std::make_unique<MoveBlock>(QStringLiteral("id2"), 10, 10)));
        QVERIFY(f.doc.bModified());
        QVERIFY(ProjectFile::save_FILE(f.doc, path));
        QVERIFY(!f.doc.bModified());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // These bytes are the reference for the second save, which is made after one more edit and
        // its undo.
        const QByteArray saved = file.readAll();
        file.close();

        QVERIFY(f.doc.apply(std::make_unique<ConnectBlocks>(QStringLiteral("id6"), QStringLiteral("id5"))));
        QVERIFY(f.doc.bModified());
        f.doc.undo();
        QVERIFY(!f.doc.bModified()); // back at the saved state: no unsaved-changes question
        QVERIFY(ProjectFile::save_FILE(f.doc, path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved); // byte for byte
        file.close();
        f.doc.undo();
        QVERIFY(f.doc.bModified()); // before the save
        f.doc.redo();
        QVERIFY(!f.doc.bModified());
        // The six changes are: set by the move, cleared by the save, set by the connection,
        // cleared by its undo, set by the undo past the save, cleared by the redo. The second save
        // finds the flag already clear and adds none.
        QCOMPARE(modified.count(), 6);

        // A new edit after undoing past the save can never come back to the saved state.
        f.doc.undo();
        // The new move replaces the undone one, and with it goes the only way to the saved chart,
        // where id2 stands at 10, 10. The undo after it leads to the first state, which was never
        // saved, so the flag stays set.
        QVERIFY(f.doc.apply(std::make_unique<MoveBlock>(QStringLiteral("id2"), 20, 20)));
        f.doc.undo();
        QVERIFY(f.doc.bModified());
        QCOMPARE(f.doc.history().redoText(), QStringLiteral("Μετακίνηση αντικειμένου"));
    }

    void declaredChangeStaysUntilSaved()
    {
        Fixture f;
        QVERIFY(f.doc.apply(std::make_unique<MoveBlock>(QStringLiteral("id2"), 10, 10)));
        f.doc.setModified(true); // a change made outside the history
        f.doc.undo();
        // The history is back at its start, but a change declared from outside belongs to no step,
        // so no undo can clear it.
        QVERIFY(f.doc.bModified());
        // This makes the present position, with the move undone, the saved one. The redo then
        // leaves it, and the flag is set again.
        f.doc.setModified(false);
        QVERIFY(!f.doc.bModified());
        f.doc.redo();
        QVERIFY(f.doc.bModified());
    }

    void loadEmptiesTheHistory()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.brv"));
        Fixture f;
        QVERIFY(ProjectFile::save_FILE(f.doc, path));
        QVERIFY(f.doc.apply(std::make_unique<PlaceBlock>(QStringLiteral("END"), QStringLiteral("id7"), 0, 0)));
        QVERIFY(f.doc.apply(std::make_unique<DeleteLines>(QStringLiteral("id1"), QStringLiteral("id2"))));
        // One step is undone and one is left, so the load finds something in both directions to
        // empty.
        f.doc.undo();
        QVERIFY(f.doc.canUndo());
        QVERIFY(f.doc.canRedo());
        QSignalSpy history(&f.doc, &Document::historyChanged);
        QVERIFY(ProjectFile::load_FILE(f.doc, path));
        QVERIFY(history.count() > 0);
        QVERIFY(!f.doc.canUndo());
        QVERIFY(!f.doc.canRedo());
        QVERIFY(!f.doc.bModified());
        const QString loaded = f.text();
        // With an empty history both calls must do nothing, which the unchanged text confirms.
        f.doc.undo(); // nothing left that could reach the old chart's blocks
        f.doc.redo();
        QCOMPARE(f.text(), loaded);
        // A failed load empties it too.
        QVERIFY(f.doc.apply(std::make_unique<MoveBlock>(QStringLiteral("id2"), 1, 1)));
        QFile bad(dir.filePath(QStringLiteral("bad.brv")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The file stops right after its SHAPES line, so the load begins and then fails. The step
        // recorded just before must be gone even so.
        bad.write("1       \t <--SHAPES\r\n");
        bad.close();
        QVERIFY(!ProjectFile::load_FILE(f.doc, bad.fileName()));
        QVERIFY(!f.doc.canUndo());
    }

    void loadLeavesTheSelectionAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.brv"));
        Fixture f;
        QVERIFY(ProjectFile::save_FILE(f.doc, path));
        // Both numbers are valid in the loaded chart, which is the same six blocks. The load must
        // neither reset them nor signal, so a listener that needs to react to a load has to use
        // another signal.
        f.doc.setSelected(2);
        f.doc.setPrevSelected(1);
        QSignalSpy selection(&f.doc, &Document::selectionChanged);
        QVERIFY(ProjectFile::load_FILE(f.doc, path));
        QCOMPARE(selection.count(), 0);
        QCOMPARE(f.doc.iSelected(), 2);
        QCOMPARE(f.doc.iPrevSelected(), 1);
    }

    // A fast run holds the selection's signal: the listeners hear of its changes once, when the
    // hold ends; a second end of the hold and later changes behave as without a hold.
    void heldSelectionIsAnnouncedOnce()
    {
        // The selection starts at 1 before the spy exists, so the counts below cover only what
        // happens during and after the hold.
        Fixture f;
        f.doc.setSelected(1);
        QSignalSpy selection(&f.doc, &Document::selectionChanged);
        f.doc.holdSelectionSignal(true);
        for (int i : {2, 3, 4, 2})
            f.doc.setSelected(i);
        QCOMPARE(selection.count(), 0);
        // Only the signal is held back. The selection itself changes at once, so code that asks
        // during the hold gets the present value, here 2 after four changes.
        QCOMPARE(f.doc.iSelected(), 2);
        f.doc.holdSelectionSignal(false);
        QCOMPARE(selection.count(), 1);
        f.doc.holdSelectionSignal(false);
        QCOMPARE(selection.count(), 1);
        f.doc.setSelected(3);
        QCOMPARE(selection.count(), 2);
    }

    void placingSelectsAndUndoRestoresTheSelection()
    {
        Fixture f;
        f.doc.setSelected(2);
        f.doc.setPrevSelected(1);
        QVERIFY(f.doc.apply(std::make_unique<PlaceBlock>(QStringLiteral("END"), QStringLiteral("id7"), 5, 5)));
        // The new block is element 7. The block selected until then, 2, becomes the previous one
        // and the old previous one, 1, drops out, so undo must have kept both numbers.
        QCOMPARE(f.doc.iSelected(), 7);
        QCOMPARE(f.doc.iPrevSelected(), 2);
        f.doc.undo();
        QCOMPARE(f.doc.iSelected(), 2);
        QCOMPARE(f.doc.iPrevSelected(), 1);
        QCOMPARE(f.doc.theBlockCollection.iShapeCount(), 6);
        f.doc.redo();
        QCOMPARE(f.doc.iSelected(), 7);
        QCOMPARE(f.doc.iPrevSelected(), 2);

        // Deleting clears the selected block and keeps the previous one; undo gives it back.
        QVERIFY(f.doc.apply(std::make_unique<DeleteBlock>(QStringLiteral("id7"))));
        QCOMPARE(f.doc.iSelected(), -1);
        QCOMPARE(f.doc.iPrevSelected(), 2);
        f.doc.undo();
        QCOMPARE(f.doc.iSelected(), 7);
        // The block returns under its old element number and not under a new one; otherwise the
        // restored selection of 7 would point at something else.
        QCOMPARE(f.doc.theBlockCollection.blockAtElement(7)->TagID(), QStringLiteral("id7"));
    }

    void movesOfOneDragMergeIntoOneStep()
    {
        Fixture f;
        const QString before = f.text();
        const QString t = QStringLiteral("id2");
        // The last argument numbers the drag. Twenty moves with the same number leave one step,
        // which leads from 100, 100 straight to 120, 140.
        for (int i = 1; i <= 20; ++i)
            QVERIFY(f.doc.apply(std::make_unique<MoveBlock>(t, 100.f + i, 100.f + 2 * i, 1)));
        QCOMPARE(f.doc.history().count(), 1);
        const QString dragged = f.text();
        // The same block with another drag number starts a new step, so the first undo returns to
        // the end of the first drag and not to its beginning.
        QVERIFY(f.doc.apply(std::make_unique<MoveBlock>(t, 0, 0, 2)));
        QCOMPARE(f.doc.history().count(), 2);
        f.doc.undo();
        QCOMPARE(f.text(), dragged);
        f.doc.undo();
        QCOMPARE(f.text(), before);
        QVERIFY(!f.doc.bModified());

        // A drag is not merged into the step the file was saved at.
        QVERIFY(f.doc.apply(std::make_unique<MoveBlock>(t, 5, 5, 3)));
        // This marks the position at 5, 5 as saved. If the next move of drag 3 were merged into
        // that step, undo would jump over the saved chart and the flag could not clear.
        f.doc.setModified(false);
        QVERIFY(f.doc.apply(std::make_unique<MoveBlock>(t, 6, 6, 3)));
        f.doc.undo();
        QVERIFY(!f.doc.bModified());
    }

    void aPlacementAndItsDialogAreOneStep()
    {
        Fixture f;
        const QString before = f.text();
        const QString t = QStringLiteral("id7");
        // What is applied between beginGroup and endGroup becomes one step. The changes take
        // effect at once, so the flag is already set while the group is open.
        f.doc.beginGroup();
        QVERIFY(f.doc.apply(std::make_unique<PlaceBlock>(QStringLiteral("INPUT"), t, 50, 50)));
        QVERIFY(f.doc.bModified());
        QVERIFY(f.doc.apply(std::make_unique<SetBlockContent>(t, content("INPUT", "Δώσε αριθμό", "n"))));
        f.doc.endGroup();
        QCOMPARE(f.doc.history().count(), 1);
        const QString placed = f.text();
        f.doc.undo();
        QCOMPARE(f.text(), before);
        f.doc.redo();
        QCOMPARE(f.text(), placed);
        QCOMPARE(f.doc.theBlockCollection.item(t)->sCaptionUp(), QStringLiteral("Διάβασε"));

        // A dialog that writes into the block itself is recorded all the same.
        f.doc.beginGroup();
        QVERIFY(f.doc.apply(std::make_unique<PlaceBlock>(QStringLiteral("OUTPUT"), QStringLiteral("id8"), 50, 150)));
        // These assignments go past the commands. The group must still keep the block as it stands
        // at endGroup: a redo that only placed it again would lose the text and fail the
        // comparison with written.
        cBlock *b = f.doc.theBlockCollection.item(QStringLiteral("id8"));
        b->zAction = QStringLiteral("OUTPUT");
        b->zParam1 = QStringLiteral("τέλος");
        b->setCaptionToAction();
        f.doc.endGroup();
        const QString written = f.text();
        f.doc.undo();
        QCOMPARE(f.text(), placed);
        f.doc.redo();
        QCOMPARE(f.text(), written);

        // A cancelled placement leaves nothing, not even a step.
        f.doc.beginGroup();
        QVERIFY(f.doc.apply(std::make_unique<PlaceBlock>(QStringLiteral("ACTION"), QStringLiteral("id9"), 0, 0)));
        // Cancelling takes back what the open group has applied. The two earlier groups remain, as
        // the count of 2 shows, along with eight blocks: six from the fixture, id7 and id8.
        f.doc.cancelGroup();
        QCOMPARE(f.text(), written);
        QCOMPARE(f.doc.history().count(), 2);
        QCOMPARE(f.doc.theBlockCollection.iShapeCount(), 8);
    }

    void aThousandStepsAreKept()
    {
        Fixture f;
        const QString before = f.text();
        // The tag is asked for in each round because the block just placed has taken the last one.
        // The blocks fill a grid 40 wide: step 41 lands at x 20, y 40.
        for (int i = 0; i < 1500; ++i) {
            const QString tag = f.doc.theBlockCollection.getFreeTagID();
            QVERIFY(f.doc.apply(std::make_unique<PlaceBlock>(QStringLiteral("END"), tag, float(i % 40) * 20, float(i / 40) * 40)));
        }
        // None of the 1500 steps may have been merged or dropped, or the undo loop would stop
        // before the first state.
        QCOMPARE(f.doc.history().count(), 1500);
        while (f.doc.canUndo())
            f.doc.undo();
        QCOMPARE(f.text(), before);
        QVERIFY(!f.doc.bModified());
    }

    void withoutLoadGuiCommandsStillUndo()
    {
        Fixture f;
        f.doc.setLoadGUI(false);
        // The fixture's blocks are removed so that id1 and id2 are free again for two blocks added
        // with the GUI turned off.
        f.doc.chart().clear();
        f.block(QStringLiteral("id1"), 0, 0, 0, QStringLiteral("START"));
        f.block(QStringLiteral("id2"), 0, 0, 0, QStringLiteral("STOP"));
        const QString before = f.text();
        QVERIFY(f.doc.apply(std::make_unique<ConnectBlocks>(QStringLiteral("id1"), QStringLiteral("id2"))));
        QVERIFY(f.doc.apply(std::make_unique<SetBlockContent>(QStringLiteral("id1"), content("START", "a,b"))));
        // Two undos take back the content first and then the line. The saved text must match
        // although the blocks were built without the GUI.
        f.doc.undo();
        f.doc.undo();
        QCOMPARE(f.text(), before);
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
