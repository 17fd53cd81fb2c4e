// Stack window.
#include "run/frmstack.h"

#include "engine/valuestack.h"
#include "run/stackmodel.h"
#include "services/twips.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace brenvo {

// The window holds only a view: the model reads the ValueStack passed in, so that stack must
// outlive the window, and the grid changes when refresh() syncs the model.
frmStack::frmStack(const ValueStack &stack, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_grid(new QTableView(this))
    , m_model(new StackModel(stack, this))
{
    setObjectName(QStringLiteral("frmStack"));
    setWindowTitle(QStringLiteral("Στοίβα"));
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->hide(); // no title row
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    // The grid sits at (15, 30) twips and keeps the window's margins on every resize.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Twips::toPixels(15), Twips::toPixels(30), Twips::toPixels(75), Twips::toPixels(45));
    layout->addWidget(m_grid);
    resize(Twips::toPixels(3735), Twips::toPixels(5085));
    // The grid's width follows from the window's width less the side margins: 3735 - 15 - 75 =
    // 3645 twips. The value column then gets 3645 - 500 - 600 - 500 = 2045. Widths can be set only
    // once the model has given the grid its columns.
    const int gridTwips = 3645;
    m_grid->setColumnWidth(0, Twips::toPixels(kNumberTwips));
    m_grid->setColumnWidth(1, Twips::toPixels(kMarkTwips));
    m_grid->setColumnWidth(2, Twips::toPixels(gridTwips - kNumberTwips - kMarkTwips - kSlackTwips));
}

void frmStack::refresh()
{
    m_model->sync();
}

void frmStack::showWindow()
{
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    show();
    raise();
}

void frmStack::showEvent(QShowEvent *event)
{
    // Syncing before the base handler lets the window appear with the present stack, not that of
    // the last refresh.
    refresh();
    QWidget::showEvent(event);
}

} // namespace brenvo
