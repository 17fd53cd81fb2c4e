// Run debugger.
#include "run/rundebugger.h"

#include "engine/builtins.h"
#include "engine/engine.h"
#include "model/actiontable.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "project/document.h"
#include "run/runcontroller.h"

namespace brenvo {

// Decides where a run pauses and takes steps back on request. A command sets a goal (one step, a
// stack depth to return to, or a block to reach) and then lets the controller go on;
// pauseAfterStep() tells whether a step goal is met, and paused() clears the goals. The goal has
// to be set before the pause is lifted. Breakpoints and the run-to goal are kept as file and tag,
// and findTargets() turns them into blocks of the loaded chart.
RunDebugger::RunDebugger(RunController &run, Engine &engine, Document &doc)
    : m_run(run)
    , m_engine(engine)
    , m_doc(doc)
{
    setRecording(true);
    // A target the run never reached does not carry over to the next run.
    connect(&run, &RunController::runEnded, this, [this] {
        paused();
        // paused() leaves this flag alone, so it is cleared separately.
        m_skipOnce = false;
    });
}

RunDebugger::~RunDebugger()
{
    // The engine holds a plain pointer to m_history, which dies with this object. A different
    // history set in the meantime is left in place.
    if (m_engine.history() == &m_history)
        m_engine.setHistory(nullptr);
}

void RunDebugger::setRecording(bool on)
{
    // Cleared in both directions, so recording starts empty and turning it off drops the recorded
    // steps.
    m_history.clear();
    m_engine.setHistory(on ? &m_history : nullptr);
}

void RunDebugger::toggleBreakpoint(const cBlock &block)
{
    m_breakpoints.toggle(m_doc.sCurrentFile(), block.TagID());
    emit breakpointsChanged();
}

QSet<QString> RunDebugger::shownBreakpoints() const
{
    return m_breakpoints.tags(m_doc.sCurrentFile());
}

void RunDebugger::findTargets()
{
    // The list holds plain block pointers, valid only for the state these four numbers describe.
    // Anything new that the list depends on needs its own number here.
    m_targetsBlocks = m_doc.theBlockCollection.revision();
    m_targetsFile = m_doc.currentFileRevision();
    m_targetsBreakpoints = m_breakpoints.revision();
    m_targetsRunTo = m_runToRevision;
    m_targets.clear();
    // The key of the loaded file, made again only when another file is loaded.
    const QString file = m_doc.sCurrentFile();
    if (file != m_keyFile) {
        m_keyFile = file;
        m_key = Breakpoints::fileKey(file);
    }
    // Tags are unique ignoring case; a breakpoint names its block exactly.
    const auto add = [this](const QString &tag) {
        const cBlock *block = m_doc.theBlockCollection.item(tag);
        if (block && block->TagID() == tag)
            m_targets.push_back(block);
    };
    // A goal in another file is skipped but kept, so it counts once that file is loaded.
    if (m_runTo && m_runTo->fileKey == m_key)
        add(m_runTo->tag);
    if (const QSet<QString> *tags = m_breakpoints.tagsOfKey(m_key))
        for (const QString &tag : *tags)
            add(tag);
}

void RunDebugger::setRunTo(std::optional<Target> target)
{
    m_runTo = std::move(target);
    // Counts each change, including a reset, so that a list built for the earlier goal can be told
    // apart.
    ++m_runToRevision;
}

bool RunDebugger::pauseAfterStep()
{
    if (m_stepOnce)
        return true;
    // Stepping over from depth 2, the steps inside the call run at depth 3 or more and do not
    // pause; the return to 2 does. A smaller depth pauses as well.
    return m_overDepth && m_engine.stack().depth() <= *m_overDepth;
}

void RunDebugger::paused()
{
    m_stepOnce = false;
    if (m_runTo)
        setRunTo(std::nullopt);
    setOverDepth(std::nullopt);
}

// m_runTo is deliberately kept, because runToHereCommand() sets it before it starts the run.
void RunDebugger::runStarting()
{
    m_skipOnce = false;
    m_stepOnce = false;
    setOverDepth(std::nullopt);
}

void RunDebugger::setOverDepth(std::optional<int> depth)
{
    const bool was = m_overDepth.has_value();
    m_overDepth = depth;
    // Emitted only when stepping over begins or ends, not when one depth replaces another, and
    // after the new value is stored.
    if (was != depth.has_value())
        emit steppingOverChanged(depth.has_value());
}

void RunDebugger::stepOnce()
{
    m_stepOnce = true;
}

void RunDebugger::stepOver()
{
    const cBlock *block = m_engine.currentBlock();
    // A built-in function, like a block that calls nothing or no current block at all, is handled
    // as a single step.
    const bool call = block && ActionTable::kindOf(block->zAction) == ActionKind::Function
        && Builtins::builtinName(block->zParam1) == Builtins::Name::None;
    if (call)
        setOverDepth(m_engine.stack().depth());
    else
        m_stepOnce = true;
}

const cBlock *RunDebugger::selectedBlock() const
{
    return m_doc.theBlockCollection.blockAtElement(m_doc.iSelected());
}

void RunDebugger::toggleBreakpointCommand()
{
    if (const cBlock *block = selectedBlock())
        toggleBreakpoint(*block);
}

void RunDebugger::continueCommand()
{
    if (m_run.isRunActive() && m_run.pauseChecked())
        m_run.setPauseChecked(false);
}

void RunDebugger::runToHereCommand()
{
    const cBlock *block = selectedBlock();
    if (!block)
        return;
    if (m_run.isRunActive()) {
        runTo(*block);
        if (m_run.pauseChecked())
            m_run.setPauseChecked(false);
        return;
    }
    runTo(*block);
    m_run.runCommand(RunController::Source::Menu);
    if (!m_run.isRunActive())
        cancelRunTo(); // the student cancelled, or the chart has no start block
}

void RunDebugger::stepOverCommand()
{
    // stepOver() takes the current block and stack depth as its starting point, so the run must be
    // paused between two steps.
    if (!m_run.isRunActive() || !m_run.pauseChecked() || m_engine.stepInProgress())
        return;
    stepOver();
    m_run.setPauseChecked(false);
}

bool RunDebugger::canStepBack() const
{
    // The student's window and what was done in it cannot be taken back.
    return m_run.pauseChecked() && m_engine.canStepBack() && !m_run.windowLoaded();
}

void RunDebugger::stepBackCommand()
{
    if (!canStepBack())
        return;
    // This goes straight to the engine, so the windows and the controls are brought up to date by
    // hand afterwards.
    m_engine.stepBack();
    m_run.refreshViews();
    emit m_run.controlsChanged();
}

QString RunDebugger::stepBackTip() const
{
    if (!canStepBack() && m_run.isRunActive()) {
        // An open user window comes before the history's own reason, since it alone already rules
        // out stepping back.
        switch (m_run.windowLoaded() ? StepHistory::Barrier::UserWindow : m_history.barrier()) {
        case StepHistory::Barrier::UserWindow:
            return tr("Βήμα πίσω: δεν γίνεται πριν από το άνοιγμα του παραθύρου χρήστη");
        case StepHistory::Barrier::EventFlow:
            return tr("Βήμα πίσω: δεν γίνεται πριν από την αρχή της ροής ενός γεγονότος του παραθύρου");
        case StepHistory::Barrier::Budget:
            return tr("Βήμα πίσω: τα παλαιότερα βήματα δεν κρατήθηκαν");
        case StepHistory::Barrier::None:
            break;
        }
    }
    return tr("Βήμα πίσω");
}

void RunDebugger::runTo(const cBlock &block)
{
    // Stored by key and tag instead of by pointer, so the goal outlasts the loading of another
    // chart during a call.
    setRunTo(Target{Breakpoints::fileKey(m_doc.sCurrentFile()), block.TagID()});
}

} // namespace brenvo
