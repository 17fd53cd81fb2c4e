// The compact trace of a run and the rows made from it.
#include "engine/tracelog.h"

#include "engine/variablestore.h"

#include <QtAlgorithms>

#include <algorithm>

namespace brenvo {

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
    if (pending && other.pending)
        return integer == other.integer;
    const QString a = pending ? VariableStore::integerText(integer) : text;
    const QString b = other.pending ? VariableStore::integerText(other.integer) : other.text;
    return a.isNull() == b.isNull() && a == b;
}

TraceLog::TraceLog(int capacity)
    : m_capacity(capacity > 0 ? capacity : 1)
    // Folding a batch at a time keeps it out of most steps; a batch costs at most 1,024 rows.
    , m_foldBatch(quint64(std::min(m_capacity, 1024)))
{
}

void TraceLog::clear()
{
    m_rows.reset();
    // The texts held go now, not when their slots are next used.
    for (Change &c : m_changes.all())
        c.value = TraceValue();
    m_changes.reset();
    m_base.clear();
    m_visibleFirst = 0;
    m_dropped = 0;
    m_lastNumber = 0;
    m_droppedSteps.clear();
    m_lastFoldedStep = 0;
    m_columns.clear();
    m_columnByKey.clear();
    m_blocks.clear();
    m_blockByKey.clear();
    m_cursor.clear();
    m_made = TraceRow();
    ++m_revision;
    ++m_layoutRevision;
    ++m_clears;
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
    m_base.emplace_back();
    ++m_revision;
    ++m_layoutRevision;
    ++m_epoch;
    return column;
}

qint32 TraceLog::blockIndex(const Block &block)
{
    QString key = block.chart;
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
    const quint64 upTo = m_visibleFirst;
    if (upTo <= m_rows.begin())
        return;
    // The changes before the first row kept (those between rows included) go into the base.
    const quint64 changesTo = upTo < m_rows.end() ? m_rows[upTo].changesBegin : m_rows[upTo - 1].changesEnd;
    for (quint64 s = m_changes.begin(); s < changesTo; ++s) {
        const Change &c = m_changes[s];
        if (c.column >= 0)
            m_base[size_t(c.column)] = c.value;
    }
    for (quint64 s = m_rows.begin(); s < upTo; ++s) {
        const qint64 step = m_rows[s].engineStep;
        if (m_keepSteps && step > 0) {
            const size_t word = size_t(step - 1) / 64;
            if (m_droppedSteps.size() <= word)
                m_droppedSteps.resize(word + 1, 0);
            m_droppedSteps[word] |= quint64(1) << ((step - 1) % 64);
        }
        m_lastFoldedStep = step;
    }
    m_rows.dropFrontTo(upTo);
    m_changes.dropFrontTo(changesTo);
}

void TraceLog::undoAfter(qint64 engineSteps)
{
    bool removed = false;
    while (m_rows.size() > 0 && m_rows[m_rows.end() - 1].engineStep > engineSteps) {
        m_rows.dropBackTo(m_rows.end() - 1);
        removed = true;
    }
    // Rows dropped before are not shown again.
    if (m_visibleFirst > m_rows.end())
        m_visibleFirst = m_rows.end();
    m_changes.dropBackTo(m_rows.size() > 0 ? m_rows[m_rows.end() - 1].changesEnd : m_changes.begin());
    if (m_rows.size() > 0) {
        m_lastNumber = m_rows[m_rows.end() - 1].number;
    } else if (m_keepSteps) {
        // Every row left was folded: count the steps that made one.
        const size_t steps = size_t(std::max<qint64>(engineSteps, 0));
        if (m_droppedSteps.size() > (steps + 63) / 64)
            m_droppedSteps.resize((steps + 63) / 64);
        if (steps % 64 != 0 && !m_droppedSteps.empty() && m_droppedSteps.size() == (steps + 63) / 64)
            m_droppedSteps.back() &= (quint64(1) << (steps % 64)) - 1;
        m_lastNumber = 0;
        for (const quint64 w : m_droppedSteps)
            m_lastNumber += qPopulationCount(w);
        m_lastFoldedStep = std::min(m_lastFoldedStep, engineSteps);
    } else if (m_lastFoldedStep == 0) {
        m_lastNumber = 0;
    }
    if (removed) {
        ++m_revision;
        ++m_layoutRevision;
    }
    ++m_epoch;
}

void TraceLog::settle(const std::vector<TraceValue> &values)
{
    std::vector<TraceValue> now = m_base;
    for (quint64 s = m_changes.begin(); s < m_changes.end(); ++s) {
        const Change &c = m_changes[s];
        if (c.column >= 0)
            now[size_t(c.column)] = c.value;
    }
    for (size_t c = 0; c < now.size() && c < values.size(); ++c) {
        if (now[c].sameAs(values[c]))
            continue;
        Change &change = m_changes.push();
        change.column = int(c);
        change.value = values[c];
    }
    ++m_epoch;
}

const std::vector<TraceValue> &TraceLog::valuesBefore(quint64 end) const
{
    if (m_cursorEpoch != m_epoch || m_cursorAt < m_changes.begin() || m_cursorAt > end) {
        m_cursor = m_base;
        m_cursorAt = m_changes.begin();
        m_cursorEpoch = m_epoch;
    }
    m_cursor.resize(m_columns.size());
    for (; m_cursorAt < end; ++m_cursorAt) {
        const Change &c = m_changes[m_cursorAt];
        if (c.column >= 0)
            m_cursor[size_t(c.column)] = c.value;
    }
    return m_cursor;
}

TraceRow TraceLog::row(int i) const
{
    const quint64 serial = m_visibleFirst + quint64(i);
    if (serial == m_madeSerial && m_epoch == m_madeEpoch)
        return m_made;
    const Row &r = m_rows[serial];
    const Block &b = m_blocks[size_t(r.block)];
    TraceRow out;
    out.number = r.number;
    out.engineStep = r.engineStep;
    out.tag = b.tag;
    out.chart = b.chart;
    out.calledChart = b.calledChart;
    out.symbol = b.symbol;
    out.branch = r.branch;
    if (r.branch != 0)
        out.condition = b.symbol + (r.branch > 0 ? QStringLiteral(": Ναι") : QStringLiteral(": Όχι"));
    const size_t columns = m_columns.size();
    out.set.assign(columns, false);
    out.values.assign(columns, QString());
    for (quint64 s = r.changesBegin; s < r.changesEnd; ++s) {
        const Change &c = m_changes[s];
        if (c.column == kOutput) {
            if (!out.output.isEmpty())
                out.output += QLatin1Char(' ');
            out.output += c.value.text;
        } else if (c.column == kInput) {
            out.input = c.value.text;
        } else if (!r.called) {
            out.set[size_t(c.column)] = true;
        }
    }
    // The call's row stands for the jump into the other chart; its values appear in the rows
    // of the called chart.
    if (!r.called) {
        valuesBefore(r.changesEnd);
        for (size_t c = 0; c < columns; ++c)
            out.values[c] = m_cursor[c].written();
    }
    m_made = out;
    m_madeSerial = serial;
    m_madeEpoch = m_epoch;
    return out;
}

} // namespace brenvo
