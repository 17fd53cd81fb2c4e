// The run-time window through real widgets: a chart opens it and waits, clicks run event flows
// that write and read its objects and return to the window block, closing it continues the chart,
// termination closes it, and every object command with its messages.
#include "windowrig.h"
#include "userwindows/frmdlgwindow.h"

#include "windows/objectcommand.h"
#include "userwindows/picturebox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace brenvo;

namespace {

// Each object takes nine fields: type, name, text, left, top, width, height, then the left-click
// and right-click flows. Positions are in twips, 15 to the pixel, so Button1 at 150,150 sized 1245
// by 480 appears at 10,10 with 83 by 32 pixels. Several tests rely on these exact figures, so a
// change here also changes their expected values.
const QString kObjects = QStringLiteral(
    "BUTTON|Button1|OK|150|150|1245|480|onOK|onRight|TBOX|TextBox1||150|900|1305|360|||"
    "PIC|Pic1||1800|150|1020|945|onPic||TAREA|Area1|a|1800|1200|1245|720|||");

// main: the variable that receives flow parameters ("PARAM" itself is never created), a window
// block, then an output block that shows the chart went on.
void mainChart(WindowRig &rig, const QString &events = QStringLiteral("||"), const QString &objects = kObjects)
{
    // The block rows are written in running order and the rig joins them in that order. The events
    // text holds the load flow first and the resize flow second, so "||" starts neither.
    rig.chart(QStringLiteral("main"), {{QStringLiteral("DEFINITION"), QStringLiteral("Param"), QStringLiteral("0")},
                                       {QStringLiteral("WINDOW"), QStringLiteral("4365|3585|"), objects, events},
                                       {QStringLiteral("OUTPUT"), QStringLiteral("after"), QString(), QString()}});
}

// onOK: writes the text box, reads the button's X and hands it back.
void onOkChart(WindowRig &rig)
{
    // The last row makes the flow's result observable: RETURN takes x, which was read back from
    // Button1.X, and the caller finds it in SUB_RETURN. A result of "10" therefore proves the
    // write, the read and the return together.
    rig.chart(QStringLiteral("onOK"), {{QStringLiteral("DEFINITION"), QStringLiteral("TextBox1.TEXT"), QStringLiteral("\"hello\\nworld\"")},
                                       {QStringLiteral("DEFINITION"), QStringLiteral("Button1.X"), QStringLiteral("\"10\"")},
                                       {QStringLiteral("DEFINITION"), QStringLiteral("x"), QStringLiteral("Button1.X")},
                                       {QStringLiteral("DEFINITION"), QStringLiteral("RETURN"), QStringLiteral("x")}});
}

// Gives null when the named object is not a push button, so pass only names defined as BUTTON. The
// returned widget belongs to the rig's window and must not be used after the rig is gone.
QPushButton *button(WindowRig &rig, const QString &name)
{
    return qobject_cast<QPushButton *>(rig.window->objectWidget(name));
}

} // namespace

// Every test builds its own WindowRig, so no chart, variable, message or stack entry carries over
// from one test to the next. A slot ending in _data supplies the rows for the slot of the same
// name, which then runs once per row.
class tst_frmWindow : public QObject
{
    Q_OBJECT
private slots:
    void clickRunsFlowAndClosingContinues();
    void clientAreaIsTheDefinitionSize();
    void onLoadFlows_data();
    void onLoadFlows();
    void nestedEventFlows();
    void pressPositions_data();
    void pressPositions();
    void buttonWithoutFlowDoesNothing();
    void missingFlowEndsTheRunAndClosesTheWindow();
    void terminationClosesWithoutContinuing();
    void resizeFlowOnlyWithTheWindowsChart();
    void closingUnconnectedWindowBlock();
    void objectCommands_data();
    void objectCommands();
    void windowSizeCommands();
    void pictureKeepsDrawingAndInverts();
    void pictureImage();
    void unknownTypeLeavesWindowUsable();
    void hugeSizesAreBounded();
};

// Follows the full life of a window block: wait, event flow, wait again, close, continue. The
// checks are made in that order because each stage depends on the state left by the one before.
void tst_frmWindow::clickRunsFlowAndClosingContinues()
{
    WindowRig rig;
    mainChart(rig);
    onOkChart(rig);
    rig.run(QStringLiteral("main"));
    QVERIFY(rig.window->isVisible());
    QVERIFY(rig.window->windowLoaded());
    // Waiting at a window means the run is still active but its timer is off and the current block
    // stays on WINDOW. Only an event or a close gets it moving again.
    QVERIFY(!rig.engine.isTimerEnabled());
    QCOMPARE(rig.engine.currentBlock()->zAction, QStringLiteral("WINDOW"));

    QTest::mouseClick(button(rig, QStringLiteral("Button1")), Qt::LeftButton);
    // The click loads the flow's chart at once, but none of its blocks has run yet; pump then
    // drives them. This gap is what lets other tests interrupt a flow halfway.
    QCOMPARE(rig.currentChart(), QStringLiteral("onOK.brv"));
    // A frame takes five stack entries, so the depth is 5 while the window waits, 10 inside an
    // event flow and 15 inside a nested one. A return that left entries behind would show up here
    // as a depth other than 5.
    QCOMPARE(rig.engine.stack().depth(), 10); // the outermost frame and the event flow's
    rig.pump();
    QCOMPARE(rig.currentChart(), QStringLiteral("main.brv"));
    QCOMPARE(rig.engine.currentBlock()->zAction, QStringLiteral("WINDOW"));
    QVERIFY(!rig.engine.isTimerEnabled());
    QVERIFY(rig.window->isVisible());
    // The flow wrote a backslash followed by n, and the object command turned that pair into a
    // carriage return and line feed.
    QCOMPARE(qobject_cast<QLineEdit *>(rig.window->objectWidget(QStringLiteral("TextBox1")))->text(),
             QStringLiteral("hello\r\nworld"));
    QCOMPARE(rig.var(QStringLiteral("SUB_RETURN")), QStringLiteral("10"));
    QCOMPARE(rig.engine.stack().depth(), 5);
    QVERIFY(rig.host.printed.isEmpty());

    rig.window->close();
    // Closing marks the window as unloaded immediately, while the output block runs only when the
    // engine is pumped afterwards.
    QVERIFY(!rig.window->windowLoaded());
    rig.pump();
    QCOMPARE(rig.host.printed, QStringList{QStringLiteral("after")});
    QVERIFY(rig.engine.endedAtEnd());
    QCOMPARE(rig.host.messages, QStringList());
}

void tst_frmWindow::clientAreaIsTheDefinitionSize()
{
    WindowRig rig;
    mainChart(rig);
    rig.run(QStringLiteral("main"));
    // The definition gives the inner area without frame or title bar: 4365 / 15 = 291 and 3585 /
    // 15 = 239 pixels.
    QCOMPARE(rig.window->size(), QSize(291, 239));
    QCOMPARE(button(rig, QStringLiteral("Button1"))->geometry(), QRect(10, 10, 83, 32));
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("WINDOW.W"), QStringLiteral("600")));
    // Unlike the definition, WINDOW.W sets the outer width in pixels with the frame included, so
    // the comparison uses frameGeometry and not size.
    QCOMPARE(rig.window->frameGeometry().width(), 600);
}

// The rows cover the three cases of the load event: no flow, the built-in word CLEAR in any case,
// which clears the output and loads no chart, and the name of a chart to run.
void tst_frmWindow::onLoadFlows_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("clears");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << "||" << 0 << "";
    QTest::newRow("CLEAR") << "clear||" << 1 << "";
    QTest::newRow("chart") << "init||" << 0 << "from init";
}

void tst_frmWindow::onLoadFlows()
{
    QFETCH(QString, events);
    WindowRig rig;
    mainChart(rig, events);
    // The first block writes the flow parameter and the second overwrites it, so the final text
    // shows that the flow ran past its first block to the end.
    rig.chart(QStringLiteral("init"), {{QStringLiteral("DEFINITION"), QStringLiteral("TextBox1.TEXT"), QStringLiteral("Param")},
                                       {QStringLiteral("DEFINITION"), QStringLiteral("TextBox1.TEXT"), QStringLiteral("\"from init\"")}});
    rig.run(QStringLiteral("main"));
    QVERIFY(rig.window->isVisible());
    // Once a load flow is finished the run must be back on the window block of main, waiting just
    // as it would without one.
    QCOMPARE(rig.currentChart(), QStringLiteral("main.brv"));
    QCOMPARE(rig.engine.currentBlock()->zAction, QStringLiteral("WINDOW"));
    QTEST(rig.host.clears - 1, "clears"); // the run's start clears once
    QTEST(qobject_cast<QLineEdit *>(rig.window->objectWidget(QStringLiteral("TextBox1")))->text(), "text");
    QCOMPARE(rig.host.messages, QStringList());
}

// Interrupts onOK with a right press after two steps and checks that both flows finish, innermost
// first, each returning to exactly where its caller stood.
void tst_frmWindow::nestedEventFlows()
{
    WindowRig rig;
    mainChart(rig);
    onOkChart(rig);
    rig.chart(QStringLiteral("onRight"), {{QStringLiteral("DEFINITION"), QStringLiteral("Area1.TEXT"), QStringLiteral("\"right\"")},
                                          {QStringLiteral("DEFINITION"), QStringLiteral("RETURN"), QStringLiteral("r")}});
    rig.run(QStringLiteral("main"));
    QTest::mouseClick(button(rig, QStringLiteral("Button1")), Qt::LeftButton);
    rig.engine.step(); // START of onOK
    rig.engine.step(); // the text box is written
    // The current block is the one due to run next, here the write to Button1.X. Its tag is kept
    // so that the return can be checked against the very same block.
    const QString interruptedAt = rig.engine.currentBlock()->TagID();
    // The right-click flow starts on the press itself, with no release needed.
    QTest::mousePress(button(rig, QStringLiteral("Button1")), Qt::RightButton);
    QCOMPARE(rig.currentChart(), QStringLiteral("onRight.brv"));
    QCOMPARE(rig.engine.stack().depth(), 15);
    // The nested flow returns to the interrupted one, which goes on where it stopped.
    while (rig.currentChart() == QStringLiteral("onRight.brv") && rig.engine.isTimerEnabled())
        rig.engine.step();
    QCOMPARE(rig.currentChart(), QStringLiteral("onOK.brv"));
    QCOMPARE(rig.engine.currentBlock()->TagID(), interruptedAt);
    // SUB_RETURN is shared by all flows and holds the latest result: "r" after the nested flow,
    // then "10" once onOK has finished too. It must be read before the outer flow is pumped.
    QCOMPARE(rig.var(QStringLiteral("SUB_RETURN")), QStringLiteral("r"));
    rig.pump();
    QCOMPARE(rig.currentChart(), QStringLiteral("main.brv"));
    QCOMPARE(rig.var(QStringLiteral("SUB_RETURN")), QStringLiteral("10"));
    QCOMPARE(qobject_cast<QPlainTextEdit *>(rig.window->objectWidget(QStringLiteral("Area1")))->toPlainText(), QStringLiteral("right"));
    QCOMPARE(rig.engine.stack().depth(), 5);
    QVERIFY(rig.window->isVisible());
}

// A picture reports the press in pixels, the unit its LINE command draws in, while a text box
// reports twips: 4 * 15 = 60 and 2 * 15 = 30.
void tst_frmWindow::pressPositions_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("param");
    QTest::newRow("picture, pixels") << "Pic1" << QPoint(7, 9) << "7,9";
    QTest::newRow("text box, twips") << "TextBox1" << QPoint(4, 2) << "60,30";
}

void tst_frmWindow::pressPositions()
{
    QFETCH(QString, object);
    QFETCH(QPoint, at);
    WindowRig rig;
    const QString objects = QStringLiteral("PIC|Pic1||1800|150|1020|945|got||TBOX|TextBox1||150|900|1305|360|got||");
    mainChart(rig, QStringLiteral("||"), objects);
    // The flow returns Param unchanged, so SUB_RETURN shows exactly what the press handed over.
    rig.chart(QStringLiteral("got"), {{QStringLiteral("DEFINITION"), QStringLiteral("RETURN"), QStringLiteral("Param")}});
    rig.run(QStringLiteral("main"));
    QTest::mousePress(rig.window->objectWidget(object), Qt::LeftButton, {}, at);
    QCOMPARE(rig.currentChart(), QStringLiteral("got.brv"));
    rig.pump();
    QTEST(rig.var(QStringLiteral("SUB_RETURN")), "param");
}

// With both flow fields blank, neither button may push a frame, load a chart or start the timer,
// or the waiting run would be disturbed by a harmless click.
void tst_frmWindow::buttonWithoutFlowDoesNothing()
{
    WindowRig rig;
    mainChart(rig, QStringLiteral("||"), QStringLiteral("BUTTON|b||0|0|0|0|||"));
    rig.run(QStringLiteral("main"));
    QTest::mouseClick(button(rig, QStringLiteral("b")), Qt::LeftButton);
    QTest::mousePress(button(rig, QStringLiteral("b")), Qt::RightButton);
    QCOMPARE(rig.currentChart(), QStringLiteral("main.brv"));
    QCOMPARE(rig.engine.stack().depth(), 5);
    QVERIFY(!rig.engine.isTimerEnabled());
    QCOMPARE(rig.host.messages, QStringList());
}

void tst_frmWindow::missingFlowEndsTheRunAndClosesTheWindow()
{
    WindowRig rig;
    mainChart(rig, QStringLiteral("||"), QStringLiteral("BUTTON|b||0|0|0|0|nothere||"));
    rig.run(QStringLiteral("main"));
    QTest::mouseClick(button(rig, QStringLiteral("b")), Qt::LeftButton);
    // A flow that cannot be opened is fatal to the run: one message, then the run stops and takes
    // the window with it. The output block stays silent, which shows that this close does not
    // count as the user closing the window.
    QCOMPARE(rig.host.messages, QStringList{QStringLiteral("Αδύνατη το άνοιγμα συνάρτησης: nothere")});
    QVERIFY(!rig.engine.isRunActive());
    QVERIFY(!rig.window->isVisible());
    QVERIFY(!rig.window->windowLoaded());
    rig.pump();
    QVERIFY(rig.host.printed.isEmpty());
}

void tst_frmWindow::terminationClosesWithoutContinuing()
{
    WindowRig rig;
    mainChart(rig);
    rig.run(QStringLiteral("main"));
    rig.engine.TerminateExecution();
    QVERIFY(!rig.window->isVisible());
    QVERIFY(!rig.window->windowLoaded());
    // This flag separates a close made by the engine from one made by the user. Only the user's
    // close continues the chart, so after termination nothing is printed even when pumped.
    QVERIFY(rig.window->windowClosingByProgram());
    rig.pump();
    QVERIFY(rig.host.printed.isEmpty());
    QVERIFY(!rig.engine.isRunActive());
}

void tst_frmWindow::resizeFlowOnlyWithTheWindowsChart()
{
    WindowRig rig;
    mainChart(rig, QStringLiteral("|sized|"));
    onOkChart(rig);
    rig.chart(QStringLiteral("sized"), {{QStringLiteral("DEFINITION"), QStringLiteral("RETURN"), QStringLiteral("Param")}});
    rig.run(QStringLiteral("main"));
    QCOMPARE(rig.currentChart(), QStringLiteral("main.brv")); // showing the window starts no resize flow

    // While an event flow's chart is loaded, resizing starts nothing.
    QTest::mouseClick(button(rig, QStringLiteral("Button1")), Qt::LeftButton);
    // At this point onOK is loaded but has not finished, so the size change is passed over and is
    // not made up for later.
    rig.window->resize(400, 300);
    QCOMPARE(rig.currentChart(), QStringLiteral("onOK.brv"));
    rig.pump();

    // The size has to differ from the 400 by 300 set above, because Qt sends no resize event when
    // the size stays the same.
    rig.window->resize(420, 310);
    QCOMPARE(rig.currentChart(), QStringLiteral("sized.brv"));
    QVERIFY(!rig.window->windowResizing());
    rig.pump();
    // A resize carries no position, so the flow receives this fixed word in Param instead.
    QCOMPARE(rig.var(QStringLiteral("SUB_RETURN")), QStringLiteral("ONRESIZE-NOPARAM"));
    QCOMPARE(rig.currentChart(), QStringLiteral("main.brv"));
}

void tst_frmWindow::closingUnconnectedWindowBlock()
{
    WindowRig rig;
    rig.chart(QStringLiteral("main"), {{QStringLiteral("WINDOW"), QStringLiteral("4365|3585|"), QString(), QStringLiteral("||")}});
    // Cut the window block's line by rewriting the chart with the window block last.
    Document d;
    d.setLoadGUI(false);
    ProjectFile::load_FILE(d, rig.dir.filePath(QStringLiteral("main.brv")));
    d.theLineCollection.clear();
    // Clearing removes every connection, so the one from the start block, id1, to the window
    // block, id2, is put back. The run can then reach the window but finds no way on from it.
    d.theLineCollection.AddLine(QStringLiteral("id1"), QStringLiteral("id2"), QString());
    ProjectFile::save_FILE(d, rig.dir.filePath(QStringLiteral("main.brv")));
    rig.run(QStringLiteral("main"));
    QVERIFY(rig.window->isVisible());
    rig.window->close();
    rig.pump();
    QCOMPARE(rig.host.messages.size(), 1);
    // The missing connection is noticed only when the window closes and the run tries to leave the
    // block, and it ends the run.
    QCOMPARE(rig.host.messages.first(), Engine::notConnectedMessage(QStringLiteral("id2"), QString()));
    QVERIFY(!rig.engine.isRunActive());
}

// A target with a dot writes to an object; a plain variable with a dotted value reads from one.
// The letters A to F mark the six refusals: window property, unknown object and unknown property,
// first for reading and then for writing.
void tst_frmWindow::objectCommands_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("check"); // a reference read back afterwards
    QTest::addColumn<QString>("expected");

    const QString general = QStringLiteral("Πρόβλημα στον καθορισμό του αντικειμένου: \r\n");
    QTest::newRow("write then read X") << "Button1.X" << "10" << true << "" << "Button1.X" << "10";
    QTest::newRow("property in any case") << "button1.y" << "\"20\"" << true << "" << "BUTTON1.Y" << "20";
    QTest::newRow("width") << "Button1.W" << "50" << true << "" << "Button1.W" << "50";
    // A width of 0 is accepted without a message but changes nothing, so the defined width is read
    // back: 1245 / 15 = 83.
    QTest::newRow("width 0 ignored") << "Button1.W" << "0" << true << "" << "Button1.W" << "83";
    QTest::newRow("text with line break") << "TextBox1.TEXT" << "\"a\\Nb\"" << true << "" << "TextBox1.TEXT" << "a\r\nb";
    QTest::newRow("text from a variable") << "TextBox1.TEXT" << "v" << true << "" << "TextBox1.TEXT" << "vee";
    // A quoted text that matches a variable's name still yields the variable's value, so "v" gives
    // vee with or without quotes.
    QTest::newRow("quoted variable name") << "TextBox1.TEXT" << "\"v\"" << true << "" << "TextBox1.TEXT" << "vee";
    QTest::newRow("button caption") << "Button1.TEXT" << "\"Go\"" << true << "" << "Button1.TEXT" << "Go";
    QTest::newRow("picture text ignored") << "Pic1.TEXT" << "\"x\"" << true << "" << "Pic1.TEXT" << "";
    QTest::newRow("image on a button accepted") << "Button1.IMAGE" << "\"x.png\"" << true << "" << "" << "";
    QTest::newRow("property to property") << "Button1.X" << "Pic1.X" << false
                                          << ObjectCommand::notSupportedMessage() << "" << "";
    QTest::newRow("A: window property read") << "v" << "WINDOW.X" << false
                                             << ObjectCommand::readWindowPropertyMessage("v", "WINDOW.X") << "" << "";
    // Whatever stands before the dot is taken as an object name, so the number 3.5 is refused as a
    // read from an object called 3.
    QTest::newRow("B: no such object read") << "v" << "3.5" << false
                                            << ObjectCommand::readNoObjectMessage("v", "3.5", "3") << "" << "";
    QTest::newRow("C: object property read") << "v" << "Button1.FOO" << false
                                             << ObjectCommand::readPropertyMessage("v", "Button1.FOO") << "" << "";
    QTest::newRow("D: window property write") << "Window.X" << "\"5\"" << false
                                              << ObjectCommand::writeWindowPropertyMessage("Window.X", "5") << "" << "";
    QTest::newRow("E: no such object write") << "Nope.TEXT" << "\"a\"" << false
                                             << ObjectCommand::writeNoObjectMessage("Nope.TEXT", "a", "Nope") << "" << "";
    QTest::newRow("F: object property write") << "Button1.FOO" << "1" << false
                                              << ObjectCommand::writePropertyMessage("Button1.FOO", "1") << "" << "";
    // 3000 fits in 16 bits, but in twips it is 3000 * 15 = 45000, above the limit of 32767. The
    // position must stay at the 10 that the test sets beforehand.
    QTest::newRow("beyond 16 bits") << "Button1.X" << "3000" << false
                                    << general + "Button1.X = 3000\r\nΥπερχείλιση" << "Button1.X" << "10";
    QTest::newRow("line with too few numbers") << "Pic1.LINE" << "\"1,2,3\"" << false
                                               << general + "Pic1.LINE = 1,2,3\r\nΑσυμβατότητα τύπων" << "" << "";
    QTest::newRow("line with text") << "Pic1.LINE" << "\"1,2,a,4\"" << false
                                    << general + "Pic1.LINE = 1,2,a,4\r\nΑσυμβατότητα τύπων" << "" << "";
    QTest::newRow("line on a text box") << "TextBox1.LINE" << "\"1,2,3,4\"" << false
                                        << general + "TextBox1.LINE = 1,2,3,4\r\nΤο αντικείμενο δεν είναι εικόνα" << "" << "";
    QTest::newRow("drawmode on a button") << "Button1.DRAWMODE" << "INVERT" << false
                                          << general + "Button1.DRAWMODE = INVERT\r\nΤο αντικείμενο δεν είναι εικόνα" << "" << "";
}

void tst_frmWindow::objectCommands()
{
    QFETCH(QString, target);
    QFETCH(QString, value);
    QFETCH(QString, check);
    WindowRig rig;
    mainChart(rig);
    rig.run(QStringLiteral("main"));
    rig.engine.store().setVar(QStringLiteral("v"), QStringLiteral("vee"));
    // Sets a known position before the row's own command, so that a refused write can be shown to
    // have left it alone.
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("Button1.X"), QStringLiteral("10")));
    QTEST(rig.window->processObjectDefinition(target, value), "ok");
    QFETCH(QString, message);
    // Messages are compared before the read-back below, which could otherwise add one of its own.
    QCOMPARE(rig.host.messages, message.isEmpty() ? QStringList() : QStringList{message});
    if (!check.isEmpty()) {
        QVERIFY(rig.window->processObjectDefinition(QStringLiteral("r"), check));
        QTEST(rig.var(QStringLiteral("r")), "expected");
    }
}

void tst_frmWindow::windowSizeCommands()
{
    WindowRig rig;
    mainChart(rig);
    rig.run(QStringLiteral("main"));
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("WINDOW.H"), QStringLiteral("\"300\"")));
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("w"), QStringLiteral("window.W")));
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("h"), QStringLiteral("Window.h")));
    QCOMPARE(rig.var(QStringLiteral("w")), QString::number(rig.window->frameGeometry().width()));
    QCOMPARE(rig.var(QStringLiteral("h")), QStringLiteral("300"));
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("Button1.VISIBLE"), QStringLiteral("no")));
    // isHidden tells whether this widget itself was hidden, whereas isVisible would also depend on
    // the window around it.
    QVERIFY(rig.window->objectWidget(QStringLiteral("Button1"))->isHidden());
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("Button1.VISIBLE"), QStringLiteral("True")));
    QVERIFY(!rig.window->objectWidget(QStringLiteral("Button1"))->isHidden());
}

void tst_frmWindow::pictureKeepsDrawingAndInverts()
{
    WindowRig rig;
    mainChart(rig);
    rig.run(QStringLiteral("main"));
    auto *pic = qobject_cast<PictureBox *>(rig.window->objectWidget(QStringLiteral("Pic1")));
    QVERIFY(pic);
    const QRgb background = pic->image().pixel(30, 30);
    // Spaces after the commas are allowed, and the fifth number is accepted without altering the
    // line, which stays black and three pixels wide, covering rows 29 to 31.
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("Pic1.LINE"), QStringLiteral("\"10, 30, 50, 30, 99\"")));
    QCOMPARE(pic->image().pixel(30, 30), qRgb(0, 0, 0));
    QCOMPARE(pic->image().pixel(30, 31), qRgb(0, 0, 0)); // 3 pixels wide
    QCOMPARE(pic->image().pixel(30, 34), background);
    // Hidden and shown again, the drawing is still there.
    rig.window->hide();
    rig.window->show();
    // Grabbing renders the widget afresh, so this checks what is painted on screen and not just
    // the stored image.
    QCOMPARE(pic->grab().toImage().pixel(30, 30), qRgb(0, 0, 0));

    // Inverting lines: over the black line white, elsewhere the inverse; drawn twice, gone.
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("Pic1.DRAWMODE"), QStringLiteral("invert")));
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("Pic1.LINE"), QStringLiteral("\"30,10,30,50\"")));
    QCOMPARE(pic->image().pixel(30, 30), qRgb(255, 255, 255));
    // Inverting flips the red, green and blue bits and leaves the pixel opaque, hence the mask and
    // the fixed top byte. Row 45 lies on the new line but away from the black one, so it shows the
    // inverse of the plain background.
    QCOMPARE(pic->image().pixel(30, 45), (~background & 0xffffffu) | 0xff000000u);
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("Pic1.LINE"), QStringLiteral("\"30,10,30,50\"")));
    QCOMPARE(pic->image().pixel(30, 30), qRgb(0, 0, 0));
    QCOMPARE(pic->image().pixel(30, 45), background);
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("Pic1.DRAWMODE"), QStringLiteral("normal")));
    QVERIFY(!pic->invertMode());
}

void tst_frmWindow::pictureImage()
{
    WindowRig rig;
    mainChart(rig);
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    // The file goes into the rig's chart folder because the command names it without a path, and
    // such names are looked up there.
    QVERIFY(red.save(rig.dir.filePath(QStringLiteral("red.png"))));
    QFile notPicture(rig.dir.filePath(QStringLiteral("fake.png")));
    QVERIFY(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("not a picture");
    notPicture.close();
    rig.run(QStringLiteral("main"));
    auto *pic = qobject_cast<PictureBox *>(rig.window->objectWidget(QStringLiteral("Pic1")));
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("Pic1.IMAGE"), QStringLiteral("\"red.png\"")));
    QCOMPARE(pic->image().pixel(5, 5), qRgb(255, 0, 0));
    QVERIFY(!rig.window->processObjectDefinition(QStringLiteral("Pic1.IMAGE"), QStringLiteral("\"fake.png\"")));
    QCOMPARE(rig.host.messages.size(), 1);
    // Only the start is compared, since the reason that follows it is left open here.
    QVERIFY(rig.host.messages.first().startsWith(QStringLiteral("Πρόβλημα στον καθορισμό του αντικειμένου: \r\nPic1.IMAGE = fake.png\r\n")));
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("Pic1.IMAGE"), QStringLiteral("\"\"")));
    QVERIFY(pic->image().pixel(5, 5) != qRgb(255, 0, 0));
}

void tst_frmWindow::unknownTypeLeavesWindowUsable()
{
    WindowRig rig;
    // Type names are matched by exact case, so the lower-case "button" is reported and skipped.
    // The object after it must still be created and clickable, which shows that the skip consumes
    // exactly one object's fields.
    mainChart(rig, QStringLiteral("||"), QStringLiteral("button|b1|x|0|0|0|0|||BUTTON|Button1|OK|0|0|0|0|onOK||"));
    onOkChart(rig);
    rig.chart(QStringLiteral("onOK"), {{QStringLiteral("DEFINITION"), QStringLiteral("RETURN"), QStringLiteral("done")}});
    rig.run(QStringLiteral("main"));
    QCOMPARE(rig.host.messages, QStringList{QStringLiteral("Προσπάθεια εισαγωγής λάθος αντικειμένου: button")});
    QTest::mouseClick(button(rig, QStringLiteral("Button1")), Qt::LeftButton);
    rig.pump();
    QCOMPARE(rig.var(QStringLiteral("SUB_RETURN")), QStringLiteral("done"));
}

// Generates main, which finds the tests through the class's slot table. The declaration above is
// enough for that, so a test whose body comes further down runs as well.
QTEST_MAIN(tst_frmWindow)
// A size of millions of pixels, read from a definition or set by the program, would have the
// window system allocate gigabytes; the window stops at its bound instead, as the designer does.
void tst_frmWindow::hugeSizesAreBounded()
{
    const int most = frmWindow::kMaxClientPixels;
    WindowRig rig;
    rig.chart(QStringLiteral("main"), {{QStringLiteral("WINDOW"), QStringLiteral("999|1e9|"), QString(), QStringLiteral("||")}});
    rig.run(QStringLiteral("main"));
    QVERIFY(rig.window->windowLoaded());
    // 999 / 15 = 66.6 rounds to 67 pixels, while 1e9 twips would be some 66 million pixels and is
    // cut to the bound. Each dimension is limited separately.
    QCOMPARE(rig.window->size(), QSize(67, most));
    QVERIFY(rig.window->processObjectDefinition(QStringLiteral("WINDOW.W"), QStringLiteral("32767")));
    QCOMPARE(rig.window->size(), QSize(most, most));
    QCOMPARE(rig.host.messages, QStringList());

    frmDlgWindow designer(nullptr, 15.0);
    designer.setWindowPARAMS(QStringLiteral("1e300|-5|"), QStringLiteral("||"));
    // The designer must apply the same upper bound, written back in twips as most * 15. A negative
    // height is raised to 15 twips, which is one pixel.
    QCOMPARE(designer.definition().size, WindowDefinition::writeSizeText(most * 15, 15));
}

#include "tst_frmwindow.moc"
