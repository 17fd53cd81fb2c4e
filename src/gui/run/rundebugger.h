// The debugging side of the editor's run: the breakpoints of the charts, the step history for
// stepping back, and the pauses that breakpoints, "run to here", stepping over a call and a
// single step at delay 0 ask for. The run (RunController) asks it before and after every step
// whether to pause; the pausing itself is the run's pause command.
#pragma once

#include "engine/breakpoints.h"
#include "engine/engine.h"
#include "engine/stephistory.h"
#include "project/document.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace brenvo {

class RunController;
class cBlock;

class RunDebugger : public QObject
{
    Q_OBJECT
public:
    RunDebugger(RunController &run, Engine &engine, Document &doc);
    ~RunDebugger() override;

    Breakpoints &breakpoints() { return m_breakpoints; }
    StepHistory &history() { return m_history; }
    // Records the run's steps (on) or nothing (a stand-alone copy).
    void setRecording(bool on);

    // Sets or removes the breakpoint of a block of the loaded chart.
    void toggleBreakpoint(const cBlock &block);
    // The tags holding a breakpoint in the chart now loaded.
    QSet<QString> shownBreakpoints() const;

    // --- What the run asks ---

    // Before a step: whether the run is to pause before it executes the current block. The first
    // step after a resume never pauses (its block is the one the run paused at).
    bool breakBeforeStep()
    {
        if (m_skipOnce) {
            m_skipOnce = false;
            return false;
        }
        if (m_breakpoints.isEmpty() && !m_runTo)
            return false;
        return atBreak();
    }
    // After a step: whether a single step or a step over a call has finished.
    bool pauseAfterStep();
    // A step over a call is under way: the call runs at full speed and is shown at its end.
    bool isSteppingOver() const { return m_overDepth.has_value(); }
    // The run paused, for whatever reason: targets of "run to here" and of a step end.
    void paused();
    // The run goes on from a pause.
    void resumed() { m_skipOnce = true; }
    // A run starts from its start block.
    void runStarting();

    // --- Commands of the menu and the top bar ---

    // "Σημείο διακοπής": sets or removes the breakpoint of the selected block.
    void toggleBreakpointCommand();
    // "Συνέχεια": a paused run goes on at the chosen delay.
    void continueCommand();
    // "Εκτέλεση ως εδώ": runs until the selected block; from a pause it goes on, with no run it
    // starts one (asking to save first, as the run command does).
    void runToHereCommand();
    // "Βήμα χωρίς είσοδο": from a pause, a call runs whole, any other block is one step.
    void stepOverCommand();
    // "Βήμα πίσω": from a pause, the last executed step is taken back.
    void stepBackCommand();
    bool canStepBack() const;
    // Why stepping back is impossible, or what it does.
    QString stepBackTip() const;

    // --- Parts of the commands ---

    // The next step only, then a pause.
    void stepOnce();
    // A FUNCTION block that calls a chart runs its whole call; any other block is one step.
    void stepOver();
    // Pause when the run reaches the block (in the chart loaded now).
    void runTo(const cBlock &block);
    void cancelRunTo() { setRunTo(std::nullopt); }

signals:
    // A breakpoint was set or removed.
    void breakpointsChanged();
    // A step over a call began (true) or ended, however it ended.
    void steppingOverChanged(bool on);

private:
    struct Target {
        QString fileKey; // the chart the block is in
        QString tag;     // the block
    };

    // Whether the current block holds a breakpoint or is the "run to here" target. Inline and
    // without allocation: a run at delay 0 asks at every step once any breakpoint exists.
    bool atBreak()
    {
        const cBlock *block = m_engine.currentBlock();
        if (!block)
            return false;
        if (m_targetsBlocks != m_doc.theBlockCollection.revision()
            || m_targetsFile != m_doc.currentFileRevision() || m_targetsBreakpoints != m_breakpoints.revision()
            || m_targetsRunTo != m_runToRevision)
            findTargets();
        for (const cBlock *target : m_targets)
            if (target == block)
                return true;
        return false;
    }
    // The blocks of the loaded chart that a step pauses before, found again after the chart,
    // its file, the breakpoints or the "run to here" target changed.
    void findTargets();
    void setRunTo(std::optional<Target> target);
    void setOverDepth(std::optional<int> depth);
    // The block selected on the canvas, if any.
    const cBlock *selectedBlock() const;

    RunController &m_run;
    Engine &m_engine;
    Document &m_doc;
    Breakpoints m_breakpoints;      // every chart's breakpoints
    StepHistory m_history;          // steps for stepping back
    bool m_skipOnce = false;        // the next step runs without a breakpoint check
    bool m_stepOnce = false;        // pause after the next step
    std::optional<int> m_overDepth; // stepping over a call: pause once the stack is this deep again
    std::optional<Target> m_runTo;  // "run to here"
    quint64 m_runToRevision = 0;    // counts the changes of m_runTo
    QString m_keyFile;              // the file whose key is cached
    QString m_key;                  // its key
    // The blocks of the loaded chart holding a breakpoint or the "run to here" target (a few;
    // its slots are kept between rebuilds), and what they were found for.
    std::vector<const cBlock *> m_targets;
    quint64 m_targetsBlocks = ~quint64(0);      // the block collection's revision
    quint64 m_targetsFile = ~quint64(0);        // the document's current file revision
    quint64 m_targetsBreakpoints = ~quint64(0); // the breakpoints' revision
    quint64 m_targetsRunTo = ~quint64(0);       // m_runToRevision
};

} // namespace brenvo
