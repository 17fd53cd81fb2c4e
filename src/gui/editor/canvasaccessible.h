// The canvas widget as an accessible object: a canvas whose children are the chart's blocks in
// chart order (not the scroll bars and viewport a graphics view would show), with the focused
// block as its focus child. While Ctrl+K waits for a target its description says so.
#pragma once

#include <QAccessibleWidget>

namespace brenvo {

class CanvasAccessibility;
class CanvasView;

class CanvasAccessible : public QAccessibleWidget
{
public:
    explicit CanvasAccessible(CanvasView *canvas);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text t) const override;

private:
    CanvasAccessibility *accessibility() const;
};

} // namespace brenvo
