// Window placement.
#include "services/windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <tuple>

namespace brenvo {

namespace {

// Covering the block being run (and this much around it) costs far more than covering the
// rest of the editor.
constexpr int kKeepClearWeight = 1000;
constexpr int kKeepClearMargin = 12;
// Covering another of the owner's windows costs more than covering the editor: the student
// reads them side by side.
constexpr int kSiblingWeight = 4;

QWidget *ownerOf(const QWidget *window)
{
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

QMargins marginsOf(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle()) {
        const QMargins m = handle->frameMargins();
        if (!m.isNull())
            return m;
    }
    return QMargins();
}

qint64 covered(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

// Shows a window where the rule wants it, each time it is shown.
class PlacementFilter : public QObject
{
public:
    PlacementFilter(QWidget *window, bool beside, bool once, WindowPlacement::KeepClear keepClear)
        : QObject(window)
        , m_window(window)
        , m_beside(beside)
        , m_once(once)
        , m_keepClear(std::move(keepClear))
    {
        setObjectName(QStringLiteral("windowPlacement"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !m_window->isMinimized()) {
            if (!m_placed || !m_once) {
                m_placed = true;
                if (m_beside)
                    WindowPlacement::placeBeside(m_window, m_keepClear ? m_keepClear() : QRect());
                else
                    WindowPlacement::centre(m_window);
            } else {
                const QRect frame = WindowPlacement::frameOf(m_window);
                WindowPlacement::setFrame(m_window,
                                          WindowPlacement::fitted(frame, WindowPlacement::screenArea(m_window)));
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;                      // the window placed (this object's parent)
    bool m_beside;                          // beside its owner, else centred on it
    bool m_once;                            // placed so the first time only, then kept on screen
    WindowPlacement::KeepClear m_keepClear; // what it must not cover
    bool m_placed = false;                  // placed by the rule at least once
};

} // namespace

QRect WindowPlacement::fitted(QRect frame, const QRect &area)
{
    if (area.isEmpty())
        return frame;
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
    return frame;
}

QRect WindowPlacement::freeSpot(QSize size, const QRect &area, const QList<Obstacle> &obstacles)
{
    size = size.boundedTo(area.size());
    const int w = size.width();
    const int h = size.height();
    QList<QPoint> tried;
    for (const Obstacle &o : obstacles) {
        if (o.rect.isEmpty())
            continue;
        const QRect &r = o.rect;
        tried << QPoint(r.right() + 1, r.top()) << QPoint(r.right() + 1, r.bottom() - h + 1)
              << QPoint(r.left() - w, r.top()) << QPoint(r.left() - w, r.bottom() - h + 1)
              << QPoint(r.left(), r.bottom() + 1) << QPoint(r.right() - w + 1, r.bottom() + 1)
              << QPoint(r.left(), r.top() - h) << QPoint(r.right() - w + 1, r.top() - h);
    }
    tried << area.topRight() - QPoint(w - 1, 0) << area.bottomRight() - QPoint(w - 1, h - 1)
          << area.bottomLeft() - QPoint(0, h - 1) << area.topLeft();
    QRect best;
    qint64 bestCost = -1;
    for (const QPoint &at : tried) {
        const QRect candidate = fitted(QRect(at, size), area);
        qint64 cost = 0;
        for (const Obstacle &o : obstacles)
            cost += covered(candidate, o.rect) * o.weight;
        if (bestCost < 0 || cost < bestCost) {
            best = candidate;
            bestCost = cost;
        }
    }
    return best;
}

QRect WindowPlacement::screenArea(const QWidget *anchor)
{
    const QScreen *screen = nullptr;
    if (anchor) {
        const QWidget *window = anchor->window();
        if (window->isVisible())
            screen = QGuiApplication::screenAt(window->frameGeometry().center());
        if (!screen)
            screen = window->screen();
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void WindowPlacement::fitToScreen(QWidget *window)
{
    const QRect area = screenArea(window);
    if (area.isEmpty())
        return;
    QMargins margins = marginsOf(window);
    if (margins.isNull() && !window->isVisible()) {
        // Not framed yet: allow for a title bar and a border.
        const int border = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
        margins = QMargins(border, border + window->style()->pixelMetric(QStyle::PM_TitleBarHeight), border, border);
    }
    const QSize room = area.size().shrunkBy(margins);
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    if (window->isVisible() || window->testAttribute(Qt::WA_Moved))
        window->move(fitted(QRect(window->pos(), size.grownBy(margins)), area).topLeft());
}

void WindowPlacement::centreOnOwner(QWidget *window, Showings showings)
{
    new PlacementFilter(window, false, showings == Showings::First, KeepClear());
}

void WindowPlacement::besideOwner(QWidget *window, KeepClear keepClear)
{
    new PlacementFilter(window, true, true, std::move(keepClear));
}

QRect WindowPlacement::frameOf(const QWidget *window)
{
    QMargins margins = marginsOf(window);
    if (margins.isNull()) {
        if (const QWidget *owner = ownerOf(window))
            margins = marginsOf(owner);
    }
    return QRect(window->pos(), window->size().grownBy(margins));
}

void WindowPlacement::setFrame(QWidget *window, const QRect &frame)
{
    const QRect now = frameOf(window);
    const QSize inner = window->size() + frame.size() - now.size();
    if (inner != window->size())
        window->resize(inner.expandedTo(window->minimumSize()));
    if (frame.topLeft() != window->pos())
        window->move(frame.topLeft());
}

void WindowPlacement::centre(QWidget *window)
{
    const QWidget *owner = ownerOf(window);
    if (owner && !owner->isVisible())
        owner = nullptr;
    const QRect area = screenArea(owner ? owner : window);
    QRect frame = frameOf(window);
    frame.moveCenter(owner ? owner->frameGeometry().center() : area.center());
    setFrame(window, fitted(frame, area));
}

void WindowPlacement::centreOnScreen(QWidget *window)
{
    const QWidget *owner = ownerOf(window);
    const QRect area = screenArea(owner ? owner : window);
    QRect frame = frameOf(window);
    frame.moveCenter(area.center());
    setFrame(window, fitted(frame, area));
}

void WindowPlacement::placeBeside(QWidget *window, const QRect &keepClear)
{
    QWidget *owner = ownerOf(window);
    // A stand-alone copy hides its editor: there is nothing to open beside.
    if (!owner || !owner->isVisible()) {
        centre(window);
        return;
    }
    // The owner's other windows first, so that a new window opens beside them (below the one
    // above it) where that costs nothing; then the owner. The application lists its windows in
    // no set order: they are taken in the order of their places, so that the result does not
    // depend on it.
    QList<QRect> others;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *other : windows) {
        if (other != window && other != owner && other->isVisible() && ownerOf(other) == owner)
            others << other->frameGeometry();
    }
    std::sort(others.begin(), others.end(), [](const QRect &a, const QRect &b) {
        return std::make_tuple(a.top(), a.left(), a.bottom(), a.right())
            < std::make_tuple(b.top(), b.left(), b.bottom(), b.right());
    });
    QList<Obstacle> obstacles;
    for (const QRect &r : others)
        obstacles.append({r, kSiblingWeight});
    obstacles.append({owner->frameGeometry(), 1});
    if (!keepClear.isEmpty())
        obstacles.append({keepClear.adjusted(-kKeepClearMargin, -kKeepClearMargin, kKeepClearMargin, kKeepClearMargin),
                          kKeepClearWeight});
    const QRect area = screenArea(owner);
    setFrame(window, freeSpot(frameOf(window).size(), area, obstacles));
}

} // namespace brenvo
