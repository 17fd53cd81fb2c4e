// A trace table held in memory for the editor: the last rows of the run (up to a capacity,
// counting the earlier ones it dropped) and the variables' columns. The recorder writes the
// run into the table's log, and a row is made only when it is read (a view reads the rows it
// shows, an export all of them), so that a fast run pays only for the log. A view asks for
// revision() at its own pace instead of hearing of every row.
#pragma once

#include "engine/tracelog.h"
#include "engine/tracerow.h"
#include "engine/tracesink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace brenvo {

class TraceTable : public TraceSink
{
public:
    static constexpr int kDefaultCapacity = 10000;
    explicit TraceTable(int capacity = kDefaultCapacity);

    int count() const { return m_log.count(); }
    // Row i (0 = the oldest kept), made now: reading the rows in order is cheapest.
    TraceRow row(int i) const { return m_log.row(i); }
    // Row i without its values (values and set empty), made without reading the rows before it.
    TraceRow rowHead(int i) const { return m_log.rowHead(i); }
    // Rows dropped from the front to stay within the capacity.
    qint64 dropped() const { return m_log.dropped(); }
    const std::vector<QString> &columns() const { return m_log.columns(); }
    // Changes with every change of the table.
    quint64 revision() const { return m_log.revision(); }
    // Changes only when rows went away other than from the front (a new run, a step back) or
    // a column was added: a view must then be made again, not just extended.
    quint64 layoutRevision() const { return m_log.layoutRevision(); }

    // The lines the run's input blocks read, in order (of the rows kept).
    QStringList inputs() const;
    // The table as CSV (UTF-8 with a byte-order mark, CR LF), as brenvo-run --trace writes it.
    QByteArray toCsv(bool changesOnly) const;
    // The table as a self-contained HTML page (no scripts): the chart's name and the input
    // given above it.
    QString toHtml(const QString &chartName, const QString &input, bool changesOnly) const;

    // TraceSink: the recorder writes into the log (columns, rows and steps taken back alike).
    void traceCleared() override;
    void traceColumnAdded(const QString &) override {}
    void traceRowAdded(const TraceRow &) override {}
    void traceStepsUndone(qint64) override {}
    TraceLog *traceLog() override { return &m_log; }

private:
    TraceLog m_log; // the run, the last rows of it kept
};

} // namespace brenvo
