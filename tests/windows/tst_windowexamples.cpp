// The window examples of the Examples menu, run from a copy through the real run-time window:
// each opens its window, its buttons and picture do what the example shows, and closing the
// window lets the chart finish.
#include "windowrig.h"

#include "userwindows/picturebox.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace brenvo;

namespace {

// Runs three example charts from a copied folder and operates their windows as a user would, with
// clicks, mouse presses, resizing and closing. A test copies the examples into the rig's folder,
// starts a chart by its file name, then alternates input with pumping the engine. Results are read
// from the widgets, from picture pixels and from the console lines and messages that the host has
// recorded. Pumping after input matters because the rig steps the engine by hand; without it the
// flow would not have reacted yet.
const QString kExamples = QStringLiteral(BRENVO_TEST_DATA "/../../../data/Examples");

// Has to run before rig.run, which looks for the chart in the rig's folder. A failed QVERIFY
// leaves only this helper; the test is marked as failed but goes on.
void copyExamples(WindowRig &rig)
{
    const QDir src(kExamples);
    for (const QString &f : src.entryList(QDir::Files))
        QVERIFY(QFile::copy(src.filePath(f), rig.dir.filePath(f)));
}

// Gives an empty string for a widget that is neither kind of text box, so a wrong name shows up as
// a failed comparison and not as a crash.
QString text(WindowRig &rig, const QString &name)
{
    QWidget *w = rig.window->objectWidget(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->toPlainText();
    return QString();
}

void click(WindowRig &rig, const QString &button)
{
    QTest::mouseClick(rig.window->objectWidget(button), Qt::LeftButton);
    rig.pump();
}

} // namespace

class tst_WindowExamples : public QObject
{
    Q_OBJECT
private slots:
    void greetingWindow();
    void imageMap();
    void lineDrawing();
};

void tst_WindowExamples::greetingWindow()
{
    WindowRig rig;
    copyExamples(rig);
    rig.run(QStringLiteral("b"));
    QVERIFY(rig.window->isVisible());
    QCOMPARE(text(rig, QStringLiteral("txtName")), QStringLiteral("Μαρία"));
    click(rig, QStringLiteral("cmdPrint"));
    QCOMPARE(rig.host.printed.last(), QStringLiteral("Γεια σου, Μαρία"));
    QCOMPARE(text(rig, QStringLiteral("txtLog")), QStringLiteral("Γεια σου, Μαρία"));
    click(rig, QStringLiteral("cmdClear"));
    // The total since the rig was made, not just the clears of this click.
    QCOMPARE(rig.host.clears, 2);
    rig.window->close();
    rig.pump();
    // Closing the window lets the flow go on to its end, and its last line is printed during the
    // pump above.
    QCOMPARE(rig.host.printed.last(), QStringLiteral("Το παράθυρο έκλεισε. Τέλος."));
    QVERIFY(rig.engine.endedAtEnd());
    QCOMPARE(rig.host.messages, QStringList());
}

void tst_WindowExamples::imageMap()
{
    WindowRig rig;
    copyExamples(rig);
    rig.run(QStringLiteral("d"));
    auto *map = qobject_cast<PictureBox *>(rig.window->objectWidget(QStringLiteral("picMap")));
    QVERIFY(map);
    QCOMPARE(map->image().pixel(40, 40), qRgb(220, 60, 60)); // the map is shown
    // The shapes lie in one row, 80 pixels apart, all hit at height 40.
    const struct { int x; const char *shape; } presses[] = {{40, "Κύκλος"}, {120, "Τετράγωνο"}, {200, "Τρίγωνο"}, {280, "Ρόμβος"}};
    for (const auto &p : presses) {
        // Sends a press with no release, so the flow has to answer the press itself.
        QTest::mousePress(map, Qt::LeftButton, {}, QPoint(p.x, 40));
        rig.pump();
        QCOMPARE(text(rig, QStringLiteral("txtShape")), QString::fromUtf8(p.shape));
    }
    click(rig, QStringLiteral("cmdClose"));
    QVERIFY(rig.window->objectWidget(QStringLiteral("cmdClose"))->isHidden());
    rig.window->close();
    rig.pump();
    // The last press was at 280, so its shape is still known after the window has closed.
    QCOMPARE(rig.host.printed.last(), QStringLiteral("Τελευταίο σχήμα: Ρόμβος"));
    QCOMPARE(rig.host.messages, QStringList());
}

void tst_WindowExamples::lineDrawing()
{
    WindowRig rig;
    copyExamples(rig);
    rig.run(QStringLiteral("e"));
    auto *pic = qobject_cast<PictureBox *>(rig.window->objectWidget(QStringLiteral("picDraw")));
    QVERIFY(pic);
    const QRgb paper = pic->image().pixel(5, 5);
    QCOMPARE(paper, qRgb(255, 255, 245));
    click(rig, QStringLiteral("cmdHouse"));
    QCOMPARE(pic->image().pixel(55, 85), qRgb(0, 0, 0));
    click(rig, QStringLiteral("cmdCross"));
    // Compared only with the paper, since the exact colour does not matter. A second click on the
    // same button must bring back the paper colour, so drawing the cross twice cancels it.
    const QRgb crossed = pic->image().pixel(115, 104);
    QVERIFY(crossed != paper);
    click(rig, QStringLiteral("cmdCross"));
    QCOMPARE(pic->image().pixel(115, 104), paper);
    click(rig, QStringLiteral("cmdErase"));
    QCOMPARE(pic->image().pixel(55, 85), paper);
    rig.window->resize(400, 300);
    rig.pump();
    // Taken from the window at run time, because the frame around the 400 by 300 inner area
    // depends on the platform.
    const QSize outer = rig.window->frameGeometry().size(); // the flow reads the outer size
    QCOMPARE(text(rig, QStringLiteral("txtSize")),
             QStringLiteral("Μέγεθος παραθύρου: %1 x %2").arg(outer.width()).arg(outer.height()));
    rig.window->close();
    rig.pump();
    QVERIFY(rig.engine.endedAtEnd());
    QCOMPARE(rig.host.messages, QStringList());
}

// Real widgets are shown, so an application object is required.
QTEST_MAIN(tst_WindowExamples)
#include "tst_windowexamples.moc"
