// The window definition: field reader, numbers, loading objects into a collection, the index
// rule of the control arrays, and writing the definition back.
#include "fakecontrols.h"

#include "project/document.h"
#include "model/cblock.h"
#include "windows/gui_collection.h"
#include "windows/windowdefinition.h"

#include <QTest>

using namespace brenvo;

namespace {

// One loaded object in a compact comparable form.
QString describe(const cGUI_obj &o)
{
    // Nine parts joined by slashes, in the order of the record's fields. An empty part still
    // leaves its slash, so a record without function names ends in two of them.
    return QStringList{o.sTYPE, o.sID, o.sText(), QString::number(o.X()), QString::number(o.Y()),
                       QString::number(o.w()), QString::number(o.h()), o.sFunction1, o.sFunction2}
        .join(QLatin1Char('/'));
}

// Loads the text into a fresh collection and returns its objects as strings, because the
// collection ends with this function. The parent is declared first so that it outlives the
// collection that points to it. With keyed set, a repeated name is refused.
QStringList load(const QString &text, bool keyed, QStringList *messages = nullptr)
{
    FakeParent parent;
    GUI_Collection gui(&parent);
    gui.loadWindowObjects(text, keyed);
    QStringList out;
    for (const cGUI_obj *o : gui.objects())
        out.append(describe(*o));
    if (messages)
        *messages = parent.messages;
    return out;
}

const QString kExample = QStringLiteral(
    "BUTTON|Button1|OK|240|120|1245|480|onOK||TBOX|TextBox1|text box|240|720|1305|360|||");

} // namespace

class tst_WindowDefinition : public QObject
{
    Q_OBJECT
private slots:
    void nextField_data();
    void nextField();
    void readNumber_data();
    void readNumber();
    void loadObjects_data();
    void loadObjects();
    void roundTrip_data();
    void roundTrip();
    void sizeAndEvents();
    void indexRule();
    void keysAndPositions();
    void pictureHasNoText();
    void writeToBlock();
};

void tst_WindowDefinition::nextField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("rest");
    QTest::newRow("first field") << "a|b|" << "a" << "b|";
    QTest::newRow("empty field") << "|x|" << "" << "x|";
    // Without a bar nothing is taken: the result is empty and the text stays as it was. The loader
    // therefore sees an empty type at such a remainder and stops.
    QTest::newRow("no closing bar") << "abc" << "" << "abc";
    QTest::newRow("empty text") << "" << "" << "";
    QTest::newRow("line break kept") << "one\r\ntwo|" << "one\r\ntwo" << "";
}

void tst_WindowDefinition::nextField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    // The call shortens text in place, so it has to come before the check of the rest.
    QCOMPARE(WindowDefinition::nextField(text), field);
    QTEST(text, "rest");
}

void tst_WindowDefinition::readNumber_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("overflow");
    QTest::newRow("plain") << "240" << 240 << false;
    QTest::newRow("leading blanks") << "  75" << 75 << false;
    // Ties go to the even neighbour: 12.5 gives 12 and 13.5 gives 14, where rounding halves up
    // would give 13 and 14.
    QTest::newRow("tie to even down") << "12.5" << 12 << false;
    QTest::newRow("tie to even up") << "13.5" << 14 << false;
    QTest::newRow("negative tie") << "-2.5" << -2 << false;
    QTest::newRow("trailing text") << "100px" << 100 << false;
    QTest::newRow("no number") << "abc" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("largest") << "32767" << 32767 << false;
    QTest::newRow("smallest") << "-32768" << -32768 << false;
    QTest::newRow("beyond largest") << "32768" << 0 << true;
    QTest::newRow("beyond smallest") << "-32769" << 0 << true;
    // The range is tested after rounding. 32767.5 is a tie that goes to the even 32768, one beyond
    // the largest 16-bit value, so the result is 0 with the overflow flag set.
    QTest::newRow("rounds beyond") << "32767.5" << 0 << true;
    QTest::newRow("huge exponent") << "1e9" << 0 << true;
}

void tst_WindowDefinition::readNumber()
{
    QFETCH(QString, field);
    bool overflow = false;
    // This call sets the flag that the next line checks, so the two cannot change places.
    QTEST(WindowDefinition::readNumber(field, &overflow), "value");
    QTEST(overflow, "overflow");
}

void tst_WindowDefinition::loadObjects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<QStringList>("objects");
    QTest::addColumn<QStringList>("messages");

    const QString unknown = QStringLiteral("Προσπάθεια εισαγωγής λάθος αντικειμένου: ");
    QTest::newRow("example") << kExample << true
                             << QStringList{"BUTTON/Button1/OK/240/120/1245/480/onOK/", "TBOX/TextBox1/text box/240/720/1305/360//"}
                             << QStringList{};
    QTest::newRow("empty text") << "" << true << QStringList{} << QStringList{};
    // An empty type field ends loading at once, without a message, even though more text follows.
    QTest::newRow("first field empty") << "|BUTTON|b|" << true << QStringList{} << QStringList{};
    // A width or height of zero leaves the size the new control starts with, here 1020 by 945. A
    // position of zero is taken as it is.
    QTest::newRow("zeros keep the template size")
        << "PIC|p||0|0|0|0|||" << true << QStringList{"PIC/p//0/0/1020/945//"} << QStringList{};
    QTest::newRow("negative size ignored")
        << "TAREA|t|x|10|20|-5|-1|||" << false << QStringList{"TAREA/t/x/10/20/1245/720//"} << QStringList{};
    // Type names are case-sensitive. All nine fields of the unknown record are still consumed,
    // which is why the next read starts exactly at TBOX.
    QTest::newRow("lower-case type skipped, loading goes on")
        << "button|b1|x|1|2|3|4|||TBOX|t|y|5|6|7|8|||" << true
        << QStringList{"TBOX/t/y/5/6/7/8//"} << QStringList{unknown + "button"};
    // f2 has no closing bar, so it is not read as the second function. It stays behind as the
    // remainder, where the next type reads as empty and loading ends.
    QTest::newRow("last record without its bar")
        << "BUTTON|b|OK|1|2|3|4|f1|f2" << true << QStringList{"BUTTON/b/OK/1/2/3/4/f1/"} << QStringList{};
    // The absent numbers read as 0, so the box sits at 0, 0 with its starting size of 1305 by 360.
    // Its text is empty, not the initial text that Add gives.
    QTest::newRow("missing fields read as empty")
        << "TBOX|t|" << true << QStringList{"TBOX/t//0/0/1305/360//"} << QStringList{};
    // 40000 is above 32767. The whole object is left out, not just its position, and the message
    // carries its name.
    QTest::newRow("number beyond 16 bits skips the object")
        << "BUTTON|big|x|40000|0|0|0|||BUTTON|ok|y|1|1|0|0|||" << true
        << QStringList{"BUTTON/ok/y/1/1/1245/480//"}
        << QStringList{GUI_Collection::numberOverflowMessage("big")};
    // Keys ignore case, so SAME clashes with Same. The first object stays, and the message quotes
    // the later spelling.
    QTest::newRow("repeated name when keyed")
        << "BUTTON|Same|a|0|0|0|0|||TBOX|SAME|b|0|0|0|0|||" << true
        << QStringList{"BUTTON/Same/a/0/0/1245/480//"} << QStringList{GUI_Collection::duplicateNameMessage("SAME")};
    QTest::newRow("repeated name when not keyed")
        << "BUTTON|Same|a|0|0|0|0|||TBOX|SAME|b|0|0|0|0|||" << false
        << QStringList{"BUTTON/Same/a/0/0/1245/480//", "TBOX/SAME/b/0/0/1305/360//"} << QStringList{};
    // A "|" in a name shifts every later field: the record reads askew, the empty field after
    // it ends the objects, and nothing breaks.
    QTest::newRow("bar in a name")
        << "BUTTON|a|b|OK|240|120|1245|480|onOK||TBOX|t|x|1|2|3|4|||" << true
        << QStringList{"BUTTON/a/b/0/240/120/1245/480/onOK"} << QStringList{};
    // The extra bar moves each later field on by one: y is read as the x position and gives 0,
    // then 1, 2 and 3 become y, width and height, and 4 and f the functions. The next record
    // starts at g, an unknown type, and its nine fields run up to the last bar, where an empty
    // type ends the loading.
    QTest::newRow("bar in a text, unknown type after it")
        << "BUTTON|b|x|y|1|2|3|4|f|g|TBOX|t|z|5|6|7|8|||" << true
        << QStringList{"BUTTON/b/x/0/1/2/3/4/f"} << QStringList{unknown + "g"};
}

void tst_WindowDefinition::loadObjects()
{
    QFETCH(QString, text);
    QFETCH(bool, keyed);
    QStringList messages;
    QTEST(load(text, keyed, &messages), "objects");
    QTEST(messages, "messages");
}

void tst_WindowDefinition::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("example") << kExample;
    // Sizes here must be above zero, because a zero would be replaced by the starting size and
    // come back as a different text. The picture has an empty text for the same reason: it would
    // not keep one.
    QTest::newRow("all four kinds") << QStringLiteral("BUTTON|B|Πάτα|0|0|1245|480|a|b|TAREA|T|one\r\ntwo|-15|30|1590|660|||"
                                                     "PIC|P||2580|240|1020|945|click|rclick|TBOX|X|x|450|1290|1305|360|||");
    QTest::newRow("empty") << QString();
}

void tst_WindowDefinition::roundTrip()
{
    QFETCH(QString, text);
    FakeParent parent;
    GUI_Collection gui(&parent);
    gui.loadWindowObjects(text, false);
    QString written;
    // The fields go back in the order they were read. Joining the records without a separator
    // works because each one closes its own last field.
    for (const cGUI_obj *o : gui.objects())
        written += WindowDefinition::writeObject({o->sTYPE, o->sID, o->sText(), o->X(), o->Y(), o->w(), o->h(),
                                                  o->sFunction1, o->sFunction2, false});
    QCOMPARE(written, text);
    QCOMPARE(parent.messages, QStringList());
}

void tst_WindowDefinition::sizeAndEvents()
{
    double w = 0, h = 0;
    WindowDefinition::readSizeText(QStringLiteral("2000|1000|"), &w, &h);
    QCOMPARE(w, 2000.0);
    QCOMPARE(h, 1000.0);
    // With no bar the field reads as empty, so the width becomes 0 and replaces the 2000 left by
    // the first call.
    WindowDefinition::readSizeText(QStringLiteral("2000"), &w, &h);
    QCOMPARE(w, 0.0);
    QCOMPARE(WindowDefinition::writeSizeText(4365, 3585), QStringLiteral("4365|3585|"));

    QString load, resize;
    WindowDefinition::readEventsText(QStringLiteral("onLoad|onResize|"), &load, &resize);
    QCOMPARE(load, QStringLiteral("onLoad"));
    QCOMPARE(resize, QStringLiteral("onResize"));
    WindowDefinition::readEventsText(QStringLiteral("||"), &load, &resize);
    QVERIFY(load.isEmpty() && resize.isEmpty());
    QCOMPARE(WindowDefinition::writeEventsText(QString(), QString()), QStringLiteral("||"));
}

void tst_WindowDefinition::indexRule()
{
    FakeParent parent;
    GUI_Collection gui(&parent);
    gui.loadWindowObjects(QStringLiteral("BUTTON|b1||0|0|0|0|||PIC|p1||0|0|0|0|||BUTTON|b2||0|0|0|0|||PIC|p2||0|0|0|0|||"), true);
    // An index counts within one type, starting at 1. p2 is the fourth object of the collection
    // but has picture index 2.
    QCOMPARE(gui.getObjectFromIndex(1, QStringLiteral("PIC"))->sID, QStringLiteral("p1"));
    QCOMPARE(gui.getObjectFromIndex(2, QStringLiteral("PIC"))->sID, QStringLiteral("p2"));
    QCOMPARE(gui.getObjectFromIndex(2, QStringLiteral("BUTTON"))->sID, QStringLiteral("b2"));
    QVERIFY(!gui.getObjectFromIndex(1, QStringLiteral("TBOX")));
    QVERIFY(!gui.getObjectFromIndex(3, QStringLiteral("PIC")));
    // Counts include the template; removing an object from the collection frees no index.
    QCOMPARE(parent.families[int(ControlType::Button)].count(), 3);
    // Keys ignore case here too, so B2 removes b2. The count drops from 4 to 3, yet the next
    // button gets index 3 and not the freed 2.
    gui.Remove(QStringLiteral("B2"));
    QCOMPARE(gui.Count(), 3);
    QCOMPARE(gui.Add(QStringLiteral("b3"), QStringLiteral("BUTTON"), QString())->objGUI->controlIndex(), 3);
}

void tst_WindowDefinition::keysAndPositions()
{
    FakeParent parent;
    GUI_Collection gui(&parent);
    gui.loadWindowObjects(kExample, true);
    QCOMPARE(gui.Count(), 2);
    // Positions start at 1, and the same object is reached by key or by position. Unknown keys and
    // positions outside 1 to Count give null.
    QCOMPARE(gui.item(QStringLiteral("textbox1")), gui.item(2));
    QVERIFY(!gui.item(QStringLiteral("nothing")));
    QVERIFY(!gui.item(0));
    QVERIFY(!gui.item(3));
    // Removing by position must drop the key as well, and the objects behind it move up: TextBox1
    // goes from 2 to 1.
    gui.Remove(1);
    QVERIFY(!gui.item(QStringLiteral("Button1")));
    QCOMPARE(gui.item(1)->sID, QStringLiteral("TextBox1"));
    // A new object gets its type's initial text and is shown.
    cGUI_obj *b = gui.Add(QStringLiteral("B"), QStringLiteral("BUTTON"), QString());
    QCOMPARE(b->sText(), QStringLiteral("button"));
    // The cast holds because FakeParent supplies the controls in these tests, and they are
    // FakeControl objects.
    QVERIFY(static_cast<FakeControl *>(b->objGUI)->shown());
    QCOMPARE(gui.Add(QStringLiteral("x"), QStringLiteral("TAREA"), QString())->sText(), QStringLiteral("text area"));
}

void tst_WindowDefinition::pictureHasNoText()
{
    FakeParent parent;
    GUI_Collection gui(&parent);
    gui.loadWindowObjects(QStringLiteral("PIC|p|ignored|0|0|0|0|||"), true);
    cGUI_obj *p = gui.item(QStringLiteral("p"));
    // The text is dropped when loading and again in the setter, so neither the object nor its
    // control ever holds it.
    QCOMPARE(p->sText(), QString());
    p->setSText(QStringLiteral("x"));
    QCOMPARE(p->sText(), QString());
    QCOMPARE(p->objGUI->text(), QString());
}

void tst_WindowDefinition::writeToBlock()
{
    Document doc;
    doc.setLoadGUI(false);
    cBlock *b = doc.theBlockCollection.AddShape(1, QStringLiteral("id1"), 0, 0);
    QVERIFY(b);
    // Starting from another action shows that writeToBlock sets the action itself and not just the
    // parameters.
    b->zAction = QStringLiteral("DEFINITION");
    const QList<WindowObjectRecord> objects = WindowDefinition::readObjects(kExample);
    WindowDefinition::writeToBlock(*b, WindowDefinition::compose(5000, 3000, objects, QStringLiteral("load"), QString()));
    QCOMPARE(b->zAction, QStringLiteral("WINDOW"));
    QCOMPARE(b->zParam1, QStringLiteral("5000|3000|"));
    QCOMPARE(b->zParam2, kExample);
    // Two fields, each closed by its bar: load, then an empty resize function.
    QCOMPARE(b->zParam3, QStringLiteral("load||"));
}

// No application object is created. The controls are fakes, so nothing here needs the widget
// system.
QTEST_APPLESS_MAIN(tst_WindowDefinition)
#include "tst_windowdefinition.moc"
