// The editor's trace table and its CSV and HTML forms.
#include "trace/tracetable.h"

#include "trace/tracecsvwriter.h"

namespace brenvo {

TraceTable::TraceTable(int capacity)
    : m_log(capacity)
{
}

void TraceTable::traceCleared()
{
    m_log.clear();
}

QStringList TraceTable::inputs() const
{
    QStringList lines;
    for (int i = 0; i < count(); ++i) {
        // Rows are read in ascending order because each one is made from the log at the moment of
        // the call. The input is tested for null, not for empty, so a blank line that was read
        // keeps its place in the list, while a row without an input is passed over.
        const TraceRow r = row(i);
        if (!r.input.isNull())
            lines << r.input;
    }
    return lines;
}

QByteArray TraceTable::toCsv(bool changesOnly) const
{
    QByteArray out("\xEF\xBB\xBF");
    out += TraceCsvWriter::line(TraceCsvWriter::header(columns()));
    // The column count is the one at the time of export, the same that made the header above, so a
    // row recorded before the last variable appeared is also laid out over the full set of
    // columns.
    for (int i = 0; i < count(); ++i)
        out += TraceCsvWriter::line(TraceCsvWriter::rowFields(row(i), columns().size(), changesOnly));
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
    if (dropped() > 0)
        html += QStringLiteral("<p>Παραλείφθηκαν %1 προηγούμενες γραμμές.</p>\n").arg(dropped());
    html += QStringLiteral("<table>\n<tr>");
    for (const QString &h : TraceCsvWriter::header(columns()))
        html += QStringLiteral("<th>%1</th>").arg(h.toHtmlEscaped());
    html += QStringLiteral("</tr>\n");
    for (int i = 0; i < count(); ++i) {
        html += QStringLiteral("<tr>");
        // The cells are the plain texts of rowFields(), escaped for HTML only; the CSV quoting and
        // apostrophe of field() would show up here as stray characters.
        for (const QString &cell : TraceCsvWriter::rowFields(row(i), columns().size(), changesOnly))
            html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

} // namespace brenvo
