// Writes a run down as a trace table: told by the engine when a step begins and ends, what a
// decision chose and what an output block printed, and by the variable store (as its change
// journal, passing every change on to the step history when there is one) which variables a
// step set. Each completed row goes to a sink.
#pragma once

#include "engine/changejournal.h"
#include "engine/tracerow.h"

#include <QHash>
#include <QString>
#include <vector>

namespace brenvo {

class cBlock;
class TraceSink;
class VariableStore;

class TraceRecorder : public ChangeJournal
{
public:
    TraceRecorder(const VariableStore &store, TraceSink &sink);

    // The journal every change is passed on to (the step history); nullptr: none.
    void setNext(ChangeJournal *next) { m_next = next; }

    // --- Told by the engine ---
    // A run starts: columns and rows begin anew.
    void runStarted();
    // A step of `block` begins in the chart of file `chartFile` (empty for an untitled chart);
    // chartRevision is its block collection's revision, which tells whether blocks met before
    // are still the same objects.
    void beginStep(const cBlock &block, const QString &chartFile, quint64 chartRevision);
    // The decision of the step took its "Ναι" branch (yes) or its "Όχι" branch.
    void branchTaken(bool yes);
    // The input block of the step read the line.
    void inputRead(const QString &line);
    // The output block of the step printed the text.
    void printed(const QString &text);
    // The step called another chart: its row holds no value.
    void chartCalled();
    // The step is over: its row (unless the block is a junction) goes to the sink.
    void endStep();
    // The last step was taken back.
    void stepTakenBack();

    // Steps of this run recorded (and not taken back).
    qint64 engineSteps() const { return m_engineSteps; }
    // The variables' names, by column.
    const std::vector<QString> &columns() const { return m_columns; }

    // The Σύμβολο text of a block: its captions as the canvas shows them, joined on one line.
    static QString symbolOf(const cBlock &block);

    // ChangeJournal
    void variableChanging(int row, const SavedVariable &saved) override;
    void variableNumberChanging(int row, double number, bool numberKnown, bool numberChecked,
                                bool textPending) override;
    void variableAdding(int rows) override;
    void stackPointerChanging(int sp, int markRow) override;
    void stackCellChanging(int row, const QString &text) override;

private:
    // The column of the store row's variable, made when the variable has none yet.
    size_t columnOf(int storeRow);

    const VariableStore &m_store;  // read after each step for the values set
    TraceSink &m_sink;             // receives the rows
    ChangeJournal *m_next = nullptr; // the step history's journal
    std::vector<QString> m_columns; // names in order of first assignment
    QHash<QString, size_t> m_columnByKey; // folded name -> column
    // By store row: its column plus one (0: not yet looked up), while the store's structure
    // stays; folding a long name step after step would cost as much as the name is long.
    std::vector<size_t> m_columnOfRow;
    quint64 m_rowsRevision = ~quint64(0); // the store's revision m_columnOfRow belongs to
    std::vector<QString> m_current; // by column: the value now
    std::vector<int> m_touched;    // store rows the open step set (may repeat)
    QString m_mainFile;            // the file the run began in
    bool m_open = false;           // a step is being recorded
    bool m_junction = false;       // the open step's block is a junction (no row)
    bool m_called = false;         // the open step called a chart
    qint64 m_engineSteps = 0;      // steps begun in this run
    int m_rows = 0;                // rows made in this run (and not taken back)
    std::vector<bool> m_stepHadRow; // by engine step, kept only while steps can be taken back
    TraceRow m_row;                // the open step's row
    QHash<const cBlock *, QString> m_symbols; // the blocks' Σύμβολο texts, while m_symbolsRevision holds
    quint64 m_symbolsRevision = ~quint64(0); // the chart revision m_symbols belong to
    QString m_chartFile;           // the file m_chartName was made of
    QString m_chartName;           // its name without folder and extension
};

} // namespace brenvo
