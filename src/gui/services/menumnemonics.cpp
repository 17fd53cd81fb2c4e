// Menu mnemonics.
#include "services/menumnemonics.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <algorithm>
#include <functional>

namespace brenvo {

namespace {

// A menu already followed carries this property.
constexpr char kFollowed[] = "brenvoMnemonicsFollowed";

bool isGreek(QChar c)
{
    return c.script() == QChar::Script_Greek;
}

// A letter Alt can reach: no accent, so that the key's plain letter matches it.
bool reachable(QChar c)
{
    return c.isLetterOrNumber() && c.decomposition().isEmpty() && c.toUpper().decomposition().isEmpty();
}

// Where the marker of `text` stands (the index of the marked character), or -1.
int markerAt(const QString &text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return i + 1;
        ++i; // "&&" is a plain "&"
    }
    return -1;
}

} // namespace

MenuMnemonics::MenuMnemonics(QMenuBar *bar)
    : QObject(bar)
    , m_bar(bar)
{
    setObjectName(QStringLiteral("menuMnemonics"));
}

void MenuMnemonics::install(QMenuBar *bar)
{
    if (!bar || bar->findChild<MenuMnemonics *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto *self = new MenuMnemonics(bar);
    self->markTitles();
    bar->installEventFilter(self);
    // F10 opens the first menu that can be opened, as on other desktops.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    f10->setObjectName(QStringLiteral("shortcutMenuBar"));
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, self, [bar] {
        const QList<QAction *> titles = bar->actions();
        for (QAction *a : titles) {
            if (a->menu() && a->isVisible() && a->isEnabled()) {
                bar->setFocus(Qt::ShortcutFocusReason);
                bar->setActiveAction(a);
                return;
            }
        }
    });
}

QString MenuMnemonics::stripped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

QList<int> MenuMnemonics::candidates(const QString &plain)
{
    // Word beginnings first, then any letter; Greek letters before others. The literal "&" of
    // a text is written "&&" and is never marked.
    QList<int> out;
    QSet<QChar> seen;
    const bool greek = std::any_of(plain.begin(), plain.end(), isGreek);
    for (int pass = 0; pass < 4; ++pass) {
        const bool wordStartsOnly = pass % 2 == 0;
        const bool greekOnly = greek && pass < 2;
        for (int i = 0; i < plain.size(); ++i) {
            const QChar c = plain.at(i);
            if (c == QLatin1Char('&') || !reachable(c) || (greekOnly && !isGreek(c)))
                continue;
            if (wordStartsOnly && i > 0 && plain.at(i - 1).isLetterOrNumber())
                continue;
            if (seen.contains(c.toUpper()))
                continue;
            seen.insert(c.toUpper());
            out << i;
        }
    }
    return out;
}

void MenuMnemonics::markAll(const QList<QAction *> &actions)
{
    QSet<QChar> fixed;
    // Markers already there (the recent files' numbers, and the letters given before) keep
    // their letters while no earlier entry has the same.
    QList<QAction *> rest;
    for (QAction *a : actions) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        const int at = markerAt(a->text());
        const QChar key = at >= 0 ? a->text().at(at).toUpper() : QChar();
        if (at >= 0 && !fixed.contains(key))
            fixed.insert(key);
        else
            rest << a;
    }
    // The others share the free letters so that as many as possible get one: each in turn
    // takes its most wanted free letter, or one that an earlier entry can give up for another
    // of its own (a matching by augmenting paths, so the result depends only on the texts).
    const int n = int(rest.size());
    QList<QString> plains;
    QList<QList<int>> wanted;
    for (QAction *a : rest) {
        plains << stripped(a->text());
        wanted << candidates(plains.back());
    }
    QHash<QChar, int> owner;   // letter -> entry holding it
    QList<int> chosen(n, -1);  // entry -> index in its text of the letter it holds
    // A free letter first; only when none is free, one whose holder can move to another.
    std::function<bool(int, QSet<QChar> &)> seat = [&](int entry, QSet<QChar> &visited) {
        for (int i : wanted[entry]) {
            const QChar key = plains[entry].at(i).toUpper();
            if (!fixed.contains(key) && !owner.contains(key)) {
                owner.insert(key, entry);
                chosen[entry] = i;
                return true;
            }
        }
        for (int i : wanted[entry]) {
            const QChar key = plains[entry].at(i).toUpper();
            if (fixed.contains(key) || visited.contains(key))
                continue;
            visited.insert(key);
            const int holder = owner.value(key);
            if (seat(holder, visited)) {
                owner.insert(key, entry);
                chosen[entry] = i;
                return true;
            }
        }
        return false;
    };
    for (int entry = 0; entry < n; ++entry) {
        QSet<QChar> visited;
        seat(entry, visited);
    }
    for (int entry = 0; entry < n; ++entry) {
        QString text = plains[entry];
        if (chosen[entry] >= 0)
            text.insert(chosen[entry], QLatin1Char('&'));
        if (text != rest[entry]->text())
            rest[entry]->setText(text);
    }
}

void MenuMnemonics::markTitles()
{
    if (m_marking)
        return;
    m_marking = true;
    const QList<QAction *> titles = m_bar->actions();
    markAll(titles);
    for (QAction *a : titles) {
        if (a->menu())
            follow(a->menu());
        if (!a->property(kFollowed).toBool()) {
            a->setProperty(kFollowed, true);
            // The language files give new titles.
            connect(a, &QAction::changed, this, &MenuMnemonics::markTitles);
        }
    }
    m_marking = false;
}

void MenuMnemonics::follow(QMenu *menu)
{
    if (menu->property(kFollowed).toBool())
        return;
    menu->setProperty(kFollowed, true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const QList<QAction *> entries = menu->actions();
        markAll(entries);
        for (QAction *a : entries) {
            if (a->menu())
                follow(a->menu());
        }
    });
}

bool MenuMnemonics::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bar && event->type() == QEvent::ActionAdded)
        markTitles();
    return QObject::eventFilter(watched, event);
}

} // namespace brenvo
