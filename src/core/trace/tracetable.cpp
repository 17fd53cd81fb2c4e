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
    m_rows.clear();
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
    m_rows.push_back(row);
    if (int(m_rows.size()) > m_capacity) {
        m_rows.pop_front();
        ++m_dropped;
    }
    ++m_revision;
}

void TraceTable::traceStepsUndone(qint64 engineSteps)
{
    bool removed = false;
    while (!m_rows.empty() && m_rows.back().engineStep > engineSteps) {
        m_rows.pop_back();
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
    for (const TraceRow &r : m_rows)
        if (!r.input.isNull())
            lines << r.input;
    return lines;
}

QByteArray TraceTable::toCsv(bool changesOnly) const
{
    QByteArray out("\xEF\xBB\xBF");
    out += TraceCsvWriter::line(TraceCsvWriter::header(m_columns));
    for (const TraceRow &r : m_rows)
        out += TraceCsvWriter::line(TraceCsvWriter::rowFields(r, m_columns.size(), changesOnly));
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
    for (const TraceRow &r : m_rows) {
        html += QStringLiteral("<tr>");
        for (const QString &cell : TraceCsvWriter::rowFields(r, m_columns.size(), changesOnly))
            html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

} // namespace brenvo
