// Chart calls in the editor: with a delay the canvas shows every chart a call or return loads;
// at delay 0 it draws the chart loaded at the end of each frame, with the current block framed;
// either way, when the run ends, the canvas mirrors exactly the chart loaded last, and Stop ends a
// deep recursion at once.
#include "chartfile.h"
#include "editor/chartscene.h"
#include "editor/blockitem.h"
#include "editor/frmmain.h"
#include "editor/selectoritem.h"
#include "engine/engine.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/projectfile.h"
#include "run/runcontroller.h"
#include "services/frm_mbox.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace brenvo;

namespace {

// main calls f `calls` times (k counts them); f prints k. The charts differ in size, so each
// load swaps one for the other.
void writeAlternating(const QString &folder, int calls)
{
    ChartFile()
        .block(1, "START")
        .block(2, "DEFINITION", QStringLiteral("k"), QStringLiteral("0"))
        .block(3, "IF_LESS", QStringLiteral("k"), QString::number(calls))
        .block(4, "ADD", QStringLiteral("k"), QStringLiteral("1"), QStringLiteral("k"))
        .block(5, "FUNCTION", QStringLiteral("f"))
        .block(6, "STOP")
        .line(1, 2)
        .line(2, 3)
        .line(3, 4, QStringLiteral("Ναι"))
        .line(3, 6, QStringLiteral("Όχι"))
        .line(4, 5)
        .line(5, 3)
        .save(folder + QStringLiteral("/main.brv"));
    ChartFile()
        .block(1, "START")
        .block(2, "DEFINITION", QStringLiteral("seen"), QStringLiteral("k"))
        .block(3, "STOP")
        .line(1, 2)
        .line(2, 3)
        .save(folder + QStringLiteral("/f.brv"));
}

// Whether every block and line of the loaded chart has its items on the canvas, and no item
// shows anything else.
bool mirrorsChart(frmMain &window)
{
    const Document &doc = window.document();
    ChartScene &scene = *window.scene();
    int shown = 0;
    for (QGraphicsItem *item : scene.items())
        if (auto *b = dynamic_cast<BlockItem *>(item); b && b->isVisible())
            ++shown;
    if (shown != doc.theBlockCollection.Count())
        return false;
    for (const cBlock *b : doc.theBlockCollection.blocks()) {
        const BlockItem *item = scene.blockItem(b->elementIndex());
        if (!item || item->block() != b || !item->isVisible())
            return false;
    }
    for (const cLine *l : doc.theLineCollection.lines()) {
        const LinePartItem *item = scene.linePart(l->elementIndex(), LinePart::Line);
        if (!item || item->line() != l)
            return false;
    }
    return true;
}

} // namespace

class tst_RunCalls : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    // Each row: the delay, and whether every load must have been drawn.
    void canvasFollowsTheLoads_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("everyLoadDrawn");
        QTest::newRow("delay 1: every chart") << 1 << true;
        QTest::newRow("delay 0: once a frame") << 0 << false;
    }
    void canvasFollowsTheLoads()
    {
        QFETCH(int, delay);
        QFETCH(bool, everyLoadDrawn);
        QTemporaryDir dir;
        // At delay 0 enough calls for the run to last several frames.
        const int calls = delay == 0 ? 400 : 15;
        writeAlternating(dir.path(), calls);
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.load_FILE(dir.filePath(QStringLiteral("main.brv"))));
        RunController &run = *window.run();
        run.setDelay(delay);
        // The test keeps the clocks: the delay-0 loop's clock moves 1 ms each time it is read, so
        // every slice is the same number of steps, and a frame ends at each pass of the event
        // loop between slices. What is drawn then depends on the chart alone, not on how fast
        // the machine runs it.
        qint64 now = 0;
        run.setSliceClock([&now] { return ++now; });
        window.scene()->setFrameInterval(0);
        // Every drawing of a loaded chart empties the canvas first.
        QSignalSpy cleared(window.scene(), &ChartScene::chartCleared);
        QSignalSpy ended(&run, &RunController::runEnded);
        // Each chart drawn at the end of a frame is drawn with the run's current block framed
        // (checked after the editor's own handling of the same signal).
        int frames = 0;
        int framesDrawn = 0;
        int framedElsewhere = 0;
        connect(window.scene(), &ChartScene::frameDrawn, this, [&] {
            ++frames;
            const cBlock *b = run.engine().currentBlock();
            if (!b)
                return; // the run's end
            ++framesDrawn;
            const QRectF expected(BlockItem::displayCoordinate(b->shapeLeft()) - 2,
                                  BlockItem::displayCoordinate(b->shapeTop()) - 2, b->shapeWidth() + 5,
                                  b->shapeHeight() + 5);
            const SelectorItem *frame = window.scene()->selector();
            if (!frame->isVisible() || frame->frame() != expected)
                ++framedElsewhere;
        });
        run.cmdRun_ClickP();
        QVERIFY(ended.count() == 1 || ended.wait(60000));
        QCOMPARE(run.engine().store().getVar(QStringLiteral("seen")), QString::number(calls));
        QVERIFY(run.engine().endedAtEnd());
        QVERIFY(mirrorsChart(window));
        QCOMPARE(window.document().theBlockCollection.Count(), 6); // main, after its last return
        const int loads = 2 * calls;
        // Two signals a drawing (blocks and lines).
        const int drawings = int(cleared.count()) / 2;
        if (everyLoadDrawn) {
            QVERIFY2(drawings >= loads, qPrintable(QStringLiteral("%1 drawings, %2 loads").arg(drawings).arg(loads)));
        } else {
            // Two a frame (dropping and drawing), and four more: the first call reads its file,
            // the run's end gives the editor its chart back and draws once more. A slice passes
            // through many loads, so far fewer drawings than loads are made.
            QVERIFY2(drawings <= 2 * frames + 4 && drawings < loads,
                     qPrintable(QStringLiteral("%1 drawings in %2 frames, %3 loads").arg(drawings).arg(frames).arg(loads)));
            QVERIFY(framesDrawn > 0);
            QVERIFY2(framedElsewhere == 0, qPrintable(QStringLiteral("%1 of %2 frames").arg(framedElsewhere).arg(framesDrawn)));
        }
    }

    // Stop during a deep recursion at delay 0 ends the run at once, and the canvas then mirrors
    // the chart that was loaded.
    void stopDuringRecursion()
    {
        QTemporaryDir dir;
        // main calls rec for ever; rec calls other and other calls rec, 15 deep, then they return.
        ChartFile()
            .block(1, "START", QStringLiteral("d"))
            .block(2, "DEFINITION", QStringLiteral("d"), QStringLiteral("Param"))
            .block(3, "IF_LESS", QStringLiteral("d"), QStringLiteral("15"))
            .block(4, "ADD", QStringLiteral("d"), QStringLiteral("1"), QStringLiteral("e"))
            .block(5, "FUNCTION", QStringLiteral("other"), QStringLiteral("e"))
            .block(6, "STOP")
            .line(1, 2)
            .line(2, 3)
            .line(3, 4, QStringLiteral("Ναι"))
            .line(3, 6, QStringLiteral("Όχι"))
            .line(4, 5)
            .line(5, 6)
            .save(dir.filePath(QStringLiteral("rec.brv")));
        ChartFile()
            .block(1, "START")
            .block(2, "FUNCTION", QStringLiteral("rec"), QStringLiteral("Param"))
            .block(3, "STOP")
            .line(1, 2)
            .line(2, 3)
            .save(dir.filePath(QStringLiteral("other.brv")));
        ChartFile()
            .block(1, "START")
            .block(2, "DEFINITION", QStringLiteral("Param"), QStringLiteral("0"))
            .block(3, "INTERSECTION")
            .block(4, "FUNCTION", QStringLiteral("rec"), QStringLiteral("0"))
            .line(1, 2)
            .line(2, 3)
            .line(3, 4)
            .line(4, 3)
            .save(dir.filePath(QStringLiteral("main.brv")));
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.load_FILE(dir.filePath(QStringLiteral("main.brv"))));
        RunController &run = *window.run();
        run.setDelay(0);
        QSignalSpy ended(&run, &RunController::runEnded);
        // The run never returns to this function by itself: the stop comes from a timer, as a
        // click would, while the delay-0 loop runs.
        // The loop's clock moves 1 ms a reading: the stop comes after a fixed number of slices,
        // and a reading after the stop would mean that steps went on.
        qint64 now = 0;
        qint64 atStop = -1;
        run.setSliceClock([&] {
            ++now;
            if (now == 2000) {
                QTimer::singleShot(0, &window, [&] {
                    atStop = now;
                    run.stopCommand(RunController::Source::Button);
                });
            }
            return now;
        });
        run.cmdRun_ClickP();
        QVERIFY(ended.count() == 1 || ended.wait(30000));
        QVERIFY(atStop >= 2000);
        QCOMPARE(now, atStop); // not one more slice of steps after the stop
        QTRY_VERIFY(mirrorsChart(window));
        if (frm_mBox *box = frm_mBox::current())
            box->close();
    }
};

QTEST_MAIN(tst_RunCalls)
#include "tst_runcalls.moc"
