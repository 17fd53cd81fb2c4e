// Owned windows.
#include "services/ownedwindow.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace brenvo {

// Two things keep the window above its owner: its type, chosen by prepareShow() while it is
// hidden, and its transient parent, renewed at each show. follow() installs one follower, whose
// event filter calls attach() on the show event. Both paths look up the owner afresh and treat a
// hidden owner as none.
Qt::WindowFlags OwnedWindow::flags()
{
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint;
}

void OwnedWindow::prepareShow(QWidget *window)
{
    if (!window || window->isVisible())
        return;
    QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const Qt::WindowType wanted = owner && owner->isVisible() ? Qt::Dialog : Qt::Window;
    // setWindowFlags() hides a widget, hence the early return for a visible one; the mask swaps
    // only the type bits and keeps the button hints.
    if (window->windowType() != wanted)
        window->setWindowFlags((flags() & ~Qt::WindowType_Mask) | wanted);
}

OwnedWindow::OwnedWindow(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("ownedWindow"));
    window->installEventFilter(this);
}

void OwnedWindow::follow(QWidget *window)
{
    // A second call finds the first follower and adds nothing.
    if (window && !window->findChild<OwnedWindow *>(QString(), Qt::FindDirectChildrenOnly))
        new OwnedWindow(window);
}

void OwnedWindow::attach()
{
    QWindow *handle = m_window->windowHandle();
    if (!handle)
        return;
    QWidget *owner = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
    QWindow *ownerHandle = owner && owner->isVisible() ? owner->windowHandle() : nullptr;
    if (handle->transientParent() != ownerHandle)
        handle->setTransientParent(ownerHandle);
}

bool OwnedWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The show event comes before the window is mapped, so the window system learns the owner
    // in time.
    if (watched == m_window && event->type() == QEvent::Show)
        attach();
    return QObject::eventFilter(watched, event);
}

} // namespace brenvo
