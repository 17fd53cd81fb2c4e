// Speaks short texts through a screen reader without moving its focus: console lines as a run
// prints them, the block a run is at while the editor is not the active window. Qt 6.4 has no
// announcement event and its AT-SPI bridge no live-region attributes, so each text is a
// notification object in the main window's status bar that is shown once: Orca (43 and later)
// speaks a notification that is shown, wherever its focus is, and one in a status bar by its
// text alone. Texts given while the event loop is busy go out together on its next turn, so a
// run at full speed does not flood the accessibility bus.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>

class QWidget;

namespace brenvo {

class Announcer : public QObject
{
    Q_OBJECT
public:
    // Announces from `host` (the main window's status bar); becomes a child of host's window.
    explicit Announcer(QWidget *host);
    ~Announcer() override;

    // The announcer of the window that holds `widget` or owns the window that holds it
    // (a console owned by the editor), nullptr when there is none.
    static Announcer *of(const QWidget *widget);

    // Says `text` (not empty), after the texts given before it.
    void announce(const QString &text);

    // Also hands every event sent to `observer` (tests watch them where no assistive tool runs
    // and Qt therefore delivers none); nullptr stops it.
    using Observer = std::function<void(QAccessibleEvent *)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // How many announcements stay readable after they were shown: a screen reader reads the
    // text of an announcement some time after the event, so the latest few are kept.
    static constexpr int kKept = 16;

private:
    bool listening() const;
    void deliver(QAccessibleEvent *event);
    // Shows the pending texts as one notification.
    void flush();

    QPointer<QWidget> m_host;            // the status bar the notifications belong to
    QStringList m_pending;               // texts given since the last flush
    std::deque<QAccessible::Id> m_shown; // notifications still readable, oldest first
    Observer m_observer;                 // sees every event sent, when set
};

} // namespace brenvo
