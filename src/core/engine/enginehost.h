// What the interpreter needs from the program around it: the console, the message window and
// message boxes, the run log, the file dialog, the user window, the canvas frame and the run's
// controls. The main window implements it with real windows, brenvo-run with standard input and
// output, tests with a recorder. Every function has a harmless default.
#pragma once

#include <QString>

namespace brenvo {

class cBlock;
struct ConsoleState;

class EngineHost
{
public:
    virtual ~EngineHost();

    // Console screen.
    // Prints a text, followed by a line break unless b_NOT_TerminateWithNewLine.
    virtual void printLine(const QString &text, bool b_NOT_TerminateWithNewLine);
    // How a host answers an input block's request for a line.
    enum class InputReply {
        Ready,     // the line is there at once
        Pending,   // the host reads it while the event loop runs and hands it to
                   // Engine::resumeWithInput; the run waits on the input block meanwhile
        Abandoned, // there is no more input: the run stops, nothing is stored
    };
    // Asks for one line showing the prompt. By default the line is read at once with inputLine.
    virtual InputReply requestInput(const QString &prompt, QString &line);
    // Reads one line showing the prompt, at once. Returns false when the reading was abandoned
    // (the run was stopped meanwhile, or there is no more input); the engine then stores
    // nothing. A line longer than TextLimit::kMaxLength may be handed back cut to one character
    // more than that: the engine refuses it (error 14) either way.
    virtual bool inputLine(const QString &prompt, QString &line);
    // Empties the console.
    virtual void clearScreen();
    // Makes sure the console exists and is not minimised; with bringForward also shows it
    // (modeless, owned by the main window).
    virtual void showScreen(bool bringForward);
    // Ends a pending reading at once (the stop procedure); the line is never handed over.
    virtual void cancelInput();
    // What the console shows, for a step that may be taken back; false when the host has no
    // console to put back (then nothing is recorded of it).
    virtual bool saveConsole(ConsoleState &state) const;
    // Shows a state saveConsole gave again (a step taken back).
    virtual void restoreConsole(const ConsoleState &state);

    // Message window, message box, run log.
    virtual void showMessage(const QString &text);
    virtual void messageBox(const QString &text);
    virtual void writeLog(const QString &text);
    // The open-file dialog: filter in the "description|patterns" form (may be empty), initial
    // folder (empty: the program's folder). The chosen full path, or empty on cancel.
    virtual QString showFileDialog(const QString &filter, const QString &initialFolder);

    // User window.
    // Whether a user window is loaded (window-object commands need one).
    virtual bool windowLoaded() const;
    // Loads (unless loaded) and shows the user window of a window block; the engine has stopped
    // its timer and keeps the block current. False when the window cannot be opened; the host
    // has reported why and the engine ends the run.
    virtual bool openUserWindow(cBlock &block);
    // Applies a window-object command; false (after its own message) ends the run.
    virtual bool processObjectDefinition(const QString &target, const QString &value);
    // The stop procedure's part for the user window (close it when shown, unless resizing).
    virtual void closeUserWindow();

    // Canvas and controls.
    // Frames the block on the canvas; nullptr hides the frame.
    virtual void setSelector(const cBlock *block);
    // Whether the host wants setSelector calls (yes, unless it says otherwise). The engine asks
    // once, when it is made: a host that frames nothing (a runner without windows) is then
    // spared a call on every step.
    virtual bool showsSelector() const;
    // A run has started: the run button and the editing controls are disabled.
    virtual void runStarted();
    // The stop procedure has run: controls back, pause box off, and in a stand-alone copy the
    // end of the program (now or once the console and message windows are closed).
    virtual void runTerminated();
    // The step timer was armed or disarmed by the engine.
    virtual void timerEnabledChanged(bool enabled);
    // A step failed with a run-time error at `block`: its message has been shown, the run ends
    // next. The editor marks the block and names it in the message window.
    virtual void runFailed(const cBlock &block);

    // Safety of untrusted charts.
    // Whether the run may open the chart fileName (as a call or a return names it) in folder;
    // asked before anything of it is looked up on disk. A refusal fails like a missing chart.
    // A host that resolves the name itself (a grader's guard) gives the very file to open in
    // *path; left empty, the engine looks the name up in the folder as usual.
    virtual bool mayOpenChart(const QString &folder, const QString &fileName, QString *path);
    // A run-time error is about to end the run (its trap message follows through showMessage).
    virtual void runErrorRaised(int number, const QString &description);
    // The run ends for a fault that is not a numbered run-time error (a stack overflow, a call
    // the engine refuses); its message has been shown.
    virtual void runFaulted(const QString &message);
};

} // namespace brenvo
