// Trace window model.
#include "run/tracemodel.h"

#include "trace/tracetable.h"

namespace brenvo {

// Shows the trace table as a grid, with the variables' columns between two fixed columns on the
// left and two on the right. Row and column counts are a snapshot taken at the last sync, while
// cell contents are read from the table when the view asks. A sync compares revisions and then
// either resets the whole view or reports rows removed at the front and added at the end.
TraceModel::TraceModel(const TraceTable &table, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_titles{QStringLiteral("Βήμα"), QStringLiteral("Σύμβολο"), QStringLiteral("Συνθήκη"), QStringLiteral("Έξοδος")}
{
    sync();
}

int TraceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TraceModel::columnCount(const QModelIndex &parent) const
{
    // With 3 variables there are 7 columns: 0 step, 1 symbol, 2 to 4 values, 5 condition, 6
    // output.
    return parent.isValid() ? 0 : m_columns + 4;
}

QVariant TraceModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the table itself, whose count can differ from the snapshot
    // between syncs.
    if (!index.isValid() || index.row() >= m_table.count()
        || (role != Qt::DisplayRole && (role != Qt::ToolTipRole || index.column() != 1)))
        return QVariant();
    const int c = index.column();
    const bool value = c >= 2 && c < m_columns + 2;
    // Made when asked for; only a value cell needs the values.
    const TraceRow row = value ? m_table.row(index.row()) : m_table.rowHead(index.row());
    if (role == Qt::DisplayRole) {
        if (c == 0)
            return row.number;
        if (c == 1)
            return row.symbolCell();
        if (c < m_columns + 2)
            return row.valueCell(size_t(c - 2), m_changesOnly);
        return c == m_columns + 2 ? row.condition : row.output;
    }
    if (role == Qt::ToolTipRole && index.column() == 1 && row.calledChart)
        return tr("Σύμβολο του διαγράμματος «%1»").arg(row.chart);
    return QVariant();
}

QVariant TraceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= m_columns + 4)
        return QVariant();
    int own = -1; // which of the window's own columns, if any
    // Maps a view section to an index in the titles: with 3 variables, section 5 gives 2, the
    // condition. Variable sections leave it at -1.
    if (section < 2)
        own = section;
    else if (section >= m_columns + 2)
        own = section - m_columns;
    if (own < 0)
        return m_table.columns()[size_t(section - 2)];
    return m_titles[own];
}

bool TraceModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // Sections here count the four own titles, not the view's columns, so 2 means the condition
    // wherever it stands.
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section > 3)
        return false;
    m_titles[section] = value.toString();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    return true;
}

void TraceModel::setChangesOnly(bool on)
{
    if (on == m_changesOnly)
        return;
    m_changesOnly = on;
    if (m_rows > 0 && m_columns > 0)
        emit dataChanged(index(0, 2), index(m_rows - 1, m_columns + 1));
}

void TraceModel::sync()
{
    if (m_table.revision() == m_seen)
        return;
    m_seen = m_table.revision();
    // A changed layout cannot be told as rows added or dropped, so the view starts afresh.
    if (m_table.layoutRevision() != m_layoutSeen) {
        m_layoutSeen = m_table.layoutRevision();
        beginResetModel();
        m_rows = m_table.count();
        m_columns = int(m_table.columns().size());
        m_dropped = m_table.dropped();
        endResetModel();
        return;
    }
    // Only rows added at the end, and as many dropped from the front.
    const int gone = int(qMin<qint64>(m_table.dropped() - m_dropped, m_rows));
    // Removal comes first because the insertion counts from the rows left. With 100 rows known, 30
    // dropped since and 100 in the table now, rows 0 to 29 go, then 70 to 99 are added. If more
    // were dropped than the view knew of, only the known ones are removed.
    if (gone > 0) {
        beginRemoveRows(QModelIndex(), 0, gone - 1);
        m_rows -= gone;
        m_dropped = m_table.dropped();
        endRemoveRows();
    }
    m_dropped = m_table.dropped();
    if (m_table.count() > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, m_table.count() - 1);
        m_rows = m_table.count();
        endInsertRows();
    }
}

} // namespace brenvo
