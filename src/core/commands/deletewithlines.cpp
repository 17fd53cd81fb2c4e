// Delete-with-lines command.
#include "commands/deletewithlines.h"

#include "model/chart.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace brenvo {

DeleteWithLines::DeleteWithLines(const QStringList &tags, bool join)
    : m_tags(tags)
    , m_join(join)
{
}

QString DeleteWithLines::text() const
{
    return m_join ? QStringLiteral("Διαγραφή και ένωση") : QStringLiteral("Διαγραφή με τις γραμμές");
}

std::vector<DeleteWithLines::LineRecord> DeleteWithLines::bridges(const Chart &chart) const
{
    QSet<QString> deleted;
    for (const BlockRecord &b : m_blocks)
        deleted.insert(b.state.tag);
    // Lines in and out of each deleted block; a line from a block to itself counts as neither,
    // so such a block is never bridged.
    QHash<QString, int> ins, outs;
    QHash<QString, const cLine *> outLine;
    const std::vector<cLine *> &lines = chart.theLineCollection.lines();
    for (const cLine *l : lines) {
        if (l->sFrom() == l->sTo())
            continue;
        if (deleted.contains(l->sFrom())) {
            ++outs[l->sFrom()];
            outLine.insert(l->sFrom(), l);
        }
        if (deleted.contains(l->sTo()))
            ++ins[l->sTo()];
    }
    auto bridged = [&](const QString &tag) { return ins.value(tag) == 1 && outs.value(tag) == 1; };

    std::vector<LineRecord> made;
    QSet<QPair<QString, QString>> joined; // pairs joined by a new line, either way
    const Line_Collection &all = chart.theLineCollection;
    for (const cLine *l : lines) {
        const QString source = l->sFrom();
        if (deleted.contains(source) || !deleted.contains(l->sTo()) || !bridged(l->sTo()))
            continue;
        // Follow the chain of bridged blocks to the first block that stays.
        QString at = l->sTo();
        QSet<QString> seen;
        while (deleted.contains(at) && bridged(at) && !seen.contains(at)) {
            seen.insert(at);
            at = outLine.value(at)->sTo();
        }
        if (deleted.contains(at) || at == source)
            continue; // the chain ends in a block that goes, or back where it began
        // Two blocks are joined at most once, as the connect command has it.
        if (all.joins(source, at) || joined.contains({source, at}) || joined.contains({at, source}))
            continue;
        joined.insert({source, at});
        made.push_back(LineRecord{-1, 0, source, at, l->sCaption()});
    }
    return made;
}

bool DeleteWithLines::apply(Chart &chart)
{
    Block_Collection &blocks = chart.theBlockCollection;
    QSet<QString> tags;
    m_blocks.clear();
    m_lines.clear();
    m_joins.clear();
    for (const QString &tag : std::as_const(m_tags)) {
        const cBlock *block = blocks.item(tag);
        if (!block || tags.contains(block->TagID()))
            continue;
        tags.insert(block->TagID());
        m_blocks.push_back(BlockRecord{block->state(), blocks.positionOf(block), block->elementIndex()});
    }
    if (m_blocks.empty())
        return false;
    std::sort(m_blocks.begin(), m_blocks.end(),
              [](const BlockRecord &a, const BlockRecord &b) { return a.position < b.position; });
    const std::vector<cLine *> &lines = chart.theLineCollection.lines();
    for (int i = 0; i < int(lines.size()); ++i) {
        const cLine *l = lines[size_t(i)];
        if (tags.contains(l->sFrom()) || tags.contains(l->sTo()))
            m_lines.push_back(LineRecord{i, l->elementIndex(), l->sFrom(), l->sTo(), l->sCaption()});
    }
    if (m_join)
        m_joins = bridges(chart);
    removeAll(chart);
    Line_Collection &all = chart.theLineCollection;
    for (LineRecord &j : m_joins) {
        QString error;
        cLine *made = all.AddLine(j.from, j.to, j.caption, &error);
        j.position = made ? all.positionOf(made) : all.Count() - 1;
        j.element = made ? made->elementIndex() : 0;
    }
    return true;
}

void DeleteWithLines::removeAll(Chart &chart)
{
    Line_Collection &lines = chart.theLineCollection;
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
        lines.Remove(it->position + 1);
    Block_Collection &blocks = chart.theBlockCollection;
    for (auto it = m_blocks.rbegin(); it != m_blocks.rend(); ++it) {
        if (it->element > 0)
            blocks.removeShape(it->element);
        else
            blocks.Remove(it->state.tag); // no canvas elements: the entry only
    }
}

void DeleteWithLines::undo(Chart &chart)
{
    Line_Collection &lines = chart.theLineCollection;
    for (auto it = m_joins.rbegin(); it != m_joins.rend(); ++it) {
        const cLine *l = lines.item(it->position + 1);
        if (l && l->sFrom() == it->from && l->sTo() == it->to)
            lines.withdrawLine(it->position);
    }
    // Ascending positions: each goes back where it stood among those before it.
    for (const BlockRecord &b : m_blocks)
        chart.theBlockCollection.restoreShape(b.state, b.position, b.element);
    for (const LineRecord &l : m_lines)
        lines.restoreLine(l.position, l.element, l.from, l.to, l.caption);
}

void DeleteWithLines::redo(Chart &chart)
{
    removeAll(chart);
    for (const LineRecord &j : m_joins)
        chart.theLineCollection.restoreLine(j.position, j.element, j.from, j.to, j.caption);
}

} // namespace brenvo
