// What the canvas draws, checked on images: the six outlines, borders, corners in the canvas
// colour, lines hidden under blocks, arrow heads, dots and labels; the unknown shape code; the
// image export (area, PNG, SVG as vectors and text, refusals, the command line) and that it shows
// what the canvas shows.
#include "commands/deletewithlines.h"
#include "commands/moveblocks.h"
#include "editor/blockitem.h"
#include "editor/canvasview.h"
#include "editor/chartimageexporter.h"
#include "editor/chartscene.h"
#include "editor/fonttextmeasurer.h"
#include "editor/frmmain.h"
#include "project/document.h"
#include "project/projectfile.h"
#include "services/fonts.h"

#include <QPicture>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace brenvo;

namespace {

// A chart written as text, one item per ';':
//   "b SHAPE LEFT TOP WIDTH HEIGHT [ACTION [BG [BORDER]]]" adds block id1, id2, ... (colours in
//   the model's 0xBBGGRR layout, hexadecimal; ACTION "-" for none), the caption follows ACTION;
//   "l FROM TO [CAPTION]" joins two blocks by their numbers.
void buildChart(Document &doc, const QString &layout)
{
    int n = 0;
    for (const QString &item : layout.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = item.simplified().split(QLatin1Char(' '));
        if (f.value(0) == QLatin1String("b")) {
            const QString tag = QStringLiteral("id%1").arg(++n);
            cBlock *b = doc.theBlockCollection.AddShape(f[1].toInt(), tag, f[2].toFloat(), f[3].toFloat());
            b->setShapeWidth(f[4].toInt());
            b->setShapeHeight(f[5].toInt());
            if (f.size() > 7)
                b->setBGColor(f[7].toInt(nullptr, 16));
            if (f.size() > 8)
                b->setBorderColor(f[8].toInt(nullptr, 16));
            if (f.size() > 6 && f[6] != QLatin1String("-")) {
                b->zAction = f[6];
                b->zParam1 = QStringLiteral("x");
                b->zParam2 = QStringLiteral("5");
                b->setCaptionToAction();
            }
        } else if (f.value(0) == QLatin1String("l")) {
            doc.theLineCollection.AddLine(QStringLiteral("id") + f[1], QStringLiteral("id") + f[2],
                                          f.mid(3).join(QLatin1Char(' ')));
        }
    }
}

QString colourName(QRgb c)
{
    return QColor(c).name();
}

// The pixels around `at` as letters, for failure messages: c canvas, k black, w white, r red,
// b blue, d dark red, ? anything else.
QString neighbourhood(const QImage &image, const QPoint &at)
{
    QString out;
    const QRgb canvas = ChartScene::canvasColour().rgb() & 0xFFFFFF;
    for (int y = at.y() - 3; y <= at.y() + 3; ++y) {
        for (int x = at.x() - 3; x <= at.x() + 3; ++x) {
            const QRgb c = image.valid(x, y) ? image.pixel(x, y) & 0xFFFFFF : canvas;
            QChar ch = QLatin1Char('?');
            if (c == canvas)
                ch = QLatin1Char('c');
            else if (c == 0)
                ch = QLatin1Char('k');
            else if (c == 0xFFFFFF)
                ch = QLatin1Char('w');
            else if (c == 0xFF0000)
                ch = QLatin1Char('r');
            else if (c == 0x0000FF)
                ch = QLatin1Char('b');
            else if (c == 0x800000)
                ch = QLatin1Char('d');
            else if (c == 0x00FF00)
                ch = QLatin1Char('g');
            else if (c == 0xFF00FF)
                ch = QLatin1Char('m');
            out += (x == at.x() && y == at.y()) ? ch.toUpper() : ch;
        }
        out += QLatin1Char('\n');
    }
    return out;
}

// What an exported SVG file holds, read back with QXmlStreamReader.
struct SvgContents {
    struct Text {
        QString text;                   // the element's whole text
        QXmlStreamAttributes attributes; // its own attributes
        QString clip;                   // clip path of the nearest clipped group around it, or empty
    };
    QList<Text> texts;           // every text element, in document order
    QMap<QString, QRectF> clips; // clip path id -> the rectangle it keeps
    QStringList shapes;          // shape elements outside clip paths, in document order
    int images = 0;              // image elements
    QString error;               // the reader's complaint, empty for a well-formed file

    // The text elements holding exactly text.
    QList<Text> find(const QString &text) const
    {
        QList<Text> found;
        for (const Text &t : texts)
            if (t.text == text)
                found << t;
        return found;
    }
};

SvgContents readSvg(const QString &path)
{
    SvgContents svg;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        svg.error = file.errorString();
        return svg;
    }
    QXmlStreamReader xml(&file);
    QStringList clipOfGroup{QString()}; // innermost first at the back
    QString inClipPath;                 // id of the clip path being read
    auto number = [&](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const QString name = xml.name().toString();
        if (token == QXmlStreamReader::EndElement) {
            if (name == QLatin1String("g"))
                clipOfGroup.removeLast();
            else if (name == QLatin1String("clipPath"))
                inClipPath.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (name == QLatin1String("image")) {
            ++svg.images;
        } else if (name == QLatin1String("g")) {
            const QString ref = xml.attributes().value(QLatin1String("clip-path")).toString();
            const QString id = ref.startsWith(QLatin1String("url(#")) ? ref.mid(5).chopped(1) : QString();
            clipOfGroup << (id.isEmpty() ? clipOfGroup.last() : id);
        } else if (name == QLatin1String("clipPath")) {
            inClipPath = xml.attributes().value(QLatin1String("id")).toString();
        } else if (!inClipPath.isEmpty()) {
            if (name == QLatin1String("rect"))
                svg.clips.insert(inClipPath, QRectF(number("x"), number("y"), number("width"), number("height")));
        } else if (name == QLatin1String("text")) {
            SvgContents::Text t;
            t.attributes = xml.attributes();
            t.clip = clipOfGroup.last();
            t.text = xml.readElementText(); // fails on any element inside: a text split in pieces
            svg.texts << t;
        } else if (QStringList{"rect", "ellipse", "polygon", "polyline", "path", "line"}.contains(name)) {
            svg.shapes << name;
        }
    }
    if (xml.hasError())
        svg.error = xml.errorString();
    return svg;
}

// The first family a font-family value names, without quotes.
QString firstFamily(const SvgContents::Text &t)
{
    QString first = t.attributes.value(QLatin1String("font-family")).toString().section(QLatin1Char(','), 0, 0).trimmed();
    if (first.startsWith(QLatin1Char('\'')) || first.startsWith(QLatin1Char('"')))
        first = first.mid(1).chopped(1);
    return first;
}

// Pixels of a and b (of one size) whose colours differ by more than a quarter in any channel.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            count += qAbs(qRed(p) - qRed(q)) > 64 || qAbs(qGreen(p) - qGreen(q)) > 64 || qAbs(qBlue(p) - qBlue(q)) > 64;
        }
    return count;
}


// The scene drawn at `scale` into an image of its export area; through a picture (a recording
// that is played back on the image) when asked, which makes the items stroke their lines and
// outlines with the pen itself, as a printer or a PDF gets them.
QImage renderAt(ChartScene &scene, qreal scale, bool viaPicture)
{
    const QRectF area = ChartImageExporter::imageArea(scene);
    QImage image((area.size() * scale).toSize(), QImage::Format_RGB32);
    image.fill(ChartScene::canvasColour());
    QPainter painter(&image);
    auto draw = [&](QPainter &p) {
        p.scale(scale, scale);
        scene.render(&p, QRectF(QPointF(0, 0), area.size()), area);
    };
    if (viaPicture) {
        QPicture picture;
        QPainter recorder(&picture);
        draw(recorder);
        recorder.end();
        painter.drawPicture(0, 0, picture);
    } else {
        draw(painter);
    }
    return image;
}

// Pixels where `drawn` differs from `reference` (images of one size), and of those the ones
// that are not on an edge: a pixel on an edge takes a colour found next to it in the other
// image both ways (the edge moved by at most a pixel there).
struct ImageDifference {
    int differing = 0;   // pixels of another colour
    int offEdge = 0;     // of those, not explained by an edge moved by a pixel
    int painted = 0;     // pixels of the reference not in the canvas colour
    QPoint firstOffEdge; // where the first such pixel is
};

ImageDifference compareEdges(const QImage &drawn, const QImage &reference)
{
    ImageDifference d;
    const QRgb canvas = ChartScene::canvasColour().rgb();
    auto near = [](const QImage &image, int x, int y, QRgb colour) {
        for (int v = y - 1; v <= y + 1; ++v)
            for (int u = x - 1; u <= x + 1; ++u)
                if (image.valid(u, v) && image.pixel(u, v) == colour)
                    return true;
        return false;
    };
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb want = reference.pixel(x, y);
            const QRgb got = drawn.pixel(x, y);
            d.painted += want != canvas;
            if (got == want)
                continue;
            ++d.differing;
            if (!near(reference, x, y, got) || !near(drawn, x, y, want)) {
                if (d.offEdge++ == 0)
                    d.firstOffEdge = QPoint(x, y);
            }
        }
    return d;
}

} // namespace

class TestCanvasRender : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

    struct Chart {
        FontTextMeasurer measurer;
        Document doc;
        explicit Chart(const QString &layout)
        {
            doc.setMeasurer(&measurer);
            buildChart(doc, layout);
        }
        ~Chart() { doc.setMeasurer(nullptr); }
    };

    // A project file holding the chart described by layout.
    QString writeChart(const QString &name, const QString &layout)
    {
        Chart c(layout);
        const QString path = m_tmp.filePath(name);
        if (!ProjectFile::save_FILE(c.doc, path))
            return QString();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    void pixels_data()
    {
        QTest::addColumn<QString>("chart");
        // "X,Y=COLOUR ..." where COLOUR is #rrggbb or "canvas".
        QTest::addColumn<QString>("expected");

        // Red fill (0x0000FF) and blue outline (0xFF0000) show which pixel is which.
        const QString colours = QStringLiteral(" - 0000ff ff0000");
        QTest::newRow("rectangle: one-pixel border, all inside the fill")
            << QStringLiteral("b 0 40 40 70 30") + colours
            << "40,40=#0000ff 109,40=#0000ff 40,69=#0000ff 109,69=#0000ff 75,40=#0000ff 40,55=#0000ff "
               "41,41=#ff0000 108,68=#ff0000 75,55=#ff0000 41,55=#ff0000 39,40=canvas 110,55=canvas 75,70=canvas";
        QTest::newRow("start ellipse touches its element's sides, corners in the canvas colour")
            << QStringLiteral("b 2 40 40 70 30") + colours
            << "40,40=canvas 109,40=canvas 40,69=canvas 109,69=canvas 74,40=#0000ff 40,54=#0000ff 109,54=#0000ff "
               "74,69=#0000ff 74,54=#ff0000 42,54=#ff0000";
        QTest::newRow("junction circle")
            << QStringLiteral("b 3 40 40 10 10") + colours
            << "40,40=canvas 40,44=#0000ff 49,44=#0000ff 44,40=#0000ff 44,49=#0000ff 44,44=#ff0000";
        QTest::newRow("stretched junction keeps a circle in its middle")
            << QStringLiteral("b 3 40 40 10 30") + colours
            << "44,40=canvas 44,49=canvas 44,50=#0000ff 44,54=#ff0000 44,59=#0000ff 44,60=canvas 44,69=canvas";
        QTest::newRow("parallelogram")
            << QStringLiteral("b 91 40 40 90 40") + colours
            << "40,40=canvas 50,40=#0000ff 129,40=#0000ff 119,79=#0000ff 40,79=#0000ff 129,79=canvas "
               "85,60=#ff0000 45,41=canvas";
        QTest::newRow("diamond")
            << QStringLiteral("b 92 40 40 112 50") + colours
            << "96,40=#0000ff 151,64=#0000ff 96,89=#0000ff 40,64=#0000ff 40,40=canvas 151,89=canvas 96,64=#ff0000";
        QTest::newRow("hexagon")
            << QStringLiteral("b 93 40 40 90 40") + colours
            << "40,60=#0000ff 50,40=#0000ff 119,40=#0000ff 129,60=#0000ff 119,79=#0000ff 50,79=#0000ff "
               "40,40=canvas 129,79=canvas 85,60=#ff0000";
        QTest::newRow("unknown shape: no outline and no fill")
            << QStringLiteral("b 1 40 40 70 30") + colours << "40,40=canvas 75,55=canvas 109,69=canvas";
        QTest::newRow("stacked line: black, two pixels, between the blocks")
            << QStringLiteral("b 0 100 100 70 30; b 0 100 200 70 30; l 1 2")
            << "135,165=#000000 134,165=#000000 132,165=canvas 138,165=canvas 135,115=#ffffff";
        QTest::newRow("arrow head: dark red barbs at the tip")
            << QStringLiteral("b 0 100 100 70 30; b 0 100 200 70 30; l 1 2")
            << "131,193=#800000 139,193=#800000 128,187=#800000 142,187=#800000 135,190=#000000 "
               "134,198=#00ff00 136,199=#00ff00 135,199=#ff00ff";
        QTest::newRow("block corners outside the outline hide a line beneath")
            << QStringLiteral("b 0 40 97 20 10; b 0 250 97 20 10; b 2 100 100 70 30 - 0000ff ff0000; l 1 2")
            << "80,102=#000000 105,102=canvas 164,102=canvas 134,102=#ff0000 200,102=#000000";
    }

    void pixels()
    {
        QFETCH(QString, chart);
        QFETCH(QString, expected);
        Chart c(chart);
        ChartScene scene(c.doc);
        const QImage image = ChartImageExporter::renderImage(scene);
        QCOMPARE(ChartImageExporter::imageArea(scene).topLeft(), QPoint(0, 0));
        const QRgb canvas = ChartScene::canvasColour().rgb();
        QStringList wrong;
        for (const QString &check : expected.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = check.split(QLatin1Char('='));
            const QStringList xy = parts[0].split(QLatin1Char(','));
            const QPoint at(xy[0].toInt(), xy[1].toInt());
            const QRgb want = parts[1] == QLatin1String("canvas") ? canvas : QColor(parts[1]).rgb();
            const QRgb got = image.pixel(at);
            if (qRgb(qRed(got), qGreen(got), qBlue(got)) != qRgb(qRed(want), qGreen(want), qBlue(want)))
                wrong << QStringLiteral("%1: %2 instead of %3 around it:\n%4")
                             .arg(parts[0], colourName(got), colourName(want), neighbourhood(image, at));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    void labelsAndCaptions()
    {
        Chart c(QStringLiteral("b 0 100 100 70 30; b 91 100 200 90 40 INPUT; l 1 2 Ναι; b 0 300 100 30 30 DEFINITION"));
        // The last block's caption "x<-5" is wider than the 30 pixels it was made smaller to.
        cBlock *narrow = c.doc.theBlockCollection.item(QStringLiteral("id3"));
        narrow->setShapeWidth(30);
        ChartScene scene(c.doc);
        const QImage image = ChartImageExporter::renderImage(scene);

        // The label: dark grey, yellow text, centred on the middle of the line.
        const cLine *line = c.doc.theLineCollection.item(1);
        const LineGeometry &g = line->geometry();
        const QSizeF size = c.measurer.lineLabelSize(QStringLiteral("Ναι"));
        QCOMPARE(g.labelSize, size);
        const QPointF middle = (g.p1 + g.p2) / 2;
        const QRect label(qRound(middle.x() - size.width() / 2), qRound(middle.y() - size.height() / 2),
                          int(size.width()), int(size.height()));
        QCOMPARE(QColor(image.pixel(label.topLeft())), QColor(64, 64, 64));
        QCOMPARE(QColor(image.pixel(label.bottomRight())), QColor(64, 64, 64));
        int yellow = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x)
                yellow += QColor(image.pixel(x, y)) == QColor(255, 255, 0);
        QVERIFY(yellow > 5);

        // The input block's upper caption sits above its middle row (19.5), the caption below it.
        auto inkRows = [&](int left, int top, int width, int height) {
            QList<int> rows;
            for (int y = top; y < top + height; ++y)
                for (int x = left + 12; x < left + width - 12; ++x)
                    if (qGray(image.pixel(x, y)) < 100) {
                        rows << y - top;
                        break;
                    }
            return rows;
        };
        const QList<int> rows = inkRows(100, 200, 90, 40);
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.first() < 19);
        QVERIFY(rows.last() > 20);
        bool gapAtMiddle = !rows.contains(19) || !rows.contains(20);
        QVERIFY2(gapAtMiddle, "the two captions meet at the middle line");

        // Text that does not fit is cut off at the element's edges.
        for (int y = 100; y < 130; ++y) {
            QCOMPARE(image.pixel(299, y), ChartScene::canvasColour().rgb());
            QCOMPARE(image.pixel(330, y), ChartScene::canvasColour().rgb());
        }
        QVERIFY(!inkRows(300 - 12, 100, 30 + 24, 30).isEmpty());
    }

    void labelsHoldTheirWholeText_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("descenders") << QStringLiteral("ρχςβp");
        QTest::newRow("accent on a capital") << QStringLiteral("Όχι");
        QTest::newRow("yes") << QStringLiteral("Ναι");
        QTest::newRow("Latin with descenders") << QStringLiteral("gyjpq");
    }

    // A label shows all of its text: no ink on its outermost ring of pixels (text cut at the
    // edge would touch it), the same ink as the text drawn freely, and no more room than needed.
    void labelsHoldTheirWholeText()
    {
        QFETCH(QString, caption);
        Chart c(QStringLiteral("b 0 100 100 70 30; b 0 100 300 70 30; l 1 2 ") + caption);
        const LineGeometry &g = c.doc.theLineCollection.item(1)->geometry();
        ChartScene scene(c.doc);
        const QImage image = ChartImageExporter::renderImage(scene);
        const QRect label(qRound(g.labelTopLeft.x()), qRound(g.labelTopLeft.y()), int(g.labelSize.width()),
                          int(g.labelSize.height()));
        const QRgb back = qRgb(64, 64, 64);
        QCOMPARE(image.pixel(label.topLeft()), back);
        QCOMPARE(image.pixel(label.bottomRight()), back);
        int ink = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x) {
                const bool edge = y == label.top() || y == label.bottom() || x == label.left() || x == label.right();
                const bool isInk = (image.pixel(x, y) & 0xFFFFFF) != (back & 0xFFFFFF);
                if (edge && isInk)
                    QFAIL(qPrintable(QStringLiteral("text reaches the label's edge at %1,%2").arg(x - label.left()).arg(y - label.top())));
                ink += isInk;
            }

        QImage free(200, 60, QImage::Format_RGB32);
        free.fill(back);
        QPainter p(&free);
        p.setFont(Fonts::lineLabel());
        p.setPen(QColor(255, 255, 0));
        p.drawText(QPointF(50, 35), caption);
        p.end();
        int freeInk = 0;
        for (int y = 0; y < free.height(); ++y)
            for (int x = 0; x < free.width(); ++x)
                freeInk += (free.pixel(x, y) & 0xFFFFFF) != (back & 0xFFFFFF);
        QCOMPARE(ink, freeInk);

        const QFontMetricsF fm(Fonts::lineLabel());
        QVERIFY(g.labelSize.width() <= fm.horizontalAdvance(caption) + 6);
        QVERIFY(g.labelSize.height() <= fm.height() + 6);
    }

    void unknownShapeIsReportedOnEveryPaint()
    {
        Chart c(QStringLiteral("b 1 40 40 70 30 STOP; b 0 200 40 70 30 STOP"));
        ChartScene scene(c.doc);
        QSignalSpy spy(&scene, &ChartScene::badShapePainted);
        const QImage image = ChartImageExporter::renderImage(scene);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        ChartImageExporter::renderImage(scene);
        QCOMPARE(spy.count(), 2);
        // The captions are drawn all the same.
        int ink = 0;
        for (int y = 40; y < 70; ++y)
            for (int x = 40; x < 110; ++x)
                ink += qGray(image.pixel(x, y)) < 100;
        QVERIFY(ink > 5);
    }

    void imageAreaReachesNegativePositions()
    {
        Chart c(QStringLiteral("b 0 -50 -30 70 30; b 0 100 200 70 30"));
        ChartScene scene(c.doc);
        QCOMPARE(ChartImageExporter::imageArea(scene), QRect(QPoint(-70, -50), QPoint(189, 249)));
        const QImage image = ChartImageExporter::renderImage(scene);
        QCOMPARE(image.size(), QSize(260, 300));
        // Image pixel (x, y) shows canvas point (x - 70, y - 50).
        QCOMPARE(image.pixel(20, 20), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(21, 21), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(19, 19), ChartScene::canvasColour().rgb());
        QCOMPARE(image.pixel(170 + 69, 250 + 29), qRgb(0, 0, 0));

        Chart empty{QString()};
        ChartScene none(empty.doc);
        QCOMPARE(ChartImageExporter::imageArea(none), QRect(0, 0, 20, 20));
    }

    void svgHoldsShapesAndTextWithoutPictures()
    {
        Chart c(QStringLiteral("b 2 100 40 70 30 START; b 0 100 120 70 30 DEFINITION; b 92 80 200 112 50 IF_LESS; "
                               "b 2 100 320 70 30 STOP; l 1 2; l 2 3; l 3 4 Ναι; l 3 2 Όχι"));
        ChartScene scene(c.doc);
        // The canvas keeps its cached pictures; the export must not put them in the file.
        QVERIFY(scene.blockItem(1)->cacheMode() != QGraphicsItem::NoCache);
        const QString path = m_tmp.filePath(QStringLiteral("vectors.svg"));
        QString error;
        QVERIFY2(ChartImageExporter::exportImage(scene, path, &error), qPrintable(error));
        QVERIFY(scene.blockItem(1)->cacheMode() != QGraphicsItem::NoCache);

        const SvgContents svg = readSvg(path);
        QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
        QCOMPARE(svg.images, 0);
        QVERIFY(svg.shapes.contains(QLatin1String("ellipse")) || svg.shapes.contains(QLatin1String("path")));
        QVERIFY(svg.shapes.size() > 10);
        auto fontOf = [&](const QString &text) {
            const QList<SvgContents::Text> found = svg.find(text);
            return found.size() == 1 ? firstFamily(found.first()) : QStringLiteral("(%1 elements)").arg(found.size());
        };
        const QString captionFont = Fonts::blockCaption().family();
        const QString labelFont = Fonts::lineLabel().family();
        for (const char *caption : {"Αρχή", "x<-5", "x < 5", "Τέλος"})
            QCOMPARE(fontOf(QString::fromUtf8(caption)), captionFont);
        for (const QString label : {"Ναι", "Όχι"})
            QCOMPARE(fontOf(label), labelFont);
    }

    // Every caption line and label is one text element holding its exact text, in the canvas
    // font and colours; each block's texts are cut at its edges by a clip path; the file renders
    // as the PNG looks.
    void svgCaptionsAreWholeTextsCutAtTheirBlocks()
    {
        Chart c(QStringLiteral("b 91 100 40 90 40 INPUT; b 0 100 140 130 30; b 0 300 100 30 30 DEFINITION; "
                               "b 0 100 240 130 30 - FFFF00; b 0 300 200 60 30; l 1 2; l 2 4 Όχι (no)"));
        cBlock *mixed = c.doc.theBlockCollection.item(QStringLiteral("id2"));
        mixed->setSCaption(QStringLiteral("Εμφάνισε x"));
        // "x<-5" does not fit in 20 pixels.
        cBlock *narrow = c.doc.theBlockCollection.item(QStringLiteral("id3"));
        narrow->setShapeWidth(20);
        cBlock *blanks = c.doc.theBlockCollection.item(QStringLiteral("id4"));
        blanks->setSCaption(QStringLiteral(" a  & \"b\" "));
        blanks->setTextColor(0x0000FF);
        // A character XML cannot hold becomes U+FFFD; the file stays readable.
        c.doc.theBlockCollection.item(QStringLiteral("id5"))->setSCaption(QStringLiteral("a") + QChar(1) + QStringLiteral("b"));
        ChartScene scene(c.doc);
        const QString path = m_tmp.filePath(QStringLiteral("texts.svg"));
        QString error;
        QVERIFY2(ChartImageExporter::exportImage(scene, path, &error), qPrintable(error));
        const SvgContents svg = readSvg(path);
        QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
        QCOMPARE(svg.images, 0);

        const QFont captionFont = Fonts::blockCaption();
        const QFont labelFont = Fonts::lineLabel();
        struct Expected {
            const char *text;
            const char *block; // tag of the block it belongs to, nullptr for a line label
            const char *colour;
        };
        const Expected expected[] = {{"Διάβασε", "id1", "#000000"},     {"\"x\", 5", "id1", "#000000"},
                                     {"Εμφάνισε x", "id2", "#000000"},  {"x<-5", "id3", "#000000"},
                                     {" a  & \"b\" ", "id4", "#ff0000"}, {"Όχι (no)", nullptr, "#ffff00"}};
        for (const Expected &e : expected) {
            const QString text = QString::fromUtf8(e.text);
            const QList<SvgContents::Text> found = svg.find(text);
            QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("\"%1\" in %2 text elements").arg(text).arg(found.size())));
            const SvgContents::Text &t = found.first();
            auto attribute = [&](const char *name) { return t.attributes.value(QLatin1String(name)).toString(); };
            const QFont &font = e.block ? captionFont : labelFont;
            QCOMPARE(firstFamily(t), font.family());
            QVERIFY2(qAbs(attribute("font-size").toDouble() - QFontInfo(font).pixelSize()) <= 0.5,
                     qPrintable(attribute("font-size")));
            QCOMPARE(attribute("font-weight"), QLatin1String(e.block ? "normal" : "bold"));
            QCOMPARE(attribute("fill"), QLatin1String(e.colour));
            const bool blanksMatter = text.startsWith(QLatin1Char(' ')) || text.contains(QLatin1String("  "));
            QCOMPARE(attribute("xml:space") == QLatin1String("preserve"), blanksMatter);
            if (!e.block) {
                QVERIFY2(t.clip.isEmpty(), qPrintable(text));
                continue;
            }
            // Cut at its block's element, in the document's coordinates (here the canvas's).
            const cBlock *b = c.doc.theBlockCollection.item(QLatin1String(e.block));
            QVERIFY2(svg.clips.contains(t.clip), qPrintable(text + QStringLiteral(": no clip path")));
            QCOMPARE(svg.clips.value(t.clip),
                     QRectF(b->shapeLeft(), b->shapeTop(), b->shapeWidth(), b->shapeHeight()));
        }
        QCOMPARE(svg.find(QStringLiteral("a\uFFFDb")).size(), 1);
        // The narrow block's caption really is wider than its block.
        const SvgContents::Text cut = svg.find(QStringLiteral("x<-5")).first();
        const qreal left = cut.attributes.value(QLatin1String("x")).toDouble();
        QVERIFY(left < 300 && left + QFontMetricsF(captionFont).horizontalAdvance(QStringLiteral("x<-5")) > 320);

        // It renders, and looks like the PNG export.
        const QImage png = ChartImageExporter::renderImage(scene);
        QSvgRenderer renderer(path);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), png.size());
        QImage drawn(png.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        renderer.render(&painter);
        painter.end();
        const int tolerated = png.width() * png.height() / 50;
        QVERIFY2(differingPixels(png, drawn) < tolerated, qPrintable(QString::number(differingPixels(png, drawn))));

        // Qt's renderer ignores clip paths; a full one shows the narrow caption cut at the block.
        const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        if (rsvg.isEmpty())
            QSKIP("rsvg-convert is not installed: clip paths not rendered");
        const QString converted = m_tmp.filePath(QStringLiteral("texts-rsvg.png"));
        QCOMPARE(QProcess::execute(rsvg, {QStringLiteral("-o"), converted, path}), 0);
        const QImage other = QImage(converted).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(other.size(), png.size());
        QVERIFY2(differingPixels(png, other) < tolerated, qPrintable(QString::number(differingPixels(png, other))));
        const QRgb canvas = ChartScene::canvasColour().rgb();
        for (int y = 100; y < 130; ++y)
            for (int x : {290, 295, 299, 320, 325, 330})
                QCOMPARE(other.pixel(x, y), canvas);
    }

    void exportRefusals_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("reason"); // pieces of the refusal, none when drawn
        const QStringList undrawable{QStringLiteral("δεν μπορεί να σχεδιαστεί")};
        QTest::newRow("PNG beyond the window") << "b 0 2000 1500 70 30" << "png" << QStringList();
        QTest::newRow("PNG of two far blocks: size given, SVG suggested")
            << "b 0 100 100 70 30; b 0 30000 30000 70 30" << "png" << QStringList{"30090 × 30050", "SVG"};
        QTest::newRow("the same as SVG") << "b 0 100 100 70 30; b 0 30000 30000 70 30" << "svg" << QStringList();
        QTest::newRow("far negative positions as PNG")
            << "b 0 -30000 -30000 70 30; b 0 100 100 70 30" << "png" << QStringList{"30210 × 30170", "SVG"};
        QTest::newRow("beyond what positions can hold, SVG")
            << "b 0 100 100 70 30; b 0 3e9 100 70 30" << "svg" << undrawable;
        QTest::newRow("beyond what positions can hold, negative") << "b 0 -1e20 -1e20 70 30" << "png" << undrawable;
    }

    void exportRefusals()
    {
        QFETCH(QString, chart);
        QFETCH(QString, format);
        QFETCH(QStringList, reason);
        Chart c(chart);
        ChartScene scene(c.doc);
        const QString path = m_tmp.filePath(QStringLiteral("refusal.") + format);
        QFile::remove(path);
        QString error;
        const bool written = ChartImageExporter::exportImage(scene, path, &error);
        QCOMPARE(written, reason.isEmpty());
        QCOMPARE(QFileInfo::exists(path), written);
        for (const QString &piece : reason)
            QVERIFY2(error.contains(piece), qPrintable(error));
        if (!written && format == QLatin1String("png"))
            QVERIFY(ChartImageExporter::renderImage(scene).isNull());
    }

    void itemsOfRemovedBlocksAndLinesShowTheNextOnes()
    {
        // The canvas keeps the items of removed blocks and lines and shows later ones with them;
        // each step must look exactly as a canvas made afresh for the chart as it then is.
        Chart c(QStringLiteral("b 2 40 40 70 30 START; b 92 40 140 112 50 IF_LESS; b 0 300 150 70 30 DEFINITION; "
                               "b 0 40 300 70 30 DEFINITION; b 3 400 330 10 10; l 1 2; l 2 3 Ναι; l 2 4 Όχι; l 3 5"));
        ChartScene live(c.doc);
        auto same = [&](const char *step) {
            ChartScene fresh(c.doc);
            const QImage shown = ChartImageExporter::renderImage(live);
            const QImage expected = ChartImageExporter::renderImage(fresh);
            if (shown != expected)
                qWarning("%s: %d pixels differ", step, shown.size() == expected.size() ? differingPixels(shown, expected) : -1);
            return shown == expected;
        };
        QVERIFY(same("loaded"));
        QVERIFY(c.doc.apply(std::make_unique<DeleteWithLines>(QStringList{QStringLiteral("id2")}, false)));
        QVERIFY(same("block deleted with its three lines"));
        c.doc.undo();
        QVERIFY(same("deletion undone"));
        QVERIFY(c.doc.apply(std::make_unique<MoveBlocks>(QStringList{QStringLiteral("id3"), QStringLiteral("id5")}, 40, 25)));
        QVERIFY(same("two blocks moved"));
        QVERIFY(c.doc.apply(std::make_unique<DeleteWithLines>(QStringList{QStringLiteral("id4"), QStringLiteral("id5")}, false)));
        QVERIFY(same("two blocks deleted with their lines"));
        c.doc.undo();
        c.doc.redo();
        c.doc.undo();
        QVERIFY(same("deleted, undone, redone and undone"));
    }

    void exportShowsWhatTheCanvasShows()
    {
        frmMain window;
        const QString path = writeChart(QStringLiteral("shown.brv"),
                                        QStringLiteral("b 2 60 40 70 30 START; b 0 60 140 70 30 DEFINITION; "
                                                       "b 92 200 240 112 50 IF_LESS; b 3 60 300 10 10; l 1 2; l 2 3; l 3 4"));
        QVERIFY(!path.isEmpty());
        QVERIFY(window.load_FILE(path));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A selection frame is on the canvas but not in the image.
        window.setSelector(window.document().theBlockCollection.item(QStringLiteral("id2")));
        const QImage shown = window.canvas()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage image = ChartImageExporter::renderImage(*window.scene());
        const QRect frame(60 - 2, 140 - 2, 75, 35);
        int differences = 0;
        for (int y = 0; y < qMin(shown.height(), image.height()); ++y)
            for (int x = 0; x < qMin(shown.width(), image.width()); ++x) {
                // The frame lies beneath the lines, so they still show on it.
                const bool onFrame = frame.contains(x, y) && !frame.adjusted(2, 2, -2, -2).contains(x, y)
                                     && image.pixel(x, y) == ChartScene::canvasColour().rgb();
                if (onFrame)
                    QCOMPARE(QColor(shown.pixel(x, y)), QColor(64, 0, 64));
                else
                    differences += shown.pixel(x, y) != image.pixel(x, y);
            }
        QCOMPARE(differences, 0);

        // The menu's export writes the same picture.
        const QString png = m_tmp.filePath(QStringLiteral("shown.png"));
        QVERIFY(window.exportImage(png));
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), image);
    }

    void commandLineExport_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("png") << "good.brv" << "good.png" << 0;
        QTest::newRow("svg, any case of extension") << "good.brv" << "good.SVG" << 0;
        QTest::newRow("chart missing") << "missing.brv" << "x.png" << 2;
        QTest::newRow("not a chart") << "notes.txt" << "x.png" << 2;
        QTest::newRow("folder for output missing") << "good.brv" << "no/such/folder/x.png" << 2;
        QTest::newRow("unknown image type") << "good.brv" << "good.bmp" << 2;
        QTest::newRow("PNG too large, refused at once") << "far.brv" << "far.png" << 2;
        QTest::newRow("the same as SVG") << "far.brv" << "far.svg" << 0;
    }

    void commandLineExport()
    {
        QFETCH(QString, chart);
        QFETCH(QString, out);
        QFETCH(int, exitCode);
        const QString good = writeChart(QStringLiteral("good.brv"),
                                        QStringLiteral("b 2 100 100 70 30 START; b 0 100 200 70 30 DEFINITION; l 1 2"));
        QVERIFY(!good.isEmpty());
        QVERIFY(!writeChart(QStringLiteral("far.brv"), QStringLiteral("b 2 100 100 70 30 START; b 2 30000 30000 70 30 STOP"))
                     .isEmpty());
        QFile notes(m_tmp.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("some notes\r\n");
        notes.close();

        QProcess p;
        p.setWorkingDirectory(m_tmp.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(BRENVO_EXE), {QStringLiteral("--export-image"), chart, out});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        const QString written = m_tmp.filePath(out);
        if (exitCode != 0) {
            const QString message = QString::fromLocal8Bit(p.readAllStandardError());
            QVERIFY(!message.isEmpty());
            if (chart == QLatin1String("far.brv"))
                QVERIFY2(message.contains(QStringLiteral("30090 × 30050")) && message.contains(QLatin1String("SVG")),
                         qPrintable(message));
            QVERIFY(!QFileInfo::exists(written));
            return;
        }
        // The same picture as drawn here.
        Document doc;
        FontTextMeasurer measurer;
        doc.setMeasurer(&measurer);
        QVERIFY(ProjectFile::load_FILE(doc, m_tmp.filePath(chart)));
        ChartScene scene(doc);
        const QRect area = ChartImageExporter::imageArea(scene);
        if (out.endsWith(QLatin1String(".png"))) {
            QCOMPARE(QImage(written).convertToFormat(QImage::Format_RGB32), ChartImageExporter::renderImage(scene));
        } else {
            QFile svg(written);
            QVERIFY(svg.open(QIODevice::ReadOnly));
            const QByteArray text = svg.readAll();
            QVERIFY(text.startsWith("<?xml"));
            QVERIFY(text.contains("<svg"));
            QVERIFY(text.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(area.width()).arg(area.height()).toLatin1()));
        }
        doc.setMeasurer(nullptr);
    }

    void zoomedCanvasLooksAsThePenDrawsIt()
    {
        // Wide lines, round ends and wide outlines of ellipses and dots are filled on the canvas
        // rather than stroked: at every zoom level the picture must be the pen's own but for
        // pixels on the edges, with no shape changed.
        Chart c(QStringLiteral("b 2 40 40 70 30 START; b 0 40 150 70 30 DEFINITION; b 92 200 240 112 50 IF_LESS; "
                               "b 3 63 341 10 10; b 0 333 61 70 30 DEFINITION; b 2 410 307 70 30 STOP; "
                               "b 91 150 420 90 40 DEFINITION; b 3 520 120 10 10; b 93 560 400 90 40 DEFINITION; "
                               "l 1 2; l 2 3 Ναι; l 3 4 Όχι; l 4 5; l 5 6; l 3 6; l 1 5; l 6 7; l 7 8; l 8 9; l 2 8; "
                               "l 9 1"));
        ChartScene scene(c.doc);
        for (const qreal scale : {0.25, 0.5, 0.67, 1.0, 1.5, 2.0, 3.0, 4.0}) {
            const QImage drawn = renderAt(scene, scale, false);
            const QImage reference = renderAt(scene, scale, true);
            QCOMPARE(drawn.size(), reference.size());
            const ImageDifference d = compareEdges(drawn, reference);
            qInfo("at %g%%: %d of %d painted pixels differ, all on edges", scale * 100, d.differing, d.painted);
            QVERIFY2(d.offEdge == 0, qPrintable(QStringLiteral("at %1%: %2 pixels off the edges, first at %3,%4:\n%5")
                                                    .arg(scale * 100)
                                                    .arg(d.offEdge)
                                                    .arg(d.firstOffEdge.x())
                                                    .arg(d.firstOffEdge.y())
                                                    .arg(neighbourhood(drawn, d.firstOffEdge) + QStringLiteral("against\n")
                                                         + neighbourhood(reference, d.firstOffEdge))));
            // Edges move by a pixel here and there, never all along.
            QVERIFY2(d.differing * 50 <= d.painted, qPrintable(QStringLiteral("at %1%: %2 of %3 painted pixels differ")
                                                                   .arg(scale * 100)
                                                                   .arg(d.differing)
                                                                   .arg(d.painted)));
        }
    }
};

QTEST_MAIN(TestCanvasRender)
#include "tst_canvasrender.moc"
