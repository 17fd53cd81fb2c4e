// The interpreter: starts a run at the chart's start block, executes one block per step, moves
// along the lines, calls other charts and returns from them, and stops the run. It works on a
// Document and talks to the world only through an EngineHost. Every driver (the editor's timer,
// the delay-0 loop, brenvo-run) calls the same step().
#pragma once

#include "engine/builtins.h"
#include "engine/enginehost.h"
#include "engine/flowcache.h"
#include "engine/runerror.h"
#include "engine/textwork.h"
#include "engine/valuestack.h"
#include "engine/variablestore.h"
#include "model/chart.h"

#include <QChar>
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace brenvo {

class cBlock;
class Document;
class StepHistory;
class TraceRecorder;

class Engine : public QObject
{
    Q_OBJECT
public:
    // How the action of a step ends; step() applies it.
    enum class Outcome : quint8 {
        GoOn,        // the run follows the block's outgoing line
        GoOnChecked, // the same, the block looked up again: the host or a load may have changed the chart
        Yes,         // a decision follows its "Ναι" line
        No,          // a decision follows its "Όχι" line
        Call,        // a chart was called: its start block is current (or the call ended the run)
        Return,      // an end block returned: the caller's block is current (or the run ended)
        WaitInput,   // the step waits for the student's line; resumeWithInput completes it
        OpenWindow,  // the student's window opens and the run waits on its block
        End,         // the run ends here (TerminateExecution)
        Stopped,     // the run was ended during the action (a stack fault, a stop): nothing is left to do
        Error,       // a run-time error ends the run through the error trap
        Interrupted, // the host interrupted the action's work on a long text: nothing of the step
                     // was done and its block is still current (EngineHost::stepInterrupted)
    };
    // What the run is doing, as the run's controls show it.
    enum class RunState : quint8 {
        Idle,            // no run
        Running,         // the step timer is armed
        Paused,          // a block is current, the timer is off and nothing is awaited
        WaitingForInput, // an input block waits for the student's line
        WaitingOnWindow, // the run waits on a window block while the student's window is open
    };

    Engine(Document &doc, EngineHost &host, QObject *parent = nullptr);
    ~Engine() override;

    VariableStore &store() { return m_store; }
    const VariableStore &store() const { return m_store; }
    ValueStack &stack() { return m_stack; }
    const ValueStack &stack() const { return m_stack; }
    Document &document() const { return m_doc; }

    // The run command after the unsaved-changes question: clears the console, the variables and
    // the stack, pushes the outermost frame, makes the first start block current, tells the host
    // and arms the timer (StartExecution).
    void startRun();
    // Arms the step timer. With delay 0 the driver then calls step() in a loop while
    // isTimerEnabled(), letting the event loop run between steps.
    void StartExecution();
    // Stops the run: no current block, timer off, pending input ended, user window closed,
    // controls given back (through the host).
    void TerminateExecution();
    // Executes the current block (or, with none, stops the run) and applies the outcome of its
    // action, which it reports. A timer-driven caller must not call it while stepInProgress();
    // the delay-0 loop of a window event flow may. While the run waits for input it does nothing.
    Outcome step(); // (defined below: its quick part is inlined into the drivers' loops)
    // A step is under way: its action runs (a modal dialog, a window event flow) or it waits
    // for the student's line.
    bool stepInProgress() const { return m_stepDepth > 0 || m_waitingForInput; }
    // A step's action is running (a modal dialog or a window event flow turns the event loop).
    bool insideStep() const { return m_stepDepth > 0; }
    // The line a waiting input block asked for: the step stores it and completes, recorded as
    // the one step it is. When no input is awaited nothing happens (Stopped).
    Outcome resumeWithInput(const QString &line);
    // The student closed the window the run waits on: the run goes on after the block it is at.
    void resumeFromWindow();
    RunState runState() const;
    bool isWaitingForInput() const { return m_waitingForInput; }
    // Whether the last step was abandoned because the host interrupted it (Outcome::Interrupted).
    bool stepInterrupted() const { return m_work.interrupted(); }
    // Long comparisons use this collation (TextWork::prepareCollation, made before a time limit's
    // clock starts) instead of making their own on the first one.
    void shareCollation(const std::shared_ptr<const TextWork::Collation> &collation) { m_work.shareCollation(collation); }
    // Whether a long comparison would find its collation made (TextWork::collationReady).
    bool collationReady() const { return m_work.collationReady(); }

    // The block the next step executes; a run is active exactly while there is one.
    cBlock *currentBlock() const { return m_current; }
    void setCurrentBlock(cBlock *block);
    bool isRunActive() const { return m_current != nullptr; }

    // The step timer (timerRunner): armed while the run proceeds on its own.
    bool isTimerEnabled() const { return m_timerEnabled; }
    void setTimerEnabled(bool enabled);

    // Whether the last run ended at the end block of the outermost chart.
    bool endedAtEnd() const { return m_endedAtEnd; }

    // The first block whose action code equals the text exactly; none, after a message.
    cBlock *findBlockByAction(const QString &text);
    // findBlockByAction("START"), remembered for the chart as long as it is unchanged.
    cBlock *startBlock();
    // The block at the end of the block's first outgoing line whose caption matches (any line
    // for the empty caption); none, after a message, when no line matches.
    cBlock *getNextBlock(cBlock *block, const QString &caption);

    // Runs a built-in function when the name is one (then true, its result stored in the result
    // variable when one is named); false, with no effect, otherwise. *error is set when the
    // store fails.
    bool callBuiltin(const QString &name, const QString &argument, const QString &resultVar,
                     RunError *error = nullptr);

    // Starts a window's event flow (a load, resize or click of the user window): a built-in or
    // empty name is only offered to callBuiltin; otherwise a call frame with "SUB_RETURN" as
    // result variable and the current block as return block is pushed, the flow's chart loaded
    // and run from its start block. Nothing happens without a run.
    void runEventFlow(const QString &flowName, const QString &parameter);

    // Stack operations with their messages: an overflow (message while a run is active) and an
    // empty pop stop the run; a pop from a stack left unusable by an overflow raises error 9.
    void PUSH(const QString &value);
    QString POP();

    // The decimal separator of strict readings and number writing (the system's by default).
    QChar decimalSeparator() const { return m_decimal; }
    void setDecimalSeparator(QChar c) { m_decimal = c; }

    // Forgets what is cached about the chart (after blocks were edited in place).
    void invalidateCaches();

    // The history that records every step for stepping back; nullptr (the default: brenvo-run,
    // a stand-alone copy) records nothing. The history must outlive the engine or be detached.
    void setHistory(StepHistory *history);
    StepHistory *history() const { return m_history; }
    // The recorder that writes the run down as a trace table; nullptr (the default) records
    // nothing. It must outlive the engine or be detached.
    void setTrace(TraceRecorder *trace);
    TraceRecorder *trace() const { return m_trace; }
    // Whether a step can be taken back now: a run waits between steps and history is kept.
    bool canStepBack() const;
    // Puts back the state before the last executed step (variables, stack, console, chart and
    // file state) and makes its block current again. False when nothing could be taken back.
    bool stepBack();

    // Message texts the engine shows.
    static QString trapMessage(const RunError &e);
    static QString notConnectedMessage(const QString &tag, const QString &caption);
    static QString missingObjectMessage(const QString &text);
    // The message of a call naming a chart in another folder ("sub/x").
    static QString subfolderCallMessage(const QString &fileName);

private:
    using Node = FlowCache::Node;

    // Makes the store tell its changes to the trace (which passes them on) or the history.
    void connectJournal();
    void setCurrent(cBlock *block, Node *node = nullptr);
    // The cache entry of the current block (nullptr without one), looked up again only after
    // the chart changed.
    Node *currentNode()
    {
        m_cache.validate();
        if (m_curNode && m_curNodeGeneration == m_cache.generation())
            return m_curNode;
        return lookUpCurrentNode();
    }
    Node *lookUpCurrentNode();
    // Moves the run along a route from the current block, looked up again: for actions that
    // may have let the chart change (event loop, host calls, chart loads).
    void advance(int route);
    // Moves the run along a route from n, the entry execute() found for the current block, for
    // actions that cannot change the chart or the current block.
    void advanceFrom(Node *n, int route);
    // Frames the block through the host, when the host shows the framed block at all.
    void frame(const cBlock *block)
    {
        if (m_hostShowsSelector)
            m_host.setSelector(block);
    }
    Outcome execute(Node *n);
    // Applies an outcome that moves along a line or ends the run (all but WaitInput).
    void apply(Outcome outcome, Node *n);
    // What follows the action of every step: the step's records close, an error is trapped,
    // the current block is framed. The outcome reported (Error once an error was trapped).
    Outcome finishStep(Outcome outcome);
    // The student's window opens on the current window block; the run waits on it.
    void openWindow();
    // step() of a block quickStep does not take.
    Outcome stepInFull();
    // A step nobody watches (no history, trace, framing or editor selection) of a block that
    // only computes with numbers at hand: the effect execute() and apply() would have, without
    // the bookkeeping, its outcome in *outcome. False, with nothing changed, when the block
    // needs the general way.
    bool quickStep(Node *n, Outcome *outcome);
    // The quick step's move along a route already followed once; false when there is none.
    bool quickFollow(Node *n, int route);
    // Whether a decision reads its numbers strictly.
    static bool strictDecision(ActionKind kind);
    // The answer of a decision about two numbers.
    static bool decide(ActionKind kind, double x, double y);
    // Addition, subtraction or multiplication.
    static double combine(ActionKind kind, double a, double b);
    // Whether steps may be quick (m_quiet): set whenever what watches the steps changes.
    void updateQuiet() { m_quiet = !m_history && !m_trace && !m_hostShowsSelector; }
    void raise(int number);
    void showMessage(const QString &text) { m_host.showMessage(text); }

    // Parameter i of the node's block resolved like ifVarGetValue / getVar, through the cached
    // row; false after an error.
    bool resolve(Node *n, int i, QString &out);
    bool getVarParam(Node *n, int i, QString &out);
    // Both of the above: the variable's value, or (no such variable) the parameter's own text or "0".
    bool lookupParam(Node *n, int i, QString &out, bool textWhenNoVariable);
    // setVar with the name given by parameter i of the node's block.
    bool setVarParam(Node *n, int i, const QString &value);
    // The store row named by parameter i (-1: none), or VariableStore::kLookupFailed after an
    // error; found again only after variables were added or cleared.
    int paramRow(Node *n, int i)
    {
        const FlowCache::ParamRow &slot = n->params[i];
        return slot.storeRevision == m_store.revision() ? slot.row : findParamRow(n, i);
    }
    int findParamRow(Node *n, int i);
    // A store row found by a name the engine itself uses (PARAM, RETURN), kept while the store's
    // revision is unchanged: calls and returns look these up every time.
    using NamedRow = FlowCache::NameRow;
    // The row as findVarRow gives it (kLookupFailed after an error).
    int namedRow(NamedRow &slot, const QString &name);
    // ifVarGetValue and setVar of such a name, through its row; false after an error.
    bool namedValue(NamedRow &slot, const QString &name, QString &out, const QString &whenNone);
    bool setNamed(NamedRow &slot, const QString &name, const QString &value);
    // The names of a START block's list of local variables, as the items of the list up to the
    // first empty one; read once per list text.
    std::shared_ptr<const std::vector<QString>> localNames(const QString &list);
    // The file name part of the current file, made again only when the file changed.
    const QString &currentFileName();

    bool readStrict(const QString &text, double &value);
    // Parameter i of the node's block resolved like ifVarGetValue and read as a number (strict
    // or lenient) without making or copying texts, its row (paramRow) already found; false
    // after an error.
    bool readParamAt(Node *n, int i, int row, bool strict, double &value);
    // The same, telling whether the value is known to be a whole number that integer rows hold
    // (VariableStore::isExactInteger); false when that was not checked.
    bool readParamAt(Node *n, int i, int row, bool strict, double &value, bool &whole);
    // The number of parameter i when it needs no reading: an integer row's number or a reading
    // of the parameter's own text made before; false (nothing raised) otherwise. Without examine
    // a row's text not yet examined (VariableStore::integerAt) counts as not at hand.
    bool numberAtHand(Node *n, int i, int row, bool strict, double &value, bool &whole, bool examine);
    // readParamAt when the number is not at hand: read from the text (and kept, for a
    // parameter's own text).
    bool readParamText(Node *n, int i, int row, bool strict, double &value);
    // setVar of a number's writing with the name given by parameter i.
    bool setNumberParam(Node *n, int i, double value);

    // Saves the console for the step being recorded, before its first change.
    void recordConsole();

    Outcome doStart(Node *n);
    Outcome doInput();
    // Stores the line an input block read into its variable.
    Outcome takeInput(const QString &line);
    Outcome doOutput(Node *n);
    Outcome doDefinition(Node *n);
    Outcome doDecision(Node *n);
    Outcome doArithmetic(Node *n);
    Outcome doJoin(Node *n, bool compare);
    // JOIN whose result variable is its first operand's, appended in place; false (nothing
    // done) when the general way must do it, otherwise *outcome is set.
    bool appendInPlace(Node *n, Outcome *outcome);
    Outcome doFunction(Node *n);
    // callBuiltin of a name already told apart.
    bool runBuiltin(Builtins::Name which, const QString &argument, const QString &resultVar, RunError *error);
    Outcome callChart(const QString &name, const QString &argument, const QString &resultVar);
    Outcome returnFromChart();
    // The local variables of a START block's list pushed and popped (nothing for none).
    bool pushLocals(Node *start);
    bool popLocals(Node *start);
    // The names of the start block's list of locals (localNames), kept in its entry.
    std::shared_ptr<const std::vector<QString>> nodeLocals(Node *start);
    // The store row of local k of that list (its name), as findVarRow gives it (through the
    // entry's row while the run goes on).
    int localRow(Node *start, size_t k, const QString &name);
    // Loads the chart file of the folder (ProjectFile::load_FILE of PathUtil::chartPath), or
    // the file at path when one is given, through the document's chart cache.
    bool loadChart(const QString &folder, const QString &fileName, const QString &path = QString());
    // Loads the chart a call, a return or an event flow names, in the current chart's folder,
    // if the host allows it; a name with a folder part is refused (with its message).
    bool openChart(const QString &fileName);

    Document &m_doc;              // the loaded chart and editor state
    const Chart &m_chart;         // the document's chart
    EngineHost &m_host;           // windows or their stand-ins
    bool m_hostShowsSelector;     // the host frames the running block (asked once)
    VariableStore m_store;        // the variables
    ValueStack m_stack;           // frames and saved locals
    FlowCache m_cache;            // per-block lookups
    TextWork m_work;              // long texts' work in chunks, interruptible by the host
    cBlock *m_current = nullptr;  // currentBlock; nullptr = no run
    Node *m_curNode = nullptr;    // cache entry of m_current, nullptr until looked up
    quint64 m_curNodeGeneration = 0; // cache generation m_curNode belongs to
    RunError m_error;             // error raised by the action in progress
    QChar m_decimal;              // regional decimal separator
    bool m_timerEnabled = false;  // timerRunner armed
    bool m_endedAtEnd = false;    // the last run reached the outermost end block
    int m_stepDepth = 0;          // steps in progress (nested only by window event flows)
    bool m_waitingForInput = false; // the current input block's step waits for the student's line
    bool m_waitingOnWindow = false; // the run waits on the current window block
    QString m_inputName;          // the variable the awaited line goes into
    double m_lastScreenRaise = 0; // time of day (s) the console was last brought forward
    StepHistory *m_history = nullptr; // records the steps for stepping back, when set
    TraceRecorder *m_trace = nullptr; // writes the run down as a trace table, when set
    bool m_ownLoad = false;       // the engine itself is replacing the chart
    bool m_quiet = false;         // nobody watches the steps (updateQuiet)
    NamedRow m_paramRow;          // row of PARAM
    NamedRow m_returnRow;         // row of RETURN
    QHash<QString, std::shared_ptr<const std::vector<QString>>> m_localLists; // list text -> its names
    QString m_fileNameOf;         // the current file whose name part m_fileName holds
    QString m_fileName;           // its name part
};

// ---- the quick step, inline ----------------------------------------------------------------

inline Engine::Outcome Engine::step()
{
    // Nothing but the quick step is inlined here, so that it costs no more than it needs.
    Outcome outcome = Outcome::GoOn;
    if (m_quiet && !m_chart.bLoadGUI() && m_curNode && m_curNodeGeneration == m_cache.generation() && m_cache.isValid()
        && quickStep(m_curNode, &outcome))
        return outcome;
    return stepInFull();
}

Q_ALWAYS_INLINE bool Engine::numberAtHand(Node *n, int i, int row, bool strict, double &value, bool &whole,
                                   bool examine)
{
    if (row > 0) {
        whole = examine ? m_store.integerAt(row, value) : m_store.knownInteger(row, value);
        return whole;
    }
    const FlowCache::ParamRow &slot = n->params[i];
    if (!strict && slot.lenientKnown) {
        value = slot.lenient;
        whole = false;
        return true;
    }
    if (strict && slot.strictSeparator == m_decimal && slot.strictError == 0) {
        value = slot.strict;
        whole = slot.strictWhole;
        return true;
    }
    return false;
}

Q_ALWAYS_INLINE bool Engine::strictDecision(ActionKind kind)
{
    return kind == ActionKind::IfGreaterEqual || kind == ActionKind::IfLessEqual || kind == ActionKind::IfDifferent;
}

Q_ALWAYS_INLINE bool Engine::decide(ActionKind kind, double x, double y)
{
    switch (kind) {
    case ActionKind::IfEqual:
        return x == y;
    case ActionKind::IfLess:
        return x < y;
    case ActionKind::IfGreater:
        return x > y;
    case ActionKind::IfGreaterEqual:
        return x >= y;
    case ActionKind::IfLessEqual:
        return x <= y;
    default:
        return x != y;
    }
}

Q_ALWAYS_INLINE double Engine::combine(ActionKind kind, double a, double b)
{
    return kind == ActionKind::Add ? a + b : (kind == ActionKind::Subtract ? a - b : a * b);
}

Q_ALWAYS_INLINE bool Engine::quickFollow(Node *n, int route)
{
    // A line to a tag that names no block is left to the general way.
    Node *next = n->next[route];
    if (n->state[route] != Node::Next::Found || !next)
        return false;
    // The generation is the one the step began with (quickStep changes no chart).
    m_current = next->block;
    m_curNode = next;
    return true;
}

Q_ALWAYS_INLINE bool Engine::quickStep(Node *n, Outcome *outcome)
{
    switch (n->kind) {
    case ActionKind::Intersection:
        break;
    case ActionKind::IfEqual:
    case ActionKind::IfLess:
    case ActionKind::IfGreater:
    case ActionKind::IfGreaterEqual:
    case ActionKind::IfLessEqual:
    case ActionKind::IfDifferent: {
        const quint64 revision = m_store.revision();
        if (n->params[0].storeRevision != revision || n->params[1].storeRevision != revision)
            return false;
        const bool strict = strictDecision(n->kind);
        double x = 0;
        double y = 0;
        bool whole = false;
        if (!numberAtHand(n, 0, n->params[0].row, strict, x, whole, false)
            || !numberAtHand(n, 1, n->params[1].row, strict, y, whole, false))
            return false;
        // Two ways, not a route computed from the answer: the next block is then found without
        // waiting for the numbers (the processor guesses the way as it guesses branches).
        if (decide(n->kind, x, y)) {
            *outcome = Outcome::Yes;
            return quickFollow(n, FlowCache::Yes);
        }
        *outcome = Outcome::No;
        return quickFollow(n, FlowCache::No);
    }
    case ActionKind::Add:
    case ActionKind::Subtract:
    case ActionKind::Multiply:
    case ActionKind::Divide: {
        const quint64 revision = m_store.revision();
        if (n->params[0].storeRevision != revision || n->params[1].storeRevision != revision
            || n->params[2].storeRevision != revision || n->params[2].row <= 0
            || n->state[FlowCache::Any] != Node::Next::Found || !n->next[FlowCache::Any])
            return false;
        double a = 0;
        double b = 0;
        bool wholeA = false;
        bool wholeB = false;
        if (!numberAtHand(n, 0, n->params[0].row, true, a, wholeA, false)
            || !numberAtHand(n, 1, n->params[1].row, true, b, wholeB, false))
            return false;
        // The general way stores every exact integer result as one, whatever the operands were.
        double r = 0;
        if (n->kind != ActionKind::Divide) {
            r = combine(n->kind, a, b);
            // Whole operands give a whole result: only its range is in question.
            if (wholeA && wholeB ? !(r > -VariableStore::kExactIntegerLimit && r < VariableStore::kExactIntegerLimit)
                                 : !VariableStore::isExactInteger(r))
                return false;
        } else if (b == 0 || !VariableStore::isExactInteger(r = a / b)) {
            return false;
        }
        // Nobody may be told of the change: a listener could act on the run while no step is in
        // progress.
        if (!m_store.setIntegerUnheard(n->params[2].row, r))
            return false;
        break;
    }
    default:
        return false;
    }
    *outcome = Outcome::GoOn;
    return quickFollow(n, FlowCache::Any);
}

} // namespace brenvo
