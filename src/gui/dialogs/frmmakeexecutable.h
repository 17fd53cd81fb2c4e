// The dialog "Δημιουργία εκτελέσιμου": picks the start-up chart and the name of a stand-alone
// copy of the program, and makes the copy.
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace brenvo {

class frmMakeExecutable : public QDialog
{
    Q_OBJECT
public:
    explicit frmMakeExecutable(QWidget *mainWindow);

    // The File menu command: fills the text box with the current file and shows the dialog
    // modally.
    void showFor(const QString &sCurrentFile);

    // Browses for the start-up chart (button "...").
    void cmdGetStartFlow_Click();
    // Makes the copy (button "Δημιουργία").
    void cmdMake_Click();

    // Asks for the copy's full path; empty when cancelled. The default shows a Save dialog in
    // the program's folder proposing "Program1"; tests install their own.
    using NameAsker = std::function<QString()>;
    void setNameAsker(NameAsker asker) { m_nameAsker = std::move(asker); }
    QString askExecutableName();

    QLineEdit *txtStartUpFlow() const { return m_txtStartUpFlow; }
    QPushButton *cmdMake() const { return m_cmdMake; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

private:
    QLineEdit *m_txtStartUpFlow;   // full path of the start-up chart
    QPushButton *m_cmdGetStartFlow; // "..."
    QPushButton *m_cmdMake;        // "Δημιουργία", the default button
    QPushButton *m_cmdCancel;      // "Ακύρωση"
    NameAsker m_nameAsker;         // replaces the Save dialog when set
};

} // namespace brenvo
