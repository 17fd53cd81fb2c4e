// The trace window's table model: a view of the run's trace table in one of its two forms
// («Μόνο αλλαγές» or «Πλήρης»). Like the variables grid it learns of new rows only at sync(),
// so a fast run adds rows at the pace the window chooses.
#pragma once

#include <QAbstractTableModel>
#include <QString>

namespace brenvo {

class TraceTable;

class TraceModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TraceModel(const TraceTable &table, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Replaces a title of the window's own columns: section 0 .. 3 names «Βήμα», «Σύμβολο»,
    // «Συνθήκη» and «Έξοδος» (the language files translate them this way; the variables'
    // columns keep their names, and exports keep the Greek titles).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    // A value stands only in the row where its variable was set (the exam's form), or in every row.
    void setChangesOnly(bool on);
    bool changesOnly() const { return m_changesOnly; }
    // Brings the view up to the table; cheap when nothing changed.
    void sync();

private:
    const TraceTable &m_table; // the rows shown
    bool m_changesOnly = true; // the «Μόνο αλλαγές» form
    int m_rows = 0;            // rows the view knows of
    int m_columns = 0;         // variable columns the view knows of
    qint64 m_dropped = 0;      // the table's dropped count at the last sync
    quint64 m_seen = 0;        // the table's revision at the last sync
    quint64 m_layoutSeen = 0;  // its layout revision at the last sync
    QString m_titles[4];       // the window's own column titles, as translated
};

} // namespace brenvo
