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
#include <algorithm>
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
    // A row as recorded: 24 bytes, since a fast run records millions of them. Its changes are
    // those after the row before it (or from the oldest change kept) up to changesEnd, but the
    // ones made between rows.
    struct Row {
        qint64 engineStep = 0;  // the run's step that made it
        quint64 changesEnd = 0; // serial after its last change
        qint32 block = 0;       // index of its Block
        qint8 branch = 0;       // 1 "Ναι", -1 "Όχι", 0 not a decision
        bool called = false;    // the step called a chart: the row holds no value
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

    // --- Recording ---

    // The column of the variable (by folded name key), made when it has none; *added says so.
    size_t columnOf(const QString &name, const QString &key, bool *added);
    // The index of a block's row description, kept once however often it comes.
    qint32 blockIndex(const Block &block);
    // The serial the next change gets.
    quint64 changeSerial() const { return m_changes.end(); }
    // A change of the open step (or, betweenRows, of a step that makes no row): the column's
    // new value is the text.
    void addText(int column, const QString &text, bool betweenRows = false)
    {
        Change &c = m_changes.push();
        c.column = column;
        c.flags = quint8(Text | (betweenRows ? BetweenRows : 0));
        c.text = m_texts.end();
        m_texts.push() = text;
    }
    // The same for an integer, its text unwritten. Written field by field into its slot: a
    // counting loop makes one every iteration.
    void addInteger(int column, double integer, bool betweenRows = false)
    {
        Change &c = m_changes.push();
        c.column = column;
        c.flags = betweenRows ? BetweenRows : 0;
        c.integer = integer;
    }
    // The slot of the row the open step makes, to be filled in place and kept by commitRow()
    // (a step that makes no row leaves it). It stays where it is until then.
    Row &openRow() { return m_rows.next(); }
    // Keeps the open row (numbered on from the last); the oldest goes when the capacity is passed.
    void commitRow()
    {
        m_rows.commit();
        if (m_rows.end() >= m_foldAt)
            fold();
    }
    // The steps after `engineSteps` were taken back: their rows and changes go. madeRow: the
    // step taken last made a row (which may have been folded away already).
    void undoAfter(qint64 engineSteps, bool madeRow);
    // Makes the values after the last change those given, by column (after a step back: the
    // store's), with changes between the rows.
    void settle(const std::vector<TraceValue> &values);

    // --- Reading ---

    int count() const { return int(m_rows.end() - visibleFirst()); }
    // Rows dropped from the front to stay within the capacity.
    qint64 dropped() const { return m_droppedAtFloor + qint64(visibleFirst() - m_floor); }
    // The variables, in order of first assignment.
    const std::vector<QString> &columns() const { return m_columns; }
    // Changes with every change of the rows shown.
    quint64 revision() const { return m_rows.end() + (m_layoutRevision << 40); }
    // Changes only when rows went other than from the front (a new run, a step back) or a
    // column was added.
    quint64 layoutRevision() const { return m_layoutRevision; }
    // Row i (0 = the oldest kept) in full; made now. Reading rows in order is cheapest.
    TraceRow row(int i) const;
    // Row i without its values (values and set empty): all a view needs for the other cells,
    // made without reading the changes before it.
    TraceRow rowHead(int i) const;

private:
    // A change, 16 bytes: a variable's new value (column >= 0), or kOutput / kInput text. A
    // text is kept aside in m_texts.
    struct Change {
        qint32 column = 0;
        quint8 flags = 0; // Flag bits
        union {
            double integer = 0; // not Text: the integer, its text unwritten
            quint64 text;       // Text: the serial of the text in m_texts
        };
    };
    enum Flag : quint8 {
        Text = 1,       // the value is a text
        BetweenRows = 2 // made by no row's step (a junction's, or the values put right after a step back)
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
            T &slot = next();
            ++m_end;
            return slot;
        }
        // The slot after the last item, made free; commit() makes it an item.
        T &next()
        {
            if (m_end - m_begin == m_slots)
                grow();
            return m_items[size_t(m_end) & m_mask];
        }
        void commit() { ++m_end; }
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
            m_slots = m_items.size();
        }
        std::vector<T> m_items; // a power of two of slots
        size_t m_slots = 0;     // their number
        size_t m_mask = 0;      // slots - 1
        quint64 m_begin = 0;    // serial of the first item
        quint64 m_end = 0;      // serial after the last
    };

    // The serial of the oldest row kept: the rows before it are dropped.
    quint64 visibleFirst() const
    {
        const quint64 end = m_rows.end();
        return std::max(m_floor, end > quint64(m_capacity) ? end - quint64(m_capacity) : 0);
    }
    // The serial of the first change of the row of serial `row`.
    quint64 changesBegin(quint64 row) const { return row == m_rows.begin() ? m_changes.begin() : m_rows[row - 1].changesEnd; }
    // Sets a value to what a change made it.
    void apply(TraceValue &value, const Change &c) const
    {
        if (c.flags & Text)
            value.setText(m_texts[c.text]);
        else
            value.setInteger(c.integer);
    }
    // Folds the dropped rows and their changes into the values before the oldest change.
    void fold();
    // Fills in what a row shows but its values.
    void makeHead(quint64 serial, TraceRow &out) const;
    // The values after the change before serial `end`, by column (m_cursor moves there).
    const std::vector<TraceValue> &valuesBefore(quint64 end) const;

    int m_capacity;                  // rows kept at most
    quint64 m_foldBatch;             // dropped rows are folded this many at a time
    Ring<Row> m_rows;                // the rows kept, and the dropped ones not yet folded
    Ring<Change> m_changes;          // their changes, in order
    Ring<QString> m_texts;           // the texts of the changes, in order
    std::vector<TraceValue> m_base;  // by column: the values before the oldest change
    // The rows kept are the last `capacity` rows from m_floor on (a step back moves it).
    quint64 m_floor = 0;
    qint64 m_droppedAtFloor = 0;     // rows dropped before m_floor was set
    qint64 m_numberOffset = 1;       // a row's number is its serial + this
    quint64 m_foldAt = 0;            // the rows serial at which the dropped rows are folded next
    std::vector<QString> m_columns;  // variables, in order of first assignment
    QHash<QString, size_t> m_columnByKey; // folded name -> column
    std::vector<Block> m_blocks;     // the blocks' row descriptions
    QHash<QString, qint32> m_blockByKey; // a description's key -> its index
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
