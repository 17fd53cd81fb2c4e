// Alt mnemonics for the menus: every menu title and every entry gets one (a letter of its text
// marked with "&", Greek letters first, no two alike in one menu), so that each can be reached
// from the keyboard; F10 opens the first menu. Texts keep every letter; a marker already there
// stays while no other entry of the menu took its letter. Texts the language files put in get
// markers the same way.
#pragma once

#include <QList>
#include <QObject>
#include <QSet>

class QAction;
class QMenu;
class QMenuBar;

namespace brenvo {

class MenuMnemonics : public QObject
{
    Q_OBJECT
public:
    // Marks the titles of `bar` now and whenever one changes or a menu is added, the entries of
    // each menu (submenus included) as it opens, and makes F10 open the first menu.
    static void install(QMenuBar *bar);
    // Marks the texts of `actions` (separators and empty texts are left alone), giving a letter
    // to as many as the letters allow.
    static void markAll(const QList<QAction *> &actions);
    // `text` without its markers ("&&" stays one "&").
    static QString stripped(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where in `plain` (a text without markers) the letters a marker may go before stand, most
    // wanted first, one for each key. Letters with accents are passed over (Alt with a key
    // gives the plain letter).
    static QList<int> candidates(const QString &plain);

    explicit MenuMnemonics(QMenuBar *bar);
    // Marks the bar's titles.
    void markTitles();
    // Marks `menu`'s entries each time it opens.
    void follow(QMenu *menu);

    QMenuBar *m_bar;       // the menu bar (this object's parent)
    bool m_marking = false; // texts being changed here: their change signals are ours
};

} // namespace brenvo
