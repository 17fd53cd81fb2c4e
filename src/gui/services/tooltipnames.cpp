// Tool tip names.
#include "services/tooltipnames.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QEvent>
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
    if (button && !button->text().isEmpty())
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
