// Tool tip names.
#include "services/tooltipnames.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QEvent>
#include <QToolButton>
#include <QWidget>

namespace brenvo {

ToolTipNames::ToolTipNames(QWidget *root)
    : QObject(root)
{
    setObjectName(QStringLiteral("toolTipNames"));
}

void ToolTipNames::follow(QWidget *root)
{
    auto *names = new ToolTipNames(root);
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QAbstractSlider *>(w))
            continue;
        name(w);
        w->installEventFilter(names);
    }
}

void ToolTipNames::name(QWidget *w)
{
    const auto *button = qobject_cast<QAbstractButton *>(w);
    // A tool button that shows only its picture keeps its text for the picture's caption: the
    // tool tip is what a user reads about it.
    const auto *tool = qobject_cast<const QToolButton *>(w);
    const bool pictureOnly = tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull();
    if (button && !button->text().isEmpty() && !pictureOnly)
        return; // its caption names it
    w->setAccessibleName(w->toolTip());
}

bool ToolTipNames::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTipChange && watched->isWidgetType())
        name(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

} // namespace brenvo
