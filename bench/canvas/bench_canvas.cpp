// Canvas benchmark, run by hand (QT_QPA_PLATFORM=offscreen works): bench_canvas [load|drag]
//  1. loading a chart of N blocks and N lines into the main window's canvas, routing all lines,
//     for N = 500 and 5,000 (the larger must take at most 12 times as long: linear growth);
//  2. dragging a block joined by 200 lines: the time to handle each mouse move, repaint included
//     (goal: under a frame, 16 ms).
#include "editor/canvasview.h"
#include "editor/fonttextmeasurer.h"
#include "editor/frmmain.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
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

void benchDragging(const QTemporaryDir &dir)
{
    // A hub block in the middle, joined to 200 blocks around it (100 lines in, 100 out), inside
    // a chart of 2,000 blocks so the rest of the canvas is not empty.
    const QString path = dir.filePath(QStringLiteral("hub.brv"));
    {
        FontTextMeasurer measurer;
        Document doc;
        doc.setMeasurer(&measurer);
        cBlock *hub = doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 400, 300);
        hub->zAction = QStringLiteral("START");
        hub->setCaptionToAction();
        for (int i = 0; i < 2000; ++i) {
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
    frmMain window;
    window.resize(1400, 1000);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("window not shown\n");
    window.load_FILE(path);
    QCoreApplication::processEvents();
    QWidget *canvas = window.canvas()->viewport();
    const QPoint start = window.canvas()->mapFromScene(QPointF(420, 310));
    PaintCounter counter;
    canvas->installEventFilter(&counter);
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    QCoreApplication::processEvents();
    counter.paints = 0;
    std::vector<double> times;
    qint64 area = 0;
    QPoint last = start;
    for (int i = 1; i <= 300; ++i) {
        const QPoint at = start + QPoint(int(80 * std::sin(i / 20.0)), int(60 * std::cos(i / 15.0)) - 60);
        if (at == last)
            continue; // no movement, nothing to handle
        last = at;
        QElapsedTimer t;
        t.start();
        // The move is handled and the canvas repainted, as the event loop would do it.
        const int before = counter.paints;
        QTest::mouseMove(canvas, at);
        while (counter.paints == before && t.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        times.push_back(t.nsecsElapsed() / 1e6);
        area += qint64(counter.lastRect.width()) * counter.lastRect.height();
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start);
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double v : times)
        sum += v;
    std::printf("Dragging a block joined by 200 lines (2,001 blocks on the canvas), per mouse move with repaint:\n");
    std::printf("  repainted area per move: %lld pixels on average, %d paints for %zu moves\n",
                area / qint64(times.size()), counter.paints, times.size());
    std::printf("  mean %.2f ms, median %.2f ms, 95th percentile %.2f ms, worst %.2f ms (goal: under 16 ms)\n",
                sum / times.size(), times[times.size() / 2], times[times.size() * 95 / 100], times.back());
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
    return 0;
}
