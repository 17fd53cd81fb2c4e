// Console accessible.
#include "run/consoleaccessible.h"

#include "run/frmscreen.h"
#include "services/announcer.h"
#include "services/fonts.h"

#include <QApplication>
#include <algorithm>

namespace brenvo {

namespace {

// Remembers what the screen said last, to tell tools what was added rather than everything,
// and has each new line spoken.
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
        connect(screen, &frmScreen::lineShown, this, &ConsoleAnnouncer::lineShown);
        connect(screen, &frmScreen::reviewMoved, this, [this] {
            if (!listening())
                return;
            QAccessibleTextCursorEvent event(m_screen, m_screen->reviewOffset());
            deliver(&event);
        });
    }

    ConsoleAccessible::Observer m_observer; // sees every event sent, when set

private:
    bool listening() const { return m_observer || QAccessible::isActive(); }

    void deliver(QAccessibleEvent *event)
    {
        if (m_observer)
            m_observer(event);
        QAccessible::updateAccessibility(event);
    }

    void changed()
    {
        const QString now = m_screen->screenText();
        if (now == m_last)
            return;
        if (listening()) {
            // Only what changed after the part both texts share: a line added is an insertion
            // at the end, a typed character one character, a scroll a rewrite of everything.
            qsizetype same = 0;
            const qsizetype shorter = std::min(now.size(), m_last.size());
            while (same < shorter && now.at(same) == m_last.at(same))
                ++same;
            if (same == m_last.size()) {
                QAccessibleTextInsertEvent event(m_screen, int(same), now.mid(same));
                deliver(&event);
            } else if (same == now.size()) {
                QAccessibleTextRemoveEvent event(m_screen, int(same), m_last.mid(same));
                deliver(&event);
            } else {
                QAccessibleTextUpdateEvent event(m_screen, int(same), m_last.mid(same), now.mid(same));
                deliver(&event);
            }
        }
        m_last = now;
    }

    void lineShown(const QString &line, bool question)
    {
        // A screen reader that follows the chart (the run moves its focus from block to block)
        // reads the console's text changes only while the console has the focus, and then not
        // always (Orca's terminal support skips a number printed after Enter): each line is
        // announced as well, while the program is the one in use. A question is read out as
        // the console takes the focus for the answer, so it is announced only where the
        // console has it already.
        const QWidget *active = QApplication::activeWindow();
        if (line.trimmed().isEmpty() || !active || (question && active != m_screen->window()))
            return;
        if (Announcer *announcer = Announcer::of(m_screen))
            announcer->announce(line);
    }

    frmScreen *m_screen; // the screen watched (the parent)
    QString m_last;      // its text as last told
};

ConsoleAnnouncer *announcerOf(frmScreen *screen)
{
    auto *found = screen->findChild<ConsoleAnnouncer *>(QStringLiteral("consoleAnnouncer"), Qt::FindDirectChildrenOnly);
    return found ? found : new ConsoleAnnouncer(screen);
}

} // namespace

ConsoleAccessible::ConsoleAccessible(frmScreen *screen)
    : QAccessibleWidget(screen, QAccessible::Terminal)
{
    announceChanges(screen);
}

void ConsoleAccessible::announceChanges(frmScreen *screen)
{
    announcerOf(screen);
}

void ConsoleAccessible::setObserver(frmScreen *screen, Observer observer)
{
    announcerOf(screen)->m_observer = std::move(observer);
}

frmScreen *ConsoleAccessible::screen() const
{
    // The cast holds because the constructor accepts only a frmScreen.
    return static_cast<frmScreen *>(widget());
}

void *ConsoleAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast must come before the conversion to void*: the text interface is the second base, so
    // its address differs from that of this.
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
    // The start is clamped first and then bounds the end. With 10 characters, (8, 50) gives 8 to
    // 10 and (12, 3) gives an empty text at 10.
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
    // In "ab\ncd", offset 4 has one line break before it, at index 2: row 1, column 4 - 2 - 1 = 1.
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
    // The extra 1 counts the line break that split() removed. In "ab\ncd", row 1 starts at offset
    // 3, so column 1 there is offset 4, matching characterRect.
    for (int i = 0; i < row; ++i)
        offset += int(lines[i].size()) + 1;
    const int w = QFontMetrics(Fonts::console()).horizontalAdvance(QLatin1Char('M'));
    // A point right of the text gives the offset just past the line's last character.
    return offset + qBound(0, w > 0 ? local.x() / w : 0, int(lines[row].size()));
}

QString ConsoleAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

} // namespace brenvo
