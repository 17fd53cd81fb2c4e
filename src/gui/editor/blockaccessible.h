// One block of the canvas as an accessible object: its kind and caption as the name, where its
// lines lead as the description, its place on the screen, selected and focused states.
#pragma once

#include <QAccessibleInterface>

namespace brenvo {

class CanvasAccessibility;
class cBlock;

class BlockAccessible : public QAccessibleInterface
{
public:
    BlockAccessible(CanvasAccessibility &owner, cBlock *block);

    cBlock *block() const { return m_block; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    CanvasAccessibility &m_owner; // the canvas's accessibility, which owns this interface's life
    cBlock *m_block;              // the block described
};

} // namespace brenvo
