// Where windows open, on a screen of 1400 x 1000 pixels (700 x 500 at QT_SCALE_FACTOR=2, as
// ctest runs it a second time): the main window, the run's windows, the exercise panel, the
// message window and the block dialogs lie wholly on the screen; the run windows open beside
// the editor, clear of each other where the screen has room and never over the block being
// run; the variables window shows both column titles; the top bar at 480 pixels wide shows every
// control whole and none over another, and the window can be lower than 511 pixels.
#include "editorwindow.h"

#include "dialogs/blockdialogs.h"
#include "dialogs/frmdlgoutput.h"
#include "editor/chartscene.h"
#include "editor/selectoritem.h"
#include "exercise/frmexercise.h"
#include "model/block_collection.h"
#include "run/frmscreen.h"
#include "run/frmstack.h"
#include "run/frmvars.h"
#include "run/runcontroller.h"
#include "services/frm_mbox.h"
#include "services/windowplacement.h"

#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QtTest>

using namespace brenvo;

namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Wholly on the screen's free area.
bool onScreen(const QWidget *w)
{
    const QRect area = w->screen()->availableGeometry();
    return area.contains(w->frameGeometry());
}

bool near(const QPoint &a, const QPoint &b)
{
    return (a - b).manhattanLength() <= 16;
}

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT

    // The screen at the test's scale: 1400 x 1000, or 700 x 500 at scale factor 2.
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static bool scaled() { return screenArea().width() < 1000; }

private slots:
    void theScreenIsTheOneConfigured()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(),
                 qApp->devicePixelRatio() > 1 ? QSize(700, 500) : QSize(1400, 1000));
    }

    void theRuleOnRectangles_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("fitted");
        const QRect area(0, 0, 1400, 1000);
        QTest::newRow("inside stays") << QRect(100, 100, 300, 200) << QRect(100, 100, 300, 200);
        QTest::newRow("past the right edge") << QRect(1029, 0, 460, 640) << QRect(940, 0, 460, 640);
        QTest::newRow("above and left") << QRect(-50, -20, 300, 200) << QRect(0, 0, 300, 200);
        QTest::newRow("larger than the screen") << QRect(10, 10, 2048, 1360) << QRect(0, 0, 1400, 1000);
    }

    void theRuleOnRectangles()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, fitted);
        QCOMPARE(WindowPlacement::fitted(frame, QRect(0, 0, 1400, 1000)), fitted);
    }

    void freeSpotsAvoidWhatCountsMost()
    {
        const QRect area(0, 0, 1400, 1000);
        const QRect editor(0, 0, 1024, 680);
        // Room on the right: beside the editor, at its top.
        QCOMPARE(WindowPlacement::freeSpot(QSize(312, 213), area, {{editor, 1}}), QRect(1024, 0, 312, 213));
        // A second one beside the editor and the first, covering neither.
        const QRect second = WindowPlacement::freeSpot(QSize(250, 230), area, {{editor, 1}, {QRect(1024, 0, 312, 213), 4}});
        QVERIFY2(!second.intersects(editor) && !second.intersects(QRect(1024, 0, 312, 213)), qPrintable(rectText(second)));
        // No room outside the editor: over it, but clear of the block being run.
        const QRect small(0, 0, 700, 500);
        const QRect block(20, 60, 80, 40);
        const QRect over = WindowPlacement::freeSpot(QSize(312, 213), small, {{small, 1}, {block, 1000}});
        QVERIFY(small.contains(over));
        QVERIFY2(!over.intersects(block), qPrintable(rectText(over)));
        // The same arguments give the same place.
        QCOMPARE(WindowPlacement::freeSpot(QSize(312, 213), small, {{small, 1}, {block, 1000}}), over);
    }

    void theMainWindowFitsTheScreen()
    {
        EditorWindow e;
        QVERIFY2(onScreen(&e.window), qPrintable(rectText(e.window.frameGeometry())));
    }

    void runWindowsOpenBesideTheEditorAwayFromTheRunBlock()
    {
        EditorWindow e;
        // The block being run stands at the editor's top left, where a window placed over the
        // editor would go first.
        cBlock *b = e.doc().theBlockCollection.AddShape(2, QStringLiteral("id1"), 30, 30);
        b->setShapeWidth(90);
        b->setShapeHeight(40);
        e.window.setSelector(b);
        QVERIFY(e.window.scene()->selector()->isVisible());
        const QRectF frame = e.window.scene()->selector()->frame();
        const QRect onView = e.window.canvas()->mapFromScene(frame).boundingRect();
        const QRect block(e.window.canvas()->viewport()->mapToGlobal(onView.topLeft()), onView.size());

        RunController *run = e.window.run();
        run->showScreenCommand();
        run->showVarsCommand(false);
        run->showStackCommand();
        const QList<QWidget *> windows{run->existingScreen(), run->existingVarsWindow(), run->existingStackWindow()};
        for (QWidget *w : windows) {
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QVERIFY2(onScreen(w), qPrintable(w->objectName() + QLatin1Char(' ') + rectText(w->frameGeometry())));
            QVERIFY2(!w->frameGeometry().intersects(block), qPrintable(w->objectName() + QLatin1Char(' ') + rectText(w->frameGeometry())));
        }
        if (!scaled()) {
            // The screen has room: beside the editor, none over another.
            for (int i = 0; i < windows.size(); ++i) {
                QVERIFY2(!windows[i]->frameGeometry().intersects(e.window.frameGeometry()),
                         qPrintable(windows[i]->objectName() + QLatin1Char(' ') + rectText(windows[i]->frameGeometry())));
                for (int j = i + 1; j < windows.size(); ++j)
                    QVERIFY2(!windows[i]->frameGeometry().intersects(windows[j]->frameGeometry()),
                             qPrintable(windows[i]->objectName() + QLatin1Char(' ') + windows[j]->objectName()));
            }
        }
        // Where the student moves one, it opens again (kept on the screen).
        QWidget *console = run->existingScreen();
        console->hide();
        console->move(screenArea().right() - 20, screenArea().top() + 10);
        run->showScreenCommand();
        QVERIFY(QTest::qWaitForWindowExposed(console));
        QVERIFY2(onScreen(console), qPrintable(rectText(console->frameGeometry())));
        for (QWidget *w : windows)
            w->hide();
    }

    void theVariablesWindowShowsItsColumns()
    {
        EditorWindow e;
        e.window.run()->showVarsCommand(false);
        frmVars *vars = e.window.run()->existingVarsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(vars));
        QTableView *grid = vars->grid();
        const QHeaderView *header = grid->horizontalHeader();
        QVERIFY2(header->sectionViewportPosition(1) + header->sectionSize(1) <= grid->viewport()->width(),
                 qPrintable(QStringLiteral("%1 + %2 > %3").arg(header->sectionViewportPosition(1)).arg(header->sectionSize(1)).arg(grid->viewport()->width())));
        QVERIFY(vars->width() > vars->fontMetrics().horizontalAdvance(vars->windowTitle()));
        vars->hide();
    }

    void panelMessagesAndDialogsLieOnTheScreen()
    {
        EditorWindow e;
        // The exercise panel, 460 wide, beside an editor that leaves less room than that.
        frmExercise panel(&e.window);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY2(onScreen(&panel), qPrintable(rectText(panel.frameGeometry())));

        frm_mBox::showMessage(QStringLiteral("Δεν είναι εφικτή η διαγραφή διασυνδεδεμένου αντικειμένου."));
        frm_mBox *box = frm_mBox::current();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QVERIFY2(onScreen(box), qPrintable(rectText(box->frameGeometry())));
        QVERIFY(near(box->frameGeometry().center(), e.window.frameGeometry().center()));
        EditorWindow::dismissMessages();

        frmDlgOutput &output = e.window.blockDialogs()->loadOutput();
        output.show();
        QVERIFY(QTest::qWaitForWindowExposed(&output));
        QVERIFY2(onScreen(&output), qPrintable(rectText(output.frameGeometry())));
        QVERIFY(near(output.frameGeometry().center(), e.window.frameGeometry().center()));
        output.hide();
    }

    void aNarrowLowWindowShowsTheWholeTopBar()
    {
        EditorWindow e;
        // Lower than the toolbar's buttons: the toolbar scrolls.
        QVERIFY2(e.window.minimumSizeHint().height() < 400, qPrintable(QString::number(e.window.minimumSizeHint().height())));
        e.window.resize(480, 400);
        QTRY_COMPARE(e.window.size(), QSize(480, 400));
        QFrame *bar = e.window.fraDebug();
        QTRY_COMPARE(bar->width(), 480);
        QCoreApplication::processEvents();
        QList<QWidget *> controls = bar->findChild<QWidget *>(QStringLiteral("barContents"))
                                        ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        controls << bar->findChild<QWidget *>(QStringLiteral("cmdHelp"));
        QList<QRect> shown;
        for (QWidget *w : controls) {
            if (w->isHidden())
                continue;
            const QRect r(w->mapTo(bar, QPoint(0, 0)), w->size());
            QVERIFY2(bar->rect().contains(r), qPrintable(w->objectName() + QLatin1Char(' ') + rectText(r)));
            for (int i = 0; i < shown.size(); ++i)
                QVERIFY2(!shown[i].intersects(r), qPrintable(w->objectName() + QLatin1Char(' ') + rectText(r)));
            shown << r;
        }
        QVERIFY(shown.size() > 10);
        // The canvas keeps room below the bar.
        QVERIFY(e.window.canvas()->height() > 100);
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
