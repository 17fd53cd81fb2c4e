// Keeps a modeless window above the window that owns it. Window systems keep a window above
// another only when it is of a dialog kind and names that window as its transient parent; a
// plain top-level window with a parent widget names none (on X11 it carries no WM_TRANSIENT_FOR)
// and goes behind the editor at the first click there.
#pragma once

#include <QObject>

class QWidget;

namespace brenvo {

class OwnedWindow : public QObject
{
    Q_OBJECT
public:
    // Window flags of an owned window that still has the buttons of a main window: title,
    // system menu, minimise, maximise and close.
    static Qt::WindowFlags flags();
    // Makes `window` (a top-level child of its owner) follow its owner from now on: each time it
    // is shown, its transient parent is the owner's window while that is shown, none otherwise
    // (a stand-alone copy hides its editor). The follower is a child of `window`.
    static void follow(QWidget *window);
    // Called by an owned window as it is about to be shown: with its owner shown it is a dialog
    // of the owner; with the owner hidden (a stand-alone copy hides its editor) it is a window
    // of its own, which the task bar lists. Its kind changes only while it is hidden.
    static void prepareShow(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit OwnedWindow(QWidget *window);
    // Sets the transient parent as described for follow().
    void attach();

    QWidget *m_window; // the owned window (this object's parent)
};

} // namespace brenvo
