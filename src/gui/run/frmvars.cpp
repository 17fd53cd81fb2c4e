// Variables window.
#include "run/frmvars.h"

#include "run/variablesmodel.h"
#include "services/twips.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace brenvo {

// The model reads the caller's store, which must outlive this window; grid and model are children
// and go with it. Unlike the stack window, the horizontal header stays visible as the title row.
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
    resize(Twips::toPixels(2295), Twips::toPixels(1470));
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
    // Centring happens at the first show only, so a later show keeps the place the user chose. An
    // owner frame 1000 by 800 at (0, 0) has its centre at (499, 399); a 200 by 100 window moves to
    // (399, 349).
    if (!m_placed && parentWidget()) {
        m_placed = true;
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}

} // namespace brenvo
