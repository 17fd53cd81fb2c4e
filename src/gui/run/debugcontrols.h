// The debugging controls of the main window: the top bar's buttons "Βήμα χωρίς είσοδο" and
// "Βήμα πίσω" beside the step button, and the commands of the menu "Εκτέλεση" for breakpoints,
// continuing, running to a block, stepping over a call and stepping back. They forward to the
// run's debugger and mirror the run's state.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QPushButton;
class QWidget;

namespace brenvo {

class Document;
class RunController;

class DebugControls : public QObject
{
    Q_OBJECT
public:
    // The buttons are made without a parent; the main window places them in its top bar.
    DebugControls(RunController &run, Document &doc, QObject *parent = nullptr);

    // The top bar's buttons, left to right, to go right after the step button.
    QList<QWidget *> barWidgets() const;
    // The commands of the menu "Εκτέλεση", in menu order.
    QList<QAction *> runActions() const;

    QPushButton *cmdStepOver() const { return m_cmdStepOver; }
    QPushButton *cmdStepBack() const { return m_cmdStepBack; }
    QAction *mnuBreakpoint() const { return m_mnuBreakpoint; }
    QAction *mnuContinue() const { return m_mnuContinue; }
    QAction *mnuRunToHere() const { return m_mnuRunToHere; }
    QAction *mnuStepOver() const { return m_mnuStepOver; }
    QAction *mnuStepBack() const { return m_mnuStepBack; }

    // Shows the run's state in the controls.
    void update();

protected:
    // The step-back button's tip is made when it is shown: a run at a user window changes why
    // stepping back is impossible without any other sign.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RunController &m_run;
    QPushButton *m_cmdStepOver;  // "Βήμα χωρίς είσοδο"
    QPushButton *m_cmdStepBack;  // "Βήμα πίσω"
    QAction *m_mnuBreakpoint;    // "Σημείο διακοπής" F9
    QAction *m_mnuContinue;      // "Συνέχεια" F8
    QAction *m_mnuRunToHere;     // "Εκτέλεση ως εδώ" Ctrl+F9
    QAction *m_mnuStepOver;      // "Βήμα χωρίς είσοδο" Ctrl+F6
    QAction *m_mnuStepBack;      // "Βήμα πίσω" Ctrl+Shift+F5
};

} // namespace brenvo
