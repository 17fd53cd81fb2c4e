// What one run of a chart did, heard as the rows of a trace table: the values each variable took
// (a value equal to the one it held is no event), the blocks of the main chart that ran and the
// branches its decisions took. Heard against the recorded run of the pack's solution on the same
// input it finds the first step where a variable both runs set took another value.
#pragma once

#include "engine/tracesink.h"
#include "grading/divergence.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <vector>

namespace brenvo {

class RunEvents : public TraceSink
{
public:
    // The most values a recording keeps in all; later ones are not compared.
    static constexpr int kMaxValues = 200000;

    // reference: the solution's recorded run to compare with (null: this run is recorded).
    explicit RunEvents(const RunEvents *reference = nullptr);

    // After the run: a variable the run left with fewer values than the solution gave it.
    void finish();
    // The first parting from the reference (kind None when there was none).
    const Divergence &divergence() const { return m_divergence; }

    // Tags of the main chart's blocks that ran.
    const QSet<QString> &blocksRun() const { return m_blocksRun; }
    // Per decision tag of the main chart: 1 "Ναι" taken, 2 "Όχι" taken, 3 both.
    const QHash<QString, int> &branches() const { return m_branches; }

    // TraceSink
    void traceCleared() override;
    void traceColumnAdded(const QString &name) override;
    void traceRowAdded(const TraceRow &row) override;
    void traceStepsUndone(qint64) override {}

private:
    struct Value {
        QString value;
        qint64 order = 0; // its place among all the recorded values of the run
    };
    struct Variable {
        QString name;               // as the chart writes it
        std::vector<Value> values;  // recorded: every value it took; compared: unused
        int count = 0;              // values it took
        QString last;               // the value it holds
        QString lastTag, lastSymbol, lastChart; // the block that set it last, and its chart
        bool lastCalled = false;    // that chart was a called one
        bool started = false;       // it has a value
    };
    Variable &variableOf(size_t column);
    // Compares the value the variable of folded name key took with the solution's.
    void compare(const QString &key, Variable &v, const TraceRow &row, const QString &value);

    const RunEvents *m_reference;
    std::vector<QString> m_columnKeys;     // folded names, by trace column
    QHash<QString, Variable> m_variables;  // folded name -> its events
    qint64 m_order = 0;                    // values recorded so far
    bool m_truncated = false;              // kMaxValues reached: later values are not kept
    QSet<QString> m_blocksRun;
    QHash<QString, int> m_branches;
    Divergence m_divergence;
};

} // namespace brenvo
