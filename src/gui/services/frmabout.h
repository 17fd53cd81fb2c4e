// The About box: the program's icon, name and version, what it is for, credits, licence and the
// Qt version it runs on. A window of its own (not a stock message box) so that the language
// files can name its texts.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace brenvo {

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *lblAbout() const { return m_lblAbout; }
    QPushButton *cmdOK() const { return m_cmdOK; }

private:
    QLabel *m_lblAbout;    // purpose, credits, licence and disclaimer (rich text)
    QPushButton *m_cmdOK;  // closes the box
};

} // namespace brenvo
