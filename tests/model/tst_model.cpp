// Chart model: free keys, refused deletions, line deletion in both directions, captions and
// widening, and the Load GUI off case.
#include "fixedmeasurer.h"
#include "model/actiontable.h"
#include "project/document.h"

#include <QSignalSpy>
#include <QtTest>

using namespace brenvo;

// Drives the chart model through its public calls and checks what comes back: return values,
// counts, captions, geometry and the messages a QSignalSpy catches. A test builds its own Fixture,
// so no document state passes from one test to the next. Two kinds of numbers run through the
// checks: element indices, which start at 1 and are not handed out again after a deletion, and
// positions in a collection, which close up. An index of -1 stands for nothing found or nothing
// selected. The Load GUI setting must be chosen before a block or line is added, because it
// decides whether that object gets an element at all.
class TestModel : public QObject
{
    Q_OBJECT

private:
    // A document whose blocks are measured by FixedMeasurer.
    struct Fixture {
        // Declared before doc, so it is destroyed after it: the pointer given to setMeasurer stays
        // valid for the whole life of the document.
        FixedMeasurer measurer;
        Document doc;
        Fixture() { doc.setMeasurer(&measurer); }
        // Uses shape 0 throughout; a test that needs another shape calls AddShape itself. The
        // result can be null, since AddShape refuses a key that is already taken.
        cBlock *add(const QString &tag, float x = 0, float y = 0)
        {
            return doc.theBlockCollection.AddShape(0, tag, x, y);
        }
        // Blocks a and b stacked, c to the right of a.
        void addThreeBlocks()
        {
            add(QStringLiteral("a"), 0, 0);
            add(QStringLiteral("b"), 0, 100);
            add(QStringLiteral("c"), 200, 0);
        }
        // Turns a tag into the element index that removeShape and deleteLine expect. The match is
        // exact, and an unknown tag gives -1.
        int index(const QString &tag) const { return doc.theBlockCollection.getIndexFromTag(tag); }
    };

private slots:
    void freeKeysReuseTheSmallestNumber()
    {
        Fixture f;
        QCOMPARE(f.doc.theBlockCollection.getFreeTagID(), QStringLiteral("id1"));
        for (const char *t : {"id1", "id2", "id3"})
            f.add(QString::fromLatin1(t));
        // Frees a number in the middle, so the search for a free key has to find the gap at 2
        // instead of continuing with id4.
        f.doc.theBlockCollection.removeShape(f.index(QStringLiteral("id2")));
        QCOMPARE(f.doc.theBlockCollection.getFreeTagID(), QStringLiteral("id2"));
        // The deleted element keeps its index: the next block gets a new one.
        cBlock *b = f.add(f.doc.theBlockCollection.getFreeTagID());
        QCOMPARE(b->elementIndex(), 4);
        // iShapeCount counts elements ever made, the deleted one included: four here, although
        // only three blocks are live.
        QCOMPARE(f.doc.theBlockCollection.iShapeCount(), 4);
        // The dead element is renamed, so the reused tag id2 belongs to the new block alone.
        QCOMPARE(f.doc.theBlockCollection.elementTag(2), QStringLiteral("id2-DELETED"));
    }

    void addShapeSetsDefaultsButLeavesTheEditorStateAlone()
    {
        // Making blocks is what a load does: the selection and the dirty flag belong to the
        // commands that need them (placing a block selects it, through the document).
        Fixture f;
        // Clears the flag first, so a set flag at the end could only come from the two additions.
        f.doc.setModified(false);
        cBlock *a = f.add(QStringLiteral("id1"), 10, 20);
        f.add(QStringLiteral("id2"));
        QCOMPARE(f.doc.iSelected(), -1);
        QCOMPARE(f.doc.iPrevSelected(), -1);
        QVERIFY(!f.doc.bModified());
        // 16777215 is 0xFFFFFF, white. These defaults come with the element: a block made without
        // Load GUI reports 0 instead.
        QCOMPARE(a->BGColor(), 16777215);
        QCOMPARE(a->TextColor(), 0);
        QCOMPARE(a->BorderColor(), 0);
        QCOMPARE(a->shapeLeft(), 10.0f);
        QVERIFY(a->Visible());
    }

    void keysIgnoreCaseButTagSearchIsExact()
    {
        Fixture f;
        f.add(QStringLiteral("id3"));
        QVERIFY(f.doc.theBlockCollection.objectNameExists(QStringLiteral("ID3")));
        // A result of -1 here does not mean that the key is free: the key lookups around this line
        // do find id3 under ID3.
        QCOMPARE(f.index(QStringLiteral("ID3")), -1);
        QVERIFY(f.doc.theBlockCollection.item(QStringLiteral("ID3")) != nullptr);
        QString error;
        // A key that differs only in case is a duplicate. AddShape returns null and fills the
        // error text, and the refusal uses up no element index, as both counts stay at 1.
        QVERIFY(!f.doc.theBlockCollection.AddShape(0, QStringLiteral("Id3"), 0, 0, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(f.doc.theBlockCollection.Count(), 1);
        QCOMPARE(f.doc.theBlockCollection.iShapeCount(), 1);
    }

    void deletionIsRefusedWhileALineTouchesTheBlock_data()
    {
        QTest::addColumn<bool>("asSource");
        QTest::newRow("block is the source") << true;
        QTest::newRow("block is the target") << false;
    }

    void deletionIsRefusedWhileALineTouchesTheBlock()
    {
        QFETCH(bool, asSource);
        Fixture f;
        f.add(QStringLiteral("id1"), 0, 0);
        f.add(QStringLiteral("id2"), 0, 100);
        // Element 1 is id1 in both rows; only the direction of its line changes, so a check of
        // just one line end would fail one of them.
        if (asSource)
            f.doc.theLineCollection.AddLine(QStringLiteral("id1"), QStringLiteral("id2"), QString());
        else
            f.doc.theLineCollection.AddLine(QStringLiteral("id2"), QStringLiteral("id1"), QString());
        // Both selections are set to real blocks so that the end of the test can show a refused
        // deletion leaves them as they were.
        f.doc.setSelected(1);
        f.doc.setPrevSelected(2);
        QSignalSpy messages(&f.doc, &Document::messageRaised);
        f.doc.theBlockCollection.removeShape(1);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Δεν είναι εφικτή η διαγραφή διασυνδεδεμένου αντικειμένου."));
        QCOMPARE(f.doc.theBlockCollection.Count(), 2);
        QVERIFY(f.doc.theBlockCollection.blockAtElement(1)->Visible());
        QCOMPARE(f.doc.iSelected(), 1);
        QCOMPARE(f.doc.iPrevSelected(), 2);
    }

    void deletingWithoutSelectionDoesNothing()
    {
        Fixture f;
        f.add(QStringLiteral("id1"));
        QSignalSpy messages(&f.doc, &Document::messageRaised);
        // -1 is what iSelected returns with no selection, so a caller may pass it straight on. The
        // call is silent, unlike deleteLine, which raises a message for -1.
        f.doc.theBlockCollection.removeShape(-1);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(f.doc.theBlockCollection.Count(), 1);
    }

    void deletedBlockLeavesCollectionAndSelection()
    {
        Fixture f;
        f.add(QStringLiteral("id1"));
        f.add(QStringLiteral("id2"));
        f.doc.setPrevSelected(1);
        f.doc.setSelected(2);
        QSignalSpy deleted(&f.doc.theBlockCollection, &Block_Collection::elementDeleted);
        f.doc.theBlockCollection.removeShape(2);
        QCOMPARE(deleted.count(), 1);
        // Only the selection that pointed at the deleted block is reset; the previous selection
        // still names block 1, which is live.
        QCOMPARE(f.doc.iSelected(), -1);
        QCOMPARE(f.doc.iPrevSelected(), 1);
        QVERIFY(!f.doc.theBlockCollection.item(QStringLiteral("id2")));
        QCOMPARE(f.index(QStringLiteral("id2")), -1);
    }

    void checkLinksReportsOneMessagePerBrokenLine()
    {
        Fixture f;
        f.doc.setLoadGUI(false); // broken lines can only be stored without routing
        // id2 does not exist yet, but it does by the time checkLinks runs, so this line counts as
        // broken at its FROM end only.
        f.doc.theLineCollection.AddLine(QStringLiteral("nope"), QStringLiteral("id2"), QString());
        f.doc.setLoadGUI(true);
        f.add(QStringLiteral("id1"));
        f.add(QStringLiteral("id2"), 0, 100);
        f.doc.theLineCollection.AddLine(QStringLiteral("id1"), QStringLiteral("id2"), QString());
        f.doc.setLoadGUI(false);
        f.doc.theLineCollection.AddLine(QStringLiteral("id1"), QStringLiteral("gone"), QString());
        f.doc.setLoadGUI(true);
        QSignalSpy messages(&f.doc, &Document::messageRaised);
        // The messages come in the order the lines were added: the one from nope first, then the
        // one to gone. The sound line between them adds none.
        f.doc.theBlockCollection.checkLinks();
        QCOMPARE(messages.count(), 2);
        // Lines made without Load GUI have no element: index 0.
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Line #0 has wrong FROM"));
        QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("Line #0 has wrong TO"));
    }

    void deleteLineRemovesBothDirectionsOnly()
    {
        Fixture f;
        f.addThreeBlocks();
        Line_Collection &lines = f.doc.theLineCollection;
        lines.AddLine(QStringLiteral("a"), QStringLiteral("b"), QString());
        lines.AddLine(QStringLiteral("a"), QStringLiteral("c"), QString());
        lines.AddLine(QStringLiteral("b"), QStringLiteral("a"), QString());
        // Takes the element indices of the two blocks, here 1 and 2, not the index of a line. Both
        // a to b and b to a go, while a to c shares only one end and stays.
        lines.deleteLine(f.index(QStringLiteral("a")), f.index(QStringLiteral("b")));
        QCOMPARE(lines.Count(), 1);
        QCOMPARE(lines.item(1)->sTo(), QStringLiteral("c"));
        // The surviving line moved up to position 1 but keeps element index 2, so the two numbers
        // must not be swapped for one another.
        QCOMPARE(lines.item(1)->elementIndex(), 2);

        // Created after the successful deletion, so its count covers only the two calls below.
        QSignalSpy messages(&f.doc, &Document::messageRaised);
        lines.deleteLine(-1, 1);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(),
                 QStringLiteral("Δεν είναι εφικτός ο προσδιορισμός της γραμμής που θέλετε να διαγραφεί."));
        // No matching line: nothing happens, nothing is said.
        lines.deleteLine(f.index(QStringLiteral("b")), f.index(QStringLiteral("c")));
        QCOMPARE(lines.Count(), 1);
        QCOMPARE(messages.count(), 1);
    }

    void lineIndicesAreNotReused()
    {
        Fixture f;
        f.addThreeBlocks();
        Line_Collection &lines = f.doc.theLineCollection;
        lines.AddLine(QStringLiteral("a"), QStringLiteral("b"), QString());
        lines.AddLine(QStringLiteral("b"), QStringLiteral("c"), QString());
        lines.AddLine(QStringLiteral("c"), QStringLiteral("a"), QString());
        // Removes the line with the highest index. Numbering based on the live count would give 3
        // again for the next line; 4 is expected.
        lines.deleteLine(f.index(QStringLiteral("c")), f.index(QStringLiteral("a")));
        QCOMPARE(lines.Count(), 2);
        QCOMPARE(lines.item(1)->sFrom(), QStringLiteral("a"));
        QCOMPARE(lines.item(2)->sFrom(), QStringLiteral("b"));
        cLine *next = lines.AddLine(QStringLiteral("a"), QStringLiteral("c"), QString());
        QCOMPARE(next->elementIndex(), 4);
    }

    void captionsOnLines()
    {
        Fixture f;
        // The blocks share a left edge, so the line runs straight down from (135, 130) to (135,
        // 200). Its middle is (135, 165), which puts the corner of a 21 by 14 label at (124.5,
        // 158).
        f.add(QStringLiteral("a"), 100, 100);
        f.add(QStringLiteral("b"), 100, 200);
        Line_Collection &lines = f.doc.theLineCollection;
        cLine *ab = lines.AddLine(QStringLiteral("a"), QStringLiteral("b"), QString());
        QVERIFY(!ab->geometry().labelVisible);
        // The ends are given in reverse, yet the caption lands on the line from a to b: the search
        // accepts either direction.
        lines.AddCaptionToLine(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("Ναι"));
        QCOMPARE(ab->sCaption(), QStringLiteral("Ναι"));
        QVERIFY(ab->geometry().labelVisible);
        // Centred on the middle of (135, 130)-(135, 200): label 21 x 14.
        QCOMPARE(ab->geometry().labelTopLeft, QPointF(135 - 10.5, 165 - 7));
        // Clearing the caption through the setter hides the label at once, with no separate layout
        // call.
        ab->setSCaption(QString());
        QVERIFY(!ab->geometry().labelVisible);

        QSignalSpy messages(&f.doc, &Document::messageRaised);
        // An empty key at either end is refused with a message and a null result, so callers must
        // check the pointer before using it.
        QVERIFY(!lines.AddLine(QString(), QStringLiteral("b"), QString()));
        QVERIFY(!lines.AddLine(QStringLiteral("a"), QString(), QString()));
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Cannot make a link!!!!"));
        QCOMPARE(lines.Count(), 1);
    }

    void withoutLoadGuiNothingGetsElements()
    {
        Fixture f;
        // Has to come before the first addition, as the mode at creation time is what counts.
        f.doc.setLoadGUI(false);
        cBlock *b = f.add(QStringLiteral("id1"), 50, 60);
        QVERIFY(!b->hasElement());
        QCOMPARE(b->Shape(), 0);
        QCOMPARE(b->BGColor(), 0);
        QCOMPARE(f.doc.theBlockCollection.iShapeCount(), 0);
        QCOMPARE(f.doc.iSelected(), -1);
        // No block has the key missing. Without Load GUI the line is still stored, caption
        // included, because nothing has to be routed; it just stays unplaced.
        cLine *l = f.doc.theLineCollection.AddLine(QStringLiteral("id1"), QStringLiteral("missing"), QStringLiteral("Ναι"));
        QVERIFY(l);
        QVERIFY(!l->hasElement());
        QVERIFY(!l->geometry().placed);
        QCOMPARE(l->sCaption(), QStringLiteral("Ναι"));
        // Counts elements, not stored lines, so it is 0 although the line above exists.
        QCOMPARE(f.doc.theLineCollection.iLineCount(), 0);
    }

    void actionTableCoversTheVocabulary()
    {
        int decisions = 0;
        for (int i = 0; i < ActionTable::kCodeCount; ++i) {
            const ActionKind k = ActionTable::kindAt(i);
            // Going from kind to code and back must give the same kind, which fails if two kinds
            // share a code or one has none.
            QCOMPARE(ActionTable::kindOf(ActionTable::codeOf(k)), k);
            decisions += ActionTable::isDecision(k) ? 1 : 0;
            // Ties the decision flag to the IF_ prefix in both directions: a new IF_ code must be
            // flagged, and no other code may be.
            QCOMPARE(ActionTable::isDecision(k), ActionTable::codeOf(k).startsWith(QLatin1String("IF_")));
        }
        QCOMPARE(decisions, 6);
        // Codes are case sensitive, unlike block keys: start is not START.
        QCOMPARE(ActionTable::kindOf(QStringLiteral("start")), ActionKind::Unknown);
    }

    void captionsFollowTheAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("p2");
        QTest::addColumn<QString>("p3");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("captionUp");
        // Narrow literals go through fromUtf8 because some hold Greek text. Leaving out the last
        // argument expects an empty upper caption, as null and empty strings compare equal in Qt.
        auto row = [](const char *name, const char *a, const char *p1, const char *p2, const char *p3,
                      const QString &cap, const QString &up = QString()) {
            QTest::newRow(name) << QString::fromUtf8(a) << QString::fromUtf8(p1) << QString::fromUtf8(p2)
                                << QString::fromUtf8(p3) << cap << up;
        };
        row("start", "START", "a,b", "", "", QStringLiteral("Αρχή"));
        row("stop", "STOP", "", "", "", QStringLiteral("Τέλος"));
        row("definition", "DEFINITION", "x", "5", "", QStringLiteral("x<-5"));
        // For the arithmetic rows the third parameter receives the result and the first two are
        // the operands, in that order.
        row("add", "ADD", "a", "b", "c", QStringLiteral("c <- a + b"));
        row("subtract", "SUBTRACT", "a", "b", "c", QStringLiteral("c <- a - b"));
        row("multiply", "MULTIPLY", "a", "b", "c", QStringLiteral("c <- a * b"));
        row("divide", "DIVIDE", "a", "b", "c", QStringLiteral("c <- a / b"));
        row("join", "JOIN", "a", "b", "c", QStringLiteral("c <- a & b"));
        row("comp", "COMP", "a", "b", "c", QStringLiteral("c <- a COMP b"));
        row("sql", "SQL", "db", "select", "", QStringLiteral("SQL"));
        // The message is quoted and the variable is not, with a comma only when both are present.
        // With both empty, OUTPUT still shows a pair of quotes, while INPUT shows nothing.
        row("output message only", "OUTPUT", "Hello", "", "", QStringLiteral("\"Hello\""), QStringLiteral("Εμφάνισε"));
        row("output empty", "OUTPUT", "", "", "", QStringLiteral("\"\""), QStringLiteral("Εμφάνισε"));
        row("output message and variable", "OUTPUT", "Hello", "x", "", QStringLiteral("\"Hello\", x"), QStringLiteral("Εμφάνισε"));
        row("output variable only", "OUTPUT", "", "x", "", QStringLiteral("x"), QStringLiteral("Εμφάνισε"));
        row("input variable only", "INPUT", "", "n", "", QStringLiteral("n"), QStringLiteral("Διάβασε"));
        row("input prompt", "INPUT", "Δώσε", "n", "", QStringLiteral("\"Δώσε\", n"), QStringLiteral("Διάβασε"));
        row("input empty", "INPUT", "", "", "", QString(), QStringLiteral("Διάβασε"));
        row("if equal", "IF_EQUAL", "a", "1", "", QStringLiteral("a = 1"));
        row("if less", "IF_LESS", "a", "1", "", QStringLiteral("a < 1"));
        row("if greater", "IF_GREATER", "a", "1", "", QStringLiteral("a > 1"));
        row("if greater equal", "IF_GREATER_EQUAL", "a", "1", "", QStringLiteral("a >= 1"));
        row("if less equal", "IF_LESS_EQUAL", "a", "1", "", QStringLiteral("a <= 1"));
        row("if different", "IF_DIFFERENT", "a", "1", "", QStringLiteral("a <> 1"));
        row("intersection", "INTERSECTION", "", "", "", QString());
        row("function", "FUNCTION", "fact", "n", "", QStringLiteral("fact(n)"));
        row("function with result", "FUNCTION", "fact", "n", "r", QStringLiteral("r <- fact(n)"));
        row("window", "WINDOW", "4000|3000|", "", "", QStringLiteral("Παράθυρο"));
    }

    void captionsFollowTheAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, p1);
        QFETCH(QString, p2);
        QFETCH(QString, p3);
        QFETCH(QString, caption);
        QFETCH(QString, captionUp);
        Fixture f;
        cBlock *b = f.add(QStringLiteral("id1"));
        b->zAction = action;
        b->zParam1 = p1;
        b->zParam2 = p2;
        b->zParam3 = p3;
        // Assigning the fields only stores them; this call builds both captions from them, so it
        // must follow the last change.
        b->setCaptionToAction();
        QCOMPARE(b->sCaption(), caption);
        QCOMPARE(b->sCaptionUp(), captionUp);
    }

    void blocksWidenToFitButNeverShrink_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("width");
        // The expected width is the larger of the current width and the text width plus the
        // margin, for example 100 + 40 = 140 against 112.
        QTest::addColumn<int>("expected");
        // The caption "abcdefghij" measures 100 pixels.
        QTest::newRow("decision gets 40 of margin") << 92 << 112 << 140;
        QTest::newRow("action gets 20 of margin") << 0 << 70 << 120;
        QTest::newRow("wide block keeps its width") << 0 << 200 << 200;
        // The boundary case: 100 + 20 equals the current 120, so the width must not move.
        QTest::newRow("exact fit keeps its width") << 0 << 120 << 120;
    }

    void blocksWidenToFitButNeverShrink()
    {
        QFETCH(int, shape);
        QFETCH(int, width);
        QFETCH(int, expected);
        Fixture f;
        cBlock *b = f.doc.theBlockCollection.AddShape(shape, QStringLiteral("id1"), 0, 0);
        // The width has to be in place before the caption is built, since that step compares
        // against it.
        b->setShapeWidth(width);
        b->setShapeHeight(50);
        // The action is a decision in every row, yet shape 0 gets a margin of 20 and shape 92 gets
        // 40: the margin follows the shape, not the action.
        b->zAction = QStringLiteral("IF_EQUAL");
        b->zParam1 = QStringLiteral("abc");
        b->zParam2 = QStringLiteral("defg");  // "abc = defg" is 10 characters
        b->setCaptionToAction();
        QCOMPARE(b->shapeWidth(), expected);
        QCOMPARE(b->shapeHeight(), 50);
    }

    void unknownActionKeepsCaptionsAndStillWidens()
    {
        Fixture f;
        cBlock *b = f.add(QStringLiteral("id1"));
        b->zAction = QStringLiteral("OUTPUT");
        b->zParam1 = QStringLiteral("Hello");
        b->setCaptionToAction();
        b->zAction = QStringLiteral("NOT_A_CODE");
        // Makes the block too narrow for its old caption, so a widening can be seen even though
        // the unknown action changes no text.
        b->setShapeWidth(10);
        b->setCaptionToAction();
        QCOMPARE(b->sCaption(), QStringLiteral("\"Hello\""));
        QCOMPARE(b->sCaptionUp(), QStringLiteral("Εμφάνισε"));
        // The kept caption is Hello with its two quotes, 7 characters of 10 pixels, plus the
        // margin of 20: 90.
        QCOMPARE(b->shapeWidth(), 7 * 10 + 20);
        // Shorter captions never shrink a block; an empty caption leaves the width alone.
        b->zAction = QStringLiteral("INPUT");
        // With the second parameter also empty, INPUT yields an empty caption.
        b->zParam1.clear();
        b->setCaptionToAction();
        QCOMPARE(b->sCaption(), QString());
        QCOMPARE(b->shapeWidth(), 90);
    }

    void tenThousandBlocksStayKeyed()
    {
        Fixture f;
        for (int i = 1; i <= 10000; ++i)
            f.add(QStringLiteral("id%1").arg(i));
        QCOMPARE(f.doc.theBlockCollection.getFreeTagID(), QStringLiteral("id10001"));
        // Holds because the blocks were added in number order and none was deleted, so key number,
        // element index and position agree.
        QCOMPARE(f.index(QStringLiteral("id5000")), 5000);
        QCOMPARE(f.doc.theBlockCollection.item(5000)->TagID(), QStringLiteral("id5000"));
    }
};

// Runs with a QCoreApplication and so without a display; this works because text widths come from
// FixedMeasurer and not from real fonts.
QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
