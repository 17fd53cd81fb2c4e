// A run's events and their comparison with the solution's.
#include "grading/runevents.h"

#include "engine/tracerow.h"

#include <limits>

namespace brenvo {

// Records the values a chart's variables take during a run, or checks them against such a
// recording as they arrive, and words the first difference in Greek. The trace announces columns
// first and then rows; each row's set cells become events of a variable found by its case-folded
// name. With no reference the events are stored; with one, each is compared at once with the
// solution's value of the same position. finish() then looks for values that never came, so it
// belongs after the last row.
QString Divergence::text() const
{
    switch (kind) {
    case Kind::None:
        return QString();
    case Kind::Value:
        return QStringLiteral("Στο \"%1\" η %2 έγινε %3, η λύση είχε %4").arg(symbol, variable, value, solutionValue);
    case Kind::Extra:
        return QStringLiteral("Στο \"%1\" η %2 έγινε %3, η λύση δεν της έδωσε άλλη τιμή").arg(symbol, variable, value);
    case Kind::Missing:
        if (tag.isEmpty())
            return QStringLiteral("Η %1 δεν πήρε ποτέ τιμή, η λύση της έδωσε %2").arg(variable, solutionValue);
        return QStringLiteral("Μετά το \"%1\" η %2 έμεινε %3, η λύση της έδωσε μετά %4").arg(symbol, variable, value, solutionValue);
    }
    return QString();
}

// The reference is only pointed to: it must outlive this object, and its run must be complete
// before this one starts, since both compare() and finish() read its variables.
RunEvents::RunEvents(const RunEvents *reference)
    : m_reference(reference)
{
}

void RunEvents::traceCleared()
{
    m_columnKeys.clear();
    m_variables.clear();
    m_order = 0;
    m_truncated = false;
    m_blocksRun.clear();
    m_branches.clear();
    m_divergence = Divergence();
}

// The key's position in the list is the trace's column number. Columns whose names differ only in
// case share one Variable, which keeps the first spelling for messages.
void RunEvents::traceColumnAdded(const QString &name)
{
    const QString key = name.toCaseFolded();
    m_columnKeys.push_back(key);
    Variable &v = m_variables[key];
    if (v.name.isEmpty())
        v.name = name;
}

RunEvents::Variable &RunEvents::variableOf(size_t column)
{
    return m_variables[m_columnKeys[column]];
}

void RunEvents::traceRowAdded(const TraceRow &row)
{
    // Rows of called charts are left out of the blocks and branches, but the values they set still
    // count below.
    if (!row.calledChart) {
        m_blocksRun.insert(row.tag);
        // The branches are bits: a decision that went both ways in a loop ends as 1 | 2 = 3.
        if (row.branch != 0)
            m_branches[row.tag] |= row.branch > 0 ? 1 : 2;
    }
    for (size_t c = 0; c < row.set.size() && c < m_columnKeys.size(); ++c) {
        if (!row.set[c])
            continue;
        Variable &v = variableOf(c);
        const QString &value = row.values[c];
        // Setting a variable to the value it holds changes nothing a reader of the run could see.
        if (v.started && v.last == value)
            continue;
        // Compared before count grows, so v.count is still the zero-based position of this value.
        if (m_reference)
            compare(m_columnKeys[c], v, row, value);
        else if (!m_truncated)
            v.values.push_back(Value{value, m_order});
        ++m_order;
        // The value that brings the order to kMaxValues is still stored; the next ones are only
        // counted.
        m_truncated = m_truncated || m_order >= kMaxValues;
        ++v.count;
        v.started = true;
        v.last = value;
        v.lastTag = row.tag;
        v.lastSymbol = row.symbol;
        v.lastChart = row.chart;
        v.lastCalled = row.calledChart;
    }
}

void RunEvents::compare(const QString &key, Variable &v, const TraceRow &row, const QString &value)
{
    // Only the first difference is kept; later ones may just follow from it.
    if (m_divergence.kind != Divergence::Kind::None)
        return;
    const auto solution = m_reference->m_variables.constFind(key);
    if (solution == m_reference->m_variables.constEnd() || solution->count == 0)
        return; // not a variable both charts have
    // If the solution gave 1, 2, 3 and this run 1, 5, the 5 arrives with k = 1 and is held against
    // 2: a Value divergence.
    const size_t k = size_t(v.count);
    if (k < solution->values.size()) {
        if (solution->values[k].value == value)
            return;
        m_divergence.kind = Divergence::Kind::Value;
        m_divergence.solutionValue = solution->values[k].value;
    } else if (m_reference->m_truncated) {
        return; // the solution's values beyond the recording are unknown
    } else {
        m_divergence.kind = Divergence::Kind::Extra;
    }
    m_divergence.variable = v.name;
    m_divergence.tag = row.tag;
    m_divergence.symbol = row.symbol;
    m_divergence.chart = row.chart;
    m_divergence.calledChart = row.calledChart;
    m_divergence.value = value;
    m_divergence.step = row.number;
}

void RunEvents::finish()
{
    if (!m_reference || m_divergence.kind != Divergence::Kind::None)
        return;
    // The variable whose first missing value came earliest in the solution's run.
    qint64 earliest = std::numeric_limits<qint64>::max();
    for (auto s = m_reference->m_variables.constBegin(); s != m_reference->m_variables.constEnd(); ++s) {
        const auto mine = m_variables.constFind(s.key());
        if (mine == m_variables.constEnd() || s->count == 0)
            continue; // the student's chart has no such variable
        const size_t k = size_t(mine->count);
        // Nothing is missing, or a value missing earlier in the solution's run is already held.
        // Orders are unique in a recording, so the hash's iteration order cannot change the
        // outcome.
        if (k >= s->values.size() || s->values[k].order >= earliest)
            continue;
        earliest = s->values[k].order;
        m_divergence.kind = Divergence::Kind::Missing;
        m_divergence.variable = mine->name;
        // Empty when the variable was never set, which makes text() say that it never took a
        // value.
        m_divergence.tag = mine->lastTag;
        m_divergence.symbol = mine->lastSymbol;
        m_divergence.chart = mine->lastChart;
        m_divergence.calledChart = mine->lastCalled;
        m_divergence.value = mine->last;
        m_divergence.solutionValue = s->values[k].value;
        m_divergence.step = 0;
    }
}

} // namespace brenvo
