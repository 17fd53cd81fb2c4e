// A trace table held in memory for the editor: the last rows of the run (up to a capacity,
// counting the earlier ones it dropped) and the variables' columns. A view asks for revision()
// at its own pace instead of hearing of every row.
#pragma once

#include "engine/tracerow.h"
#include "engine/tracesink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace brenvo {

class TraceTable : public TraceSink
{
public:
    static constexpr int kDefaultCapacity = 10000;
    explicit TraceTable(int capacity = kDefaultCapacity);

    int count() const { return int(m_rows.size()); }
    const TraceRow &row(int i) const { return m_rows[size_t(i)]; }
    // Rows dropped from the front to stay within the capacity.
    qint64 dropped() const { return m_dropped; }
    const std::vector<QString> &columns() const { return m_columns; }
    // Changes with every change of the table.
    quint64 revision() const { return m_revision; }
    // Changes only when rows went away other than from the front (a new run, a step back) or
    // a column was added: a view must then be made again, not just extended.
    quint64 layoutRevision() const { return m_layoutRevision; }

    // The lines the run's input blocks read, in order (of the rows kept).
    QStringList inputs() const;
    // The table as CSV (UTF-8 with a byte-order mark, CR LF), as brenvo-run --trace writes it.
    QByteArray toCsv(bool changesOnly) const;
    // The table as a self-contained HTML page (no scripts): the chart's name and the input
    // given above it.
    QString toHtml(const QString &chartName, const QString &input, bool changesOnly) const;

    // TraceSink
    void traceCleared() override;
    void traceColumnAdded(const QString &name) override;
    void traceRowAdded(const TraceRow &row) override;
    void traceStepsUndone(qint64 engineSteps) override;

private:
    int m_capacity;                   // rows kept at most
    std::deque<TraceRow> m_rows;      // the rows kept, oldest first
    qint64 m_dropped = 0;             // rows dropped from the front
    std::vector<QString> m_columns;   // variables, in order of first assignment
    quint64 m_revision = 0;           // see revision()
    quint64 m_layoutRevision = 0;     // see layoutRevision()
};

} // namespace brenvo
