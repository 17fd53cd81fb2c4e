// The size dialog frmSize: a small tool window, not modal, that shows the selected block's width
// and height in pixels and resizes the block as its spin controls change. Circles stay round.
#pragma once

#include <QDialog>

class QLineEdit;

namespace brenvo {

class UpDownControl;
class frmMain;

class frmSize : public QDialog
{
    Q_OBJECT
public:
    explicit frmSize(frmMain *owner);

    QLineEdit *txtWidth() const { return m_txtWidth; }
    QLineEdit *txtHeight() const { return m_txtHeight; }
    UpDownControl *UpDownWidth() const { return m_upDownWidth; }
    UpDownControl *UpDownHeight() const { return m_upDownHeight; }

    // Shows the selected block's size in the spin controls (done on every activation).
    void Form_Activate();

protected:
    bool event(QEvent *event) override;

private:
    void UpDownWidth_Change();
    void UpDownHeight_Change();
    void applySize(bool widthChanged);

    frmMain *m_owner;               // the main window whose selected block is resized
    QLineEdit *m_txtWidth;          // shows the width spin value
    QLineEdit *m_txtHeight;         // shows the height spin value
    UpDownControl *m_upDownWidth;   // width in pixels
    UpDownControl *m_upDownHeight;  // height in pixels
    bool m_refreshing = false;      // spin values are being set from the block, not by the user
    quint64 m_session = 0;          // numbers the activations: the changes of one merge into one step
};

} // namespace brenvo
