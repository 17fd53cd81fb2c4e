// The run of a chart in the editor. It owns the interpreter, the step timer timerRunner and the
// delay-0 loop, keeps the state of the run controls (delay, pause, step) and the run's flags, and
// is the interpreter's host made of the console, variables, stack and message windows. The main
// window shows its controls and forwards commands; this object tells it only what to show: that
// a run started or ended, whether editing is allowed, which block to frame.
#pragma once

#include "engine/enginehost.h"
#include "engine/runflags.h"
#include "services/windowplacement.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QWidget;

namespace brenvo {

class Document;
class Engine;
class RunDebugger;
class RunLog;
class UserWindowHost;
class frmScreen;
class frmStack;
class RunTrace;
class frmVars;

class RunController : public QObject, public EngineHost
{
    Q_OBJECT
public:
    // The delay scroll bar: milliseconds between steps; 0 runs the steps in a loop, the maximum
    // is step mode (one block per step command, the timer then ticks after 1 ms).
    static constexpr int kMinDelay = 0;
    static constexpr int kStepMode = 2001;
    static constexpr int kInitialDelay = 100;
    // The delay-0 loop lets the event loop run after about this many milliseconds of steps.
    static constexpr int kSliceMs = 5;
    // During a fast run the windows show the run's state at least this often.
    static constexpr int kViewPeriodMs = 50;

    // Where a run or stop command came from (they log different lines).
    enum class Source { Menu, Button };

    // mainWindow owns the run's windows; log receives the run-log lines.
    RunController(Document &doc, RunLog &log, QWidget *mainWindow);
    ~RunController() override;

    Engine &engine() { return *m_engine; }
    // The clock the delay-0 loop measures its slices with (milliseconds from any origin); the
    // steady clock unless a test gives its own, so that where a slice ends is up to the test.
    void setSliceClock(std::function<qint64()> now) { m_sliceClock = std::move(now); }
    // Breakpoints, stepping over calls and stepping back.
    RunDebugger &debugger() { return *m_debugger; }
    // The run written down as a trace table, and its window.
    RunTrace &trace() { return *m_trace; }

    // --- Commands ---

    // The run command: asks before a run (beforeRun hook), then starts over from the chart's
    // start block. During a run it starts over too; an input that waits is ended first.
    void runCommand(Source source);
    // The run button pressed by the program (the stand-alone start).
    void cmdRun_ClickP() { runCommand(Source::Button); }
    // Arms the step timer, or runs the steps in the delay-0 loop when the delay is 0.
    void StartExecution();
    // Stops the run and gives the editor back.
    void TerminateExecution();
    // The pause box changed to checked (from the box or by the program).
    void setPauseChecked(bool checked);
    // The menu command "Παύση": re-applies the box's state.
    void pauseCommand();
    // The step command (button or menu): unchecks the pause box; in step mode one block runs.
    void stepCommand();
    // The stop command; the button logs it, the menu does not.
    void stopCommand(Source source);
    // The delay scroll bar moved (its change and scroll events).
    void setDelay(int value);
    // Shows the console, variables and stack windows, as their buttons and menus do. The
    // variables window logs only when asked (its button shows it on press and logs on click).
    void showScreenCommand();
    void showVarsCommand(bool writeLogLine);
    void showStackCommand();

    // --- State of the controls ---

    bool isRunActive() const;
    // The step timer is armed (the engine's timerRunner).
    bool isTimerEnabled() const;
    // The delay-0 loop is running.
    bool isLooping() const { return m_looping; }
    bool runEnabled() const { return !m_runActive; }          // cmdRun
    // chkPause: during a run started with a delay (one started at delay 0 keeps the delay).
    bool pauseEnabled() const { return m_runActive && m_delayEnabled; }
    bool pauseChecked() const { return m_pauseChecked; }      // chkPause's state
    bool stepEnabled() const { return m_pauseChecked; }       // cmdNextStep
    bool editingEnabled() const { return !m_runActive; }
    int delay() const { return m_delay; }
    int delayMinimum() const { return m_delayMinimum; }
    bool delayEnabled() const { return m_delayEnabled; }
    // The caption of lblDelay.
    QString delayCaption() const;
    // The word the caption starts with ("Καθυστέρηση"; the language files may change it).
    void setDelayWord(const QString &word) { m_delayWord = word; }

    // The run's flags (console, message and user windows, pending end of a stand-alone program).
    RunFlags &flags() { return m_flags; }
    const RunFlags &flags() const { return m_flags; }

    // The run's windows, created on first use.
    frmScreen *screen();
    frmVars *varsWindow();
    frmStack *stackWindow();
    // The windows if they exist, without creating them.
    frmScreen *existingScreen() const;
    frmVars *existingVarsWindow() const;
    frmStack *existingStackWindow() const;

    // --- Hooks ---

    // Asked before a run starts (the unsaved-changes question); false cancels the run.
    using BeforeRun = std::function<bool()>;
    void setBeforeRun(BeforeRun hook) { m_beforeRun = std::move(hook); }
    // What the console, variables and stack windows must not cover when they first open (the
    // block being run, on the screen).
    void setKeepClear(WindowPlacement::KeepClear keepClear) { m_keepClear = std::move(keepClear); }
    // The run's windows (this one's and the trace table) open beside the editor, away from what
    // m_keepClear gives.
    void placeBesideEditor(QWidget *window);
    // The student's run-time window; nullptr detaches it.
    void attachUserWindow(UserWindowHost *window) { m_userWindow = window; }
    UserWindowHost *userWindow() const { return m_userWindow; }
    // A stand-alone program: when a run ends it asks to end the program (programEndRequested),
    // at once or once the console and message windows are closed.
    void setStandAlone(bool on);
    bool isStandAlone() const { return m_standAlone; }

    // Another chart is in the editor: the last run's console text, variables, stack, step
    // history and framed block go (not during a run, when no other chart can be opened).
    void forgetRun();
    // The run's and the debugger's menu commands: their keys work in the console, variables and
    // stack windows too (each gets them when it is made).
    void shareKeys(const QList<QAction *> &actions);
    const QList<QAction *> &sharedKeys() const { return m_sharedKeys; }

    // Shows the run's present state in the windows and on the canvas now.
    void refreshViews();
    // Frames the run's current block on the canvas now, when it changed since it was last shown
    // (the canvas has just drawn a chart a call or return loaded).
    void showFrame();

    // --- EngineHost ---
    void printLine(const QString &text, bool b_NOT_TerminateWithNewLine) override;
    InputReply requestInput(const QString &prompt, QString &line) override;
    void clearScreen() override;
    void showScreen(bool bringForward) override;
    void cancelInput() override;
    bool saveConsole(ConsoleState &state) const override;
    void restoreConsole(const ConsoleState &state) override;
    void showMessage(const QString &text) override;
    void messageBox(const QString &text) override;
    void writeLog(const QString &text) override;
    QString showFileDialog(const QString &filter, const QString &initialFolder) override;
    bool windowLoaded() const override;
    bool openUserWindow(cBlock &block) override;
    bool processObjectDefinition(const QString &target, const QString &value) override;
    void closeUserWindow() override;
    void setSelector(const cBlock *block) override;
    void runStarted() override;
    void runTerminated() override;
    void timerEnabledChanged(bool enabled) override;
    // Names the failed block in the message window and asks the canvas to mark it (failedAt).
    void runFailed(const cBlock &block) override;

signals:
    // A run started from the start block; a run ended (once per run, however it ended).
    void runBegan();
    void runEnded();
    // Frame this block on the canvas and scroll it into view; nullptr hides the frame.
    void frameBlock(const cBlock *block);
    // The editing controls are to be shown (true) or hidden around a run.
    void editingEnabledChanged(bool enabled);
    // One of the control states above changed.
    void controlsChanged();
    // A stand-alone program has nothing left open after its run: it is to end now.
    void programEndRequested();
    // A run-time error ended the run at this block (the canvas marks it until the next edit or run).
    void failedAt(const cBlock *block);
    // A step over a call runs the call at full speed: the canvas draws the chart the run is in
    // only when it ends (false).
    void drawingHeld(bool held);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beginRun(Source source);
    // After the engine armed the timer at a run start: the step timer or the delay-0 loop follows.
    void afterStart();
    void runLoop();
    // The user window's resize handling held for the delay-0 loop ends.
    void releaseResizing();
    // The console read a line for the input block the run waits at.
    void lineEntered(const QString &line);
    void timerRunner_Timer();
    // What follows every step: a run start asked for during the step, step mode.
    void afterStep();
    void applyPause();
    void setEditing(bool enabled);
    void syncTimer();
    // Whether the steps run in the loop rather than at the timer's ticks: at delay 0, and while
    // a step over a call runs the call.
    bool loopsSteps() const;
    // Shows the views at once when they are due, otherwise soon.
    void requestViews();
    void screenCloseRequested(bool byUser);
    void messageStateChanged(bool open, bool mayEndProgram);
    void endProgramIfPending();
    void writeStartLog(Source source, bool deferred);

    Document &m_doc;                  // the chart the run walks
    RunLog &m_log;                    // the run log
    QPointer<QWidget> m_mainWindow;   // owner of the run's windows
    std::unique_ptr<Engine> m_engine; // the interpreter
    std::unique_ptr<RunDebugger> m_debugger; // breakpoints and step history (goes before the engine)
    std::unique_ptr<RunTrace> m_trace; // the trace table (goes before the engine)
    QTimer m_timerRunner;             // the step timer; runs while the engine's timer is on and the delay is not 0
    QTimer m_viewTimer;               // brings the views up to date during a fast run
    QElapsedTimer m_sinceViews;       // time since the views were last brought up to date
    std::function<qint64()> m_sliceClock; // the delay-0 loop's clock
    QPointer<frmScreen> m_screen;     // console, made on first use
    QPointer<frmVars> m_vars;         // variables window, made on first use
    QPointer<frmStack> m_stack;       // stack window, made on first use
    UserWindowHost *m_userWindow = nullptr; // the student's window, when attached
    BeforeRun m_beforeRun;            // the question before a run
    WindowPlacement::KeepClear m_keepClear; // what the run's windows open away from

    RunFlags m_flags;                 // flags the end of a run reads
    bool m_standAlone = false;        // the program is a stand-alone copy
    bool m_runActive = false;         // between runStarted and runTerminated: cmdRun and editing off
    bool m_pauseChecked = false;      // chkPause checked
    int m_delay = kInitialDelay;      // scroll_ExecutionDelay's value
    int m_delayMinimum = kMinDelay;   // its minimum (1 during a run started with a delay)
    bool m_delayEnabled = true;       // it is enabled (not during a run started at delay 0)

    bool m_looping = false;           // the delay-0 loop is running
    bool m_loopQueued = false;        // the delay-0 loop is about to start
    std::optional<Source> m_restart;  // a run command that waits for the step in progress to end
    QStringList m_deferredLog;        // run-start lines written when the delay-0 loop ends
    const cBlock *m_framed = nullptr; // the block the canvas is to frame
    bool m_frameDirty = false;        // m_framed changed since the canvas last showed it
    bool m_resizeHeld = false;        // the user window's resize handling lasts until the delay-0 loop ends
    QString m_delayWord = QStringLiteral("Καθυστέρηση"); // first word of the delay caption
    QList<QAction *> m_sharedKeys;    // menu commands whose keys the run's windows get
};

} // namespace brenvo
