// On a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2, set by ctest): the zoomed canvas, the
// block tool bar's pictures, the console and the picture objects of user windows are drawn at the
// screen's own pixels, not enlarged from ordinary ones.
#include "chartfiles.h"
#include "editorwindow.h"

#include "editor/canvaszoom.h"
#include "editor/chartscene.h"
#include "editor/zoomcontrols.h"
#include "run/frmscreen.h"
#include "run/runcontroller.h"
#include "userwindows/picturebox.h"

#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

namespace {

// True when every aligned 2 x 2 cell of the image part is of one colour: what a picture enlarged
// from pixels of half the size looks like.
bool madeOfDoubledPixels(const QImage &image, const QRect &part)
{
    for (int y = part.top() & ~1; y + 1 <= part.bottom(); y += 2)
        for (int x = part.left() & ~1; x + 1 <= part.right(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c)
                return false;
        }
    return true;
}

} // namespace

class TestHiDpi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
    }

    void zoomedCanvasHasSharpEdges_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("100%") << 100;
        QTest::newRow("200%") << 200;
        QTest::newRow("150%") << 150;
    }

    void zoomedCanvasHasSharpEdges()
    {
        QFETCH(int, percent);
        EditorWindow e;
        const QString path = m_tmp.filePath(QStringLiteral("edges.brv"));
        // A junction: a circle without a caption, its edges the only thing in its element.
        QVERIFY(writeChartFile(path, {{"INTERSECTION", 20, 20, {}}, {"INTERSECTION", 140, 30, {}}}, false));
        QVERIFY(e.window.load_FILE(path));
        QCoreApplication::processEvents();
        e.window.zoomControls()->zoom().setFactor(percent / 100.0, QPoint(0, 0));
        e.window.canvas()->horizontalScrollBar()->setValue(0);
        e.window.canvas()->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        const QPixmap grabbed = e.window.canvas()->viewport()->grab();
        QCOMPARE(grabbed.devicePixelRatio(), 2.0);
        const QImage image = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
        const cBlock *oval = e.doc().theBlockCollection.item(QStringLiteral("id1"));
        QVERIFY(oval);
        // The oval's element in the picture's own pixels.
        const qreal scale = 2.0 * percent / 100.0;
        const QRect element(qRound(20 * scale), qRound(20 * scale), qRound(oval->shapeWidth() * scale),
                            qRound(oval->shapeHeight() * scale));
        // No blur: only the canvas, the fill and the border colour, nothing in between.
        QSet<QRgb> colours;
        for (int y = element.top(); y <= element.bottom(); ++y)
            for (int x = element.left(); x <= element.right(); ++x)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() <= 3, qPrintable(QString::number(colours.size())));
        // And not doubled pixels: the curve is drawn at the screen's own pixels.
        QVERIFY(!madeOfDoubledPixels(image, element));
    }

    void toolBarPicturesHaveTheScreensPixels()
    {
        EditorWindow e;
        QToolButton *start = e.window.fraToolBar1()->button(QStringLiteral("START"));
        QVERIFY(start);
        const QPixmap pix = start->icon().pixmap(start->iconSize(), 2.0);
        QCOMPARE(pix.devicePixelRatio(), 2.0);
        QCOMPARE(pix.size(), start->iconSize() * 2);
        QVERIFY(!madeOfDoubledPixels(pix.toImage().convertToFormat(QImage::Format_RGB32), pix.rect()));
    }

    void consoleTextHasTheScreensPixels()
    {
        EditorWindow e;
        frmScreen *screen = e.window.run()->screen();
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        screen->printLine(QStringLiteral("Καλημέρα x = 42"), false);
        const QImage &image = screen->image();
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QVERIFY(image.width() >= screen->width() * 2);
        const QImage grabbed = screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect line(0, 0, grabbed.width(), 40);
        QVERIFY(!madeOfDoubledPixels(grabbed, line));
        screen->hide();
    }

    void pictureBoxDrawsAtTheScreensPixels()
    {
        PictureBox box;
        box.resize(100, 80);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.drawLine(3, 5, 91, 70);
        QCOMPARE(box.image().devicePixelRatio(), 2.0);
        const QImage grabbed = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!madeOfDoubledPixels(grabbed, grabbed.rect()));
    }
};

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
