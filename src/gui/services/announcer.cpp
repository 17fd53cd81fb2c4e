// Announcer.
#include "services/announcer.h"

#include <QAccessibleInterface>
#include <QWidget>
#include <QWindow>

namespace brenvo {

namespace {

// The most lines one announcement reads (the latest ones): a run that prints faster than
// anyone can listen is summed up by where it got to.
constexpr int kMaxLines = 20;

// One announcement: a notification in the status bar with a fixed text.
class NotificationAccessible : public QAccessibleInterface
{
public:
    NotificationAccessible(QWidget *host, const QString &text)
        : m_host(host)
        , m_text(text)
    {
    }

    // The host is a guarded pointer, so a notification that outlives the status bar turns invalid
    // instead of touching a deleted widget.
    bool isValid() const override { return !m_host.isNull(); }
    // No QObject stands behind a notification, which is why it is registered by hand and tracked
    // by its id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_host ? m_host->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_host ? QAccessible::queryAccessibleInterface(m_host.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_text : QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        return m_host ? QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> m_host; // the status bar
    QString m_text;           // what is said
};

} // namespace

// The parent is the host's window at this moment, and the lookup searches only direct children of
// windows, by the object name set below. The host must therefore not be null and should already be
// in its window.
Announcer::Announcer(QWidget *host)
    : QObject(host->window())
    , m_host(host)
{
    setObjectName(QStringLiteral("announcer"));
}

Announcer::~Announcer()
{
    // Registered interfaces belong to Qt's accessibility cache, so they have to be deleted through
    // it by id.
    for (const QAccessible::Id id : m_shown)
        QAccessible::deleteAccessibleInterface(id);
}

Announcer *Announcer::of(const QWidget *widget)
{
    // Climbs from a window to the window of its parent widget, so a console owned by the editor
    // finds the editor's announcer.
    for (const QWidget *w = widget ? widget->window() : nullptr; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (auto *found = w->findChild<Announcer *>(QStringLiteral("announcer"), Qt::FindDirectChildrenOnly))
            return found;
    }
    return nullptr;
}

bool Announcer::listening() const
{
    return m_observer || QAccessible::isActive();
}

void Announcer::deliver(QAccessibleEvent *event)
{
    // The event lives on the caller's stack, so an observer must not keep the pointer.
    if (m_observer)
        m_observer(event);
    QAccessible::updateAccessibility(event);
}

void Announcer::announce(const QString &text)
{
    if (text.isEmpty() || !listening() || !m_host)
        return;
    // Only the first text of a batch queues a flush; later ones join it. The test must come before
    // the append, or no flush would ever be queued.
    if (m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &Announcer::flush, Qt::QueuedConnection);
    m_pending << text;
    // Texts arrive one at a time, so one removal keeps the limit: the 21st pushes out the first.
    if (m_pending.size() > kMaxLines)
        m_pending.removeFirst();
}

void Announcer::flush()
{
    const QString text = m_pending.join(QLatin1Char('\n'));
    m_pending.clear();
    // The status bar may have been destroyed between the queuing and this call.
    if (text.isEmpty() || !m_host)
        return;
    // Makes room first, so at most 16 stay registered. The destroyed event needs the interface
    // alive, hence the deletion after it.
    if (int(m_shown.size()) >= kKept) {
        const QAccessible::Id oldest = m_shown.front();
        m_shown.pop_front();
        QAccessibleEvent gone(QAccessible::accessibleInterface(oldest), QAccessible::ObjectDestroyed);
        deliver(&gone);
        QAccessible::deleteAccessibleInterface(oldest);
    }
    auto *iface = new NotificationAccessible(m_host, text);
    // Registration hands the interface over to Qt's cache; the id kept here is what later frees
    // it.
    m_shown.push_back(QAccessible::registerAccessibleInterface(iface));
    // Shown: what Orca speaks a notification on.
    QAccessibleEvent shown(iface, QAccessible::ObjectShow);
    deliver(&shown);
}

} // namespace brenvo
