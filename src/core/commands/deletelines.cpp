// Line deletion command.
#include "commands/deletelines.h"

#include "model/chart.h"

namespace brenvo {

DeleteLines::DeleteLines(const QString &first, const QString &second)
    : m_first(first)
    , m_second(second)
{
}

QString DeleteLines::text() const
{
    return QStringLiteral("Διαγραφή γραμμής");
}

bool DeleteLines::apply(Chart &chart)
{
    // This is the only refusal with a message; two named blocks without a common line return false
    // silently further down.
    if (m_first.isEmpty() || m_second.isEmpty()) {
        chart.report(QStringLiteral("Δεν είναι εφικτός ο προσδιορισμός της γραμμής που θέλετε να διαγραφεί."));
        return false;
    }
    m_removed.clear();
    const Line_Collection &lines = chart.theLineCollection;
    // For A to B at 0, C to D at 1 and B to A at 2, this records positions 0 and 2, in ascending
    // order as undo needs.
    for (int i = 0; i < lines.Count(); ++i) {
        const cLine *l = lines.lines()[size_t(i)];
        if ((l->sFrom() == m_first && l->sTo() == m_second) || (l->sFrom() == m_second && l->sTo() == m_first))
            m_removed.push_back(Removed{i, l->elementIndex(), l->sFrom(), l->sTo(), l->sCaption()});
    }
    if (m_removed.empty())
        return false;
    // The first deletion runs through redo, so both take the same path. It must follow the scan,
    // which reads ends and captions from the live lines.
    redo(chart);
    return true;
}

void DeleteLines::undo(Chart &chart)
{
    // Ascending positions: each line goes back where it stood among those before it.
    for (const Removed &r : m_removed)
        chart.theLineCollection.restoreLine(r.position, r.element, r.from, r.to, r.caption);
}

void DeleteLines::redo(Chart &chart)
{
    chart.theLineCollection.deleteLinesBetween(m_first, m_second);
}

} // namespace brenvo
