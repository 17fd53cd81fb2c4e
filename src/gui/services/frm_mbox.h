// The message window: gathers error and notice texts one under the other without blocking the
// program; OK empties and hides it, its close box discards it.
#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace brenvo {

class frm_mBox : public QDialog
{
    Q_OBJECT
public:
    explicit frm_mBox(QWidget *owner);

    // Appends the text and a line break to the message window of owner (the main window when
    // none is given) and shows it; while a modal dialog is open, shows a plain message box.
    static void showMessage(const QString &text, QWidget *owner = nullptr);
    // The window that owns messages when no owner is given.
    static void setMainWindow(QWidget *mainWindow);
    // The message window currently loaded, or nullptr.
    static frm_mBox *current();
    // Whether the message window is shown and not dismissed (messageOpen).
    static bool isOpen();
    // Told whenever the message window opens (open) or is dismissed; mayEndProgram is true for
    // OK and for the student's close box, after which a stand-alone program whose run has ended
    // may end. The listener is the run that keeps the flags; it is forgotten when destroyed.
    using StateHandler = std::function<void(bool open, bool mayEndProgram)>;
    static void setStateListener(QObject *listener, StateHandler handler);

    QString text() const;
    QPlainTextEdit *txtMessage() const { return m_txtMessage; }
    QPushButton *cmdOK() const { return m_cmdOK; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void append(const QString &text);
    // Scrolls the text box to the start of its last line.
    void showNewest();
    void cmdOK_Click();
    static void setOpen(bool open, bool mayEndProgram);

    QPlainTextEdit *m_txtMessage; // all messages since last emptied, each with CR LF
    QPushButton *m_cmdOK;         // the default button
};

} // namespace brenvo
