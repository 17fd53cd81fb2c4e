// Where a trace recorder hands its rows: the editor's table (which keeps the log they are made
// from), the streamed CSV of brenvo-run, the grader's run events.
#pragma once

#include <QString>

namespace brenvo {

class TraceLog;
struct TraceRow;

class TraceSink
{
public:
    virtual ~TraceSink() = default;
    // A run began: the rows and columns of an earlier one are gone.
    virtual void traceCleared() = 0;
    // A variable got its column (the columns are in the order of first assignment).
    virtual void traceColumnAdded(const QString &name) = 0;
    // A row was completed.
    virtual void traceRowAdded(const TraceRow &row) = 0;
    // A step was taken back: the rows of engine steps after `engineSteps` are undone.
    virtual void traceStepsUndone(qint64 engineSteps) = 0;
    // The log the sink keeps the run in, when it keeps one (and makes its rows from it when
    // they are read): the recorder then writes into it and hands the sink no row.
    virtual TraceLog *traceLog() { return nullptr; }
};

} // namespace brenvo
