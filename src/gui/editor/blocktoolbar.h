// The block toolbar fraToolBar1 down the left edge: one picture button per block kind (the
// function and window buttons exist but stay hidden) and the auto-connect check box at its foot.
// A press on its background cancels a pending kind.
#pragma once

#include <QFrame>
#include <QHash>
#include <QIcon>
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
    // Draws each button's picture again with the button's text as its caption (the language
    // files give the buttons new texts).
    void refreshPictures();

signals:
    void kindChosen(const QString &kind);
    void backgroundPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The picture of a button of `kind` with `caption` written in it.
    QIcon picture(const QString &kind, const QString &caption) const;

    QHash<QString, QToolButton *> m_buttons; // kind -> button
    QStringList m_kinds;                     // kinds in button order
    QCheckBox *m_autoConnect;                // the auto-connect switch
};

} // namespace brenvo
