// Sketches of charts for reports.
#include "grading/chartsketch.h"

#include "drawing/svgshapes.h"
#include "grading/coverage.h"
#include "grading/submissionguard.h"
#include "model/block_collection.h"
#include "model/blockoutline.h"
#include "model/cblock.h"
#include "model/cline.h"
#include "model/line_collection.h"
#include "model/lineroute.h"
#include "model/textmeasurer.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace brenvo {

namespace {

// 0x00BBGGRR as "#rrggbb".
QString colourName(qint32 c)
{
    const quint32 v = quint32(c);
    return QStringLiteral("#%1%2%3")
        .arg(v & 0xff, 2, 16, QLatin1Char('0'))
        .arg((v >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg((v >> 16) & 0xff, 2, 16, QLatin1Char('0'));
}

QRectF rectOf(const ChartSketch::Block &b)
{
    return QRectF(b.left, b.top, b.width, b.height);
}

// Coverage colours: the blocks run on a light green, those never run grey with a dashed red
// outline, the branches never taken red and dashed.
const QString kRanFill = QStringLiteral("#c6efc6");
const QString kRanBorder = QStringLiteral("#2e8b2e");
const QString kNotRunFill = QStringLiteral("#e6e6e6");
const QString kUntried = QStringLiteral("#d00000");

// Caption widths as the sketch draws them (10 pixels of a monospaced font, 6 pixels and a little
// a character), so that blocks are widened to their captions as the editor widens them.
class SketchMeasurer : public TextMeasurer
{
public:
    int captionWidth(const QString &text) const override { return int(std::ceil(text.size() * 6.1)); }
    int captionHeight() const override { return 12; }
    QSizeF lineLabelSize(const QString &text) const override { return QSizeF(8.0 * text.size() + 6, 16); }
};

} // namespace

ChartSketch ChartSketch::read(const QString &path, const Coverage &coverage)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > SubmissionGuard::kMaxChartBytes)
        return ChartSketch();
    const SketchMeasurer measurer;
    Document doc;
    doc.setLoadGUI(true); // the blocks keep their places and the lines are routed
    doc.setMeasurer(&measurer);
    if (!ProjectFile::load_FILE(doc, path))
        return ChartSketch();
    return of(doc, coverage);
}

QString ChartSketch::symbolOf(const Block &block)
{
    return (block.upper + QLatin1Char(' ') + block.caption).simplified();
}

ChartSketch ChartSketch::of(const Document &doc, const Coverage &coverage)
{
    ChartSketch s;
    s.known = true;
    QHash<QString, const Coverage::Block *> counted;
    for (const Coverage::Block &c : coverage.blocks)
        counted.insert(c.tag, &c);
    for (const cBlock *b : doc.theBlockCollection.blocks()) {
        if (!b->hasElement())
            continue;
        if (int(s.blocks.size()) >= kMaxItems) {
            s.cut = true;
            break;
        }
        Block k;
        k.tag = b->TagID();
        k.shape = b->Shape();
        // Bounded before they become integers: a file may hold any single-precision place.
        k.left = int(qBound(-32768.0, std::floor(double(b->shapeLeft()) + 0.5), 32767.0));
        k.top = int(qBound(-32768.0, std::floor(double(b->shapeTop()) + 0.5), 32767.0));
        k.width = b->shapeWidth();
        k.height = b->shapeHeight();
        k.fill = b->BGColor() & 0xFFFFFF;
        k.border = b->BorderColor() & 0xFFFFFF;
        k.ink = b->TextColor() & 0xFFFFFF;
        k.upper = b->sCaptionUp();
        k.caption = b->sCaption();
        if (const Coverage::Block *c = counted.value(k.tag))
            k.mark = c->ran ? Mark::Ran : Mark::NotRun;
        s.blocks.push_back(k);
    }
    for (const cLine *l : doc.theLineCollection.lines()) {
        if (int(s.lines.size()) >= kMaxItems) {
            s.cut = true;
            break;
        }
        s.lines.push_back(Line{l->sFrom(), l->sTo(), l->sCaption(), false});
    }
    const std::vector<cLine *> &all = doc.theLineCollection.lines();
    for (const Coverage::Branch &branch : coverage.untakenBranches()) {
        const cLine *line = Coverage::branchLine(doc.theLineCollection, branch.block->tag, branch.yes);
        for (size_t i = 0; i < all.size() && i < s.lines.size(); ++i)
            if (all[i] == line)
                s.lines[i].untaken = true;
    }
    s.clamp();
    return s;
}

void ChartSketch::clamp()
{
    for (Block &b : blocks) {
        b.left = qBound(-32768, b.left, 32767);
        b.top = qBound(-32768, b.top, 32767);
        b.width = qBound(0, b.width, 32767);
        b.height = qBound(0, b.height, 32767);
    }
}

QString ChartSketch::svg(const QString &path, const QHash<QString, QString> &fills, int maxWidth)
{
    const ChartSketch sketch = read(path, Coverage());
    if (sketch.blocks.empty() || sketch.cut)
        return QString();
    return sketch.svg(maxWidth, 1 << 20, QString(), &fills);
}

QString ChartSketch::svg(int maxWidth, int maxHeight, const QString &title, const QHash<QString, QString> *fills) const
{
    constexpr int kMargin = 8;
    QHash<QString, const Block *> byTag;
    QRectF box;
    for (const Block &b : blocks) {
        byTag.insert(b.tag, &b);
        if (b.width > 0 && b.height > 0)
            box = box.isNull() ? rectOf(b) : box.united(rectOf(b));
    }
    if (box.isNull())
        box = QRectF(0, 0, 1, 1);
    box.adjust(-kMargin, -kMargin, kMargin, kMargin);
    const qreal scale = qMin(1.0, qMin(maxWidth / box.width(), maxHeight / box.height()));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SvgShapes svg(buffer);
    svg.beginDocument(std::ceil(box.width() * scale), std::ceil(box.height() * scale),
                      QStringLiteral("%1 %2 %3 %4")
                          .arg(SvgShapes::number(box.x()), SvgShapes::number(box.y()), SvgShapes::number(box.width()),
                               SvgShapes::number(box.height())),
                      title);
    svg.rect(box, SvgShapes::Pen(), QStringLiteral("#ffffff"));

    // Lines beneath the blocks, as on the canvas; their labels above them.
    struct Placed {
        const Line *line;
        QPointF middle;
        QString symbol; // the source block's caption
    };
    std::vector<Placed> labels;
    for (const Line &l : lines) {
        const Block *a = byTag.value(l.from);
        const Block *b = byTag.value(l.to);
        if (!a || !b)
            continue;
        LineGeometry g;
        LineRoute::endPoints(rectOf(*a), rectOf(*b), &g.p1, &g.p2);
        LineRoute::arrowHead(g.p1, g.p2, &g);
        const QString note = l.untaken ? Coverage::untakenText(
                                             l.caption.compare(QStringLiteral("Ναι"), Qt::CaseInsensitive) == 0, symbolOf(*a))
                                       : QString();
        svg.beginGroup(note, l.untaken ? QStringLiteral("untaken") : QString());
        SvgShapes::Pen pen{QStringLiteral("#000000"), 2, true, QString()};
        if (l.untaken)
            pen = SvgShapes::Pen{kUntried, 3, true, QStringLiteral("6 4")};
        svg.line(QLineF(g.p1, g.p2), pen);
        const SvgShapes::Pen barb{l.untaken ? kUntried : QStringLiteral("#800000"), 2, true, QString()};
        svg.line(QLineF(g.p2, g.upEnd), barb);
        svg.line(QLineF(g.p2, g.downEnd), barb);
        svg.endGroup();
        if (!l.caption.isEmpty())
            labels.push_back(Placed{&l, (g.p1 + g.p2) / 2, symbolOf(*a)});
    }

    SvgShapes::Font caption;
    caption.family = SvgShapes::familyList(QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace"));
    // The canvas's caption font, as most screens show it (about 6 pixels a character).
    caption.pixels = 10;
    caption.anchor = QStringLiteral("middle");
    for (const Block &b : blocks) {
        if (b.width <= 0 || b.height <= 0)
            continue;
        const QString symbol = symbolOf(b);
        const QString note = b.mark == Mark::NotRun ? Coverage::notRunText(symbol) : symbol;
        svg.beginGroup(note, b.mark == Mark::Ran ? QStringLiteral("ran")
                                                 : b.mark == Mark::NotRun ? QStringLiteral("notrun") : QString());
        svg.beginViewport(rectOf(b));
        QString fill = colourName(b.fill);
        SvgShapes::Pen pen{colourName(b.border), 1, false, QString()};
        if (b.mark == Mark::Ran) {
            fill = kRanFill;
            pen = SvgShapes::Pen{kRanBorder, 2, false, QString()};
        } else if (b.mark == Mark::NotRun) {
            fill = kNotRunFill;
            pen = SvgShapes::Pen{kUntried, 2, false, QStringLiteral("4 3")};
        }
        if (fills)
            fill = fills->value(b.tag, QStringLiteral("#ffffff"));
        // A one-pixel outline lies on the pixels right of and below its line, as the canvas draws it.
        const qreal shift = pen.width == 1 ? 0.5 : 1.0;
        const QPointF at(b.left + shift, b.top + shift);
        const BlockOutline outline = BlockOutline::of(b.shape, b.width, b.height);
        switch (outline.kind) {
        case BlockOutline::Kind::Box:
            svg.rect(QRectF(at, QSizeF(outline.w - shift + 0.5, outline.h - shift + 0.5)), pen, fill);
            break;
        case BlockOutline::Kind::Ellipse:
            svg.ellipse(outline.centre + QPointF(b.left, b.top), outline.rx - shift + 0.5, outline.ry - shift + 0.5, pen,
                        fill);
            break;
        case BlockOutline::Kind::Polygon: {
            std::vector<QPointF> points;
            for (const QPoint &v : outline.vertices)
                points.push_back(QPointF(v) + QPointF(b.left, b.top) + QPointF(0.5, 0.5));
            svg.polygon(points, pen, fill);
            break;
        }
        case BlockOutline::Kind::None:
            break;
        }
        const qreal x = b.left + outline.cx;
        const qreal y = b.top + outline.cy;
        const QString ink = colourName(b.ink);
        if (!b.upper.isEmpty()) {
            svg.text(QPointF(x, y - 2), b.upper, caption, ink);
            svg.text(QPointF(x, y + 10), b.caption, caption, ink);
        } else {
            svg.text(QPointF(x, y + 4), b.caption, caption, ink);
        }
        svg.endGroup();
        svg.endGroup();
    }

    SvgShapes::Font label;
    label.family = SvgShapes::familyList(QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif"));
    label.pixels = 12;
    label.weight = QStringLiteral("bold");
    label.anchor = QStringLiteral("middle");
    for (const Placed &p : labels) {
        const bool untaken = p.line->untaken;
        const bool yes = p.line->caption.compare(QStringLiteral("Ναι"), Qt::CaseInsensitive) == 0;
        svg.beginGroup(untaken ? Coverage::untakenText(yes, p.symbol) : QString(),
                       untaken ? QStringLiteral("untaken") : QString());
        const qreal w = 8.0 * qMin<qsizetype>(p.line->caption.size(), 40) + 6;
        svg.rect(QRectF(p.middle.x() - w / 2, p.middle.y() - 8, w, 16), SvgShapes::Pen(),
                 untaken ? kUntried : QStringLiteral("#404040"));
        svg.text(QPointF(p.middle.x(), p.middle.y() + 4), p.line->caption, label,
                 untaken ? QStringLiteral("#ffffff") : QStringLiteral("#ffff00"));
        svg.endGroup();
    }
    svg.endDocument();
    return QString::fromUtf8(buffer.data());
}

} // namespace brenvo
