// Variables grid model.
#include "run/variablesmodel.h"

#include "engine/variablestore.h"

#include <QApplication>
#include <QPalette>

namespace brenvo {

VariablesModel::VariablesModel(const VariableStore &store, QObject *parent)
    : QAbstractTableModel(parent)
    , m_store(store)
    , m_seen(store.changeCount())
    , m_titles{VariableStore::nameTitle(), VariableStore::valueTitle()}
{
    // A window opened after a run has started (or ended) shows the store as it stands: the
    // run's first clear already happened, so titles and rows come from the store at once.
    if (store.revision() > 0) {
        m_titled = true;
        m_rows = store.count();
    }
    // Until a run clears the store the grid stands as designed: titles empty, one empty row.
    connect(&store, &VariableStore::cleared, this, [this] {
        if (!m_titled) {
            m_titled = true;
            emit headerDataChanged(Qt::Horizontal, 0, 1);
        }
    });
}

int VariablesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int VariablesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant VariablesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::BackgroundRole && index.column() == 0)
        return QApplication::palette().button(); // the shaded name column
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const int row = index.row() + 1;
    if (!m_titled || row > m_store.count())
        return QString();
    return index.column() == 0 ? m_store.name(row) : m_store.value(row);
}

QVariant VariablesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (!m_titled)
        return QString();
    return section == 0 || section == 1 ? m_titles[section] : QString();
}

bool VariablesModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section > 1)
        return false;
    m_titles[section] = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

void VariablesModel::sync()
{
    if (m_seen == m_store.changeCount())
        return;
    m_seen = m_store.changeCount();
    const int rows = m_titled ? m_store.count() : 1;
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, 1), {Qt::DisplayRole});
}

} // namespace brenvo
