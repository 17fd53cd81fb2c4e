// The window designer through its widgets: adding objects with the proposed names, dragging an
// object, sizing it by its handles, deleting, the duplicate-name and "|" refusals, the size and
// events written on OK, the re-layout on resize; and the Java export dialog.
#include "model/cblock.h"
#include "project/document.h"
#include "userwindows/frmdlgwindow.h"
#include "userwindows/frmjavatest.h"
#include "windows/javasourcewriter.h"
#include "userwindows/sizehandle.h"
#include "userwindows/windowdesigner.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace brenvo;

namespace {

// Drives the designer dialog as a user would, with clicks, typed text and mouse events sent
// straight to its widgets, and compares what comes out. Most checks go through a fixture that
// holds a dialog and gathers its messages and the definitions it writes on OK; the later ones run
// the Java export and the block editor on a real document. Events are delivered synchronously, so
// a result can be compared on the next line.
void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const QPointF local(pos);
    // The buttons argument is the state after the event, hence none on a release, while a move
    // names no button as its cause. The global point is worked out anew for each event, so it
    // follows a widget that has moved in the meantime.
    QMouseEvent e(type, local, w->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses at `from` within the widget, moves by `by` pixels and releases.
void drag(QWidget *w, QPoint from, QPoint by)
{
    // The move carries the left button as held, which is what makes it a drag and not a hover.
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, from + by, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

// One dialog per test, with its messages and written definitions caught in lists. An empty boxes
// together with one entry in written means that OK was accepted.
struct Designer {
    // At 15 twips to the pixel, a drag of 20 pixels changes a stored position by 300.
    frmDlgWindow dlg{nullptr, 15.0};
    QStringList boxes;
    QList<WindowDefinition::Texts> written;

    Designer()
    {
        // Collecting the text keeps a refusal from opening a modal box that would wait for a
        // click.
        dlg.setMessageBox([this](const QString &t) { boxes << t; });
        dlg.setDefinitionWriter([this](const WindowDefinition::Texts &t) { written << t; });
    }
    QStringList names()
    {
        // Gives the names in collection order; a deleted object still has its entry, under the
        // name <DELETED>.
        QStringList out;
        for (const cGUI_obj *o : dlg.theGUI().objects())
            out << o->sID;
        return out;
    }
};

} // namespace

// Qt Test runs the private slots in the order declared, and handles() once for each row of
// handles_data(). Each test builds its own dialog or document, so none relies on what an earlier
// one left.
class tst_frmDlgWindow : public QObject
{
    Q_OBJECT
private slots:
    void proposedNames();
    void reopenedDesignRefusesDuplicate();
    void namesDifferingInCaseAreDuplicates();
    void barRefused();
    void dragMovesObject();
    void handles_data();
    void handles();
    void deleteHidesAndDropsObject();
    void captionLineBreaks();
    void okWritesDefinition();
    void existingBlockSizeAndEvents();
    void resizeGrowsDesignArea();
    void javaExport();
    void designerWritesBlockAsOneEdit();
    void flowLabelsShowWhole();
};

void tst_frmDlgWindow::proposedNames()
{
    Designer d;
    d.dlg.cmdAdd(0)->click();
    d.dlg.cmdAdd(0)->click();
    QCOMPARE(d.names(), (QStringList{"Button1", "Button2"}));
    // Deletes Button2, selected because it was added last. Its entry still counts, so the next
    // button is proposed as Button3 and the number 2 is not used again.
    d.dlg.cmdDelete()->click();
    d.dlg.cmdAdd(0)->click();
    d.dlg.cmdAdd(1)->click();
    d.dlg.cmdAdd(2)->click();
    d.dlg.cmdAdd(3)->click();
    QCOMPARE(d.names(), (QStringList{"Button1", "<DELETED>", "Button3", "TextArea1", "Picture1", "TextBox1"}));
    QCOMPARE(d.dlg.selectedGUI()->sID, QStringLiteral("TextBox1"));
    QCOMPARE(d.dlg.txtName()->text(), QStringLiteral("TextBox1"));
    QCOMPARE(d.dlg.txtCaption()->text(), QStringLiteral("text box"));
    // A new object sits at its template's place.
    const cGUI_obj *area = d.dlg.theGUI().item(4);
    QCOMPARE(QRect(area->X(), area->Y(), area->w(), area->h()), QRect(1950, 1380, 1590, 660));
    d.dlg.cmdOK()->click();
    QCOMPARE(d.boxes, QStringList());
    QCOMPARE(d.written.size(), 1);
}

// The proposed number follows the count of buttons, not the names in use: two are loaded, so the
// third becomes Button3, which is already taken. The clash is reported on OK and nothing is
// written.
void tst_frmDlgWindow::reopenedDesignRefusesDuplicate()
{
    Designer d;
    d.dlg.loadObjects(QStringLiteral("BUTTON|Button1|a|0|0|0|0|||BUTTON|Button3|b|0|600|0|0|||"));
    d.dlg.cmdAdd(0)->click();
    QCOMPARE(d.dlg.selectedGUI()->sID, QStringLiteral("Button3"));
    d.dlg.cmdOK()->click();
    QCOMPARE(d.boxes, QStringList{frmDlgWindow::duplicateNamesMessage(2, QStringLiteral("Button3"))});
    QVERIFY(d.written.isEmpty());
}

void tst_frmDlgWindow::namesDifferingInCaseAreDuplicates()
{
    Designer d;
    d.dlg.cmdAdd(0)->click();
    d.dlg.cmdAdd(3)->click();
    QTest::keyClicks(d.dlg.txtName(), QStringLiteral("x")); // TextBox1x: typing is not checked
    d.dlg.txtName()->setText(QStringLiteral("BUTTON1"));
    d.dlg.cmdOK()->click();
    // The message spells the name as the first object has it, not as it was typed into the second.
    QCOMPARE(d.boxes, QStringList{frmDlgWindow::duplicateNamesMessage(2, QStringLiteral("Button1"))});
    QVERIFY(d.written.isEmpty());
}

// The bar separates the fields of the stored object text, so a caption holding one would shift the
// fields after it when read back.
void tst_frmDlgWindow::barRefused()
{
    Designer d;
    d.dlg.cmdAdd(0)->click();
    d.dlg.txtCaption()->setText(QStringLiteral("a|b"));
    d.dlg.cmdOK()->click();
    QCOMPARE(d.boxes, QStringList{frmDlgWindow::barMessage(QStringLiteral("a|b"))});
    QVERIFY(d.written.isEmpty());
}

void tst_frmDlgWindow::dragMovesObject()
{
    Designer d;
    d.dlg.cmdAdd(0)->click();
    d.dlg.cmdAdd(2)->click();
    cGUI_obj *button = d.dlg.theGUI().item(1);
    // The picture, added last, is selected at this point; pressing on the button has to select it
    // as well as start the drag.
    drag(d.dlg.objectWidget(button), QPoint(5, 5), QPoint(20, 10));
    QCOMPARE(d.dlg.selectedGUI(), button);
    // The cast gives both sides the type of X(), since QCOMPARE wants equal types. The widget's
    // place follows from the twips: 1005 / 15 = 67 and 750 / 15 = 50.
    QCOMPARE(button->X(), qint16(705 + 300));
    QCOMPARE(button->Y(), qint16(600 + 150));
    QCOMPARE(d.dlg.objectWidget(button)->pos(), QPoint(67, 50));
    // The dialog is never shown here, so isVisible() would be false; isVisibleTo() tells whether
    // the handle would appear along with the design area.
    QVERIFY(d.dlg.handle(0)->isVisibleTo(d.dlg.picWin()));
    // Handles sit just outside the object.
    QCOMPARE(d.dlg.handle(4)->pos(), QPoint(67 + 83, 50 + 32));
}

// Handles are numbered clockwise from the top left: 0 top left, 1 top, 3 right, 4 bottom right, 6
// bottom left, 7 left. The drag is in pixels, the expected frame in twips as x, y, width, height.
void tst_frmDlgWindow::handles_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRect>("frame");
    // The new button: 705,600, 1245 x 480 twips.
    QTest::newRow("bottom right grows") << 4 << QPoint(10, 5) << QRect(705, 600, 1395, 555);
    QTest::newRow("right edge ignores vertical") << 3 << QPoint(-10, 40) << QRect(705, 600, 1095, 480);
    // 4 pixels up is 60 twips: the top goes from 600 to 540 and the height from 480 to 540, so the
    // bottom stays at 1080.
    QTest::newRow("top edge keeps bottom") << 1 << QPoint(30, -4) << QRect(705, 540, 1245, 540);
    QTest::newRow("left edge keeps right") << 7 << QPoint(4, 0) << QRect(765, 600, 1185, 480);
    // 100 pixels is 1500 twips, more than the width of 1245. The object moves to 705 + 1500 = 2205
    // and keeps its width instead of getting a negative one.
    QTest::newRow("top left past the right edge shifts") << 0 << QPoint(100, 0) << QRect(2205, 600, 1245, 480);
    QTest::newRow("bottom left") << 6 << QPoint(-2, 2) << QRect(675, 600, 1275, 510);
}

void tst_frmDlgWindow::handles()
{
    QFETCH(int, handle);
    QFETCH(QPoint, by);
    Designer d;
    d.dlg.cmdAdd(0)->click();
    drag(d.dlg.handle(handle), QPoint(3, 3), by);
    const cGUI_obj *o = d.dlg.selectedGUI();
    // QRect serves only to hold the four numbers, so that one comparison covers the whole frame.
    QTEST(QRect(o->X(), o->Y(), o->w(), o->h()), "frame");
}

void tst_frmDlgWindow::deleteHidesAndDropsObject()
{
    Designer d;
    d.dlg.cmdAdd(0)->click();
    d.dlg.cmdAdd(3)->click();
    // Fetched before the delete, which leaves nothing selected. The widget is hidden, not
    // destroyed, so the pointer can still be used below.
    QWidget *box = d.dlg.objectWidget(d.dlg.selectedGUI());
    d.dlg.cmdDelete()->click();
    QVERIFY(box->isHidden());
    QVERIFY(!d.dlg.handle(0)->isVisibleTo(d.dlg.picWin()));
    QVERIFY(!d.dlg.selectedGUI());
    d.dlg.txtName()->setText(QStringLiteral("back")); // edits no deleted object
    d.dlg.cmdOK()->click();
    QCOMPARE(d.written.size(), 1);
    // Fields are kind, name, caption, left, top, width, height and the two functions, each closed
    // by a bar; the deleted text box leaves no trace.
    QCOMPARE(d.written.first().objects, QStringLiteral("BUTTON|Button1|button|705|600|1245|480|||"));
}

void tst_frmDlgWindow::captionLineBreaks()
{
    Designer d;
    d.dlg.cmdAdd(1)->click();
    cGUI_obj *area = d.dlg.selectedGUI();
    // The doubled backslashes give the two characters a user types, a backslash and n or N. Either
    // becomes a CR LF in the object's text.
    d.dlg.txtCaption()->setText(QStringLiteral("first\\nsecond\\Nthird"));
    QCOMPARE(area->sText(), QStringLiteral("first\r\nsecond\r\nthird"));
    QCOMPARE(qobject_cast<QPlainTextEdit *>(d.dlg.objectWidget(area))->blockCount(), 3);
    // Selecting another object first makes the click on the area fill the caption box afresh from
    // the stored text, which is why \N comes back as \n.
    d.dlg.cmdAdd(0)->click();
    mouse(d.dlg.objectWidget(area), QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    mouse(d.dlg.objectWidget(area), QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
    QCOMPARE(d.dlg.selectedGUI(), area);
    QCOMPARE(d.dlg.txtCaption()->text(), QStringLiteral("first\\nsecond\\nthird"));
}

void tst_frmDlgWindow::okWritesDefinition()
{
    Designer d;
    d.dlg.cmdAdd(0)->click();
    // The function boxes edit the selected object, so the button's names must be entered before
    // the picture is added and takes the selection.
    d.dlg.cmbFunction1()->setEditText(QStringLiteral("onOK"));
    d.dlg.cmbFunction2()->setEditText(QStringLiteral("onRight"));
    d.dlg.cmdAdd(2)->click();
    d.dlg.cmbFuncOnLoad()->setEditText(QStringLiteral("start"));
    d.dlg.cmdOK()->click();
    QCOMPARE(d.written.size(), 1);
    const WindowDefinition::Texts &t = d.written.first();
    QCOMPARE(t.size, QStringLiteral("4365|3585|"));
    QCOMPARE(t.objects, QStringLiteral("BUTTON|Button1|button|705|600|1245|480|onOK|onRight|PIC|Picture1||2580|240|1020|945|||"));
    QCOMPARE(t.events, QStringLiteral("start||"));
    // The first two are empty because the picture is selected last and has no functions; the
    // button's onOK and onRight are not among them.
    QCOMPARE(d.dlg.flowNames(), (QStringList{"", "", "start", ""}));
    QCOMPARE(d.dlg.result(), int(QDialog::Accepted));
}

void tst_frmDlgWindow::existingBlockSizeAndEvents()
{
    Designer d;
    d.dlg.setWindowPARAMS(QStringLiteral("6000|4500|"), QStringLiteral("load|resize|"));
    d.dlg.loadObjects(QStringLiteral("TBOX|t|x|15|30|0|0|a|b|"));
    QCOMPARE(d.dlg.designWidth(), 6000);
    QCOMPARE(d.dlg.designHeight(), 4500);
    QCOMPARE(d.dlg.cmbFuncOnLoad()->currentText(), QStringLiteral("load"));
    QCOMPARE(d.dlg.cmbFuncOnResize()->currentText(), QStringLiteral("resize"));
    d.dlg.cmdOK()->click();
    QCOMPARE(d.written.first().size, QStringLiteral("6000|4500|"));
    // The zero width and height in the loaded text have been replaced by the text box's standard
    // 1305 by 360.
    QCOMPARE(d.written.first().objects, QStringLiteral("TBOX|t|x|15|30|1305|360|a|b|"));

    // A window smaller than the dialog's own start size keeps its size.
    Designer small;
    small.dlg.setWindowPARAMS(QStringLiteral("2000|1005|"), QStringLiteral("||"));
    // 2000 / 15 is 133.3, cut to 133 pixels, which makes 1995 twips; 1005 is exactly 67 pixels and
    // stays.
    QCOMPARE(small.dlg.designWidth(), 1995); // whole pixels
    QCOMPARE(small.dlg.designHeight(), 1005);
}

void tst_frmDlgWindow::resizeGrowsDesignArea()
{
    Designer d;
    // Qt holds back resize events for a hidden widget, so the dialog must be shown for the layout
    // to follow at once.
    d.dlg.show();
    const QSize start = d.dlg.size();
    d.dlg.resize(start + QSize(40, 20));
    QCOMPARE(d.dlg.designWidth(), 4365 + 600);
    QCOMPARE(d.dlg.designHeight(), 3585 + 300);
    QCOMPARE(d.dlg.cmdOK()->pos(), QPoint(389 + 40, 301 + 20));
    // A clear shrink below the start size is undone.
    d.dlg.resize(start - QSize(100, 0));
    QCOMPARE(d.dlg.size(), start);
    d.dlg.cmdOK()->click();
    // The design keeps the grown size, 4365 + 600 by 3585 + 300, although the dialog itself is
    // back at its start size.
    QCOMPARE(d.written.first().size, QStringLiteral("4965|3885|"));
}

void tst_frmDlgWindow::javaExport()
{
    QTemporaryDir dir;
    Document doc;
    QStringList messages;
    connect(&doc, &Document::messageRaised, this, [&messages](const QString &t) { messages << t; });
    frmJavaTest dlg(nullptr, doc, dir.path());
    // With -1 no block is selected: the click must give the message and leave no file behind.
    doc.setSelected(-1);
    dlg.cmdMake()->click();
    QCOMPARE(messages, QStringList{frmJavaTest::noSelectionMessage()});
    QVERIFY(!QFile::exists(dlg.outputPath()));

    cBlock *b = doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 10, 10);
    b->zAction = QStringLiteral("WINDOW");
    b->zParam1 = QStringLiteral("4365|3585|");
    b->zParam2 = QStringLiteral("BUTTON|Button1|OK|150|150|1245|480|||");
    doc.setSelected(b->elementIndex());
    messages.clear();
    dlg.cmdMake()->click();
    QCOMPARE(messages, QStringList{JavaSourceWriter::completionMessage()});
    QFile f(dlg.outputPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    // The export is in pixels: 150 / 15 = 10, 1245 / 15 = 83 and 480 / 15 = 32; likewise the
    // window's 4365 by 3585 becomes 291 by 239.
    QVERIFY(text.contains(QStringLiteral("\r\nButton1.reshape(10,10,83,32);\r\n")));
    QVERIFY(text.contains(QStringLiteral("\r\nsetSize(291,239);\r\n")));

    // The folder does not exist, so the file cannot be opened for writing and the click ends in a
    // single message.
    frmJavaTest unwritable(nullptr, doc, dir.filePath(QStringLiteral("missing/folder")));
    messages.clear();
    unwritable.cmdMake()->click();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().startsWith(QStringLiteral("Αδύνατη η εγγραφή του αρχείου: ")));
}

void tst_frmDlgWindow::designerWritesBlockAsOneEdit()
{
    Document doc;
    cBlock *b = doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 10, 10);
    b->zAction = QStringLiteral("WINDOW");
    b->zParam1 = QStringLiteral("4365|3585|");
    b->zParam2 = QStringLiteral("BUTTON|Button1|OK|150|150|1245|480|go||");
    b->zParam3 = QStringLiteral("||");
    QStringList recent;
    WindowDesigner designer(nullptr, doc);
    designer.setKnownNames([] { return QStringList{QStringLiteral("known")}; });
    designer.setAddRecent([&recent](const QString &n) { recent << n; });
    designer.setBeforeShow([](frmDlgWindow &dlg) {
        QCOMPARE(dlg.theGUI().Count(), 1);
        QCOMPARE(dlg.cmbFuncOnLoad()->count(), 1);
        // edit() does not return until the dialog closes, so the clicks are queued here and run
        // once the dialog's own event loop has started.
        QTimer::singleShot(0, &dlg, [&dlg] {
            dlg.cmdAdd(3)->click();
            dlg.cmbFuncOnLoad()->setEditText(QStringLiteral("start"));
            dlg.cmdOK()->click();
        });
    });
    QVERIFY(designer.edit(b, false));
    QCOMPARE(b->zParam2, QStringLiteral("BUTTON|Button1|OK|150|150|1245|480|go||TBOX|TextBox1|text box|450|1290|1305|360|||"));
    QCOMPARE(b->zParam3, QStringLiteral("start||"));
    // Only start is passed on: go belongs to the button, which is not selected when OK is clicked,
    // and empty names are left out.
    QCOMPARE(recent, QStringList{QStringLiteral("start")});
    QVERIFY(doc.canUndo());
    doc.undo();
    // Looked up again by its id, so the check does not depend on b still pointing to the
    // document's block after the undo.
    QCOMPARE(doc.theBlockCollection.item(QStringLiteral("id1"))->zParam3, QStringLiteral("||"));

    // Closed without OK: nothing is written.
    designer.setBeforeShow([](frmDlgWindow &dlg) { QTimer::singleShot(0, &dlg, [&dlg] { dlg.reject(); }); });
    QVERIFY(!designer.edit(doc.theBlockCollection.item(QStringLiteral("id1")), false));
    QCOMPARE(doc.theBlockCollection.item(QStringLiteral("id1"))->zParam3, QStringLiteral("||"));
}

// Supplies a main() that creates the application object widgets need before any test runs.
QTEST_MAIN(tst_frmDlgWindow)
// The labels before the two window flow boxes show their whole text, clear of their boxes.
void tst_frmDlgWindow::flowLabelsShowWhole()
{
    Designer d;
    // Showing the dialog settles the geometry that is compared below.
    d.dlg.show();
    for (const char *name : {"lblLoad", "lblResize"}) {
        auto *label = d.dlg.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(label, name);
        QVERIFY2(label->width() >= label->sizeHint().width(), name);
        // Comparing with a QByteArray compares the characters; two plain char pointers would be
        // compared by address.
        auto *box = d.dlg.findChild<QComboBox *>(QLatin1String(name == QByteArray("lblLoad") ? "cmbFuncOnLoad" : "cmbFuncOnResize"));
        QVERIFY2(label->geometry().right() < box->geometry().left(), name);
    }
}

#include "tst_frmdlgwindow.moc"
