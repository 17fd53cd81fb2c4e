// Stack grid model.
#include "run/stackmodel.h"

#include "engine/valuestack.h"

#include <QApplication>
#include <QPalette>

namespace brenvo {

// Answers the grid's questions straight from the referenced stack and copies no values, so the
// stack must outlive the model. Only the change count is stored, starting at the stack's present
// count, and sync() compares it to decide whether to tell the grid anything.
StackModel::StackModel(const ValueStack &stack, QObject *parent)
    : QAbstractTableModel(parent)
    , m_stack(stack)
    , m_seen(stack.changeCount())
{
}

int StackModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ValueStack::kRows;
}

int StackModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant StackModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::BackgroundRole && index.column() < 2)
        return QApplication::palette().button(); // the shaded number and mark columns
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const int row = index.row();
    switch (index.column()) {
    case 0:
        return QString::number(row);
    case 1:
        return row == m_stack.markRow() ? ValueStack::pointerMark() : QString();
    default:
        return m_stack.value(row);
    }
}

void StackModel::sync()
{
    if (m_seen == m_stack.changeCount())
        return;
    m_seen = m_stack.changeCount();
    // The row count is fixed and column 0 shows unchanging row numbers, so a change can only touch
    // columns 1 and 2.
    emit dataChanged(index(0, 1), index(ValueStack::kRows - 1, 2), {Qt::DisplayRole});
}

} // namespace brenvo
