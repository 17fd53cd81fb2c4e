// Canvas benchmark, run by hand (QT_QPA_PLATFORM=offscreen works): bench_canvas [load|drag|undo|group|zoom]
//  1. loading a chart of N blocks and N lines into the main window's canvas, routing all lines,
//     for N = 500 and 5,000 (the larger must take at most 12 times as long: linear growth);
//  2. dragging a block joined by 200 lines: the time to handle each mouse move, repaint included
//     (goal: under a frame, 16 ms);
//  3. undo and redo: of such a drag, and of the deletion of 200 lines between two blocks, each
//     with the repaint (goal: under 16 ms); 1,000 placements followed by 1,000 undos (goal:
//     linear, the last undo costing no more than about twice the first);
//  4. several blocks at once (bench_canvas group): selecting 1,000 of 5,000 blocks with a rubber
//     band, dragging them, copying them, pasting them and undoing the paste (goal: each under
//     100 ms, repaint included);
//  5. zoom (bench_canvas zoom): dragging a block joined by 200 lines among 5,000 blocks at 400%
//     (goal: under 16 ms a move, repaint included), changing the zoom level with 5,000 blocks and
//     5,000 lines on the canvas (goal: under 50 ms to the repainted view), and the PDF export of
//     that chart (goal: under 2 s).
#include "editor/canvasview.h"
#include "editor/canvaszoom.h"
#include "editor/chartimageexporter.h"
#include "editor/groupeditcommands.h"
#include "editor/selectionset.h"
#include "editor/zoomcontrols.h"
#include "editor/fonttextmeasurer.h"
#include "editor/frmmain.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <functional>
#include <cstdio>
#include <vector>

using namespace brenvo;

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    QRect lastRect;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastRect = static_cast<QPaintEvent *>(event)->rect();
        }
        return false;
    }
};

// Processor time of this thread so far, in milliseconds: on a build machine shared with other
// work the wall-clock times below include waiting for a processor, this does not.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Writes a chart of `blocks` blocks on a grid and `lines` lines joining neighbours (i to i + 1,
// wrapping), with captions on every tenth line.
QString writeGridChart(const QString &path, int blocks, int lines)
{
    FontTextMeasurer measurer;
    Document doc;
    doc.setMeasurer(&measurer);
    const int columns = 50;
    for (int i = 0; i < blocks; ++i) {
        cBlock *b = doc.theBlockCollection.AddShape(i % 7 == 0 ? 92 : 0, QStringLiteral("id%1").arg(i + 1),
                                                    float(40 + (i % columns) * 160), float(40 + (i / columns) * 90));
        b->setShapeWidth(i % 7 == 0 ? 112 : 70);
        b->setShapeHeight(i % 7 == 0 ? 50 : 30);
        b->zAction = i % 7 == 0 ? QStringLiteral("IF_LESS") : QStringLiteral("DEFINITION");
        b->zParam1 = QStringLiteral("x");
        b->zParam2 = QString::number(i);
        b->setCaptionToAction();
    }
    for (int i = 0; i < lines; ++i)
        doc.theLineCollection.AddLine(QStringLiteral("id%1").arg(i % blocks + 1), QStringLiteral("id%1").arg((i + 1) % blocks + 1),
                                      i % 10 == 0 ? QStringLiteral("Ναι") : QString());
    ProjectFile::save_FILE(doc, path);
    doc.setMeasurer(nullptr);
    return path;
}

// Milliseconds to load the chart into a shown main window and let the canvas settle (routing,
// scroll area, one repaint). `fresh` loads into a new window, otherwise over the same chart.
double timeLoad(const QString &path, bool fresh, int repeats)
{
    std::vector<double> times;
    frmMain *kept = nullptr;
    for (int r = 0; r < repeats; ++r) {
        frmMain *window = kept;
        if (!window) {
            window = new frmMain;
            window->show();
            if (!QTest::qWaitForWindowExposed(window))
                std::printf("window not shown\n");
            if (!fresh) {
                window->load_FILE(path);
                QCoreApplication::processEvents();
                kept = window;
            }
        }
        QElapsedTimer t;
        t.start();
        window->load_FILE(path);
        QCoreApplication::processEvents();
        window->canvas()->viewport()->repaint();
        times.push_back(t.nsecsElapsed() / 1e6);
        if (fresh)
            delete window;
    }
    delete kept;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void benchLoading(const QTemporaryDir &dir)
{
    std::printf("Loading N blocks and N lines into the canvas (median of 5):\n");
    double small[2] = {0, 0};
    double large[2] = {0, 0};
    for (int n : {500, 5000}) {
        const QString path = writeGridChart(dir.filePath(QStringLiteral("grid%1.brv").arg(n)), n, n);
        for (int fresh = 1; fresh >= 0; --fresh) {
            const double ms = timeLoad(path, fresh, 5);
            std::printf("  N = %5d, %-28s %8.1f ms\n", n, fresh ? "into a new window:" : "replacing the same chart:", ms);
            (n == 500 ? small : large)[fresh] = ms;
        }
    }
    std::printf("  ratio 5,000 / 500: new window %.1f, replacing %.1f (goal: at most 12)\n", large[1] / small[1],
                large[0] / small[0]);
}

// A hub block in the middle, joined to 200 blocks around it (100 lines in, 100 out), inside a
// chart of `blocks` blocks (2,000 unless told) so the rest of the canvas is not empty.
QString writeHubChart(const QTemporaryDir &dir, int blocks = 2000)
{
    const QString path = dir.filePath(QStringLiteral("hub%1.brv").arg(blocks));
    {
        FontTextMeasurer measurer;
        Document doc;
        doc.setMeasurer(&measurer);
        cBlock *hub = doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 400, 300);
        hub->zAction = QStringLiteral("START");
        hub->setCaptionToAction();
        for (int i = 0; i < blocks; ++i) {
            const double angle = i * 2 * M_PI / 200;
            const double radius = 250 + (i / 200) * 120;
            cBlock *b = doc.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(i + 2),
                                                        float(400 + radius * std::cos(angle)),
                                                        float(300 + radius * std::sin(angle)));
            b->zAction = QStringLiteral("STOP");
            b->setCaptionToAction();
            if (i < 200) {
                const QString other = b->TagID();
                if (i % 2)
                    doc.theLineCollection.AddLine(QStringLiteral("id1"), other, QString());
                else
                    doc.theLineCollection.AddLine(other, QStringLiteral("id1"), QStringLiteral("Όχι"));
            }
        }
        ProjectFile::save_FILE(doc, path);
        doc.setMeasurer(nullptr);
    }
    return path;
}

// The editor's main window, large and shown, as a student would have it for these charts.
void showLarge(frmMain &window)
{
    window.resize(1400, 1000);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("window not shown\n");
}

void benchDragging(const QTemporaryDir &dir, int blocks = 2000, int percent = 100)
{
    const QString path = writeHubChart(dir, blocks);
    frmMain window;
    showLarge(window);
    window.load_FILE(path);
    QCoreApplication::processEvents();
    if (percent != 100) {
        window.zoomControls()->zoom().setFactor(percent / 100.0, QPoint(0, 0));
        window.canvas()->centerOn(QPointF(420, 310));
        QCoreApplication::processEvents();
    }
    QWidget *canvas = window.canvas()->viewport();
    const QPoint start = window.canvas()->mapFromScene(QPointF(420, 310));
    PaintCounter counter;
    canvas->installEventFilter(&counter);
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    QCoreApplication::processEvents();
    counter.paints = 0;
    std::vector<double> times, cpus;
    qint64 area = 0;
    QPointF last = window.canvas()->canvasPoint(start);
    for (int i = 1; i <= 300; ++i) {
        const QPoint at = start + QPoint(int(80 * std::sin(i / 20.0)), int(60 * std::cos(i / 15.0)) - 60);
        // Zoomed in, several screen pixels make one chart pixel: a move within it changes nothing.
        const QPointF chartPoint = window.canvas()->canvasPoint(at);
        if (chartPoint == last)
            continue; // no movement, nothing to handle
        last = chartPoint;
        const double cpu = threadCpuMs();
        QElapsedTimer t;
        t.start();
        // The move is handled and the canvas repainted, as the event loop would do it.
        const int before = counter.paints;
        QTest::mouseMove(canvas, at);
        while (counter.paints == before && t.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        times.push_back(t.nsecsElapsed() / 1e6);
        cpus.push_back(threadCpuMs() - cpu);
        area += qint64(counter.lastRect.width()) * counter.lastRect.height();
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start);
    // Work left for the first move (building what later moves reuse) shows in it alone.
    const double firstCpu = cpus.front();
    std::sort(times.begin(), times.end());
    std::sort(cpus.begin(), cpus.end());
    double sum = 0;
    for (double v : times)
        sum += v;
    std::printf("Dragging a block joined by 200 lines (%d blocks on the canvas, at %d%%), per mouse move with repaint:\n",
                blocks + 1, percent);
    std::printf("  repainted area per move: %lld pixels on average, %d paints for %zu moves\n",
                area / qint64(times.size()), counter.paints, times.size());
    std::printf("  mean %.2f ms, median %.2f ms, 95th percentile %.2f ms, worst %.2f ms (goal: under 16 ms)\n",
                sum / times.size(), times[times.size() / 2], times[times.size() * 95 / 100], times.back());
    std::printf("  this thread's processor time: median %.2f ms, 95th percentile %.2f ms, worst %.2f ms, first move %.2f ms\n",
                cpus[cpus.size() / 2], cpus[cpus.size() * 95 / 100], cpus.back(), firstCpu);
}

// Runs `step` and lets the event loop deliver what it causes, the canvas repaint included (a
// step whose changes are all off the visible canvas repaints nothing); milliseconds.
double timeWithRepaint(PaintCounter &counter, const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    const int before = counter.paints;
    step();
    // The scene reports its changes to the view, which asks for a repaint: a few passes.
    for (int pass = 0; pass < 5 && counter.paints == before; ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return t.nsecsElapsed() / 1e6;
}

void printTimes(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %-44s median %6.2f ms, worst %6.2f ms (goal: under 16 ms)\n", what, times[times.size() / 2],
                times.back());
}

// Undo and redo of a drag of the hub block, and of the deletion of 200 lines between two blocks.
void benchUndoRedo(const QTemporaryDir &dir)
{
    std::printf("Undo and redo with repaint (2,001 blocks on the canvas), 20 of each:\n");
    frmMain window;
    showLarge(window);
    window.load_FILE(writeHubChart(dir));
    QCoreApplication::processEvents();
    QWidget *canvas = window.canvas()->viewport();
    PaintCounter counter;
    canvas->installEventFilter(&counter);

    const QPoint start = window.canvas()->mapFromScene(QPointF(420, 310));
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    for (int i = 1; i <= 30; ++i)
        QTest::mouseMove(canvas, start + QPoint(4 * i, 3 * i));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + QPoint(120, 90));
    QCoreApplication::processEvents();
    std::vector<double> undos, redos;
    for (int i = 0; i < 20; ++i) {
        undos.push_back(timeWithRepaint(counter, [&] { window.mnuUndo_Click(); }));
        redos.push_back(timeWithRepaint(counter, [&] { window.mnuRedo_Click(); }));
    }
    printTimes("undo of the drag of a block with 200 lines:", undos);
    printTimes("redo of it:", redos);

    // Two blocks joined by 200 lines, both ways (only a file can hold more than one).
    const QString path = dir.filePath(QStringLiteral("pair.brv"));
    {
        FontTextMeasurer measurer;
        Document doc;
        doc.setMeasurer(&measurer);
        doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 100, 100)->zAction = QStringLiteral("START");
        doc.theBlockCollection.AddShape(0, QStringLiteral("id2"), 400, 500)->zAction = QStringLiteral("STOP");
        for (int i = 0; i < 200; ++i)
            doc.theLineCollection.AddLine(QString::fromLatin1(i % 2 ? "id1" : "id2"), QString::fromLatin1(i % 2 ? "id2" : "id1"),
                                          i % 10 ? QString() : QStringLiteral("Ναι"));
        ProjectFile::save_FILE(doc, path);
        doc.setMeasurer(nullptr);
    }
    window.load_FILE(path);
    QCoreApplication::processEvents();
    window.document().setPrevSelected(1);
    window.document().setSelected(2);
    const double deletion = timeWithRepaint(counter, [&] { window.mnuDeleteLine_Click(); });
    undos.clear();
    redos.clear();
    for (int i = 0; i < 20; ++i) {
        undos.push_back(timeWithRepaint(counter, [&] { window.mnuUndo_Click(); }));
        redos.push_back(timeWithRepaint(counter, [&] { window.mnuRedo_Click(); }));
    }
    std::printf("  deleting 200 lines between two blocks:       %6.2f ms\n", deletion);
    printTimes("undo of that deletion:", undos);
    printTimes("redo of it:", redos);
}

// 1,000 placements with the mouse, then 1,000 undos, each undo timed with its repaint.
void benchPlacements()
{
    frmMain window;
    showLarge(window);
    QWidget *canvas = window.canvas()->viewport();
    PaintCounter counter;
    canvas->installEventFilter(&counter);
    QElapsedTimer t;
    t.start();
    // Junctions (10 x 10) on a grid, so every click lands on free canvas.
    for (int i = 0; i < 1000; ++i) {
        window.choosePendingKind(QStringLiteral("INTERSECTION"));
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(20 + (i % 50) * 20, 20 + (i / 50) * 20));
    }
    QCoreApplication::processEvents();
    const double placing = t.nsecsElapsed() / 1e6;
    std::vector<double> undos;
    const int paintsBefore = counter.paints;
    while (window.document().canUndo())
        undos.push_back(timeWithRepaint(counter, [&] { window.mnuUndo_Click(); }));
    auto mean = [&undos](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += undos[i];
        return sum / double(to - from);
    };
    std::printf("1,000 placements, then 1,000 undos (each with its repaint):\n");
    std::printf("  placing: %.1f ms in all; %zu undos, %.1f ms in all, %d repaints\n", placing, undos.size(),
                mean(0, undos.size()) * double(undos.size()), counter.paints - paintsBefore);
    std::printf("  first 50 undos %.3f ms each, last 50 %.3f ms each: ratio %.2f (goal: about 2 at most)\n",
                mean(0, 50), mean(undos.size() - 50, undos.size()), mean(undos.size() - 50, undos.size()) / mean(0, 50));
    std::printf("  first undo %.3f ms, 1,000th undo %.3f ms\n", undos.front(), undos.back());
}

// 5,000 junctions joined in rows: 1,000 of them in a block of 40 x 25 at the top-left that a
// rubber band over the window takes, the other 4,000 to the right of it.
QString writeGroupChart(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("group.brv"));
    FontTextMeasurer measurer;
    Document doc;
    doc.setMeasurer(&measurer);
    for (int i = 0; i < 5000; ++i) {
        const bool inBand = i < 1000;
        const int column = inBand ? i % 40 : (i - 1000) % 80;
        const int row = inBand ? i / 40 : (i - 1000) / 80;
        cBlock *b = doc.theBlockCollection.AddShape(3, QStringLiteral("id%1").arg(i + 1),
                                                    float((inBand ? 20 : 1500) + column * 30), float(20 + row * 30));
        b->setShapeWidth(10);
        b->setShapeHeight(10);
        b->zAction = QStringLiteral("INTERSECTION");
        if (column > 0)
            doc.theLineCollection.AddLine(QStringLiteral("id%1").arg(i), b->TagID(), QString());
    }
    ProjectFile::save_FILE(doc, path);
    doc.setMeasurer(nullptr);
    return path;
}

void benchGroup(const QTemporaryDir &dir)
{
    std::printf("Several blocks at once (5,000 blocks, 1,000 selected), each with its repaint\n"
                "(wall-clock time, and in brackets this thread's processor time):\n");
    frmMain window;
    showLarge(window);
    window.load_FILE(writeGroupChart(dir));
    QCoreApplication::processEvents();
    QWidget *canvas = window.canvas()->viewport();
    PaintCounter counter;
    canvas->installEventFilter(&counter);
    auto measure = [&counter](const char *what, const std::function<void()> &step) {
        const double cpu = threadCpuMs();
        const double wall = timeWithRepaint(counter, step);
        std::printf("  %-40s %7.1f ms (%6.1f ms) (goal: under 100 ms)\n", what, wall, threadCpuMs() - cpu);
    };

    const QPoint from = window.canvas()->mapFromScene(QPointF(5, 5));
    const QPoint to = window.canvas()->mapFromScene(QPointF(1210, 770));
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    for (int i = 1; i < 10; ++i)
        QTest::mouseMove(canvas, from + (to - from) * i / 10);
    QTest::mouseMove(canvas, to);
    QCoreApplication::processEvents();
    measure("rubber band over 1,000 blocks (release):", [&] { QTest::mouseRelease(canvas, Qt::LeftButton, {}, to); });
    std::printf("  selected: %d blocks\n", window.selection()->count());

    const QPoint grip = window.canvas()->mapFromScene(QPointF(25, 25));
    QTest::mousePress(canvas, Qt::LeftButton, {}, grip);
    QCoreApplication::processEvents();
    std::vector<double> walls, cpus;
    for (int i = 1; i <= 20; ++i) {
        const double cpu = threadCpuMs();
        walls.push_back(timeWithRepaint(counter, [&] { QTest::mouseMove(canvas, grip + QPoint(3 * i, 2 * i)); }));
        cpus.push_back(threadCpuMs() - cpu);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, grip + QPoint(60, 40));
    QCoreApplication::processEvents();
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    std::printf("  %-40s median %.1f ms (%.1f ms), worst %.1f ms (%.1f ms) (goal: under 100 ms)\n",
                "dragging them, per mouse move:", walls[walls.size() / 2], cpus[cpus.size() / 2], walls.back(),
                cpus.back());

    measure("copying them:", [&] { window.groupEdit()->copy(); });
    QCursor::setPos(QPoint(-1000, -1000)); // not over the canvas: the paste goes beside them
    QCoreApplication::processEvents();
    measure("pasting them (with their 975 lines):", [&] { window.groupEdit()->paste(); });
    std::printf("  blocks now: %d, selected: %d\n", window.document().theBlockCollection.Count(),
                window.selection()->count());
    measure("undo of the paste:", [&] { window.mnuUndo_Click(); });
    std::printf("  blocks now: %d\n", window.document().theBlockCollection.Count());
}

// Zoom with 5,000 blocks: dragging at 400%, changing the level, the PDF export.
void benchZoom(const QTemporaryDir &dir)
{
    benchDragging(dir, 5000, 400);

    const QString path = writeGridChart(dir.filePath(QStringLiteral("zoomgrid.brv")), 5000, 5000);
    frmMain window;
    showLarge(window);
    window.load_FILE(path);
    QCoreApplication::processEvents();
    window.canvas()->viewport()->repaint();
    PaintCounter counter;
    window.canvas()->viewport()->installEventFilter(&counter);
    CanvasZoom &zoom = window.zoomControls()->zoom();
    std::vector<double> times, cpus;
    auto change = [&](const std::function<void()> &step) {
        const double cpu = threadCpuMs();
        times.push_back(timeWithRepaint(counter, step));
        cpus.push_back(threadCpuMs() - cpu);
    };
    // Up through every step to 400%, down to 25%, and back to 100%: each change with its repaint.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5; ++i)
            change([&] { zoom.zoomIn(); });
        for (int i = 0; i < 9; ++i)
            change([&] { zoom.zoomOut(); });
        for (int i = 0; i < 4; ++i)
            change([&] { zoom.zoomIn(); });
    }
    change([&] { zoom.fitToWindow(); });
    std::printf("Changing the zoom level, 5,000 blocks and 5,000 lines, %zu changes with repaint:\n", times.size());
    std::printf("  each in order (wall ms): 125 150 200 300 400 | 300 ... 25 | 50 67 80 100, twice, then fit:\n ");
    for (double v : times)
        std::printf(" %.0f", v);
    std::printf("\n");
    std::sort(times.begin(), times.end());
    std::sort(cpus.begin(), cpus.end());
    std::printf("  median %.2f ms (%.2f ms), worst %.2f ms (%.2f ms) (goal: under 50 ms)\n", times[times.size() / 2],
                cpus[cpus.size() / 2], times.back(), cpus.back());

    std::vector<double> exports;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        if (!window.exportImage(dir.filePath(QStringLiteral("grid.pdf"))))
            std::printf("  PDF not written\n");
        exports.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(exports.begin(), exports.end());
    QFile pdf(dir.filePath(QStringLiteral("grid.pdf")));
    std::printf("PDF export of 5,000 blocks and 5,000 lines: median of 3 %.0f ms, %lld bytes (goal: under 2 s)\n",
                exports[1], pdf.size());
}

} // namespace

int main(int argc, char *argv[])
{
    // Measures need no display: without one, draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TMPDIR", dir.path().toLocal8Bit()); // keep the run logs out of the way
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only.isEmpty() || only == QLatin1String("load"))
        benchLoading(dir);
    if (only.isEmpty() || only == QLatin1String("drag"))
        benchDragging(dir);
    if (only.isEmpty() || only == QLatin1String("undo")) {
        benchUndoRedo(dir);
        benchPlacements();
    }
    if (only.isEmpty() || only == QLatin1String("group"))
        benchGroup(dir);
    if (only.isEmpty() || only == QLatin1String("zoom"))
        benchZoom(dir);
    return 0;
}
