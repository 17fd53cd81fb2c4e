// The stack grid's table model: a live view of the interpreter's value stack, 250 rows of the
// row number, the "SP >" mark and the slot's value. Like the variables model it tells the grid
// of changes only when sync() is called.
#pragma once

#include <QAbstractTableModel>

namespace brenvo {

class ValueStack;

class StackModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StackModel(const ValueStack &stack, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Brings the grid up to the stack's present state; does nothing when the stack has not
    // changed since the last call.
    void sync();

private:
    const ValueStack &m_stack; // the stack shown
    quint64 m_seen = 0;        // the stack's change count at the last sync
};

} // namespace brenvo
