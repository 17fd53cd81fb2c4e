// The compact trace of a run and the rows made from it.
#include "engine/tracelog.h"

#include "engine/variablestore.h"

#include <algorithm>

namespace brenvo {

// The digits are made on the first request and kept, so an integer that is never shown costs no
// text. The value itself changes, which is why row() calls this on m_cursor's own elements.
const QString &TraceValue::written()
{
    if (pending) {
        text = VariableStore::integerText(integer);
        pending = false;
    }
    return text;
}

bool TraceValue::sameAs(const TraceValue &other) const
{
    // Two pending integers are compared as numbers. Any other pair is compared as text through
    // local copies, leaving both values as they were.
    if (pending && other.pending)
        return integer == other.integer;
    const QString a = pending ? VariableStore::integerText(integer) : text;
    const QString b = other.pending ? VariableStore::integerText(other.integer) : other.text;
    // QString's == holds a null text equal to an empty one, so the null states are compared as
    // well.
    return a.isNull() == b.isNull() && a == b;
}

// A capacity of 5000 gives a batch of 1024 and a first fold at 6024; a capacity of 100 gives 100
// and 200. Zero or less counts as 1.
TraceLog::TraceLog(int capacity)
    : m_capacity(capacity > 0 ? capacity : 1)
    // Folding a batch at a time keeps it out of most steps; a batch costs at most 1,024 rows.
    , m_foldBatch(quint64(std::min(m_capacity, 1024)))
    , m_foldAt(quint64(m_capacity) + m_foldBatch)
{
}

void TraceLog::clear()
{
    m_rows.reset();
    m_changes.reset();
    // The texts held go now, not when their slots are next used.
    for (QString &text : m_texts.all())
        text = QString();
    m_texts.reset();
    m_base.clear();
    m_floor = 0;
    m_droppedAtFloor = 0;
    m_numberOffset = 1;
    m_foldAt = quint64(m_capacity) + m_foldBatch;
    m_columns.clear();
    m_columnByKey.clear();
    m_blocks.clear();
    m_blockByKey.clear();
    m_cursor.clear();
    m_made = TraceRow();
    ++m_layoutRevision;
    ++m_clears;
    // A new epoch makes both the replay cursor and the kept row stale.
    ++m_epoch;
}

size_t TraceLog::columnOf(const QString &name, const QString &key, bool *added)
{
    const auto found = m_columnByKey.constFind(key);
    *added = found == m_columnByKey.cend();
    if (!*added)
        return *found;
    const size_t column = m_columns.size();
    m_columns.push_back(name);
    m_columnByKey.insert(key, column);
    // m_base has one value per column, because replayed changes index it by column number.
    m_base.emplace_back();
    ++m_layoutRevision;
    // A row kept from before has one column too few, so it must not be returned again.
    ++m_epoch;
    return column;
}

qint32 TraceLog::blockIndex(const Block &block)
{
    QString key = block.chart;
    // The null characters keep neighbouring fields apart: without them "ab" with "c" and "a" with
    // "bc" would share a key.
    key += QChar(0);
    key += block.tag;
    key += QChar(0);
    key += block.symbol;
    key += block.calledChart ? QLatin1Char('1') : QLatin1Char('0');
    const auto found = m_blockByKey.constFind(key);
    if (found != m_blockByKey.cend())
        return *found;
    const qint32 index = qint32(m_blocks.size());
    m_blocks.push_back(block);
    m_blockByKey.insert(key, index);
    return index;
}

void TraceLog::fold()
{
    // Set before the early return, so that a fold with nothing to drop also waits for another
    // batch.
    m_foldAt = m_rows.begin() + quint64(m_capacity) + m_foldBatch;
    const quint64 upTo = visibleFirst();
    if (upTo <= m_rows.begin())
        return;
    // The changes of the rows folded (and those between them) go into the base.
    const quint64 changesTo = m_rows[upTo - 1].changesEnd;
    // Ends one past the last text used by the folded changes; when none has a text, no text is
    // dropped.
    quint64 textsTo = m_texts.begin();
    for (quint64 s = m_changes.begin(); s < changesTo; ++s) {
        const Change &c = m_changes[s];
        if (c.flags & Text)
            textsTo = c.text + 1;
        if (c.column >= 0)
            apply(m_base[size_t(c.column)], c);
    }
    m_rows.dropFrontTo(upTo);
    m_changes.dropFrontTo(changesTo);
    m_texts.dropFrontTo(textsTo);
    m_foldAt = upTo + quint64(m_capacity) + m_foldBatch;
}

void TraceLog::undoAfter(qint64 engineSteps, bool madeRow)
{
    // Both are read before any row goes, so the floor set below reflects what was visible when the
    // undo began.
    const qint64 dropped = this->dropped();
    const quint64 first = visibleFirst();
    bool removed = false;
    // Goes from the newest row back and stops at the first to keep: with steps 3, 4, 4, 6 and
    // engineSteps 4, only the last row goes.
    while (m_rows.size() > 0 && m_rows[m_rows.end() - 1].engineStep > engineSteps) {
        m_rows.dropBackTo(m_rows.end() - 1);
        removed = true;
    }
    // A row folded away: the next row takes its number.
    if (madeRow && !removed)
        --m_numberOffset;
    // Rows dropped before are not shown again.
    m_floor = std::min(first, m_rows.end());
    m_droppedAtFloor = dropped;
    // The changes after the last row left go (those between rows too: settle() puts them right).
    const quint64 changesTo = m_rows.size() > 0 ? m_rows[m_rows.end() - 1].changesEnd : m_changes.begin();
    // Finds the lowest text index among the removed changes; without one, it stays at the end and
    // drops nothing.
    quint64 textsTo = m_texts.end();
    for (quint64 s = changesTo; s < m_changes.end(); ++s)
        if (m_changes[s].flags & Text)
            textsTo = std::min(textsTo, m_changes[s].text);
    m_changes.dropBackTo(changesTo);
    m_texts.dropBackTo(textsTo);
    if (removed)
        ++m_layoutRevision;
    ++m_epoch;
}

// Replays the remaining changes over a copy of the base to learn what the trace now says, then
// adds a change for each column that differs from the given values. If the trace says 3 and the
// value is 5, a change to 5 is added.
void TraceLog::settle(const std::vector<TraceValue> &values)
{
    std::vector<TraceValue> now = m_base;
    for (quint64 s = m_changes.begin(); s < m_changes.end(); ++s) {
        const Change &c = m_changes[s];
        if (c.column >= 0)
            apply(now[size_t(c.column)], c);
    }
    for (size_t c = 0; c < now.size() && c < values.size(); ++c) {
        if (now[c].sameAs(values[c]))
            continue;
        if (values[c].pending)
            addInteger(int(c), values[c].integer, true);
        else
            addText(int(c), values[c].text, true);
    }
    ++m_epoch;
}

const std::vector<TraceValue> &TraceLog::valuesBefore(quint64 end) const
{
    // Reading onward applies only the new changes: from 40 to 55 it takes 15. A smaller end, a new
    // epoch or a fold past the cursor restarts from m_base. A fold that stops short of the cursor
    // needs no restart, since serials stay the same.
    if (m_cursorEpoch != m_epoch || m_cursorAt < m_changes.begin() || m_cursorAt > end) {
        m_cursor = m_base;
        m_cursorAt = m_changes.begin();
        m_cursorEpoch = m_epoch;
    }
    m_cursor.resize(m_columns.size());
    for (; m_cursorAt < end; ++m_cursorAt) {
        const Change &c = m_changes[m_cursorAt];
        if (c.column >= 0)
            apply(m_cursor[size_t(c.column)], c);
    }
    return m_cursor;
}

void TraceLog::makeHead(quint64 serial, TraceRow &out) const
{
    const Row &r = m_rows[serial];
    static const Block none;
    // A negative block index becomes a huge size_t, fails the test and yields the empty block.
    const Block &b = size_t(r.block) < m_blocks.size() ? m_blocks[size_t(r.block)] : none;
    out.number = int(qint64(serial) + m_numberOffset);
    out.engineStep = r.engineStep;
    out.tag = b.tag;
    out.chart = b.chart;
    out.calledChart = b.calledChart;
    out.symbol = b.symbol;
    out.branch = r.branch;
    if (r.branch != 0)
        out.condition = b.symbol + (r.branch > 0 ? QStringLiteral(": Ναι") : QStringLiteral(": Όχι"));
    for (quint64 s = changesBegin(serial); s < r.changesEnd; ++s) {
        const Change &c = m_changes[s];
        if (c.flags & BetweenRows)
            continue;
        // Outputs of one row are joined with spaces, so 5 and 7 give "5 7", while a later input
        // replaces an earlier one.
        if (c.column == kOutput) {
            if (!out.output.isEmpty())
                out.output += QLatin1Char(' ');
            out.output += m_texts[c.text];
        } else if (c.column == kInput) {
            out.input = m_texts[c.text];
        }
    }
}

// May return the full row when row() made it last. A head made here is not kept, because row()
// would then return it without values.
TraceRow TraceLog::rowHead(int i) const
{
    const quint64 serial = visibleFirst() + quint64(i);
    if (serial == m_madeSerial && m_epoch == m_madeEpoch)
        return m_made;
    TraceRow out;
    makeHead(serial, out);
    return out;
}

TraceRow TraceLog::row(int i) const
{
    const quint64 serial = visibleFirst() + quint64(i);
    if (serial == m_madeSerial && m_epoch == m_madeEpoch)
        return m_made;
    const Row &r = m_rows[serial];
    TraceRow out;
    makeHead(serial, out);
    const size_t columns = m_columns.size();
    out.set.assign(columns, false);
    out.values.assign(columns, QString());
    if (!r.called) {
        for (quint64 s = changesBegin(serial); s < r.changesEnd; ++s) {
            const Change &c = m_changes[s];
            // Marks only what the row itself changed; changes between rows still show in its
            // values.
            if (c.column >= 0 && !(c.flags & BetweenRows))
                out.set[size_t(c.column)] = true;
        }
        // The call's row stands for the jump into the other chart; its values appear in the
        // rows of the called chart.
        valuesBefore(r.changesEnd);
        // Texts are made inside the cursor, so an integer unchanged over several rows read in
        // order is converted once.
        for (size_t c = 0; c < columns; ++c)
            out.values[c] = m_cursor[c].written();
    }
    m_made = out;
    m_madeSerial = serial;
    m_madeEpoch = m_epoch;
    return out;
}

} // namespace brenvo
