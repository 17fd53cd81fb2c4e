// The language layer's view of a window: finds its controls by object name (an element of a
// control array is named "name(i)", or "name" with the dynamic property "index") and sets the
// texts the language file gives. Lists are combo boxes, list boxes, tab strips and the title row
// of a grid.
#pragma once

#include "shell/langtarget.h"

class QObject;
class QWidget;

namespace brenvo {

class WindowTranslator : public LangTarget
{
public:
    explicit WindowTranslator(QWidget *window) : m_window(window) {}

    QString windowName() const override;
    void setWindowCaption(const QString &caption) override;
    Kind controlKind(const QString &name, int index) const override;
    void setControlText(const QString &name, int index, const QString &text) override;
    bool setListItem(const QString &name, int index, int item, const QString &text) override;
    bool setToolTip(const QString &name, int index, const QString &text) override;

private:
    QObject *find(const QString &name, int index) const;

    QWidget *m_window; // the window being translated
};

} // namespace brenvo
