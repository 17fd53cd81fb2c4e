// Console accessible.
#include "run/consoleaccessible.h"

#include "run/frmscreen.h"
#include "services/fonts.h"

#include <QPointer>

namespace brenvo {

namespace {

// Remembers what the screen said last, to tell tools what was added rather than everything.
class ConsoleAnnouncer : public QObject
{
public:
    explicit ConsoleAnnouncer(frmScreen *screen)
        : QObject(screen)
        , m_screen(screen)
        , m_last(screen->screenText())
    {
        setObjectName(QStringLiteral("consoleAnnouncer"));
        connect(screen, &frmScreen::contentChanged, this, &ConsoleAnnouncer::changed);
        connect(screen, &frmScreen::reviewMoved, this, [this] {
            if (!QAccessible::isActive())
                return;
            QAccessibleTextCursorEvent event(m_screen, m_screen->reviewOffset());
            QAccessible::updateAccessibility(&event);
        });
    }

private:
    void changed()
    {
        const QString now = m_screen->screenText();
        if (now == m_last)
            return;
        if (QAccessible::isActive()) {
            if (now.startsWith(m_last)) {
                QAccessibleTextInsertEvent event(m_screen, int(m_last.size()), now.mid(m_last.size()));
                QAccessible::updateAccessibility(&event);
            } else {
                QAccessibleTextUpdateEvent event(m_screen, 0, m_last, now);
                QAccessible::updateAccessibility(&event);
            }
        }
        m_last = now;
    }

    frmScreen *m_screen; // the screen watched (the parent)
    QString m_last;      // its text as last told
};

} // namespace

ConsoleAccessible::ConsoleAccessible(frmScreen *screen)
    : QAccessibleWidget(screen, QAccessible::Terminal)
{
    announceChanges(screen);
}

void ConsoleAccessible::announceChanges(frmScreen *screen)
{
    if (!screen->findChild<QObject *>(QStringLiteral("consoleAnnouncer"), Qt::FindDirectChildrenOnly))
        new ConsoleAnnouncer(screen);
}

frmScreen *ConsoleAccessible::screen() const
{
    return static_cast<frmScreen *>(widget());
}

void *ConsoleAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString ConsoleAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString title = screen()->windowTitle();
        return title.isEmpty() ? QStringLiteral("Οθόνη") : title;
    }
    if (t == QAccessible::Value)
        return screen()->screenText();
    return QAccessibleWidget::text(t);
}

void ConsoleAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
}

int ConsoleAccessible::cursorPosition() const
{
    return screen()->reviewOffset();
}

QString ConsoleAccessible::text(int startOffset, int endOffset) const
{
    const QString all = screen()->screenText();
    startOffset = qBound(0, startOffset, int(all.size()));
    endOffset = qBound(startOffset, endOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int ConsoleAccessible::characterCount() const
{
    return int(screen()->screenText().size());
}

QRect ConsoleAccessible::characterRect(int offset) const
{
    // Fixed-width text: the row and column of the character give its cell.
    const QString all = screen()->screenText();
    offset = qBound(0, offset, int(all.size()));
    const int row = int(all.left(offset).count(QLatin1Char('\n')));
    const int column = offset - int(all.lastIndexOf(QLatin1Char('\n'), offset - 1)) - 1;
    const QFontMetrics fm(Fonts::console());
    const int h = screen()->lineHeight();
    const int w = fm.horizontalAdvance(QLatin1Char('M'));
    return QRect(screen()->mapToGlobal(QPoint(column * w, row * h)), QSize(w, h));
}

int ConsoleAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = screen()->mapFromGlobal(point);
    const QStringList lines = screen()->screenText().split(QLatin1Char('\n'));
    const int row = screen()->lineHeight() > 0 ? local.y() / screen()->lineHeight() : 0;
    if (row < 0 || row >= lines.size())
        return -1;
    int offset = 0;
    for (int i = 0; i < row; ++i)
        offset += int(lines[i].size()) + 1;
    const int w = QFontMetrics(Fonts::console()).horizontalAdvance(QLatin1Char('M'));
    return offset + qBound(0, w > 0 ? local.x() / w : 0, int(lines[row].size()));
}

QString ConsoleAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

} // namespace brenvo
