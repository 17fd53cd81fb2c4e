// The editor's trace table and its CSV and HTML forms.
#include "trace/tracetable.h"

#include "trace/tracecsvwriter.h"

namespace brenvo {

TraceTable::TraceTable(int capacity)
    : m_capacity(capacity > 0 ? capacity : 1)
{
}

void TraceTable::traceCleared()
{
    m_first = 0;
    m_count = 0;
    m_columns.clear();
    m_dropped = 0;
    ++m_revision;
    ++m_layoutRevision;
}

void TraceTable::traceColumnAdded(const QString &name)
{
    m_columns.push_back(name);
    ++m_revision;
    ++m_layoutRevision;
}

void TraceTable::traceRowAdded(const TraceRow &row)
{
    if (m_count < m_capacity) {
        // The ring has wrapped only once all its slots were made.
        const size_t slot = (m_first + size_t(m_count)) % size_t(m_capacity);
        if (slot < m_rows.size())
            m_rows[slot] = row;
        else
            m_rows.push_back(row);
        ++m_count;
    } else {
        // Full: the newest row takes the oldest one's slot.
        m_rows[m_first] = row;
        m_first = (m_first + 1) % m_rows.size();
        ++m_dropped;
    }
    ++m_revision;
}

void TraceTable::traceStepsUndone(qint64 engineSteps)
{
    bool removed = false;
    while (m_count > 0 && row(m_count - 1).engineStep > engineSteps) {
        --m_count;
        removed = true;
    }
    if (removed) {
        ++m_revision;
        ++m_layoutRevision;
    }
}

QStringList TraceTable::inputs() const
{
    QStringList lines;
    for (int i = 0; i < m_count; ++i)
        if (!row(i).input.isNull())
            lines << row(i).input;
    return lines;
}

QByteArray TraceTable::toCsv(bool changesOnly) const
{
    QByteArray out("\xEF\xBB\xBF");
    out += TraceCsvWriter::line(TraceCsvWriter::header(m_columns));
    for (int i = 0; i < m_count; ++i)
        out += TraceCsvWriter::line(TraceCsvWriter::rowFields(row(i), m_columns.size(), changesOnly));
    return out;
}

QString TraceTable::toHtml(const QString &chartName, const QString &input, bool changesOnly) const
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"el\"><head><meta charset=\"utf-8\">"
                                  "<title>Πίνακας τιμών: %1</title>"
                                  "<style>body{font-family:sans-serif}table{border-collapse:collapse}"
                                  "th,td{border:1px solid #444;padding:2px 6px;text-align:left}"
                                  "th{background:#eee}</style></head><body>\n")
                       .arg(chartName.toHtmlEscaped());
    html += QStringLiteral("<h1>Πίνακας τιμών: %1</h1>\n").arg(chartName.toHtmlEscaped());
    if (!input.isEmpty())
        html += QStringLiteral("<p>Είσοδος: %1</p>\n").arg(input.toHtmlEscaped());
    if (m_dropped > 0)
        html += QStringLiteral("<p>Παραλείφθηκαν %1 προηγούμενες γραμμές.</p>\n").arg(m_dropped);
    html += QStringLiteral("<table>\n<tr>");
    for (const QString &h : TraceCsvWriter::header(m_columns))
        html += QStringLiteral("<th>%1</th>").arg(h.toHtmlEscaped());
    html += QStringLiteral("</tr>\n");
    for (int i = 0; i < m_count; ++i) {
        html += QStringLiteral("<tr>");
        for (const QString &cell : TraceCsvWriter::rowFields(row(i), m_columns.size(), changesOnly))
            html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

} // namespace brenvo
