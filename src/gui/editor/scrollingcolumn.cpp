// Scrolling column.
#include "editor/scrollingcolumn.h"

#include <QEvent>
#include <QScrollBar>

namespace brenvo {

// Puts a column of controls into an area that scrolls only vertically and keeps its width hints in
// step with the column. Both hints use columnWidth(), and the event filter has the layout ask for
// them again when the scroll bar shows or hides.
ScrollingColumn::ScrollingColumn(QWidget *column, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Not a stop of its own for Tab: the controls inside are.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setWidgetResizable(true);
    setWidget(column);
    // The column gets wider by the scroll bar while that shows.
    verticalScrollBar()->installEventFilter(this);
}

int ScrollingColumn::columnWidth() const
{
    const QWidget *column = widget();
    int width = column ? qMax(column->width(), column->sizeHint().width()) : 0;
    // A column of fixed width counts with that width, whatever its current size: fixed at 200 with
    // a visible bar of 16, the result is 216.
    if (column && column->minimumWidth() == column->maximumWidth())
        width = column->minimumWidth();
    if (verticalScrollBar()->isVisible())
        width += verticalScrollBar()->sizeHint().width();
    return width;
}

QSize ScrollingColumn::sizeHint() const
{
    const QWidget *column = widget();
    return QSize(columnWidth(), column ? column->sizeHint().height() : 0);
}

QSize ScrollingColumn::minimumSizeHint() const
{
    // The height of 0 lets the window shrink below the column, which then scrolls.
    return QSize(columnWidth(), 0);
}

bool ScrollingColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace brenvo
