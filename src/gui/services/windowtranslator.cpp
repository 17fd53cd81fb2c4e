// Window translator.
#include "services/windowtranslator.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>

namespace brenvo {

namespace {

// A grid with a visible title row: its items are the column titles.
QAbstractItemModel *titledGrid(QObject *o)
{
    auto *view = qobject_cast<QAbstractItemView *>(o);
    // A list widget is an item view too, but its rows are handled through QListWidget itself, so
    // it is kept out here. A view without a model has no titles to set.
    if (!view || qobject_cast<QListWidget *>(o) || !view->model())
        return nullptr;
    auto *table = qobject_cast<QTableView *>(o);
    // isHidden() is false for a header that merely waits for its window to be shown, so a grid can
    // be translated before the window opens.
    return table && !table->horizontalHeader()->isHidden() ? view->model() : nullptr;
}

} // namespace

QString WindowTranslator::windowName() const
{
    // The object name identifies the window, so changing the caption through setWindowCaption()
    // does not affect it.
    return m_window->objectName();
}

void WindowTranslator::setWindowCaption(const QString &caption)
{
    m_window->setWindowTitle(caption);
}

QObject *WindowTranslator::find(const QString &name, int index) const
{
    // For "Label1" and index 2 this gives "Label1(2)". A negative index means a plain control, and
    // the element name is then not used.
    const QString element = index < 0 ? QString() : name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
    // The search is recursive and covers actions as well as widgets. The first match is returned;
    // the window itself is not among its children.
    const QList<QObject *> all = m_window->findChildren<QObject *>();
    for (QObject *o : all) {
        const QString n = o->objectName();
        if (index < 0 && n == name)
            return o;
        if (index >= 0) {
            if (n == element)
                return o;
            const QVariant i = o->property("index");
            // An absent property converts to 0, so without isValid() a plain control of the same
            // name would pass for element 0.
            if (n == name && i.isValid() && i.toInt() == index)
                return o;
        }
    }
    return nullptr;
}

LangTarget::Kind WindowTranslator::controlKind(const QString &name, int index) const
{
    QObject *o = find(name, index);
    if (!o)
        return Kind::Missing;
    if (qobject_cast<QPlainTextEdit *>(o) || qobject_cast<QTextEdit *>(o))
        return Kind::MultiLineText;
    if (qobject_cast<QLineEdit *>(o))
        return Kind::SingleLineText;
    // A grid whose title row is hidden fails titledGrid() and ends as NoCaption.
    if (qobject_cast<QComboBox *>(o) || qobject_cast<QListWidget *>(o) || qobject_cast<QTabBar *>(o) || titledGrid(o))
        return Kind::List;
    if (qobject_cast<QAbstractButton *>(o) || qobject_cast<QLabel *>(o) || qobject_cast<QGroupBox *>(o)
        || qobject_cast<QAction *>(o) || qobject_cast<QMenu *>(o) || qobject_cast<QToolBar *>(o)
        || qobject_cast<QDockWidget *>(o))
        return Kind::Captioned;
    return Kind::NoCaption;
}

void WindowTranslator::setControlText(const QString &name, int index, const QString &text)
{
    QObject *o = find(name, index);
    QString shown = text;
    // Only the two multi-line editors take this converted copy; the other controls get the text as
    // it came.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // When find() gives null every cast below fails too, so a missing control is skipped silently,
    // as is a kind without a branch, such as a combo box.
    if (auto *w = qobject_cast<QPlainTextEdit *>(o))
        w->setPlainText(shown);
    else if (auto *w = qobject_cast<QTextEdit *>(o))
        w->setPlainText(shown);
    else if (auto *w = qobject_cast<QLineEdit *>(o))
        w->setText(text);
    else if (auto *w = qobject_cast<QAbstractButton *>(o))
        w->setText(text);
    else if (auto *w = qobject_cast<QLabel *>(o))
        w->setText(text);
    else if (auto *w = qobject_cast<QGroupBox *>(o))
        w->setTitle(text);
    else if (auto *w = qobject_cast<QMenu *>(o))
        w->setTitle(text);
    else if (auto *w = qobject_cast<QToolBar *>(o))
        w->setWindowTitle(text); // its name in the main window's list of bars
    else if (auto *w = qobject_cast<QDockWidget *>(o))
        w->setWindowTitle(text); // its title bar, and the menu command that shows it
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setText(text);
}

bool WindowTranslator::setListItem(const QString &name, int index, int item, const QString &text)
{
    QObject *o = find(name, index);
    if (auto *c = qobject_cast<QComboBox *>(o)) {
        // Items count from 0: with three entries, 0 to 2 are accepted, and 3 is refused before
        // anything changes.
        if (item < 0 || item >= c->count())
            return false;
        c->setItemText(item, text);
        return true;
    }
    if (auto *l = qobject_cast<QListWidget *>(o)) {
        if (item < 0 || item >= l->count())
            return false;
        l->item(item)->setText(text);
        return true;
    }
    if (auto *t = qobject_cast<QTabBar *>(o)) {
        if (item < 0 || item >= t->count())
            return false;
        t->setTabText(item, text);
        return true;
    }
    if (QAbstractItemModel *m = titledGrid(o)) {
        if (item < 0 || item >= m->columnCount())
            return false;
        // The model decides whether its titles can be changed, so a column within range can still
        // give false.
        return m->setHeaderData(item, Qt::Horizontal, text);
    }
    return false;
}

bool WindowTranslator::setToolTip(const QString &name, int index, const QString &text)
{
    QObject *o = find(name, index);
    if (auto *w = qobject_cast<QWidget *>(o)) {
        // This sends a ToolTipChange event, by which ToolTipNames renews the accessible name of a
        // control it follows.
        w->setToolTip(text);
        return true;
    }
    // An action is not a widget, so it needs its own branch.
    if (auto *a = qobject_cast<QAction *>(o)) {
        a->setToolTip(text);
        return true;
    }
    return false;
}

} // namespace brenvo
