// Zoom controls.
#include "editor/zoomcontrols.h"

#include "editor/canvaszoom.h"
#include "editor/canvasview.h"

#include <QAction>
#include <QLabel>

namespace brenvo {

// Builds the zoom actions and the level label and ties them to one CanvasZoom. Triggered actions
// go straight to that object, and its levelChanged signal comes back to showLevel, so the label
// follows changes of level wherever they start. The actions belong to parent, while the label is
// created without one.
ZoomControls::ZoomControls(CanvasView &view, QWidget *parent)
    : QObject(parent)
    , m_zoom(new CanvasZoom(view, this))
    , m_level(new QLabel)
{
    // Creates an action, appends it to m_actions and returns it for connecting. The order of the
    // calls below is therefore the order that actions() hands out.
    auto action = [this, parent](const char *name, const char *text, const QList<QKeySequence> &keys) {
        auto *a = new QAction(QString::fromUtf8(text), parent);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        m_actions << a;
        return a;
    };
    // However the keyboard layout types '+': with or without Shift, on the '=' key or the
    // keypad.
    connect(action("mnuZoomIn", "Μεγέθυνση",
                   {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)}),
            &QAction::triggered, m_zoom, &CanvasZoom::zoomIn);
    connect(action("mnuZoomOut", "Σμίκρυνση", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}), &QAction::triggered, m_zoom,
            &CanvasZoom::zoomOut);
    connect(action("mnuZoomReset", "Κανονικό μέγεθος (100%)", {QKeySequence(Qt::CTRL | Qt::Key_0)}),
            &QAction::triggered, m_zoom, &CanvasZoom::resetZoom);
    // The empty list leaves this command without a shortcut.
    connect(action("mnuZoomFit", "Προσαρμογή στο παράθυρο", {}), &QAction::triggered, m_zoom,
            &CanvasZoom::fitToWindow);

    m_level->setObjectName(QStringLiteral("lblZoom"));
    m_level->setToolTip(QStringLiteral("Μεγέθυνση"));
    m_level->setAlignment(Qt::AlignCenter);
    // Wide enough for "400%" so that the bar does not shift as the level changes.
    m_level->setMinimumWidth(m_level->fontMetrics().horizontalAdvance(QStringLiteral("400%")) + 8);
    // Fills the label once by hand, because levelChanged is connected on the next line and reports
    // later changes.
    showLevel(m_zoom->percent());
    connect(m_zoom, &CanvasZoom::levelChanged, this, &ZoomControls::showLevel);
}

void ZoomControls::showLevel(int percent)
{
    m_level->setText(QString::number(percent) + QLatin1Char('%'));
}

} // namespace brenvo
