// Chart clipboard codec.
#include "project/chartclipboard.h"

#include "project/document.h"
#include "project/projectfile.h"

#include <QHash>
#include <algorithm>

namespace brenvo {

// Turns chosen blocks into project file text, and such text back into a paste command for a chart.
// chartText writes the text, read loads it into a scratch Document and copies plain states into a
// ChartFragment, and plan gives those states new tags and positions. Tags tie lines to blocks in
// all three steps, so whoever changes a block's tag must change its lines with it. plan only reads
// the target, and the tags it picks are free in the chart as it is at that moment, so apply the
// command before the chart changes.
QString ChartClipboard::chartText(const Document &doc, const QSet<QString> &tags)
{
    std::vector<cBlock *> blocks;
    for (cBlock *b : doc.theBlockCollection.blocks())
        if (tags.contains(b->TagID()))
            blocks.push_back(b);
    std::vector<cLine *> lines;
    for (cLine *l : doc.theLineCollection.lines())
        if (tags.contains(l->sFrom()) && tags.contains(l->sTo()))
            lines.push_back(l);
    return ProjectFile::serialize(blocks, lines);
}

ChartClipboard::Refusal ChartClipboard::read(const QString &text, const Document &like, ChartFragment *out,
                                             QString *description)
{
    if (text.trimmed().isEmpty())
        return Refusal::NotAChart;
    // A chart of its own, so a faulty text can leave nothing behind in the real one.
    Document scratch;
    scratch.setLoadGUI(true);
    scratch.setMeasurer(like.measurer());
    scratch.setTwipsPerPixel(like.twipsPerPixel());
    const ProjectFile::ReadOutcome outcome = ProjectFile::readChartText(scratch, text, description);
    scratch.setMeasurer(nullptr);
    if (outcome == ProjectFile::ReadOutcome::NotAChart)
        return Refusal::NotAChart;
    if (outcome == ProjectFile::ReadOutcome::Failed)
        return Refusal::Unreadable;
    // Cleared only after a successful read, so a refused text leaves the caller's earlier fragment
    // as it was.
    out->blocks.clear();
    out->lines.clear();
    out->blocks.reserve(scratch.theBlockCollection.blocks().size());
    for (const cBlock *b : scratch.theBlockCollection.blocks())
        out->blocks.push_back(b->state());
    for (const cLine *l : scratch.theLineCollection.lines())
        out->lines.push_back(PasteBlocks::Line{l->sFrom(), l->sTo(), l->sCaption()});
    return Refusal::None;
}

PastePlan ChartClipboard::plan(const Document &target, const ChartFragment &fragment, std::optional<QPointF> at,
                               const QPointF &offset)
{
    PastePlan plan;
    const Block_Collection &chartBlocks = target.theBlockCollection;
    bool hasStart = false;
    for (const cBlock *b : chartBlocks.blocks()) {
        if (b->zAction == QLatin1String("START")) {
            hasStart = true;
            break;
        }
    }
    std::vector<const cBlock::State *> kept;
    for (const cBlock::State &s : fragment.blocks) {
        if (s.zAction == QLatin1String("START")) {
            // Catches a second start block inside the fragment too: with two of them and none in
            // the chart, the first is kept and the second sets startLeftOut.
            if (hasStart) {
                plan.startLeftOut = true;
                continue;
            }
            hasStart = true; // one start block at most comes in
        }
        kept.push_back(&s);
    }
    // The command stays null here while startLeftOut may be true; the front() calls below also
    // need at least one block.
    if (kept.empty())
        return plan;

    QPointF shift = offset;
    if (at) {
        // Only kept blocks count for the corner. Blocks at (100,200) and (300,50) have their
        // corner at (100,50); with `at` (500,500) the shift is (400,450), and they land at
        // (500,650) and (700,500).
        float left = kept.front()->left;
        float top = kept.front()->top;
        for (const cBlock::State *s : kept) {
            left = std::min(left, s->left);
            top = std::min(top, s->top);
        }
        shift = *at - QPointF(left, top);
    }

    // Free keys as getFreeTagID gives them, counting on from the last one taken, so a large
    // paste does not search from id1 for every block.
    QHash<QString, QString> newTags; // old tag -> new tag
    std::vector<cBlock::State> blocks;
    blocks.reserve(kept.size());
    int n = 0;
    for (const cBlock::State *s : kept) {
        QString tag;
        // n runs on between blocks, which also keeps the new tags distinct from each other
        // although none is in the chart yet. With id1 and id3 taken, two blocks get id2 and id4.
        do {
            tag = QStringLiteral("id") + QString::number(++n);
        } while (chartBlocks.getIndexFromTag(tag) != -1 || chartBlocks.item(tag) != nullptr);
        newTags.insert(s->tag, tag);
        cBlock::State b = *s;
        b.tag = tag;
        b.left = float(b.left + shift.x());
        b.top = float(b.top + shift.y());
        b.visible = true;
        blocks.push_back(b);
    }
    std::vector<PasteBlocks::Line> lines;
    for (const PasteBlocks::Line &l : fragment.lines) {
        // value() gives an empty string for a tag that was not kept, which is how the lines of a
        // left-out start block drop away.
        const QString from = newTags.value(l.from);
        const QString to = newTags.value(l.to);
        if (!from.isEmpty() && !to.isEmpty())
            lines.push_back(PasteBlocks::Line{from, to, l.caption});
    }
    plan.command = std::make_unique<PasteBlocks>(std::move(blocks), std::move(lines));
    return plan;
}

} // namespace brenvo
