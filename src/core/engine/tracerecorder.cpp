// The trace recorder: the engine's steps and the store's changes into a trace log.
#include "engine/tracerecorder.h"

#include "engine/stephistory.h"
#include "engine/tracesink.h"
#include "engine/variablestore.h"
#include "model/actiontable.h"
#include "model/cblock.h"

#include <QFileInfo>

namespace brenvo {

TraceRecorder::TraceRecorder(const VariableStore &store, TraceSink &sink)
    : m_store(store)
    , m_sink(sink)
    , m_log(sink.traceLog())
{
    if (!m_log) {
        // The sink takes each row as it comes: the log need keep only the last one.
        m_ownLog = std::make_unique<TraceLog>(1);
        m_log = m_ownLog.get();
    }
}

TraceRecorder::~TraceRecorder() = default;

void TraceRecorder::runStarted()
{
    if (m_ownLog)
        m_ownLog->clear();
    m_sink.traceCleared(); // a sink keeping the log clears it
    m_touched.clear();
    m_columnOfRow.clear();
    m_columnsStoreRevision = ~quint64(0);
    m_mainFile.clear();
    m_chartRevision = ~quint64(0);
    m_open = false;
    m_openRow = nullptr;
    m_engineSteps = 0;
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

bool TraceRecorder::makesRow(const cBlock &block)
{
    return block.zAction != QLatin1String("INTERSECTION");
}

void TraceRecorder::chartChanged(const Document &doc, quint64 revision)
{
    // Blocks met before may be gone, or others at the same addresses.
    ++m_generation;
    m_chartRevision = revision;
    const QString file = doc.sCurrentFile();
    if (m_engineSteps == 1)
        m_mainFile = file;
    m_calledChart = file != m_mainFile;
    m_chartName = file.isEmpty() ? QString() : QFileInfo(file).completeBaseName();
}

qint32 TraceRecorder::lookUp(const cBlock &block)
{
    const size_t first = slotOf(&block);
    size_t free = first; // where a block not found is kept (the first slot, when none is free)
    for (size_t i = 0; i < kProbes; ++i) {
        const BlockSlot &slot = m_blockSlots[(first + i) % kBlockSlots];
        if (slot.generation != m_generation) {
            free = (first + i) % kBlockSlots;
            break;
        }
        if (slot.block == &block)
            return slot.index;
    }
    qint32 index = -1;
    if (makesRow(block)) {
        TraceLog::Block b;
        b.tag = block.TagID();
        b.chart = m_chartName;
        b.symbol = symbolOf(block);
        b.calledChart = m_calledChart;
        index = m_log->blockIndex(b);
    }
    BlockSlot &slot = m_blockSlots[free];
    slot.block = &block;
    slot.generation = m_generation;
    slot.index = index;
    return index;
}

void TraceRecorder::inputRead(const QString &line)
{
    if (m_open && m_openRow)
        m_log->addText(TraceLog::kInput, line.isNull() ? QStringLiteral("") : line); // null stands for "no input"
}

void TraceRecorder::printed(const QString &text)
{
    if (m_open && m_openRow)
        m_log->addText(TraceLog::kOutput, text);
}

size_t TraceRecorder::lookUpColumn(int storeRow)
{
    const QString &name = m_store.name(storeRow);
    bool added = false;
    const size_t column = m_log->columnOf(name, VariableStore::foldKey(name), &added);
    if (added)
        m_sink.traceColumnAdded(name);
    if (m_columnOfRow.size() <= size_t(storeRow))
        m_columnOfRow.resize(size_t(storeRow) + 1, -1);
    m_columnOfRow[size_t(storeRow)] = int(column);
    return column;
}

inline int TraceRecorder::columnOf(int storeRow)
{
    if (m_columnsStoreRevision != m_store.revision() || m_columnsLogClears != m_log->clears()) {
        // Rows were added or removed since the rows' columns were looked up: look them up again.
        m_columnOfRow.clear();
        m_columnsStoreRevision = m_store.revision();
        m_columnsLogClears = m_log->clears();
    }
    const int column = size_t(storeRow) < m_columnOfRow.size() ? m_columnOfRow[size_t(storeRow)] : -1;
    return column >= 0 ? column : int(lookUpColumn(storeRow));
}

void TraceRecorder::recordChanges()
{
    // The values as the step left them, an integer's text unwritten.
    const int rows = m_store.count();
    for (const int storeRow : m_touched) {
        if (storeRow < 1 || storeRow > rows)
            continue; // a row the step itself removed again
        const int column = columnOf(storeRow);
        double integer = 0;
        if (m_store.pendingIntegerAt(storeRow, integer))
            m_log->addInteger(column, integer, !m_openRow);
        else
            m_log->addText(column, m_store.value(storeRow), !m_openRow);
    }
    m_touched.clear();
}

void TraceRecorder::streamRow()
{
    m_sink.traceRowAdded(m_log->row(m_log->count() - 1));
}

void TraceRecorder::stepTakenBack(const cBlock &block)
{
    if (m_engineSteps == 0)
        return;
    --m_engineSteps;
    m_log->undoAfter(m_engineSteps, makesRow(block));
    // The values now are the store's again; a variable the undone steps made has none.
    const std::vector<QString> &columns = m_log->columns();
    std::vector<TraceValue> now(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        const int storeRow = m_store.findVarRow(columns[c]);
        if (storeRow <= 0)
            continue;
        double integer = 0;
        if (m_store.pendingIntegerAt(storeRow, integer))
            now[c].setInteger(integer);
        else
            now[c].setText(m_store.value(storeRow));
    }
    m_log->settle(now);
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

void TraceRecorder::variableIntegerSetting(int row, double integer, double number, bool numberKnown,
                                           bool numberChecked, bool textPending)
{
    if (m_next)
        m_next->variableNumberChanging(row, number, numberKnown, numberChecked, textPending);
    if (m_open)
        m_log->addInteger(columnOf(row), integer, !m_openRow);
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
