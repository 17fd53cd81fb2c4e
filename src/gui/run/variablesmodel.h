// The variables grid's table model: a live view of the interpreter's variable store. It reads
// the store's rows directly; the grid learns of changes only when sync() is called, so a fast
// run repaints the window at the pace the run chooses, not once per step.
#pragma once

#include <QAbstractTableModel>
#include <QString>

namespace brenvo {

class VariableStore;

class VariablesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit VariablesModel(const VariableStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Replaces a column title (the language files translate them this way).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    // Brings the grid up to the store's present state; does nothing when the store has not
    // changed since the last call.
    void sync();

private:
    const VariableStore &m_store; // the variables shown
    int m_rows = 1;               // rows the grid shows now (one empty row before the first run)
    bool m_titled = false;        // the titles are written (the store has been cleared once)
    quint64 m_seen = 0;           // the store's change count at the last sync
    QString m_titles[2];          // the column titles once written: name, value
};

} // namespace brenvo
