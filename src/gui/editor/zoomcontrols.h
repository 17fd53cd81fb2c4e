// The zoom commands of the main window: "Μεγέθυνση" (Ctrl++, also Ctrl+= and Ctrl+Shift+=),
// "Σμίκρυνση" (Ctrl+-), "Κανονικό μέγεθος" (Ctrl+0) and "Προσαρμογή στο παράθυρο" for the menu
// "Επισκόπηση", and the level shown in the top bar.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QLabel;

namespace brenvo {

class CanvasView;
class CanvasZoom;

class ZoomControls : public QObject
{
    Q_OBJECT
public:
    // Zooms view; parent owns the actions' shortcuts (the main window).
    ZoomControls(CanvasView &view, QWidget *parent);

    CanvasZoom &zoom() const { return *m_zoom; }
    // The menu's four commands, in order.
    QList<QAction *> actions() const { return m_actions; }
    // The level in the top bar ("100%"), made here; whoever places it owns it.
    QLabel *levelLabel() const { return m_level; }

private:
    void showLevel(int percent);

    CanvasZoom *m_zoom;          // the level itself (child object)
    QList<QAction *> m_actions;  // zoom in, zoom out, 100%, fit
    QLabel *m_level;             // lblZoom in the top bar
};

} // namespace brenvo
