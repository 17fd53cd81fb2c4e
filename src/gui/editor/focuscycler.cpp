// Focus cycler.
#include "editor/focuscycler.h"

#include "editor/canvasview.h"
#include "editor/frmmain.h"
#include "run/frmscreen.h"
#include "run/frmvars.h"
#include "run/runcontroller.h"

#include <QApplication>
#include <QShortcut>
#include <QTableView>

namespace brenvo {

// Two application-wide shortcuts feed cycle(), which lists the places afresh at each press, finds
// the one whose window is active and focuses its neighbour, wrapping at both ends. No position is
// remembered between presses, so a window shown or hidden in the meantime is taken into account at
// the next one.
FocusCycler::FocusCycler(frmMain &window)
    : QObject(&window)
    , m_window(window)
{
    // Application-wide: the key works from the console and the variables window too.
    auto *next = new QShortcut(QKeySequence(Qt::Key_F6), &window, nullptr, nullptr, Qt::ApplicationShortcut);
    next->setObjectName(QStringLiteral("keyNextPlace"));
    connect(next, &QShortcut::activated, this, [this] { cycle(+1); });
    auto *previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), &window, nullptr, nullptr, Qt::ApplicationShortcut);
    previous->setObjectName(QStringLiteral("keyPreviousPlace"));
    connect(previous, &QShortcut::activated, this, [this] { cycle(-1); });
}

std::vector<QWidget *> FocusCycler::places() const
{
    // The canvas is listed unconditionally, so the list is never empty and cycle() can divide by
    // its size.
    std::vector<QWidget *> list{m_window.canvas()};
    if (RunController *run = m_window.run()) {
        if (frmScreen *screen = run->existingScreen(); screen && screen->isVisible())
            list.push_back(screen);
        if (frmVars *vars = run->existingVarsWindow(); vars && vars->isVisible())
            list.push_back(vars->grid());
    }
    return list;
}

void FocusCycler::cycle(int step)
{
    const std::vector<QWidget *> list = places();
    const int n = int(list.size());
    // When no listed window is active, counting starts from the canvas.
    int current = 0;
    const QWidget *active = QApplication::activeWindow();
    for (int i = 0; i < n; ++i)
        if (list[size_t(i)]->window() == active)
            current = i;
    // A C++ remainder keeps its sign, hence the added n: from 0 with step -1 and n = 3, -1 + 3
    // gives index 2.
    QWidget *target = list[size_t(((current + step) % n + n) % n)];
    QWidget *window = target->window();
    window->raise();
    window->activateWindow();
    target->setFocus(Qt::ShortcutFocusReason);
}

} // namespace brenvo
