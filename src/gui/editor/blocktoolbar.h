// The block toolbar fraToolBar1 down the left edge: one picture button per block kind (the
// function and window buttons exist but stay hidden) and the auto-connect check box at its foot.
// A press on its background cancels a pending kind.
#pragma once

#include <QFrame>
#include <QHash>
#include <QStringList>

class QCheckBox;
class QToolButton;

namespace brenvo {

class BlockToolBar : public QFrame
{
    Q_OBJECT
public:
    explicit BlockToolBar(QWidget *parent = nullptr);

    // The button that chooses `kind` ("START", ... "WINDOW"), or nullptr.
    QToolButton *button(const QString &kind) const { return m_buttons.value(kind, nullptr); }
    // Every kind with a button, from top to bottom (hidden buttons included).
    const QStringList &kinds() const { return m_kinds; }
    // chkCONTINUED_CONNECTION.
    QCheckBox *autoConnect() const { return m_autoConnect; }

signals:
    void kindChosen(const QString &kind);
    void backgroundPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QHash<QString, QToolButton *> m_buttons; // kind -> button
    QStringList m_kinds;                     // kinds in button order
    QCheckBox *m_autoConnect;                // the auto-connect switch
};

} // namespace brenvo
