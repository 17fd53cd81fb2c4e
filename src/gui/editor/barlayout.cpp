// Top bar layout.
#include "editor/barlayout.h"

#include <QWidget>

#include <algorithm>

namespace brenvo {

BarLayout::BarLayout(QWidget *parent)
    : QLayout(parent)
{
}

BarLayout::~BarLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void BarLayout::insertWidget(int index, QWidget *widget)
{
    addChildWidget(widget);
    auto *item = new QWidgetItem(widget);
    if (index < 0 || index > m_items.size())
        index = int(m_items.size());
    m_items.insert(index, item);
    invalidate();
}

void BarLayout::setFirstRowReserve(int pixels)
{
    m_reserve = pixels;
    invalidate();
}

int BarLayout::singleRowWidth() const
{
    const QMargins m = contentsMargins();
    int width = m.left() + m.right() + m_reserve;
    bool first = true;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + (first ? 0 : spacing());
        first = false;
    }
    return width;
}

QList<QWidget *> BarLayout::widgets() const
{
    QList<QWidget *> out;
    for (QLayoutItem *item : m_items) {
        if (QWidget *w = item->widget())
            out << w;
    }
    return out;
}

void BarLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int BarLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *BarLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *BarLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations BarLayout::expandingDirections() const
{
    return {};
}

bool BarLayout::hasHeightForWidth() const
{
    return true;
}

int BarLayout::heightForWidth(int width) const
{
    return flow(QRect(0, 0, width, 0), false);
}

QSize BarLayout::minimumSize() const
{
    // As narrow as the widest control: the rest moves to further rows.
    QSize size;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size.grownBy(m);
}

QSize BarLayout::sizeHint() const
{
    const int width = singleRowWidth();
    return QSize(width, heightForWidth(width));
}

void BarLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    flow(rect, true);
}

int BarLayout::flow(const QRect &rect, bool apply) const
{
    const QRect inner = rect.marginsRemoved(contentsMargins());
    int x = inner.left();
    int y = inner.top();
    int rowHeight = 0;
    bool firstRow = true;
    QList<QLayoutItem *> row;
    // The controls of a row share its middle line.
    auto finishRow = [&] {
        if (apply) {
            for (QLayoutItem *item : row) {
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(QPoint(item->geometry().x(), y + (rowHeight - hint.height()) / 2), hint));
            }
        }
        row.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const int end = inner.right() + 1 - (firstRow ? m_reserve : 0);
        if (!row.isEmpty() && x + hint.width() > end) {
            finishRow();
            y += rowHeight + spacing();
            x = inner.left();
            rowHeight = 0;
            firstRow = false;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        row << item;
        x += hint.width() + spacing();
        rowHeight = std::max(rowHeight, hint.height());
    }
    finishRow();
    return y + rowHeight + contentsMargins().bottom() - rect.top();
}

} // namespace brenvo
