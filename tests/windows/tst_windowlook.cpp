// How the designer and the make-executable dialog come up: both centred (the designer on the
// screen, the dialog on the main window); in the designer an empty picture shows a dashed
// outline and a long text box the start of its text; OK without a change leaves the block as it
// was.
#include "dialogs/frmmakeexecutable.h"
#include "editor/frmmain.h"
#include "model/cblock.h"
#include "project/document.h"
#include "userwindows/frmdlgwindow.h"
#include "userwindows/picturebox.h"
#include "userwindows/windowdesigner.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace brenvo;

namespace {

// Whether two points lie within a few pixels (window frames of the platform aside).
bool near(const QPoint &a, const QPoint &b, int slack = 12)
{
    // Each axis is judged on its own and the limit counts as near: with a slack of 12, (100, 100)
    // and (112, 88) are near, while 113 for x is not.
    return qAbs(a.x() - b.x()) <= slack && qAbs(a.y() - b.y()) <= slack;
}

QString pointText(const QPoint &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// Whether any pixel on the rectangle's top row differs from `background`.
bool topRowDrawn(const QImage &image, const QColor &background)
{
    // Looks at each column until one differs, because in a dashed line a single sampled pixel
    // could fall into a gap. An image without width gives false.
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, 0) != background)
            return true;
    return false;
}

const QString kLongText = QStringLiteral("The start of a long text that does not fit into the box at all");

} // namespace

// The dialogs here run their own event loop, so a test arranges how the dialog will close before
// it opens it; otherwise the call would not return. Positions are read while the dialog is still
// up and compared afterwards.
class TestWindowLook : public QObject
{
    Q_OBJECT

private slots:
    void designerOpensCentredOnTheScreen()
    {
        frmMain main;
        // Near the corner, so that centring on the screen can be told from centring on this
        // window.
        main.move(10, 10);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        Document &doc = main.document();
        cBlock *b = doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 10, 10);
        b->zAction = QStringLiteral("WINDOW");
        b->zParam1 = QStringLiteral("4365|3585|");
        b->zParam3 = QStringLiteral("||");
        WindowDesigner designer(&main, doc);
        QPoint centre;
        designer.setBeforeShow([&centre](frmDlgWindow &dlg) {
            // A zero timer fires once the dialog's event loop runs, when it has been placed; in
            // the hook itself it is not shown yet. Having the dialog as context drops the call if
            // the dialog is gone.
            QTimer::singleShot(0, &dlg, [&dlg, &centre] {
                centre = dlg.frameGeometry().center();
                dlg.reject();
            });
        });
        designer.edit(b, false);
        // The available area leaves out task bars and the like, so this can differ from the centre
        // of the full screen.
        const QPoint screen = main.screen()->availableGeometry().center();
        QVERIFY2(near(centre, screen), qPrintable(pointText(centre) + QStringLiteral(" vs ") + pointText(screen)));
    }

    void makeExecutableOpensCentredOnTheMainWindow()
    {
        frmMain main;
        main.setGeometry(40, 60, 900, 600);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QPoint centre;
        QTimer poll;
        poll.setInterval(10);
        // Runs inside the dialog's event loop while trigger is waiting below. The dialog can be
        // the active modal widget before it is visible, so such ticks are passed over. Hiding it
        // ends its loop and lets trigger return.
        connect(&poll, &QTimer::timeout, &poll, [&] {
            auto *dlg = qobject_cast<frmMakeExecutable *>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            poll.stop();
            // The inner area without the frame, as for the main window below, so like is compared
            // with like.
            centre = dlg->geometry().center();
            dlg->hide();
        });
        poll.start();
        QAction *make = main.mnuFile()->findChild<QAction *>(QStringLiteral("mnuMakeExecutable"));
        QVERIFY(make);
        make->trigger();
        const QPoint owner = main.geometry().center();
        QVERIFY2(near(centre, owner), qPrintable(pointText(centre) + QStringLiteral(" vs ") + pointText(owner)));
    }

    void emptyPictureOutlinedOnlyInTheDesigner()
    {
        frmDlgWindow dlg(nullptr, 15);
        dlg.loadObjects(QStringLiteral("PIC|Picture1||1800|150|1020|945|||"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto *picture = dlg.findChild<PictureBox *>();
        QVERIFY(picture);
        const QColor background = picture->palette().color(QPalette::Window);
        QVERIFY(topRowDrawn(picture->grab().toImage(), background));
        // With a picture the outline goes.
        QImage photo(picture->size(), QImage::Format_RGB32);
        photo.fill(Qt::white);
        picture->setPicture(photo);
        QVERIFY(!topRowDrawn(picture->grab().toImage(), Qt::white));

        // At run time an empty picture stays invisible.
        QWidget window;
        // Declared after its parent so that it is destroyed first; the other way round, the parent
        // would try to delete an object on the stack.
        PictureBox runTime(&window);
        runTime.resize(60, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!topRowDrawn(runTime.grab().toImage(), runTime.palette().color(QPalette::Window)));
    }

    void longTextBoxShowsItsStart()
    {
        frmDlgWindow dlg(nullptr, 15);
        dlg.loadObjects(QStringLiteral("TBOX|TextBox1|") + kLongText + QStringLiteral("|450|1290|1305|360|||"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QLineEdit *box = nullptr;
        // The object's box, not the caption field of the properties frame.
        for (QLineEdit *e : dlg.findChildren<QLineEdit *>())
            if (e->text() == kLongText && !qobject_cast<QGroupBox *>(e->parentWidget()))
                box = e;
        QVERIFY(box);
        // setText leaves the cursor at the end, and a line edit scrolls to keep its cursor in
        // view, so a long text would show its tail. Position 0 brings the start into view.
        QCOMPARE(box->cursorPosition(), 0);
    }

    void okWithoutChangeKeepsTheBlock()
    {
        Document doc;
        cBlock *b = doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 10, 10);
        b->zAction = QStringLiteral("WINDOW");
        b->zParam1 = QStringLiteral("4365|3585|");
        // The positions and sizes are multiples of 15, so at 15 units to the pixel a trip through
        // whole pixels loses nothing: 1245 gives 83 and comes back as 1245.
        b->zParam2 = QStringLiteral("BUTTON|Button1|OK|150|150|1245|480|go||PIC|Picture1||1800|150|1020|945|||"
                                    "TBOX|TextBox1|") + kLongText + QStringLiteral("|450|1290|1305|360|||");
        b->zParam3 = QStringLiteral("load|size|");
        // Copies taken before the edit, because the designer writes to the same block.
        const QString p1 = b->zParam1, p2 = b->zParam2, p3 = b->zParam3;
        WindowDesigner designer(nullptr, doc);
        designer.setBeforeShow([](frmDlgWindow &dlg) {
            // Goes through the real OK button, so the block is written from what the dialog read.
            QTimer::singleShot(0, &dlg, [&dlg] { dlg.cmdOK()->click(); });
        });
        designer.edit(b, false);
        QCOMPARE(b->zParam1, p1);
        QCOMPARE(b->zParam2, p2);
        QCOMPARE(b->zParam3, p3);
    }
};

QTEST_MAIN(TestWindowLook)
#include "tst_windowlook.moc"
