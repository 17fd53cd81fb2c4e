// Variables window.
#include "run/frmvars.h"

#include "run/variablesmodel.h"
#include "services/twips.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace brenvo {

frmVars::frmVars(const VariableStore &store, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_grid(new QTableView(this))
    , m_model(new VariablesModel(store, this))
{
    setObjectName(QStringLiteral("frmVars"));
    setWindowTitle(QStringLiteral("Μεταβλητές"));
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    // The grid fills the window whatever its size.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // The design size is the least: both columns, their titles, a few rows and the window's
    // title show whole in the fonts at hand.
    const QHeaderView *header = m_grid->horizontalHeader();
    const int frame = 2 * m_grid->frameWidth();
    const int columns = header->sectionSize(0) + header->sectionSize(1) + frame
        + m_grid->verticalScrollBar()->sizeHint().width();
    const int title = fontMetrics().horizontalAdvance(windowTitle()) + 6 * fontMetrics().height();
    const int rows = header->sizeHint().height() + 8 * m_grid->verticalHeader()->defaultSectionSize() + frame;
    resize(std::max({Twips::toPixels(2295), columns, title}), std::max(Twips::toPixels(1470), rows));
}

void frmVars::refresh()
{
    m_model->sync();
}

void frmVars::showWindow()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
}

void frmVars::showEvent(QShowEvent *event)
{
    refresh();
    QWidget::showEvent(event);
}

} // namespace brenvo
