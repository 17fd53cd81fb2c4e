// A run written down compactly, for a trace table whose rows are made only when they are read.
// Per row it keeps the block (an index into the blocks met), the run's step, the branch a
// decision took and whether the step called a chart; per change the column and the value as
// the variable store held it (an integer's text is written only when a row is read), or the
// text an output block printed or an input block read. It keeps the last `capacity` rows,
// counting the ones it dropped, and the values before its oldest change, so that each row can
// be made in either view. Recording is inline: a run at delay 0 records millions of steps a
// second.
#pragma once

#include "engine/tracerow.h"

#include <QHash>
#include <QString>
#include <vector>

namespace brenvo {

// A value as the variable store holds it: a text, or an integer whose text is still to be written.
struct TraceValue {
    QString text;         // the text; null while pending, and when the variable was never set
    double integer = 0;   // while pending: the integer
    bool pending = false; // the text is that of `integer`, not yet written

    void setText(const QString &t)
    {
        text = t;
        pending = false;
    }
    void setInteger(double v)
    {
        if (!text.isNull())
            text = QString();
        integer = v;
        pending = true;
    }
    // The text, written now when pending (and kept).
    const QString &written();
    // Whether both stand for the same text (a null text equals only a null one).
    bool sameAs(const TraceValue &other) const;
};

class TraceLog
{
public:
    // What a row shows of its block.
    struct Block {
        QString tag;              // TagID
        QString chart;            // the chart's name (file name without extension)
        QString symbol;           // the Σύμβολο text
        bool calledChart = false; // the block belongs to a chart the run called
    };
    // A row as recorded.
    struct Row {
        qint64 engineStep = 0;    // the run's step that made it
        quint64 changesBegin = 0; // its changes are those of serials changesBegin .. changesEnd - 1
        quint64 changesEnd = 0;
        qint32 block = 0;         // index of its Block
        qint32 number = 0;        // Βήμα (given by addRow)
        qint8 branch = 0;         // 1 "Ναι", -1 "Όχι", 0 not a decision
        bool called = false;      // the step called a chart: the row holds no value
    };
    static constexpr int kOutput = -1; // the column of a change that is text an output block printed
    static constexpr int kInput = -2;  // that of a line an input block read

    explicit TraceLog(int capacity);
    TraceLog(const TraceLog &) = delete;
    TraceLog &operator=(const TraceLog &) = delete;

    // Forgets the run: rows, changes, columns and blocks.
    void clear();
    // Changes with every clear(): indices of columns and blocks handed out before are void.
    quint64 clears() const { return m_clears; }
    // Whether the steps of dropped rows are remembered (a bit a step), so that a step back past
    // them numbers the next rows on correctly; only a run that can step back needs it.
    void setKeepsDroppedSteps(bool on) { m_keepSteps = on; }

    // --- Recording ---

    // The column of the variable (by folded name key), made when it has none; *added says so.
    size_t columnOf(const QString &name, const QString &key, bool *added);
    // The index of a block's row description, kept once however often it comes.
    qint32 blockIndex(const Block &block);
    // The serial the next change gets.
    quint64 changeSerial() const { return m_changes.end(); }
    void addText(int column, const QString &text)
    {
        Change &c = m_changes.push();
        c.column = column;
        c.value.setText(text);
    }
    void addInteger(int column, double integer)
    {
        Change &c = m_changes.push();
        c.column = column;
        c.value.setInteger(integer);
    }
    // Appends a row (numbered on from the last); the oldest goes when the capacity is passed.
    void addRow(const Row &row)
    {
        Row &r = m_rows.push();
        r = row;
        r.number = ++m_lastNumber;
        ++m_revision;
        if (m_rows.end() - m_visibleFirst > quint64(m_capacity)) {
            ++m_visibleFirst;
            ++m_dropped;
            if (m_visibleFirst - m_rows.begin() >= m_foldBatch)
                fold();
        }
    }
    // The steps after `engineSteps` were taken back: their rows and changes go.
    void undoAfter(qint64 engineSteps);
    // Makes the values after the last change those given, by column (after a step back: the
    // store's), with changes between the rows.
    void settle(const std::vector<TraceValue> &values);

    // --- Reading ---

    int count() const { return int(m_rows.end() - m_visibleFirst); }
    // Rows dropped from the front to stay within the capacity.
    qint64 dropped() const { return m_dropped; }
    // The variables, in order of first assignment.
    const std::vector<QString> &columns() const { return m_columns; }
    // Changes with every change of the rows shown.
    quint64 revision() const { return m_revision; }
    // Changes only when rows went other than from the front (a new run, a step back) or a
    // column was added.
    quint64 layoutRevision() const { return m_layoutRevision; }
    // Row i (0 = the oldest kept) in full; made now. Reading rows in order is cheapest.
    TraceRow row(int i) const;

private:
    // A change: a variable's new value (column >= 0), or kOutput / kInput text.
    struct Change {
        qint32 column = 0;
        TraceValue value;
    };
    // Items by serial number in a ring that grows when full; serials only grow (until reset).
    template <typename T>
    class Ring
    {
    public:
        quint64 begin() const { return m_begin; }
        quint64 end() const { return m_end; }
        quint64 size() const { return m_end - m_begin; }
        T &operator[](quint64 serial) { return m_items[size_t(serial) & m_mask]; }
        const T &operator[](quint64 serial) const { return m_items[size_t(serial) & m_mask]; }
        T &push()
        {
            if (m_end - m_begin == m_items.size())
                grow();
            return m_items[size_t(m_end++) & m_mask];
        }
        void dropFrontTo(quint64 serial) { m_begin = serial; }
        void dropBackTo(quint64 serial) { m_end = serial; }
        // Empty again; the slots are kept for reuse.
        void reset() { m_begin = m_end = 0; }
        // Every slot, in use or not.
        std::vector<T> &all() { return m_items; }

    private:
        Q_NEVER_INLINE void grow()
        {
            std::vector<T> items(m_items.empty() ? size_t(64) : m_items.size() * 2);
            const size_t mask = items.size() - 1;
            for (quint64 s = m_begin; s < m_end; ++s)
                items[size_t(s) & mask] = std::move(m_items[size_t(s) & m_mask]);
            m_items.swap(items);
            m_mask = mask;
        }
        std::vector<T> m_items; // a power of two of slots
        size_t m_mask = 0;      // slots - 1
        quint64 m_begin = 0;    // serial of the first item
        quint64 m_end = 0;      // serial after the last
    };

    // Folds the dropped rows and their changes into the values before the oldest change.
    void fold();
    // The values after the change before serial `end`, by column (m_cursor moves there).
    const std::vector<TraceValue> &valuesBefore(quint64 end) const;

    int m_capacity;                  // rows kept at most
    quint64 m_foldBatch;             // dropped rows are folded this many at a time
    Ring<Row> m_rows;                // the rows kept, and the dropped ones not yet folded
    Ring<Change> m_changes;          // their changes, in order
    std::vector<TraceValue> m_base;  // by column: the values before the oldest change
    quint64 m_visibleFirst = 0;      // serial of the oldest row kept
    qint64 m_dropped = 0;            // rows dropped from the front
    qint32 m_lastNumber = 0;         // the number of the last row
    bool m_keepSteps = false;        // see setKeepsDroppedSteps()
    std::vector<quint64> m_droppedSteps; // bit s - 1: step s made a row that was folded
    qint64 m_lastFoldedStep = 0;     // the step of the last row folded
    std::vector<QString> m_columns;  // variables, in order of first assignment
    QHash<QString, size_t> m_columnByKey; // folded name -> column
    std::vector<Block> m_blocks;     // the blocks' row descriptions
    QHash<QString, qint32> m_blockByKey; // a description's key -> its index
    quint64 m_revision = 0;          // see revision()
    quint64 m_layoutRevision = 0;    // see layoutRevision()
    quint64 m_clears = 0;            // see clears()
    quint64 m_epoch = 0;             // changes when rows already made may read otherwise
    // Where reading stands: the values after the changes before m_cursorAt (valid for m_cursorEpoch).
    mutable std::vector<TraceValue> m_cursor;
    mutable quint64 m_cursorAt = 0;
    mutable quint64 m_cursorEpoch = ~quint64(0);
    // The last row made, for a view that asks for it cell by cell.
    mutable TraceRow m_made;
    mutable quint64 m_madeSerial = ~quint64(0);
    mutable quint64 m_madeEpoch = ~quint64(0);
};

} // namespace brenvo
