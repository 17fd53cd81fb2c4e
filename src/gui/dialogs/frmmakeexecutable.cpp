// Make-executable dialog.
#include "dialogs/frmmakeexecutable.h"

#include "shell/standalonecopy.h"
#include "project/pathutil.h"
#include "services/windowplacement.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace brenvo {

frmMakeExecutable::frmMakeExecutable(QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_txtStartUpFlow(new QLineEdit(this))
    , m_cmdGetStartFlow(new QPushButton(QStringLiteral("..."), this))
    , m_cmdMake(new QPushButton(QStringLiteral("Δημιουργία"), this))
    , m_cmdCancel(new QPushButton(QStringLiteral("Ακύρωση"), this))
{
    setObjectName(QStringLiteral("frmMakeExecutable"));
    WindowPlacement::centreOnOwner(this);
    setWindowTitle(QStringLiteral("Δημιουργία εκτελέσιμου"));
    setModal(true);
    if (mainWindow)
        setWindowIcon(mainWindow->windowIcon());
    auto *label = new QLabel(QStringLiteral("Επιλέξτε αρχική ροή:"), this);
    label->setObjectName(QStringLiteral("lblStartUpFlow"));
    label->setBuddy(m_txtStartUpFlow);
    m_txtStartUpFlow->setObjectName(QStringLiteral("txtStartUpFlow"));
    m_txtStartUpFlow->setMinimumWidth(360);
    m_cmdGetStartFlow->setObjectName(QStringLiteral("cmdGetStartFlow"));
    m_cmdGetStartFlow->setAutoDefault(false);
    m_cmdMake->setObjectName(QStringLiteral("cmdMake"));
    m_cmdMake->setDefault(true);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(m_txtStartUpFlow, 1, 0, 1, 2);
    grid->addWidget(m_cmdGetStartFlow, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->addWidget(m_cmdMake, 2, 1);
    grid->addWidget(m_cmdCancel, 2, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdGetStartFlow, &QPushButton::clicked, this, &frmMakeExecutable::cmdGetStartFlow_Click);
    connect(m_cmdMake, &QPushButton::clicked, this, &frmMakeExecutable::cmdMake_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::hide);
}

void frmMakeExecutable::showFor(const QString &sCurrentFile)
{
    m_txtStartUpFlow->setText(sCurrentFile);
    // The layout sizes the dialog first; the dialog then centres itself on the main window as
    // it is shown (a position set here, before the layout, would leave it off centre).
    adjustSize();
    exec();
}

void frmMakeExecutable::cmdGetStartFlow_Click()
{
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), PathUtil::programFolder(),
                                                        QStringLiteral("Brenvo Projects (*.brv);;All Files (*)"));
    // A cancelled choice is an empty string and keeps the path already in the box.
    if (!chosen.isEmpty())
        m_txtStartUpFlow->setText(chosen);
}

// The folder and "Program1" are joined without a separator, so the proposal relies on
// programFolder() ending with one.
QString frmMakeExecutable::askExecutableName()
{
    if (m_nameAsker)
        return m_nameAsker();
    // QFileDialog asks before overwriting an existing file.
    return QFileDialog::getSaveFileName(this, QString(), PathUtil::programFolder() + QStringLiteral("Program1"),
                                        QStringLiteral("Executable Files (*);;All Files (*)"));
}

void frmMakeExecutable::cmdMake_Click()
{
    // Trimmed first, so a box holding only spaces counts as empty.
    const QString chart = m_txtStartUpFlow->text().trimmed();
    const QString title = QStringLiteral("Brenvo");
    if (chart.isEmpty()) {
        QMessageBox::information(this, title, tr("Επιλέξτε ροή εκκίνησης!"));
        return;
    }
    const QString target = askExecutableName();
    // Cancelling the name is not an error: no message appears and nothing is made.
    if (target.isEmpty())
        return;
    QString error;
    if (!StandAloneCopy::make(QCoreApplication::applicationFilePath(), chart, target, &error)) {
        QMessageBox::warning(this, title, tr("Σφάλμα στη δημιουργία του εκτελέσιμου: ") + QStringLiteral("\n") + error);
        return;
    }
    QString done = StandAloneCopy::doneMessage(target);
    // Turns CRLF line ends into the plain "\n" that Qt text uses.
    done.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox::information(this, title, done);
    hide();
}

} // namespace brenvo
