// Charts drawn small for HTML reports.
#include "grading/chartsketch.h"

#include "grading/submissionguard.h"
#include "model/blockoutline.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QFileInfo>
#include <QRectF>

#include <algorithm>

namespace brenvo {

namespace {

// The limit counts the ellipsis too, and counts characters before escaping, so the escaped text in
// the output may be longer.
constexpr int kMaxCaption = 40; // characters of a caption drawn; the rest is cut with "…"

// One decimal and a point whatever the system's locale, as SVG attributes need: 12.34 gives
// "12.3".
QString num(double v)
{
    return QString::number(v, 'f', 1);
}

// Makes one line of the text, cuts it and escapes it last: cutting after escaping could split an
// entity such as &lt; in the middle.
QString shown(QString text)
{
    // The pair goes first; replacing the single line feed first would leave the carriage return in
    // the text.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text.size() > kMaxCaption)
        text = text.left(kMaxCaption - 1) + QChar(0x2026);
    return text.toHtmlEscaped();
}

QString point(const QPointF &p)
{
    return num(p.x()) + QLatin1Char(',') + num(p.y());
}

} // namespace

// Loads the chart into a document of its own, measures the area it covers, then writes lines
// before blocks, so that blocks are painted over line ends. Each failure gives a null string,
// never a partial drawing.
QString ChartSketch::svg(const QString &path, const QHash<QString, QString> &fill, int maxWidth)
{
    const QFileInfo info(path);
    // The size is tested before loading, so an oversized file is never parsed.
    if (!info.isFile() || info.size() > SubmissionGuard::kMaxChartBytes)
        return QString();
    Document doc;
    doc.setLoadGUI(true); // the blocks keep their places and the lines are routed
    if (!ProjectFile::load_FILE(doc, path))
        return QString();
    const std::vector<cBlock *> &blocks = doc.theBlockCollection.blocks();
    if (blocks.empty() || int(blocks.size()) > kMaxBlocks)
        return QString();
    // Starts null, and united() ignores a null rectangle. That is why a block of zero size is
    // counted as 1 by 1: its position still widens the box.
    QRectF box;
    for (const cBlock *b : blocks)
        box = box.united(QRectF(b->shapeLeft(), b->shapeTop(), std::max(1, b->shapeWidth()), std::max(1, b->shapeHeight())));
    // A line may run in any direction, so its rectangle is normalized, and the margin gives a flat
    // line some height: (50,20) to (10,20) becomes x 2 to 58, y 12 to 28.
    for (const cLine *l : doc.theLineCollection.lines())
        if (l->geometry().placed)
            box = box.united(QRectF(l->geometry().p1, l->geometry().p2).normalized().adjusted(-8, -8, 8, 8));
    box.adjust(-10, -10, 10, 10);
    // Shrinks but never enlarges. With at least one block and the margins the width is 21 or more,
    // so the division holds. A box 1200 wide with maxWidth 600 gives 0.5.
    const double scale = std::min(1.0, maxWidth / box.width());
    // Only width and height are scaled; the viewBox stays in chart coordinates, so everything
    // below is written unscaled.
    QString s = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"%3 %4 %5 %6\" "
                               "font-family=\"sans-serif\" font-size=\"11\">\n")
                    .arg(num(box.width() * scale), num(box.height() * scale), num(box.left()), num(box.top()),
                         num(box.width()), num(box.height()));
    for (const cLine *l : doc.theLineCollection.lines()) {
        const LineGeometry &g = l->geometry();
        if (!g.placed)
            continue;
        // The first polyline is the shaft; the second is the arrow head, with its tip at p2.
        s += QStringLiteral("<polyline fill=\"none\" stroke=\"#444\" points=\"%1 %2\"/><polyline fill=\"none\" stroke=\"#444\" "
                            "points=\"%3 %2 %4\"/>\n")
                 .arg(point(g.p1), point(g.p2), point(g.upEnd), point(g.downEnd));
        // The label sits 3 right of and 3 above the middle: for (10,20) to (50,20) at (33,17).
        if (!l->sCaption().isEmpty())
            s += QStringLiteral("<text x=\"%1\" y=\"%2\" fill=\"#444\">%3</text>\n")
                     .arg(num((g.p1.x() + g.p2.x()) / 2 + 3), num((g.p1.y() + g.p2.y()) / 2 - 3), shown(l->sCaption()));
    }
    for (const cBlock *b : blocks) {
        // The outline is computed from the size alone, so its coordinates start at the block's own
        // corner; the nested svg moves them into place.
        const BlockOutline o = BlockOutline::of(b->Shape(), b->shapeWidth(), b->shapeHeight());
        const QString colour = fill.value(b->TagID(), QStringLiteral("#ffffff"));
        // The colour comes from the caller, the rest of the block from the submission.
        const QString paint = QStringLiteral(" fill=\"%1\" stroke=\"#000\"").arg(colour.toHtmlEscaped());
        // A nested svg element cuts the block at its edges, as the canvas does.
        s += QStringLiteral("<svg x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" overflow=\"hidden\"><title>%5</title>")
                 .arg(num(b->shapeLeft()), num(b->shapeTop()))
                 .arg(b->shapeWidth())
                 .arg(b->shapeHeight())
                 .arg(shown(b->TagID()));
        switch (o.kind) {
        case BlockOutline::Kind::Box:
            s += QStringLiteral("<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\"%3/>").arg(o.w).arg(o.h).arg(paint);
            break;
        case BlockOutline::Kind::Ellipse:
            s += QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"%5/>")
                     .arg(num(o.centre.x()), num(o.centre.y()), num(o.rx), num(o.ry), paint);
            break;
        case BlockOutline::Kind::Polygon: {
            QStringList points;
            for (const QPoint &p : o.vertices)
                points << point(p);
            s += QStringLiteral("<polygon points=\"%1\"%2/>").arg(points.join(QLatin1Char(' ')), paint);
            break;
        }
        case BlockOutline::Kind::None:
            break;
        }
        const QString caption = b->sCaption().isEmpty() ? b->sCaptionUp() : b->sCaption();
        if (!caption.isEmpty())
            s += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\" dominant-baseline=\"middle\">%3</text>")
                     .arg(num(o.cx), num(o.cy), shown(caption));
        s += QStringLiteral("</svg>\n");
    }
    s += QStringLiteral("</svg>");
    return s;
}

} // namespace brenvo
