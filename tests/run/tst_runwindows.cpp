// The run's windows and the editor around a run: the console and the student's window stay
// above the main window (owned, with the main window as their transient parent), a run-time
// error leaves a red ring on the failed block and a line naming it, the file commands are off
// while a chart runs, and at delay 0 a run ended in the resize flow leaves the student's window
// open.
#include "editor/chartscene.h"
#include "editor/errormarkeritem.h"
#include "editor/filecommands.h"
#include "editor/selectoritem.h"
#include "editorwindow.h"
#include "commands/moveblock.h"
#include "engine/engine.h"
#include "project/projectfile.h"
#include "run/frmscreen.h"
#include "run/runcontroller.h"
#include "run/runcontrols.h"
#include "userwindows/frmwindow.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWindow>

#include <memory>

using namespace brenvo;

namespace {

struct Editor : EditorWindow {
    ~Editor() { window.run()->stopCommand(RunController::Source::Menu); }

    RunController &run() { return *window.run(); }
    cBlock *block(int n, const QString &action, const QString &p1 = QString(), const QString &p2 = QString(),
                  const QString &p3 = QString())
    {
        cBlock *b = doc().theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(n), 100, 60.0f * n);
        b->setShapeWidth(80);
        b->setShapeHeight(30);
        b->zAction = action;
        b->zParam1 = p1;
        b->zParam2 = p2;
        b->zParam3 = p3;
        b->setCaptionToAction();
        return b;
    }
    void line(int from, int to)
    {
        doc().theLineCollection.AddLine(QStringLiteral("id%1").arg(from), QStringLiteral("id%1").arg(to), QString());
    }
    void setDelay(int value) { window.runControls()->scroll_ExecutionDelay()->setValue(value); }
    void pressRun()
    {
        QTest::mousePress(window.runControls()->cmdRun(), Qt::LeftButton);
        QTest::mouseRelease(window.runControls()->cmdRun(), Qt::LeftButton);
    }
    frmWindow *userWindow() { return window.findChild<frmWindow *>(); }
};

// Writes a chart of blocks joined one after the other into folder/name.brv.
void writeChart(const QString &folder, const QString &name, const QList<QStringList> &blocks)
{
    Document d;
    d.setLoadGUI(false);
    for (int i = 0; i < blocks.size(); ++i) {
        cBlock *b = d.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(i + 1), 100, 50 + 60 * i);
        const QStringList &f = blocks.at(i);
        b->zAction = f.value(0);
        b->zParam1 = f.value(1);
        b->zParam2 = f.value(2);
        b->zParam3 = f.value(3);
        if (i > 0)
            d.theLineCollection.AddLine(QStringLiteral("id%1").arg(i), QStringLiteral("id%1").arg(i + 1), QString());
    }
    QVERIFY(ProjectFile::save_FILE(d, folder + QLatin1Char('/') + name + QStringLiteral(".brv")));
}

bool hasColour(const QImage &image, const QColor &colour)
{
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF))
                return true;
    return false;
}

} // namespace

class TestRunWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
    }

    // The console and the student's window are dialogs of the main window: window systems
    // keep such windows above their owner.
    void consoleAndStudentWindowAreOwned()
    {
        Editor e;
        QWidget *windows[] = {e.run().screen(), e.userWindow()};
        for (QWidget *w : windows) {
            QVERIFY(w);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->windowType(), Qt::Dialog);
            QVERIFY(w->windowHandle());
            QCOMPARE(w->windowHandle()->transientParent(), e.window.windowHandle());
            QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
            w->hide();
        }
        // With the editor hidden (a stand-alone copy) they are windows of their own, which the
        // task bar lists, and name no owner that is not there; with the editor back, owned again.
        e.window.hide();
        frmScreen *screen = e.run().screen();
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QCOMPARE(screen->windowType(), Qt::Window);
        QCOMPARE(screen->windowHandle()->transientParent(), nullptr);
        screen->hide();
        e.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e.window));
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QCOMPARE(screen->windowType(), Qt::Dialog);
        QCOMPARE(screen->windowHandle()->transientParent(), e.window.windowHandle());
        screen->hide();
    }

    void errorMarksTheFailedBlock()
    {
        Editor e;
        e.block(1, QStringLiteral("START"));
        cBlock *failing = e.block(2, QStringLiteral("DIVIDE"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("r"));
        e.block(3, QStringLiteral("STOP"));
        e.line(1, 2);
        e.line(2, 3);
        ErrorMarkerItem *ring = e.window.scene()->errorMarker();
        QVERIFY(ring && !ring->isVisible());

        e.setDelay(1);
        e.pressRun();
        QTRY_VERIFY(!e.run().isRunActive());
        const QString messages = EditorWindow::takeMessages();
        const QString naming = QStringLiteral("Το σφάλμα προέκυψε στο αντικείμενο: ") + failing->sCaption().simplified();
        const int trap = messages.indexOf(QStringLiteral("Εντοπισμός σφάλματος"));
        QVERIFY2(trap >= 0, qPrintable(messages));
        QVERIFY2(messages.indexOf(naming) > trap, qPrintable(messages));

        // The red ring lies around the selection frame, which keeps its colour.
        QVERIFY(ring->isVisible());
        const QRectF element(failing->shapeLeft(), failing->shapeTop(), failing->shapeWidth(), failing->shapeHeight());
        QCOMPARE(ring->frame(), element.adjusted(-5, -5, 5, 5));
        SelectorItem *frame = e.window.scene()->selector();
        QVERIFY(frame->isVisible());
        QVERIFY(ring->frame().contains(frame->frame()));
        QCoreApplication::processEvents();
        const QImage shown = e.window.canvas()->viewport()->grab().toImage();
        const QPoint ringPixel = e.window.canvas()->mapFromScene(ring->frame().topLeft() + QPointF(0.5, 0.5));
        const QPoint framePixel = e.window.canvas()->mapFromScene(frame->frame().topLeft() + QPointF(0.5, 0.5));
        QCOMPARE(shown.pixelColor(ringPixel), ErrorMarkerItem::colour());
        QCOMPARE(shown.pixelColor(framePixel), QColor(64, 0, 64));

        // Exported images show the chart, not the run's state.
        const QString png = m_tmp.filePath(QStringLiteral("failed.png"));
        QVERIFY(e.window.exportImage(png));
        QVERIFY(!hasColour(QImage(png), ErrorMarkerItem::colour()));
        const QString svg = m_tmp.filePath(QStringLiteral("failed.svg"));
        QVERIFY(e.window.exportImage(svg));
        QFile svgFile(svg);
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        QVERIFY(!svgFile.readAll().toLower().contains(ErrorMarkerItem::colour().name().toLatin1().mid(1)));
        QVERIFY(ring->isVisible());

        // The next run takes the ring away as it starts; the failure brings it back.
        e.setDelay(500);
        e.pressRun();
        QVERIFY(!ring->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!e.run().isRunActive(), 10000);
        EditorWindow::dismissMessages();
        QVERIFY(ring->isVisible());

        // So does the next edit.
        e.doc().apply(std::make_unique<MoveBlock>(QStringLiteral("id2"), 200.0f, 120.0f, 1));
        QVERIFY(!ring->isVisible());
    }

    // A paused run must not be replaced: Open would drop the chart under the run.
    void fileCommandsOffDuringRun()
    {
        Editor e;
        e.block(1, QStringLiteral("START"));
        e.block(2, QStringLiteral("DEFINITION"), QStringLiteral("a"), QStringLiteral("1"));
        e.block(3, QStringLiteral("STOP"));
        e.line(1, 2);
        e.line(2, 3);
        FileCommands &files = *e.window.fileCommands();
        e.setDelay(RunController::kStepMode);
        e.pressRun();
        QTRY_VERIFY(e.run().pauseChecked());
        QVERIFY(e.run().isRunActive());
        QStringList enabled;
        for (QAction *a : files.toolBar()->actions())
            if (a->isEnabled())
                enabled << a->text();
        QCOMPARE(enabled, QStringList());
        for (QAction *a : {files.mnuNew(), files.mnuOpen(), files.mnuSave(), files.mnuSaveAs()})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));

        // Neither the buttons nor the shortcuts open a dialog.
        bool dialogShown = false;
        QPointer<QTimer> watch = EditorWindow::onNextModal([&](QWidget *w) {
            dialogShown = true;
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
        });
        for (QAction *a : files.toolBar()->actions())
            a->trigger();
        QTest::keyClick(&e.window, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(&e.window, Qt::Key_N, Qt::ControlModifier);
        QTest::qWait(100);
        delete watch.data();
        QVERIFY(!dialogShown);
        QVERIFY(e.run().isRunActive());

        e.run().stopCommand(RunController::Source::Button);
        for (QAction *a : files.toolBar()->actions())
            QVERIFY(a->isEnabled());
        QVERIFY(files.mnuOpen()->isEnabled());
    }

    // At delay 0 the resize flow would run inside the resize handling: a run that ends in it
    // leaves the window open, and closing it later starts nothing.
    void delayZeroRunEndedInResizeFlowKeepsWindow()
    {
        QTemporaryDir dir;
        writeChart(dir.path(), QStringLiteral("main"),
                   {{QStringLiteral("START")},
                    {QStringLiteral("WINDOW"), QStringLiteral("4365|3585|"), QString(), QStringLiteral("|sized|")},
                    {QStringLiteral("OUTPUT"), QStringLiteral("after")},
                    {QStringLiteral("STOP")}});
        writeChart(dir.path(), QStringLiteral("sized"),
                   {{QStringLiteral("START")},
                    {QStringLiteral("DIVIDE"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("r")},
                    {QStringLiteral("STOP")}});
        Editor e;
        QVERIFY(e.window.load_FILE(dir.filePath(QStringLiteral("main.brv"))));
        e.setDelay(0);
        e.pressRun();
        frmWindow *w = e.userWindow();
        QTRY_VERIFY(w->isVisible() && !e.run().isLooping());
        QVERIFY(e.run().isRunActive());

        w->resize(w->width() + 30, w->height() + 20);
        QTRY_VERIFY(!e.run().isRunActive());
        QVERIFY(EditorWindow::takeMessages().contains(QStringLiteral("Εντοπισμός σφάλματος")));
        QVERIFY(w->isVisible());
        QVERIFY(w->windowClosingByProgram());
        QVERIFY(!w->windowResizing());

        w->close();
        QTest::qWait(50);
        QVERIFY(!e.run().isRunActive());
        QVERIFY(e.run().existingScreen() == nullptr || !e.run().existingScreen()->isVisible());
    }

private:
    QTemporaryDir m_tmp;
};

QTEST_MAIN(TestRunWindows)
#include "tst_runwindows.moc"
