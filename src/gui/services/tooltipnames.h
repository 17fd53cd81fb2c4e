// Accessible names for controls that show a picture only: such a button (or slider) is named
// by its tool tip, and keeps following it when the language files change the tip.
#pragma once

#include <QObject>

class QWidget;

namespace brenvo {

class ToolTipNames : public QObject
{
    Q_OBJECT
public:
    // Names every picture-only button and every slider under `root` now and whenever its tool
    // tip changes; the object lives as a child of root.
    static void follow(QWidget *root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ToolTipNames(QWidget *root);
    // Gives `w` its tool tip as accessible name when it shows no text of its own.
    static void name(QWidget *w);
};

} // namespace brenvo
