// Drawing geometry without pixels: block outlines and caption places for every shape code, line
// routing between rectangles, arrow heads, and when a line is (not) redrawn.
#include "fixedmeasurer.h"
#include "model/blockoutline.h"
#include "model/lineroute.h"
#include "project/document.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace brenvo;

// QTest::addColumn and QFETCH carry the outline kind through Qt's meta-type system, which needs
// this registration. The macro must stand at global scope, so it cannot move into the unnamed
// namespace below.
Q_DECLARE_METATYPE(BlockOutline::Kind)

namespace {

// Each axis is checked on its own and a difference equal to the tolerance still passes. The
// default of 0.01 suits expected points written with two decimals, such as 127.81; computed values
// are checked with 1e-9 instead.
bool near(const QPointF &a, const QPointF &b, double tolerance = 0.01)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

QString text(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 4).arg(p.y(), 0, 'f', 4);
}

// The barb ends for a line from p1 to p2, from the angle of the line.
void expectedBarbs(const QPointF &p1, const QPointF &p2, QPointF *up, QPointF *down)
{
    // The angle runs from the tip p2 back towards p1, so both barbs lean over the line. For (135,
    // 130) to (135, 200) it is -pi/2: the barb at -0.5 radians ends at 135 - 7.19 = 127.81 and 200
    // - 13.16 = 186.84. A zero-length line gives atan2(0, 0) = 0, which is not the expected result
    // for that case, so it has its own row with fixed points.
    const double theta = std::atan2(p1.y() - p2.y(), p1.x() - p2.x());
    *up = p2 + 15.0 * QPointF(std::cos(theta - 0.5), std::sin(theta - 0.5));
    *down = p2 + 15.0 * QPointF(std::cos(theta + 0.5), std::sin(theta + 0.5));
}

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Tests that need a document build their own Chart, so no blocks or lines carry over
// from one to the next.
class TestCanvasGeometry : public QObject
{
    Q_OBJECT

private:
    // The measurer is declared before the document, so it is built first and destroyed last. The
    // pointer given to the document therefore stays valid for the document's whole life.
    struct Chart {
        FixedMeasurer measurer;
        Document doc;
        Chart() { doc.setMeasurer(&measurer); }
        // Adds a block of shape code 0 and then sets its size. The default of 70 x 30 gives simple
        // side middles: 35 across and 15 down from the top left corner.
        cBlock *block(const QString &tag, float x, float y, int w = 70, int h = 30)
        {
            cBlock *b = doc.theBlockCollection.AddShape(0, tag, x, y);
            b->setShapeWidth(w);
            b->setShapeHeight(h);
            return b;
        }
        // Passes on what AddLine returns, which is null when an end block is missing from a
        // document that routes its lines.
        cLine *line(const QString &from, const QString &to, const QString &caption = QString())
        {
            return doc.theLineCollection.AddLine(from, to, caption);
        }
    };

private slots:
    void outline_data()
    {
        // The names here must match those fetched in outline(), and every row must give its values
        // in this order. Centre and axes are compared for ellipses only, so the other rows leave
        // them at zero.
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<BlockOutline::Kind>("kind");
        QTest::addColumn<QList<QPoint>>("vertices");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QPointF>("axes");

        using K = BlockOutline::Kind;
        const QList<QPoint> none;
        QTest::newRow("rectangle") << 0 << 70 << 30 << K::Box << none << QPointF() << QPointF();
        // An element of 70 x 30 draws over 69 x 29, one less each way, so both the centre and the
        // half axes are 34.5 and 14.5.
        QTest::newRow("start ellipse touches all four sides")
            << 2 << 70 << 30 << K::Ellipse << none << QPointF(34.5, 14.5) << QPointF(34.5, 14.5);
        // The drawn extent is 29 x 69. The vertical half axis is held to half the width, 14.5, and
        // the horizontal one shrinks by 29/69 to about 6.09. The centre still lies in the middle
        // of the full element.
        QTest::newRow("ellipse taller than wide is narrower than its element")
            << 2 << 30 << 70 << K::Ellipse << none << QPointF(14.5, 34.5) << QPointF(14.5 * 29.0 / 69.0, 14.5);
        QTest::newRow("junction circle") << 3 << 10 << 10 << K::Ellipse << none << QPointF(4.5, 4.5) << QPointF(4.5, 4.5);
        // The radius comes from the smaller extent, 9 / 2 = 4.5, while the centre moves down to
        // the middle of the taller element, 29 / 2 = 14.5.
        QTest::newRow("stretched junction stays a circle")
            << 3 << 10 << 30 << K::Ellipse << none << QPointF(4.5, 14.5) << QPointF(4.5, 4.5);
        QTest::newRow("input parallelogram") << 91 << 90 << 40 << K::Polygon
                                             << QList<QPoint>{{10, 0}, {89, 0}, {79, 39}, {0, 39}} << QPointF()
                                             << QPointF();
        // The extent is 111 x 49, with halves 55.5 and 24.5. Rounded to even they become 56 and
        // 24, one up and one down; rounding halves upwards would put the side corners at 25.
        QTest::newRow("decision diamond, halves to even")
            << 92 << 112 << 50 << K::Polygon << QList<QPoint>{{56, 0}, {111, 24}, {56, 49}, {0, 24}} << QPointF()
            << QPointF();
        // Half of the extent 39 is 19.5, which goes to the even 20 for the left and right corners.
        QTest::newRow("function hexagon")
            << 93 << 90 << 40 << K::Polygon
            << QList<QPoint>{{0, 20}, {10, 0}, {79, 0}, {89, 20}, {79, 39}, {10, 39}} << QPointF() << QPointF();
        // Codes without a drawing give kind None and no vertices, but the extents w and h are
        // still filled in and checked for these rows.
        QTest::newRow("shape 1 draws nothing") << 1 << 70 << 30 << K::None << none << QPointF() << QPointF();
        QTest::newRow("shape 5 draws nothing") << 5 << 70 << 30 << K::None << none << QPointF() << QPointF();
    }

    void outline()
    {
        QFETCH(int, shape);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(BlockOutline::Kind, kind);
        QFETCH(QList<QPoint>, vertices);
        QFETCH(QPointF, centre);
        QFETCH(QPointF, axes);

        const BlockOutline o = BlockOutline::of(shape, width, height);
        QCOMPARE(o.kind, kind);
        QCOMPARE(o.w, width - 1);
        QCOMPARE(o.h, height - 1);
        // isKnownShape() and of() must agree: a code is known exactly when it yields an outline.
        QCOMPARE(BlockOutline::isKnownShape(shape), kind != BlockOutline::Kind::None);
        // The comparison depends on order, so the starting corner and the direction round the
        // polygon count as well as the points.
        QCOMPARE(QList<QPoint>(o.vertices.begin(), o.vertices.end()), vertices);
        if (kind == BlockOutline::Kind::Ellipse) {
            QVERIFY2(near(o.centre, centre, 1e-9), qPrintable(text(o.centre)));
            QVERIFY2(near(QPointF(o.rx, o.ry), axes, 1e-9), qPrintable(text(QPointF(o.rx, o.ry))));
        }
    }

    void roundingHalvesToEven()
    {
        // The negative halves matter: -0.5 goes to 0 and -2.5 to -2, where std::round would give
        // -1 and -3.
        const QList<QPair<double, int>> cases = {{34.5, 34}, {19.5, 20}, {24.5, 24}, {55.5, 56}, {2.4, 2},
                                                 {2.6, 3},   {-0.5, 0},  {-1.5, -2}, {-2.5, -2}, {0, 0}};
        for (const auto &c : cases)
            QCOMPARE(BlockOutline::roundHalfEven(c.first), c.second);
    }

    void captionPlaces()
    {
        // A 90 x 40 input block: the upper caption ends at y 19.5 where the caption starts.
        const BlockOutline o = BlockOutline::of(91, 90, 40);
        // The centre is (44.5, 19.5). Each text is centred on x by half its own width, 28 and 15,
        // and the two meet at the centre's y: the upper one, 14 high, starts at 5.5 and the
        // caption at 19.5.
        CaptionPlacement p = CaptionPlacement::of(o.cx, o.cy, true, 56, 14, 30, 14);
        QCOMPARE(p.upper, QPointF(44.5 - 28, 19.5 - 14));
        QCOMPARE(p.caption, QPointF(44.5 - 15, 19.5));
        // Without an upper caption the caption is centred both ways on (34.5, 14.5).
        const BlockOutline s = BlockOutline::of(2, 70, 30);
        p = CaptionPlacement::of(s.cx, s.cy, false, 0, 0, 28, 14);
        QCOMPARE(p.caption, QPointF(34.5 - 14, 14.5 - 7));
    }

    void routing_data()
    {
        QTest::addColumn<QRectF>("source");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");

        // The default size matches Chart::block(). Each expected end is the middle of one side:
        // for r(100, 100) the bottom middle is (135, 130) and the right middle is (170, 115).
        auto r = [](qreal x, qreal y, qreal w = 70, qreal h = 30) { return QRectF(x, y, w, h); };
        QTest::newRow("stacked: bottom to top") << r(100, 100) << r(100, 200) << QPointF(135, 130) << QPointF(135, 200);
        QTest::newRow("side by side: right to left") << r(100, 100) << r(300, 100) << QPointF(170, 115) << QPointF(300, 115);
        QTest::newRow("loop back upwards") << r(100, 300) << r(100, 100) << QPointF(135, 300) << QPointF(135, 130);
        QTest::newRow("overlapping: top to top") << r(100, 100) << r(120, 110) << QPointF(135, 100) << QPointF(155, 110);
        QTest::newRow("target to the left: left to right")
            << r(300, 100) << r(100, 100) << QPointF(300, 115) << QPointF(170, 115);
        // The source's right edge, 100 + 70 = 170, equals the target's left edge. With no gap
        // between them the line runs from top to top; a gap of one pixel, at 171, is enough for
        // right to left.
        QTest::newRow("edges touching side by side count as overlapping")
            << r(100, 100) << r(170, 100) << QPointF(135, 100) << QPointF(205, 100);
        QTest::newRow("edges touching one above the other count as overlapping")
            << r(100, 100) << r(100, 130) << QPointF(135, 100) << QPointF(135, 130);
        QTest::newRow("one pixel apart is apart") << r(100, 100) << r(171, 100) << QPointF(170, 115) << QPointF(171, 115);
        // The four diagonal rows are not mirror images. Going down and left leaves by the bottom,
        // while going down and right leaves by the right side, so one case cannot be derived from
        // another by flipping it.
        QTest::newRow("down and to the left: bottom to right")
            << r(300, 100) << r(100, 300) << QPointF(335, 130) << QPointF(170, 315);
        QTest::newRow("down and to the right: right to left")
            << r(300, 100) << r(500, 300) << QPointF(370, 115) << QPointF(500, 315);
        QTest::newRow("up and to the left: left to right")
            << r(300, 300) << r(100, 100) << QPointF(300, 315) << QPointF(170, 115);
        QTest::newRow("up and to the right: right to bottom")
            << r(100, 300) << r(300, 100) << QPointF(170, 315) << QPointF(335, 130);
        // The source is 69 high, so its middle is 100 + 34.5 = 134.5. End points are not rounded
        // to whole pixels, unlike the polygon corners.
        QTest::newRow("halves are kept") << r(100, 100, 69, 69) << r(300, 100, 71, 31) << QPointF(169, 134.5)
                                         << QPointF(300, 115.5);
        QTest::newRow("negative positions") << r(-200, -50) << r(-200, 50) << QPointF(-165, -20) << QPointF(-165, 50);
        QTest::newRow("fractional positions") << r(100.25, 100.5) << r(100.25, 200.75) << QPointF(135.25, 130.5)
                                              << QPointF(135.25, 200.75);
    }

    void routing()
    {
        QFETCH(QRectF, source);
        QFETCH(QRectF, target);
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QPointF p1, p2;
        LineRoute::endPoints(source, target, &p1, &p2);
        QVERIFY2(p1 == start, qPrintable(text(p1)));
        QVERIFY2(p2 == end, qPrintable(text(p2)));
    }

    void arrowHead_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("tip");
        QTest::addColumn<QPointF>("up");
        QTest::addColumn<QPointF>("down");

        QTest::newRow("pointing down") << QPointF(135, 130) << QPointF(135, 200) << QPointF(127.81, 186.84)
                                       << QPointF(142.19, 186.84);
        // The angle back from the tip is pi, so the "up" barb at -0.5 radians gets y 115 + 7.19.
        // Since y grows downwards it lies lower on the screen than the "down" barb.
        QTest::newRow("pointing right") << QPointF(170, 115) << QPointF(300, 115) << QPointF(286.84, 122.19)
                                        << QPointF(286.84, 107.81);
        QTest::newRow("zero length: up-right and down-left")
            << QPointF(50, 50) << QPointF(50, 50) << QPointF(50 + 7.19, 50 - 7.19) << QPointF(50 - 7.19, 50 + 7.19);
        // Every other direction: the barbs lie at the line's angle -0.5 and +0.5 radians.
        const QList<QPointF> starts = {{0, -100}, {-100, 0}, {60, 80},  {-60, 80},
                                       {60, -80}, {-60, -80}, {99, 1}, {-1, -99}};
        // The tip stays at the origin while the starts cover both axes, all four quadrants and two
        // directions just off an axis.
        for (const QPointF &s : starts) {
            QPointF up, down;
            expectedBarbs(s, QPointF(0, 0), &up, &down);
            QTest::addRow("from (%g, %g)", s.x(), s.y()) << s << QPointF(0, 0) << up << down;
        }
    }

    void arrowHead()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, tip);
        QFETCH(QPointF, up);
        QFETCH(QPointF, down);
        LineGeometry g;
        // The dot size has to be set before the call, because arrowHead() uses it to place the
        // dot: half of 4 x 4 gives the offset (2, 2).
        g.dotSize = QSizeF(4, 4);
        LineRoute::arrowHead(from, tip, &g);
        QVERIFY2(near(g.upEnd, up), qPrintable(text(g.upEnd)));
        QVERIFY2(near(g.downEnd, down), qPrintable(text(g.downEnd)));
        // The dot is centred on the tip.
        QCOMPARE(g.dotTopLeft, tip - QPointF(2, 2));
    }

    void arcFunctionsHaveTheirFixedValuesAtTheEnds()
    {
        // QCOMPARE allows doubles a small relative difference, but a relative margin around 0 is
        // nothing, so acs(1.0) must be exactly 0.
        QCOMPARE(LineRoute::asn(1.0), 1.570796326795);
        QCOMPARE(LineRoute::asn(-1.0), -1.570796326795);
        QCOMPARE(LineRoute::acs(1.0), 0.0);
        QCOMPARE(LineRoute::acs(-1.0), 3.14159265359);
        QVERIFY(std::abs(LineRoute::acs(0.0) - M_PI / 2) < 1e-12);
        QVERIFY(std::abs(LineRoute::asn(0.5) - std::asin(0.5)) < 1e-12);
        QVERIFY(std::abs(LineRoute::acs(-0.3) - std::acos(-0.3)) < 1e-12);
    }

    void lineIsRedrawnOnlyWhenWholePartsChange_data()
    {
        QTest::addColumn<float>("from");
        QTest::addColumn<float>("to");
        QTest::addColumn<bool>("redrawn");
        QTest::newRow("100.2 to 100.7 keeps the line") << 100.2f << 100.7f << false;
        QTest::newRow("100.9 to 101.1 redraws it") << 100.9f << 101.1f << true;
        // Half the width is 35, so the line's x goes from -0.5 to 0.5. Both cut to 0; rounding
        // down would give -1 and 0 and cause a redraw.
        QTest::newRow("end from -0.5 to 0.5 keeps it (cut toward zero)") << -35.5f << -34.5f << false;
        QTest::newRow("a whole pixel redraws it") << 100.0f << 101.0f << true;
    }

    void lineIsRedrawnOnlyWhenWholePartsChange()
    {
        QFETCH(float, from);
        QFETCH(float, to);
        QFETCH(bool, redrawn);
        Chart c;
        cBlock *a = c.block(QStringLiteral("id1"), from, 100);
        // The second block stays put. The moves are at most one pixel sideways, so the line keeps
        // running from bottom to top and only the x of its start changes.
        c.block(QStringLiteral("id2"), from, 200);
        cLine *line = c.line(QStringLiteral("id1"), QStringLiteral("id2"));
        QVERIFY(line);
        // This must be a copy and not a reference, so that the old values are still there to
        // compare after the update.
        const LineGeometry before = line->geometry();
        // The sum is formed in float and only then widened, so the expected x carries the rounding
        // of float coordinates.
        QCOMPARE(before.p1, QPointF(double(from + 35.0f), 130));

        a->moveTo(to, 100);
        // True is returned even when the line is kept, so the result does not tell whether it was
        // redrawn.
        QVERIFY(line->updateLine());
        const LineGeometry after = line->geometry();
        if (redrawn) {
            // The move and the update together raise the revision by exactly one.
            QCOMPARE(after.arrowRevision, before.arrowRevision + 1);
            QCOMPARE(after.p1, QPointF(double(to + 35.0f), 130));
        } else {
            QCOMPARE(after.arrowRevision, before.arrowRevision);
            // The old start is kept with its fraction: after 100.2 to 100.7 it is still at 135.2,
            // not 135.7.
            QCOMPARE(after.p1, before.p1);
            QCOMPARE(after.upEnd, before.upEnd);
        }
    }

    void labelIsCentredOnTheSegment()
    {
        Chart c;
        cBlock *a = c.block(QStringLiteral("id1"), 100, 100);
        c.block(QStringLiteral("id2"), 100, 200);
        cLine *line = c.line(QStringLiteral("id1"), QStringLiteral("id2"), QStringLiteral("Ναι"));
        // FixedMeasurer: 7 pixels a character, 14 high; the segment's middle is (135, 165).
        QVERIFY(line->geometry().labelVisible);
        // Three characters of 7 pixels make 21, so the label starts 10.5 to the left of the middle
        // and 7 above it.
        QCOMPARE(line->geometry().labelSize, QSizeF(21, 14));
        QCOMPARE(line->geometry().labelTopLeft, QPointF(135 - 10.5, 165 - 7));

        // After a move the label follows the middle again.
        a->moveTo(300, 100);
        line->updateLine();
        // From (335, 130), the source's bottom, to (170, 215), the target's right middle.
        QCOMPARE(line->geometry().p1, QPointF(335, 130));
        // The middle of the new segment is ((335 + 170) / 2, (130 + 215) / 2) = (252.5, 172.5).
        QCOMPARE(line->geometry().p2, QPointF(170, 215));
        QCOMPARE(line->geometry().labelTopLeft, QPointF(252.5 - 10.5, 172.5 - 7));

        // A move whose label position keeps its whole parts leaves the label where it was.
        a->moveTo(300.4f, 100);
        // The start would move to x 335.4 and the label's left edge from 242 to 242.2. The whole
        // part is still 242, so the old position stands.
        line->updateLine();
        QCOMPARE(line->geometry().labelTopLeft, QPointF(252.5 - 10.5, 172.5 - 7));

        // An empty caption hides the label; the caption command centres it by force.
        line->setSCaption(QString());
        // Setting the caption hides the label at once, without a call to updateLine().
        QVERIFY(!line->geometry().labelVisible);
        // The line was added from id1 to id2, yet it is found with the two tags swapped.
        c.doc.theLineCollection.AddCaptionToLine(QStringLiteral("id2"), QStringLiteral("id1"), QStringLiteral("loop"));
        QCOMPARE(line->sCaption(), QStringLiteral("loop"));
        QVERIFY(line->geometry().labelVisible);
        const LineGeometry &g = line->geometry();
        // "loop" is 28 wide, hence the 14. The expected place is worked out from the line's own
        // end points, so it does not depend on whether the 0.4 pixel move shifted them.
        QCOMPARE(g.labelTopLeft, QPointF(g.p1.x() + (g.p2.x() - g.p1.x()) / 2 - 14, g.p1.y() + (g.p2.y() - g.p1.y()) / 2 - 7));
    }

    void lineToAMissingBlockIsAnErrorAndChangesNothing()
    {
        Chart c;
        c.block(QStringLiteral("id1"), 100, 100);
        QString error;
        // The call returns null and fills in the error text, but the line stays in the collection
        // and can be fetched as item 1. It has no place, and updateLine() returns false for as
        // long as its target is missing.
        QVERIFY(!c.doc.theLineCollection.AddLine(QStringLiteral("id1"), QStringLiteral("id9"), QString(), &error));
        QVERIFY(!error.isEmpty());
        cLine *line = c.doc.theLineCollection.item(1);
        QVERIFY(line);
        QVERIFY(!line->geometry().placed);
        QVERIFY(!line->updateLine());
        QVERIFY(!line->geometry().placed);
    }

    void withoutLoadGuiLinesAreNotRouted()
    {
        Chart c;
        // The flag is switched off before any block or line is added, so that neither is created
        // with drawing enabled.
        c.doc.setLoadGUI(false);
        c.doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 0, 0);
        // No block id2 exists, but with loading of the GUI off the line is accepted all the same.
        cLine *line = c.line(QStringLiteral("id1"), QStringLiteral("id2"), QStringLiteral("Ναι"));
        QVERIFY(line);
        QVERIFY(!line->hasElement());
        // Here updateLine() returns true although nothing is placed, whereas it returns false for
        // a missing block when the GUI is loaded.
        QVERIFY(line->updateLine());
        QVERIFY(!line->geometry().placed);
        QCOMPARE(line->sCaption(), QStringLiteral("Ναι"));
    }
};

// Supplies main(), which creates the application object and runs the slots. The moc include after
// it is needed because a class with Q_OBJECT is defined in a .cpp file; without it the class's
// meta-object code would not be linked in.
QTEST_MAIN(TestCanvasGeometry)
#include "tst_canvasgeometry.moc"
