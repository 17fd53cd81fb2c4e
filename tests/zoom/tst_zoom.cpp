// The canvas's zoom level through real key, wheel and mouse events: the steps and their keys, the
// way back to exactly the same view, the wheel around the pointer, fitting the chart into the
// window, editing at 50% and 200% saving the same file as at 100%, a run's frame scrolled into
// view, and images that ignore the level.
#include "chartfiles.h"
#include "editorwindow.h"

#include "editor/blockitem.h"
#include "editor/canvaszoom.h"
#include "editor/chartimageexporter.h"
#include "editor/chartscene.h"
#include "editor/filecommands.h"
#include "editor/selectoritem.h"
#include "editor/zoomcontrols.h"

#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

using namespace brenvo;

namespace {

// A key with its modifiers as a plain aggregate, so a test can write a press as {Qt::Key_0,
// Qt::ControlModifier} and keep a sequence of presses in a list.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Returns a reference to the window's own zoom object, so each call reads the current level; it
// must not outlive e.
CanvasZoom &zoomOf(EditorWindow &e)
{
    return e.window.zoomControls()->zoom();
}

// Both scroll bars in one point, so that a single comparison checks the two directions.
QPoint scrollOf(EditorWindow &e)
{
    return QPoint(e.window.canvas()->horizontalScrollBar()->value(), e.window.canvas()->verticalScrollBar()->value());
}

// Grabs the viewport, not the whole view: scroll bars and frame stay out of the picture, and image
// comparisons see the drawn canvas alone.
QImage shown(EditorWindow &e)
{
    return e.window.canvas()->viewport()->grab().toImage();
}

// Sends one Ctrl + wheel turn of `delta` (120 a notch) at viewport point at.
void wheel(EditorWindow &e, const QPoint &at, int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QWidget *viewport = e.window.canvas()->viewport();
    // The pixel delta is left null, so the turn is carried by the angle delta alone. The position
    // is given both in viewport and in global coordinates, as a real event has it.
    QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    // Delivered before the call returns, so a test may read the new level on its next line.
    QApplication::sendEvent(viewport, &event);
}

} // namespace

// Each test opens its own EditorWindow; what the tests share is the temporary folder. Some chart
// names are used by more than one test (large.brv, small.brv), which works because a test writes
// its file before loading it.
class TestZoom : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    // Needed before press(): the zoom keys are sent to the window, and Qt fires shortcuts only in
    // an active window. Gives false if the window does not become active within the wait.
    static bool activate(EditorWindow &e)
    {
        e.window.activateWindow();
        return QTest::qWaitForWindowActive(&e.window);
    }
    static void press(EditorWindow &e, const Key &k) { QTest::keyClick(&e.window, k.key, k.modifiers); }
    // Steps to `percent` with the keys.
    static void keysTo(EditorWindow &e, int percent)
    {
        // One loop climbs, the other descends, and at most one is needed when percent is a step:
        // 100 to 300 takes four presses. For a value between steps, such as 160, the keys climb to
        // 200 and come back to 150, so callers that need an exact level must check it. The guard
        // ends the loop if the keys have no effect.
        for (int guard = 0; guard < 20 && zoomOf(e).percent() < percent; ++guard)
            press(e, {Qt::Key_Equal, Qt::ControlModifier});
        for (int guard = 0; guard < 20 && zoomOf(e).percent() > percent; ++guard)
            press(e, {Qt::Key_Minus, Qt::ControlModifier});
    }
    // Canvas point to viewport pixel, for the current level and scroll position. Compute it at the
    // moment of the click: a kept result goes stale as soon as the view zooms or scrolls.
    static QPoint onCanvas(EditorWindow &e, const QPointF &canvasPoint)
    {
        return e.window.canvas()->mapFromScene(canvasPoint);
    }
    static bool visible(EditorWindow &e, const QRectF &canvasRect)
    {
        // The rectangle is turned into viewport pixels first, so the same test holds at any level.
        // It must lie inside entirely; a partly hidden one counts as not visible.
        const QRect r = e.window.canvas()->mapFromScene(canvasRect).boundingRect();
        return e.window.canvas()->viewport()->rect().contains(r);
    }
    // A chart larger than the window, loaded into e.
    bool loadLarge(EditorWindow &e)
    {
        const QString path = m_tmp.filePath(QStringLiteral("large.brv"));
        // The chart is loaded only if it was written, and false covers a failure of either step.
        return writeChartFile(path, {{"START", 60, 40, {}}, {"END", 1500, 1200, {}}, {"END", 2600, 1900, {}}})
               && e.window.load_FILE(path);
    }

    // Places, drags and connects blocks with the mouse at `percent`, then saves; the file's bytes.
    QByteArray editAndSave(int percent)
    {
        // A fresh window for each call, so that nothing of an earlier run (blocks, selection,
        // scroll position) can reach the saved bytes. Failures come back as a short text instead
        // of file content, which the calling test then shows.
        EditorWindow e;
        if (!activate(e))
            return "window not active";
        keysTo(e, percent);
        if (zoomOf(e).percent() != percent)
            return "level not reached";
        // Within the window's extent at 200% before any block widens the canvas.
        const QList<QPointF> used{{100, 60}, {100, 200}, {300, 120}, {134, 214}, {180, 214}, {220, 230}, {134, 74}, {304, 124}};
        // A click outside the viewport would miss its block and show up only as a puzzling
        // difference between files, so each point is checked first. The points have even
        // coordinates: at 50% they fall on whole pixels, (134, 214) becoming (67, 107) before
        // scrolling, and rounding cannot shift an edit.
        for (const QPointF &p : used)
            if (!visible(e, QRectF(p, QSizeF(1, 1))))
                return "point outside the view";
        // The order of placing is part of the result, since the files are compared byte for byte;
        // keep it the same for all levels.
        e.place("START", onCanvas(e, {100, 60}));
        e.place("END", onCanvas(e, {100, 200}));
        e.place("INTERSECTION", onCanvas(e, {300, 120}));
        // The end block dragged by its middle.
        QWidget *canvas = e.canvas();
        // The pointer travels 86 to the right and 16 down in canvas units, whatever the level,
        // because both ends are converted from canvas points. The last move already reaches the
        // release point.
        QTest::mousePress(canvas, Qt::LeftButton, {}, onCanvas(e, {134, 214}));
        QTest::mouseMove(canvas, onCanvas(e, {180, 214}));
        QTest::mouseMove(canvas, onCanvas(e, {220, 230}));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, onCanvas(e, {220, 230}));
        // Start to end, end to the junction.
        auto *connect = e.window.findChild<QPushButton *>(QStringLiteral("cmdConnect"));
        // This point lies 34, 14 inside the start block placed at (100, 60). The end block is then
        // clicked where the drag let go of it, not where it was placed.
        e.click(onCanvas(e, {134, 74}));
        e.click(onCanvas(e, {220, 230}));
        QTest::mouseClick(connect, Qt::LeftButton);
        // Only the junction is clicked before the second connection; the end block, clicked last
        // before the first one, serves as its origin.
        e.click(onCanvas(e, {304, 124}));
        QTest::mouseClick(connect, Qt::LeftButton);
        // The level is part of the name, so the files of the two runs do not overwrite each other.
        const QString path = m_tmp.filePath(QStringLiteral("edited%1.brv").arg(percent));
        if (!e.window.save_FILE(path))
            return "not saved";
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    // When this fails, QtTest skips the test functions, which need the folder for their charts.
    void initTestCase() { QVERIFY(m_tmp.isValid()); }

    void menuEntries()
    {
        EditorWindow e;
        QStringList view;
        for (const QAction *a : e.window.mnuView()->actions())
            view << a->objectName();
        for (const char *name : {"mnuZoomIn", "mnuZoomOut", "mnuZoomReset", "mnuZoomFit"})
            QVERIFY2(view.contains(QLatin1String(name)), name);
        QCOMPARE(e.window.findChild<QAction *>(QStringLiteral("mnuZoomFit"))->text(),
                 QStringLiteral("Προσαρμογή στο παράθυρο"));
        QStringList file;
        for (const QAction *a : e.window.mnuFile()->actions())
            file << a->objectName();
        const int saveAs = file.indexOf(e.window.fileCommands()->mnuSaveAs()->objectName());
        // Without this check a missing entry would give -1, and mid(0, 3) below would compare the
        // first three entries of the menu instead.
        QVERIFY(saveAs >= 0);
        // The three entries must follow directly and in this order. Separators are actions too, so
        // one in between would also fail the comparison.
        QCOMPARE(file.mid(saveAs + 1, 3), (QStringList{"mnuPrint", "mnuPrintPreview", "mnuExportPdf"}));
        // The level in the top bar.
        auto *level = e.window.fraDebug()->findChild<QLabel *>(QStringLiteral("lblZoom"));
        QVERIFY(level);
        QCOMPARE(level->text(), QStringLiteral("100%"));
    }

    void keysStepThroughTheLevels()
    {
        EditorWindow e;
        QVERIFY(activate(e));
        auto *level = e.window.fraDebug()->findChild<QLabel *>(QStringLiteral("lblZoom"));
        // However '+' is typed: with the keypad, on the '=' key with or without Shift.
        const QList<Key> in{{Qt::Key_Plus, Qt::ControlModifier},
                            {Qt::Key_Equal, Qt::ControlModifier},
                            {Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier},
                            {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier},
                            {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier},
                            {Qt::Key_Equal, Qt::ControlModifier}};
        // The level expected after the key at the same index of `in`. 400 stands twice: the last
        // press finds the top step and must leave it there.
        const QList<int> up{125, 150, 200, 300, 400, 400};
        for (int i = 0; i < in.size(); ++i) {
            press(e, in[i]);
            QCOMPARE(zoomOf(e).percent(), up[i]);
            QCOMPARE(level->text(), QString::number(up[i]) + QLatin1Char('%'));
            // The label and the stored level could be right while the view is not scaled, so the
            // view's own matrix is checked as well: 1.25 at 125%.
            QCOMPARE(e.window.canvas()->transform().m11(), up[i] / 100.0);
        }
        press(e, {Qt::Key_0, Qt::ControlModifier});
        QCOMPARE(zoomOf(e).percent(), 100);
        // From 100% down; the second 25 is a press at the bottom step, which must change nothing.
        for (int expected : {80, 67, 50, 25, 25}) {
            press(e, {Qt::Key_Minus, Qt::ControlModifier});
            QCOMPARE(zoomOf(e).percent(), expected);
        }
        QCOMPARE(level->text(), QStringLiteral("25%"));
        press(e, {Qt::Key_0, Qt::ControlModifier});
        QCOMPARE(level->text(), QStringLiteral("100%"));
    }

    void keysComeBackToExactlyTheSameView_data()
    {
        // A row must not end at 100%, or the test's check that the level moved fails. Seven steps
        // in reach 400% at the fifth, and the last two press against the limit.
        QTest::addColumn<QList<int>>("steps"); // +1 in, -1 out, before Ctrl+0
        QTest::newRow("in three times") << QList<int>{1, 1, 1};
        QTest::newRow("out twice") << QList<int>{-1, -1};
        QTest::newRow("in to the top and past it") << QList<int>{1, 1, 1, 1, 1, 1, 1};
        QTest::newRow("out to the bottom") << QList<int>{-1, -1, -1, -1, -1};
        QTest::newRow("in, in, out, in") << QList<int>{1, 1, -1, 1};
    }

    void keysComeBackToExactlyTheSameView()
    {
        QFETCH(QList<int>, steps);
        EditorWindow e;
        QVERIFY(loadLarge(e));
        QVERIFY(activate(e));
        // Lets pending layout work finish before scrolling: a scroll bar clips a value to its
        // current range.
        QCoreApplication::processEvents();
        e.window.canvas()->horizontalScrollBar()->setValue(137);
        e.window.canvas()->verticalScrollBar()->setValue(91);
        const QPoint scroll = scrollOf(e);
        // Confirms that neither value was clipped; otherwise the way back would be tested from
        // another position than intended.
        QCOMPARE(scroll, QPoint(137, 91));
        const QImage before = shown(e);
        for (int step : steps)
            press(e, {step > 0 ? Qt::Key_Equal : Qt::Key_Minus, Qt::ControlModifier});
        // Returning to the same view proves something only if the keys had left it.
        QVERIFY(zoomOf(e).percent() != 100);
        press(e, {Qt::Key_0, Qt::ControlModifier});
        QCoreApplication::processEvents();
        QCOMPARE(zoomOf(e).percent(), 100);
        // Exact, with no tolerance: scroll bars hold whole pixels, so a position recomputed from
        // rounded values at each level could come back a pixel off.
        QCOMPARE(scrollOf(e), scroll);
        QCOMPARE(shown(e), before);
    }

    void keysZoomAroundTheCentre()
    {
        EditorWindow e;
        QVERIFY(loadLarge(e));
        QVERIFY(activate(e));
        e.window.canvas()->horizontalScrollBar()->setValue(400);
        e.window.canvas()->verticalScrollBar()->setValue(300);
        const QPoint centre = e.window.canvas()->viewport()->rect().center();
        // Taken once, before the first key, so the loop measures the drift added up over all three
        // steps and not that of each step alone.
        const QPointF middle = e.window.canvas()->mapToScene(centre);
        for (int i = 0; i < 3; ++i) {
            press(e, {Qt::Key_Equal, Qt::ControlModifier});
            const QPointF now = e.window.canvas()->mapToScene(centre);
            // Some tolerance is needed because the view scrolls by whole pixels; at 125% one pixel
            // is 0.8 canvas units.
            QVERIFY2(qAbs(now.x() - middle.x()) <= 1.5 && qAbs(now.y() - middle.y()) <= 1.5,
                     qPrintable(QStringLiteral("%1,%2").arg(now.x()).arg(now.y())));
        }
    }

    void wheelZoomsAroundThePointer()
    {
        EditorWindow e;
        QVERIFY(loadLarge(e));
        // Scrolled away from the corner so the view has room to move both ways while keeping the
        // point under the pointer.
        e.window.canvas()->horizontalScrollBar()->setValue(200);
        e.window.canvas()->verticalScrollBar()->setValue(150);
        const QPoint pointer(123, 77);
        const QPointF under = e.window.canvas()->mapToScene(pointer);
        // Compares with the point found before the first turn, so errors of successive turns add
        // up and are caught.
        auto stillUnder = [&] {
            const QPointF now = e.window.canvas()->mapToScene(pointer);
            return qAbs(now.x() - under.x()) <= 1 && qAbs(now.y() - under.y()) <= 1;
        };
        wheel(e, pointer, 120);
        QCOMPARE(zoomOf(e).percent(), 125);
        QVERIFY(stillUnder());
        wheel(e, pointer, 240); // two notches at once
        // Two steps from 125%: 150, then 200.
        QCOMPARE(zoomOf(e).percent(), 200);
        QVERIFY(stillUnder());
        // A touch pad's small turns add up to a notch.
        for (int i = 0; i < 3; ++i)
            wheel(e, pointer, -40);
        // Three turns of -40 make -120, one notch, so the level drops a single step from 200%.
        QCOMPARE(zoomOf(e).percent(), 150);
        QVERIFY(stillUnder());
        for (int i = 0; i < 8; ++i)
            wheel(e, pointer, -120);
        // Six notches lead from 150% to 25%; the other two must stay at the bottom.
        QCOMPARE(zoomOf(e).percent(), 25);
        // Without Ctrl the wheel leaves the level alone.
        wheel(e, pointer, 120, Qt::NoModifier);
        // The turn was upwards on purpose: at the lowest level a downward one would change nothing
        // even if it were taken for a zoom.
        QCOMPARE(zoomOf(e).percent(), 25);
    }

    void fitShowsTheWholeChart()
    {
        EditorWindow e;
        // The size the window opens at on a common screen (the test screen is smaller).
        e.window.resize(1024, 680);
        QVERIFY(loadLarge(e));
        QVERIFY(activate(e));
        e.window.findChild<QAction *>(QStringLiteral("mnuZoomFit"))->trigger();
        QCoreApplication::processEvents();
        const int fitted = zoomOf(e).percent();
        // Below 100% because the chart is larger than the window; the fitted level itself depends
        // on the viewport's size, so only its range is checked.
        QVERIFY2(fitted < 100 && fitted >= 25, qPrintable(QString::number(fitted)));
        QVERIFY(visible(e, e.window.scene()->contentRect()));
        QCOMPARE(e.window.zoomControls()->levelLabel()->text(), QString::number(fitted) + QLatin1Char('%'));
        // From a level between the steps, the keys go to the next step.
        const int next = *std::upper_bound(CanvasZoom::steps().begin(), CanvasZoom::steps().end(), fitted);
        // The expected step is the first one strictly above the fitted level: 40 would give 50,
        // and exactly 50 would give 67. As the level is below 100 here, such a step exists.
        press(e, {Qt::Key_Equal, Qt::ControlModifier});
        QCOMPARE(zoomOf(e).percent(), next);

        // A small chart grows from there to fit, up to 100%: blocks never look larger than usual.
        const QString small = m_tmp.filePath(QStringLiteral("small.brv"));
        QVERIFY(writeChartFile(small, {{"START", 200, 150, {}}, {"END", 200, 250, {}}}));
        QVERIFY(e.window.load_FILE(small));
        QCoreApplication::processEvents();
        zoomOf(e).fitToWindow();
        QCOMPARE(zoomOf(e).percent(), 100);
        QVERIFY(visible(e, e.window.scene()->contentRect()));
    }

    // 200 blocks that do not fit even at 25%: the smallest level, and the start block in view
    // (not the chart's middle, far from where it begins).
    void fitShowsTheStartOfAChartTooLargeToFit()
    {
        EditorWindow e;
        std::vector<ChartBlock> blocks{{"START", 1500, 40, {}}};
        // Two columns 4000 apart, a new row every 150: i = 0 and 1 share y = 120, and i = 198
        // lands at y = 14970. Even at 25% that is over 3700 pixels down.
        for (int i = 0; i < 199; ++i)
            blocks.push_back({"ACTION", 60.0f + (i % 2) * 4000, 120.0f + (i / 2) * 150, {}});
        const QString path = m_tmp.filePath(QStringLiteral("twohundred.brv"));
        QVERIFY(writeChartFile(path, blocks));
        QVERIFY(e.window.load_FILE(path));
        QVERIFY(activate(e));
        zoomOf(e).fitToWindow();
        QCoreApplication::processEvents();
        QCOMPARE(zoomOf(e).percent(), CanvasZoom::kMinPercent);
        const cBlock *start = e.doc().theBlockCollection.item(1);
        QVERIFY(visible(e, QRectF(start->shapeLeft(), start->shapeTop(), start->shapeWidth(), start->shapeHeight())));
    }

    void editsSaveTheSameFileAtEveryLevel_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("50%") << 50;
        QTest::newRow("200%") << 200;
    }

    void editsSaveTheSameFileAtEveryLevel()
    {
        QFETCH(int, percent);
        const QByteArray atNormal = editAndSave(100);
        // Guards the comparison below: if both runs failed the same way, they would return the
        // same text and compare as equal. The failure texts do not contain "id3", so they stop
        // here and are printed.
        QVERIFY2(atNormal.contains("id3"), atNormal.constData());
        const QByteArray zoomed = editAndSave(percent);
        // Whole files, byte for byte, so a position off by a fraction or a lost connection shows.
        QCOMPARE(zoomed, atNormal);
    }

    void runFramesTheBlockInViewAtAnyLevel()
    {
        EditorWindow e;
        QVERIFY(loadLarge(e));
        QVERIFY(activate(e));
        // At 300% the first and last blocks are 7620 pixels apart across, (2600 - 60) * 3, so the
        // view has to scroll to show one after the other.
        keysTo(e, 300);
        const cBlock *far = e.doc().theBlockCollection.item(QStringLiteral("id3"));
        QVERIFY(far);
        e.window.showRunBlock(far);
        const SelectorItem *frame = e.window.scene()->selector();
        QVERIFY(frame->isVisible());
        QVERIFY(visible(e, frame->frame()));
        // Back to the first block, to check scrolling towards the top left too. The frame is the
        // same item, now expected around the other block.
        e.window.showRunBlock(e.doc().theBlockCollection.item(QStringLiteral("id1")));
        QVERIFY(visible(e, frame->frame()));
    }

    void imagesIgnoreTheLevel()
    {
        EditorWindow e;
        QVERIFY(loadLarge(e));
        const QImage normal = ChartImageExporter::renderImage(*e.window.scene());
        const QString svg = m_tmp.filePath(QStringLiteral("chart.svg"));
        // Exports to the same path each time and reads the result back. Empty bytes stand for a
        // failure, which is why the first result is checked before two are compared.
        auto svgBytes = [&]() -> QByteArray {
            QFile f(svg);
            if (!e.window.exportImage(svg) || !f.open(QIODevice::ReadOnly))
                return QByteArray();
            return f.readAll();
        };
        const QByteArray svgNormal = svgBytes();
        QVERIFY(!svgNormal.isEmpty());
        zoomOf(e).setFactor(3.0, QPoint(10, 10));
        // Makes sure the level did change; otherwise equal images would prove nothing.
        QCOMPARE(zoomOf(e).percent(), 300);
        QCOMPARE(ChartImageExporter::renderImage(*e.window.scene()), normal);
        QCOMPARE(svgBytes(), svgNormal);
    }

    void drawingIsSharpWhenZoomed()
    {
        // At 200% an outline is two pixels wide and text is drawn at twice its size, not
        // enlarged from a 100% picture: the canvas equals the chart drawn at scale 2.
        EditorWindow e;
        const QString path = m_tmp.filePath(QStringLiteral("sharp.brv"));
        QVERIFY(writeChartFile(path, {{"START", 20, 20, {}}, {"END", 20, 100, QStringLiteral("Τέλος ΩΨ")}}));
        QVERIFY(e.window.load_FILE(path));
        QCoreApplication::processEvents();
        zoomOf(e).setFactor(2.0, QPoint(0, 0));
        // Puts the canvas's origin in the viewport's corner, where the reference picture below
        // starts.
        e.window.canvas()->horizontalScrollBar()->setValue(0);
        e.window.canvas()->verticalScrollBar()->setValue(0);
        // Both pictures get the same format, so that their pixels can be compared as plain
        // numbers.
        const QImage canvas = shown(e).convertToFormat(QImage::Format_RGB32);
        QImage vector(canvas.size(), QImage::Format_RGB32);
        // A new QImage has undefined content, and the comparison includes the background between
        // the blocks.
        vector.fill(ChartScene::canvasColour());
        {
            QPainter p(&vector);
            // Half the size in canvas units is drawn over the full picture, which gives scale 2:
            // 800 pixels show 400 units. Dividing by 2.0 keeps the half of an odd size; a
            // whole-number division would alter the scale slightly.
            e.window.scene()->render(&p, QRectF(0, 0, canvas.width(), canvas.height()),
                                     QRectF(0, 0, canvas.width() / 2.0, canvas.height() / 2.0));
        }
        // The blocks' area.
        const QRect blocks(40, 40, 140, 200);
        int differences = 0;
        for (int y = blocks.top(); y <= blocks.bottom(); ++y)
            for (int x = blocks.left(); x <= blocks.right(); ++x)
                differences += canvas.pixel(x, y) != vector.pixel(x, y);
        QCOMPARE(differences, 0);
    }

    void smallLevelsDrawBlocksDirectly()
    {
        // At 50% and below a zoom change shows thousands of blocks at once, and making a picture
        // of each costs more than drawing it: blocks are drawn directly there, and look the same.
        EditorWindow e;
        const QString path = m_tmp.filePath(QStringLiteral("small.brv"));
        QVERIFY(writeChartFile(path, {{"START", 20, 20, {}},
                                      {"ACTION", 20, 100, QStringLiteral("Τιμή")},
                                      {"OUTPUT", 220, 100, QStringLiteral("αβγ")},
                                      {"END", 20, 200, {}}}));
        QVERIFY(e.window.load_FILE(path));
        QCoreApplication::processEvents();
        const BlockItem *item = e.window.scene()->blockItem(2);
        QVERIFY(item);
        // The starting state at 100%, so that the change to NoCache below is known to come from
        // the zoom.
        QCOMPARE(item->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
        zoomOf(e).setFactor(0.25, QPoint(0, 0));
        QCOMPARE(item->cacheMode(), QGraphicsItem::NoCache);
        e.window.canvas()->horizontalScrollBar()->setValue(0);
        e.window.canvas()->verticalScrollBar()->setValue(0);
        const QImage direct = shown(e).convertToFormat(QImage::Format_RGB32);
        // Tells the scene alone that the scale is 1; the view keeps its 25% matrix, so the two
        // pictures differ only in how the blocks are drawn.
        e.window.scene()->setViewScale(1.0); // pictures again, at the same level
        QCOMPARE(item->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
        const QImage pictured = shown(e).convertToFormat(QImage::Format_RGB32);
        // The loops take their bounds from one picture and index both.
        QCOMPARE(direct.size(), pictured.size());
        int painted = 0;
        int differing = 0;
        const QRgb canvas = ChartScene::canvasColour().rgb();
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                painted += pictured.pixel(x, y) != canvas;
                differing += direct.pixel(x, y) != pictured.pixel(x, y);
            }
        // Printed before the checks, so the counts are in the log also when one of them fails.
        qInfo("%d of %d painted pixels differ", differing, painted);
        // Two empty canvases would be equal as well; this makes sure that blocks were drawn.
        QVERIFY(painted > 100);
        QCOMPARE(differing, 0);
        // The cache must come back on the way up too, not only be dropped on the way down.
        zoomOf(e).setFactor(1.0, QPoint(0, 0));
        QCOMPARE(item->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    }
};

// Provides main() with an application object and runs the private slots as tests. The moc output
// is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
