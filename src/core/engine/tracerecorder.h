// Writes a run down as a trace table: told by the engine when a step begins and ends, what a
// decision chose and what an output block printed, and by the variable store (as its change
// journal, passing every change on to the step history when there is one) which variables a
// step set. It records each step as a few facts into a trace log (the sink's own, which then
// makes its rows only when they are read, or one of its own whose every row it hands the sink
// at once), so that recording costs a delay-0 run little.
#pragma once

#include "engine/changejournal.h"
#include "engine/tracelog.h"
#include "project/document.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace brenvo {

class cBlock;
class StepHistory;
class TraceSink;
class VariableStore;

class TraceRecorder : public ChangeJournal
{
public:
    TraceRecorder(const VariableStore &store, TraceSink &sink);
    ~TraceRecorder() override;

    // The step history every change is passed on to; nullptr: none.
    void setNext(StepHistory *next) { m_next = next; }

    // --- Told by the engine ---
    // A run starts: columns and rows begin anew.
    void runStarted();
    // A step of `block` of doc's chart begins. Inline: a run at delay 0 calls it millions of
    // times a second.
    void beginStep(const cBlock &block, const Document &doc)
    {
        ++m_engineSteps;
        m_open = true;
        m_touched.clear();
        const quint64 revision = doc.theBlockCollection.revision();
        if (revision != m_chartRevision)
            chartChanged(doc, revision);
        // Its first slot, or (when another block of the loop took that) the next one.
        const size_t first = slotOf(&block);
        const BlockSlot *slot = &m_blockSlots[first];
        if (slot->block != &block || slot->generation != m_generation)
            slot = &m_blockSlots[(first + 1) % kBlockSlots];
        const qint32 index = slot->block == &block && slot->generation == m_generation ? slot->index : lookUp(block);
        if (index < 0) {
            m_openRow = nullptr; // a junction: no row
            return;
        }
        // Filled in where it is kept: a row copied right after being built stalls on its stores.
        TraceLog::Row &row = m_log->openRow();
        row.engineStep = m_engineSteps;
        row.block = index;
        row.branch = 0;
        row.called = false;
        m_openRow = &row;
    }
    // The decision of the step took its "Ναι" branch (yes) or its "Όχι" branch.
    void branchTaken(bool yes)
    {
        if (m_open && m_openRow)
            m_openRow->branch = yes ? 1 : -1;
    }
    // The input block of the step read the line.
    void inputRead(const QString &line);
    // The output block of the step printed the text.
    void printed(const QString &text);
    // The step called another chart: its row holds no value.
    void chartCalled()
    {
        if (m_open && m_openRow)
            m_openRow->called = true;
    }
    // The step is over: its row (unless the block is a junction) is recorded.
    void endStep()
    {
        if (!m_open)
            return;
        m_open = false;
        if (!m_touched.empty())
            recordChanges();
        if (!m_openRow)
            return;
        m_openRow->changesEnd = m_log->changeSerial();
        m_openRow = nullptr;
        m_log->commitRow();
        if (m_ownLog)
            streamRow();
    }
    // The last step, of `block`, was taken back.
    void stepTakenBack(const cBlock &block);

    // Steps of this run recorded (and not taken back).
    qint64 engineSteps() const { return m_engineSteps; }
    // The variables' names, by column.
    const std::vector<QString> &columns() const { return m_log->columns(); }

    // The Σύμβολο text of a block: its captions as the canvas shows it, joined on one line.
    static QString symbolOf(const cBlock &block);

    // ChangeJournal
    void variableChanging(int row, const SavedVariable &saved) override;
    void variableNumberChanging(int row, double number, bool numberKnown, bool numberChecked,
                                bool textPending) override;
    // The new integer goes into the log at once, not read from the store when the step ends.
    void variableIntegerSetting(int row, double integer, double number, bool numberKnown, bool numberChecked,
                                bool textPending) override;
    void variableAdding(int rows) override;
    void stackPointerChanging(int sp, int markRow) override;
    void stackCellChanging(int row, const QString &text) override;

private:
    // Which block a recent step executed, and its row description (-1: a junction).
    struct BlockSlot {
        const cBlock *block = nullptr;
        quint64 generation = 0; // valid while m_generation holds it
        qint32 index = -1;
    };
    static constexpr size_t kBlockSlots = 256;
    static constexpr size_t kProbes = 8; // slots a block may be found in, from slotOf() on
    static size_t slotOf(const cBlock *block)
    {
        return size_t((quint64(reinterpret_cast<quintptr>(block)) * 0x9E3779B97F4A7C15ull) >> 56);
    }
    // Whether a step of the block makes a row (all but a junction's do).
    static bool makesRow(const cBlock &block);
    // The chart is another (a call, a return) or was changed: the blocks met are looked up anew.
    void chartChanged(const Document &doc, quint64 revision);
    // The row description of a block not in its first slot (-1: a junction): found in the
    // slots after it, or made and kept in the first free one.
    qint32 lookUp(const cBlock &block);
    // The values the open step set, into the log.
    void recordChanges();
    // The column of a store row's variable, made when the variable has none yet; kept in
    // m_columnOfRow.
    size_t lookUpColumn(int storeRow);
    // The same through m_columnOfRow, emptied first when the store's rows or the log's columns
    // changed since it was filled.
    int columnOf(int storeRow);
    // Hands the row just recorded to the sink.
    void streamRow();

    const VariableStore &m_store;  // read after each step for the values set
    TraceSink &m_sink;             // receives the rows, or keeps the log
    std::unique_ptr<TraceLog> m_ownLog; // the log when the sink keeps none: only the last rows
    TraceLog *m_log;               // where the steps are recorded
    StepHistory *m_next = nullptr; // the step history (its journal calls are then direct)
    std::vector<int> m_touched;    // store rows the open step set (may repeat)
    std::vector<int> m_columnOfRow; // by store row: its column (-1: not looked up yet)
    quint64 m_columnsStoreRevision = ~quint64(0); // the store revision m_columnOfRow belongs to
    quint64 m_columnsLogClears = ~quint64(0); // the log's clears() it belongs to
    QString m_mainFile;            // the file the run began in
    bool m_open = false;           // a step is being recorded
    qint64 m_engineSteps = 0;      // steps begun in this run
    TraceLog::Row *m_openRow = nullptr; // the open step's row in the log (nullptr: none, a junction's step)
    std::array<BlockSlot, kBlockSlots> m_blockSlots{}; // recent blocks, by slotOf()
    quint64 m_generation = 1;      // the chart state m_blockSlots entries must hold
    quint64 m_chartRevision = ~quint64(0); // the chart revision of m_generation
    QString m_chartName;           // the chart's name without folder and extension
    bool m_calledChart = false;    // the chart is not the one the run began in
};

} // namespace brenvo
