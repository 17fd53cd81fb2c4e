// Line caption command.
#include "commands/captionlines.h"

#include "model/chart.h"

namespace brenvo {

CaptionLines::CaptionLines(const QString &first, const QString &second, const QString &caption)
    : m_first(first)
    , m_second(second)
    , m_caption(caption)
{
}

QString CaptionLines::text() const
{
    return QStringLiteral("Προσθήκη ετικέτας σε γραμμή");
}

bool CaptionLines::apply(Chart &chart)
{
    // Starts from an empty record, so undo only ever sees lines found by the latest apply.
    m_changed.clear();
    const Line_Collection &lines = chart.theLineCollection;
    // The scan must finish before AddCaptionToLine runs, because that call overwrites the captions
    // saved here.
    for (int i = 0; i < lines.Count(); ++i) {
        const cLine *l = lines.lines()[size_t(i)];
        const bool between = (l->sFrom() == m_first && l->sTo() == m_second)
                          || (l->sFrom() == m_second && l->sTo() == m_first);
        // With captions "a" and "b" on two matching lines and "b" as the new one, only the first
        // is recorded.
        if (between && l->sCaption() != m_caption)
            m_changed.push_back(Changed{i, l->sCaption()});
    }
    // Lines that already carry the caption still get their labels centred, as the command
    // always did.
    chart.theLineCollection.AddCaptionToLine(m_first, m_second, m_caption);
    return !m_changed.empty();
}

void CaptionLines::undo(Chart &chart)
{
    Line_Collection &lines = chart.theLineCollection;
    for (const Changed &c : m_changed) {
        // Recorded positions count from 0 while item counts from 1, so position 0 is item(1). A
        // position without a line is skipped.
        if (cLine *l = lines.item(c.position + 1)) {
            l->setSCaption(c.oldCaption);
            l->updateLine();
        }
    }
}

void CaptionLines::redo(Chart &chart)
{
    chart.theLineCollection.AddCaptionToLine(m_first, m_second, m_caption);
}

} // namespace brenvo
