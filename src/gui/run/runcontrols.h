// The run's controls for the main window: the buttons, the pause box, the delay scroll bar and
// its label for the top bar, and the commands of the menus "Εκτέλεση" and "Επισκόπηση". They
// forward what the student does to the run and show the run's state (the state table of the
// controls lives in RunController; this class only mirrors it).
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAction;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace brenvo {

class RunController;

class RunControls : public QObject
{
    Q_OBJECT
public:
    // The widgets are made without a parent; the main window places them in its top bar.
    RunControls(RunController &run, QObject *parent = nullptr);

    // A run menu command named `name` whose keys work anywhere in the main window (also while the
    // console or a watch window of the editor has the focus).
    static QAction *makeAction(QObject *parent, const char *name, const QString &text, const QKeySequence &keys);
    // Makes a top bar button with a caption as narrow as the caption allows: the bar holds the
    // editing buttons, the run controls and the zoom level side by side, within 1024 pixels.
    static void fitToCaption(QPushButton *button);

    // The top bar's run controls, left to right.
    QList<QWidget *> barWidgets() const;
    // The commands of the menu "Εκτέλεση" and of the menu "Επισκόπηση", in menu order.
    QList<QAction *> runActions() const;
    QList<QAction *> viewActions() const;

    QPushButton *cmdRun() const { return m_cmdRun; }
    QPushButton *cmdStop() const { return m_cmdStop; }
    QPushButton *chkPause() const { return m_chkPause; }
    QPushButton *cmdNextStep() const { return m_cmdNextStep; }
    QLabel *lblDelay() const { return m_lblDelay; }
    // After the language files changed the controls' texts: the delay caption keeps the new word
    // the language file gave lblDelay (its text up to a colon) and shows the delay after it.
    void retranslate();
    QScrollBar *scroll_ExecutionDelay() const { return m_scrollDelay; }
    QPushButton *cmdScreen() const { return m_cmdScreen; }
    QPushButton *cmdVars() const { return m_cmdVars; }
    QPushButton *cmdStack() const { return m_cmdStack; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the run's state in the controls.
    void update();

    RunController &m_run;
    QPushButton *m_cmdRun;        // run: acts on mouse-down, any button
    QPushButton *m_cmdStop;       // stop: acts on mouse-down, any button
    QPushButton *m_chkPause;      // the graphical pause box
    QPushButton *m_cmdNextStep;   // one step
    QLabel *m_lblDelay;           // "Καθυστέρηση:100"
    QScrollBar *m_scrollDelay;    // the delay, 0 .. 2001
    QPushButton *m_cmdScreen;     // "Οθόνη"
    QPushButton *m_cmdVars;       // "Μεταβλ."
    QPushButton *m_cmdStack;      // "Στοίβα"
    QAction *m_mnuStart;          // "Εκκίνηση" F5
    QAction *m_mnuPause;          // "Παύση" Ctrl+P
    QAction *m_mnuStep;           // "Βήμα-Βήμα" Ctrl+F5
    QAction *m_mnuStop;           // "Διακοπή" Ctrl+B
    QAction *m_mnuScreen;         // "Οθόνη" F2
    QAction *m_mnuVars;           // "Μεταβλητή" F3
    QAction *m_mnuTrace;          // "Πίνακας τιμών" Ctrl+T
};

} // namespace brenvo
