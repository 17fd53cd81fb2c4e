// The trace recorder: rows from the engine's steps and the store's changes.
#include "engine/tracerecorder.h"

#include "engine/variablestore.h"
#include "model/actiontable.h"
#include "model/cblock.h"
#include "engine/tracesink.h"

#include <QFileInfo>

namespace brenvo {

TraceRecorder::TraceRecorder(const VariableStore &store, TraceSink &sink)
    : m_store(store)
    , m_sink(sink)
{
}

void TraceRecorder::runStarted()
{
    m_columns.clear();
    m_columnByKey.clear();
    m_columnOfRow.clear();
    m_rowsRevision = ~quint64(0);
    m_current.clear();
    m_touched.clear();
    m_mainFile.clear();
    m_symbols.clear();
    m_symbolsRevision = ~quint64(0);
    m_open = false;
    m_engineSteps = 0;
    m_rows = 0;
    m_stepHadRow.clear();
    m_sink.traceCleared();
}

QString TraceRecorder::symbolOf(const cBlock &block)
{
    // Derived as the canvas derives it, since a chart loaded without a canvas has no captions.
    bool derived = false;
    const QString fromAction = cBlock::captionOf(block.zAction, block.zParam1, block.zParam2, block.zParam3, &derived);
    const ActionKind kind = ActionTable::kindOf(block.zAction);
    QString up;
    if (kind == ActionKind::Input)
        up = QStringLiteral("Διάβασε ");
    else if (kind == ActionKind::Output)
        up = QStringLiteral("Εμφάνισε ");
    return (up + (derived ? fromAction : block.sCaption())).simplified();
}

void TraceRecorder::beginStep(const cBlock &block, const QString &chartFile, quint64 chartRevision)
{
    if (m_engineSteps == 0)
        m_mainFile = chartFile;
    ++m_engineSteps;
    m_open = true;
    m_called = false;
    m_touched.clear();
    m_junction = block.zAction == QLatin1String("INTERSECTION");
    if (m_junction)
        return;
    m_row.engineStep = m_engineSteps;
    m_row.tag = block.TagID();
    m_row.calledChart = chartFile != m_mainFile;
    if (chartFile != m_chartFile) {
        m_chartFile = chartFile;
        m_chartName = chartFile.isEmpty() ? QString() : QFileInfo(chartFile).completeBaseName();
    }
    m_row.chart = m_chartName;
    if (chartRevision != m_symbolsRevision) {
        m_symbols.clear();
        m_symbolsRevision = chartRevision;
    }
    auto symbol = m_symbols.find(&block);
    if (symbol == m_symbols.end())
        symbol = m_symbols.insert(&block, symbolOf(block));
    m_row.symbol = *symbol;
    m_row.condition.clear();
    m_row.branch = 0;
    m_row.input.clear();
    m_row.output.clear();
}

void TraceRecorder::branchTaken(bool yes)
{
    if (m_open && !m_junction) {
        m_row.condition = m_row.symbol + (yes ? QStringLiteral(": Ναι") : QStringLiteral(": Όχι"));
        m_row.branch = yes ? 1 : -1;
    }
}

void TraceRecorder::inputRead(const QString &line)
{
    if (m_open && !m_junction)
        m_row.input = line.isNull() ? QStringLiteral("") : line; // null stands for "no input"

}

void TraceRecorder::printed(const QString &text)
{
    if (!m_open || m_junction)
        return;
    if (!m_row.output.isEmpty())
        m_row.output += QLatin1Char(' ');
    m_row.output += text;
}

void TraceRecorder::chartCalled()
{
    m_called = true;
}

size_t TraceRecorder::columnOf(int storeRow)
{
    if (m_rowsRevision != m_store.revision()) {
        m_rowsRevision = m_store.revision();
        m_columnOfRow.clear();
    }
    if (size_t(storeRow) < m_columnOfRow.size() && m_columnOfRow[size_t(storeRow)] != 0)
        return m_columnOfRow[size_t(storeRow)] - 1;
    if (m_columnOfRow.size() <= size_t(storeRow))
        m_columnOfRow.resize(size_t(storeRow) + 1, 0);
    const QString &name = m_store.name(storeRow);
    const QString key = VariableStore::foldKey(name);
    const auto found = m_columnByKey.constFind(key);
    if (found != m_columnByKey.cend()) {
        m_columnOfRow[size_t(storeRow)] = *found + 1;
        return *found;
    }
    const size_t column = m_columns.size();
    m_columnOfRow[size_t(storeRow)] = column + 1;
    m_columns.push_back(name);
    m_columnByKey.insert(key, column);
    m_current.emplace_back();
    m_sink.traceColumnAdded(name);
    return column;
}

void TraceRecorder::endStep()
{
    if (!m_open)
        return;
    m_open = false;
    // The columns the step set, straight into the row (its storage is reused step after step).
    std::vector<bool> &set = m_row.set;
    set.assign(m_columns.size(), false);
    for (const int storeRow : m_touched) {
        if (storeRow < 1 || storeRow > m_store.count())
            continue; // a row the step itself removed again
        const size_t column = columnOf(storeRow);
        m_current[column] = m_store.value(storeRow);
        if (set.size() <= column)
            set.resize(column + 1, false);
        set[column] = true;
    }
    m_touched.clear();
    const bool row = !m_junction;
    if (m_next)
        m_stepHadRow.push_back(row);
    if (!row)
        return;
    m_row.number = ++m_rows;
    if (m_called) {
        // The call's row stands for the jump into the other chart; its values appear in the
        // rows of the called chart.
        m_row.values.assign(m_columns.size(), QString());
        m_row.set.assign(m_columns.size(), false);
    } else {
        m_row.values = m_current;
        set.resize(m_columns.size(), false);
    }
    m_sink.traceRowAdded(m_row);
}

void TraceRecorder::stepTakenBack()
{
    if (m_engineSteps == 0)
        return;
    --m_engineSteps;
    if (size_t(m_engineSteps) < m_stepHadRow.size()) {
        if (m_stepHadRow[size_t(m_engineSteps)])
            --m_rows;
        m_stepHadRow.resize(size_t(m_engineSteps));
    }
    // The values now are the store's again; a variable the undone steps made has none.
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const int storeRow = m_store.findVarRow(m_columns[c]);
        m_current[c] = storeRow > 0 ? m_store.value(storeRow) : QString();
    }
    m_sink.traceStepsUndone(m_engineSteps);
}

void TraceRecorder::variableChanging(int row, const SavedVariable &saved)
{
    if (m_open)
        m_touched.push_back(row);
    if (m_next)
        m_next->variableChanging(row, saved);
}

void TraceRecorder::variableNumberChanging(int row, double number, bool numberKnown, bool numberChecked,
                                           bool textPending)
{
    if (m_open)
        m_touched.push_back(row);
    if (m_next)
        m_next->variableNumberChanging(row, number, numberKnown, numberChecked, textPending);
}

void TraceRecorder::variableAdding(int rows)
{
    if (m_open)
        m_touched.push_back(rows + 1);
    if (m_next)
        m_next->variableAdding(rows);
}

void TraceRecorder::stackPointerChanging(int sp, int markRow)
{
    if (m_next)
        m_next->stackPointerChanging(sp, markRow);
}

void TraceRecorder::stackCellChanging(int row, const QString &text)
{
    if (m_next)
        m_next->stackCellChanging(row, text);
}

} // namespace brenvo
