// The interpreter: execution control, block semantics, chart calls and built-in functions.
#include "engine/engine.h"

#include "engine/builtins.h"
#include "engine/consolestate.h"
#include "engine/stephistory.h"
#include "engine/tracerecorder.h"
#include "engine/numbertext.h"
#include "engine/textlimit.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "project/chartcache.h"
#include "project/document.h"
#include "project/pathutil.h"
#include "project/projectfile.h"

#include <QScopedValueRollback>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <new>
#include <utility>

namespace brenvo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The address the SQL notice names for questions.
const QString kSupportAddress = QStringLiteral("brenvo-support@example.org");

// Turns the zero-based parameter index into the block's text: 0 is zParam1, 1 is zParam2, any
// other value zParam3. The result refers into the block itself, so it must not be used after
// something that may delete or edit the block.
const QString &paramText(const cBlock &b, int i)
{
    switch (i) {
    case 0:
        return b.zParam1;
    case 1:
        return b.zParam2;
    default:
        return b.zParam3;
    }
}

} // namespace

Engine::Engine(Document &doc, EngineHost &host, QObject *parent)
    : QObject(parent)
    , m_doc(doc)
    , m_chart(doc.chart())
    , m_host(host)
    , m_hostShowsSelector(host.showsSelector())
    , m_cache(doc)
    , m_work(host)
    , m_decimal(NumberText::systemDecimalSeparator())
{
    updateQuiet();
    // A reload deletes the blocks; the current block must not outlive its chart.
    connect(&doc.theBlockCollection, &Block_Collection::blockAboutToBeRemoved, this, [this](cBlock *b) {
        if (b == m_current) {
            m_current = nullptr;
            m_curNode = nullptr;
        }
    });
    // A chart kept by the document's cache swapped in (or the same one loaded again) replaces
    // the blocks as a whole, as a load does.
    connect(&doc.chart(), &Chart::contentsReplaced, this, [this] {
        m_current = nullptr;
        m_curNode = nullptr;
    });
    // Steps taken back must never bring back blocks the student has edited or replaced since.
    const auto chartChanged = [this] {
        if (m_history && !m_ownLoad)
            m_history->clear();
    };
    connect(&doc, &Document::historyChanged, this, chartChanged);
    connect(&doc.chart(), &Chart::aboutToClear, this, chartChanged);
}

Engine::~Engine() = default;

// ---- messages -------------------------------------------------------------------------------

QString Engine::trapMessage(const RunError &e)
{
    return QStringLiteral("timerRunner_Timer(). Εντοπισμός σφάλματος: ") + kCrLf + QStringLiteral("Πηγή: ")
        + e.source + kCrLf + QStringLiteral("Περιγραφή: ") + e.description + kCrLf
        + QStringLiteral("Αριθμός λάθους: ") + QString::number(e.number);
}

QString Engine::notConnectedMessage(const QString &tag, const QString &caption)
{
    // An empty caption means that no particular exit was asked for, so the text then ends without
    // naming one.
    if (caption.isEmpty())
        return QStringLiteral("Το αντικείμενο: ") + tag + QStringLiteral(" - δεν είναι συνδεδεμένο!");
    return QStringLiteral("Το αντικείμενο: ") + tag + QStringLiteral(" - δεν είναι συνδεδεμένο με: ") + caption;
}

QString Engine::missingObjectMessage(const QString &text)
{
    return QStringLiteral("Το αντικείμενο: ") + text + QStringLiteral(" - δεν υπάρχει!");
}

// ---- execution control ----------------------------------------------------------------------

void Engine::invalidateCaches()
{
    m_cache.invalidate();
}

// The few small functions of a counting loop's steps are inlined into the actions: a block
// costs a handful of loads and stores, not a chain of calls.
Q_ALWAYS_INLINE void Engine::setCurrent(cBlock *block, Node *node)
{
    m_current = block;
    m_curNode = node;
    m_curNodeGeneration = m_cache.generation();
}

void Engine::setCurrentBlock(cBlock *block)
{
    setCurrent(block);
}

FlowCache::Node *Engine::lookUpCurrentNode()
{
    // currentNode() has validated the cache just before, so the generation noted here belongs to
    // the entry just found. With no current block the entry is nullptr, which callers such as
    // advance() test for.
    m_curNode = m_current ? m_cache.node(m_current) : nullptr;
    m_curNodeGeneration = m_cache.generation();
    return m_curNode;
}

void Engine::setTimerEnabled(bool enabled)
{
    // A run that proceeds waits on no window (an event flow, the pause box let go).
    if (enabled)
        m_waitingOnWindow = false;
    if (m_timerEnabled == enabled)
        return;
    m_timerEnabled = enabled;
    m_host.timerEnabledChanged(enabled);
}

void Engine::setHistory(StepHistory *history)
{
    m_history = history;
    m_stack.setJournal(history);
    connectJournal();
    updateQuiet();
}

void Engine::setTrace(TraceRecorder *trace)
{
    m_trace = trace;
    connectJournal();
    updateQuiet();
}

void Engine::connectJournal()
{
    // The trace hears of the variables' changes first and passes each on to the history.
    if (m_trace) {
        m_trace->setNext(m_history);
        m_store.setJournal(m_trace);
    } else {
        m_store.setJournal(m_history);
    }
}

bool Engine::canStepBack() const
{
    return m_history && m_current && !stepInProgress() && m_history->canStepBack();
}

bool Engine::stepBack()
{
    if (!canStepBack())
        return false;
    cBlock *block = nullptr;
    {
        const QScopedValueRollback<bool> own(m_ownLoad, true);
        block = m_history->undoLast(m_store, m_stack, m_doc, m_host);
    }
    if (!block) {
        // The block is gone from its chart; nothing sound is left to show.
        m_history->clear();
        return false;
    }
    m_endedAtEnd = false;
    setCurrent(block);
    if (m_doc.bLoadGUI()) {
        if (block->hasElement())
            m_doc.setSelected(block->elementIndex());
        m_doc.setPrevSelected(-1);
    }
    frame(block);
    if (m_trace)
        m_trace->stepTakenBack(*block);
    return true;
}

void Engine::recordConsole()
{
    // Only the first save of a step counts: undoing must show the console as it was before the
    // step, not between two of its changes. Callers therefore call this just before they print or
    // clear. Outside a recorded step nothing is saved.
    if (!m_history || !m_history->isRecording() || m_history->consoleRecorded())
        return;
    ConsoleState state;
    if (m_host.saveConsole(state))
        m_history->recordConsole(std::move(state));
}

void Engine::startRun()
{
    // A new run never continues a step of the old one.
    if (m_waitingForInput)
        TerminateExecution();
    m_waitingOnWindow = false;
    if (m_history)
        m_history->clear();
    if (m_trace)
        m_trace->runStarted();
    m_host.clearScreen();
    m_store.clearVars();
    m_stack.clearStack();
    m_endedAtEnd = false;
    // Blocks may have been edited since the last run.
    invalidateCaches();
    PUSH(m_store.ifVarGetValue(QStringLiteral("PARAM")));
    PUSH(QStringLiteral("PAR-OS"));
    PUSH(QStringLiteral("RET-OS"));
    PUSH(QStringLiteral("CS-OS"));
    PUSH(QStringLiteral("IP-OS"));
    setCurrent(startBlock());
    frame(m_current);
    m_host.runStarted();
    StartExecution();
}

void Engine::StartExecution()
{
    setTimerEnabled(true);
}

void Engine::TerminateExecution()
{
    if (m_doc.bLoadGUI()) {
        if (m_current && m_current->hasElement())
            m_doc.setSelected(m_current->elementIndex());
        m_doc.setPrevSelected(-1);
    }
    setCurrent(nullptr);
    const bool inputStep = std::exchange(m_waitingForInput, false);
    m_waitingOnWindow = false;
    if (m_history)
        m_history->clear();
    m_host.cancelInput();
    setTimerEnabled(false);
    m_host.closeUserWindow();
    m_host.runTerminated();
    // The input step that waited is over, with nothing stored.
    if (inputStep) {
        if (m_history)
            m_history->endStep();
        if (m_trace)
            m_trace->endStep();
    }
}

Engine::RunState Engine::runState() const
{
    if (!m_current)
        return RunState::Idle;
    if (m_waitingForInput)
        return RunState::WaitingForInput;
    if (m_waitingOnWindow)
        return RunState::WaitingOnWindow;
    return m_timerEnabled ? RunState::Running : RunState::Paused;
}

Engine::Outcome Engine::stepInFull()
{
    // The step that waits for a line is still in progress; no other begins.
    if (m_waitingForInput)
        return Outcome::WaitInput;
    ++m_stepDepth;
    if (!m_current) {
        TerminateExecution();
        --m_stepDepth;
        return Outcome::End;
    }
    frame(m_current);
    if (m_doc.bLoadGUI()) {
        if (m_current->hasElement())
            m_doc.setSelected(m_current->elementIndex());
        m_doc.setPrevSelected(-1);
    }
    m_work.clear();
    if (m_history)
        m_history->beginStep(m_current);
    if (m_trace)
        m_trace->beginStep(*m_current, m_doc);
    Outcome outcome = Outcome::Error;
    // Memory running out inside an action ends the run like any other run-time error; it must
    // never reach the event loop (and take the editor with its unsaved chart along).
    try {
        Node *n = currentNode();
        outcome = execute(n);
        apply(outcome, n);
    } catch (const std::bad_alloc &) {
        m_error = RunError::make(RunError::kOutOfMemory);
        outcome = Outcome::Error;
    }
    // A step that waits stays open: resumeWithInput finishes it.
    if (outcome != Outcome::WaitInput)
        outcome = finishStep(outcome);
    --m_stepDepth;
    return outcome;
}

Engine::Outcome Engine::resumeWithInput(const QString &line)
{
    if (!m_waitingForInput)
        return Outcome::Stopped;
    m_waitingForInput = false;
    ++m_stepDepth;
    m_work.clear();
    Outcome outcome = Outcome::Error;
    try {
        outcome = takeInput(line);
        apply(outcome, nullptr);
    } catch (const std::bad_alloc &) {
        m_error = RunError::make(RunError::kOutOfMemory);
        outcome = Outcome::Error;
    }
    outcome = finishStep(outcome);
    --m_stepDepth;
    return outcome;
}

void Engine::resumeFromWindow()
{
    m_waitingOnWindow = false;
    setCurrent(getNextBlock(m_current, QString()));
    StartExecution();
}

Q_ALWAYS_INLINE void Engine::apply(Outcome outcome, Node *n)
{
    switch (outcome) {
    case Outcome::GoOn:
        advanceFrom(n, FlowCache::Any);
        return;
    case Outcome::GoOnChecked:
        advance(FlowCache::Any);
        return;
    case Outcome::Yes:
        advanceFrom(n, FlowCache::Yes);
        return;
    case Outcome::No:
        advanceFrom(n, FlowCache::No);
        return;
    case Outcome::OpenWindow:
        openWindow();
        return;
    case Outcome::End:
        TerminateExecution();
        return;
    case Outcome::Call:
    case Outcome::Return:
    case Outcome::WaitInput:
    case Outcome::Stopped:
    case Outcome::Error:
    case Outcome::Interrupted:
        return; // the action has placed the run itself, or the error trap follows, or nothing was done
    }
}

Q_ALWAYS_INLINE Engine::Outcome Engine::finishStep(Outcome outcome)
{
    if (m_history)
        m_history->endStep();
    if (m_trace)
        m_trace->endStep();
    // An abandoned step did nothing, and raised nothing: the host that interrupted it ends the run.
    if (m_work.interrupted()) {
        m_error.clear();
        outcome = Outcome::Interrupted;
    }
    if (m_error.isSet()) {
        const RunError e = m_error;
        m_error.clear();
        m_host.runErrorRaised(e.number, e.description);
        showMessage(trapMessage(e));
        if (m_current)
            m_host.runFailed(*m_current);
        TerminateExecution();
        outcome = Outcome::Error;
    }
    if (m_current)
        frame(m_current);
    return outcome;
}

void Engine::openWindow()
{
    setTimerEnabled(false);
    // Nothing before a user window opens (or comes forward again) can be taken back: its events
    // and the student's actions in it cannot be undone. Forgetting now drops this step too, and
    // leaves the reason to an event flow the opening starts.
    if (m_history)
        m_history->clear(StepHistory::Barrier::UserWindow);
    // Waiting from before the opening: an on-load flow the opening starts lets the run go on.
    m_waitingOnWindow = true;
    if (!m_host.openUserWindow(*m_current))
        TerminateExecution();
}

cBlock *Engine::startBlock()
{
    if (cBlock *b = m_cache.startBlock())
        return b;
    showMessage(missingObjectMessage(QStringLiteral("START")));
    return nullptr;
}

cBlock *Engine::findBlockByAction(const QString &text)
{
    for (cBlock *b : m_doc.theBlockCollection.blocks())
        if (b->zAction == text)
            return b;
    showMessage(missingObjectMessage(text));
    return nullptr;
}

cBlock *Engine::getNextBlock(cBlock *block, const QString &caption)
{
    if (!block)
        return nullptr;
    // This can be reached without currentNode(), which otherwise does the validating, so the cache
    // is brought up to date before it is asked.
    m_cache.validate();
    // Set by the cache when a matching line exists. It is kept apart from the returned block so
    // that the message is about a missing line, not merely about a null result.
    bool connected = false;
    cBlock *next = m_cache.nextBlock(block, caption, connected);
    if (!connected)
        showMessage(notConnectedMessage(block->TagID(), caption));
    return next;
}

void Engine::advance(int route)
{
    // Without a current block there is no entry and nothing happens. Actions rely on this after a
    // push or a host call that may have ended the run.
    if (Node *n = currentNode())
        advanceFrom(n, route);
}

Q_ALWAYS_INLINE void Engine::advanceFrom(Node *n, int route)
{
    bool connected = false;
    Node *next = m_cache.next(n, route, connected);
    if (!connected) {
        showMessage(notConnectedMessage(n->block->TagID(), FlowCache::routeCaption(route)));
        setCurrent(nullptr);
        return;
    }
    setCurrent(next ? next->block : nullptr, next);
}

void Engine::raise(int number)
{
    // Only notes the error. The caller must return without advancing, so that the failing block is
    // still current when step() reports the error and stops the run.
    m_error = RunError::make(number);
}

// ---- stack ----------------------------------------------------------------------------------

void Engine::PUSH(const QString &value)
{
    if (m_stack.push(value))
        return;
    if (m_current) {
        const QString message = QStringLiteral("Υπερχείλιση σωρού!");
        showMessage(message);
        m_host.runFaulted(message);
    }
    TerminateExecution();
}

// The two failures differ in how they stop the run. An empty stack ends it here and leaves m_error
// unset; an unusable one sets m_error and leaves the ending to step(). Both return an empty text.
QString Engine::POP()
{
    QString value;
    switch (m_stack.pop(value)) {
    case ValueStack::PopResult::Ok:
        return value;
    case ValueStack::PopResult::Empty:
        showMessage(QStringLiteral("Ο σωρός είναι άδειος!"));
        TerminateExecution();
        return QString();
    case ValueStack::PopResult::Unusable:
        raise(RunError::kSubscriptOutOfRange);
        return QString();
    }
    return QString();
}

// ---- variables through the cache --------------------------------------------------------------

int Engine::findParamRow(Node *n, int i)
{
    FlowCache::ParamRow &slot = n->params[i];
    const int row = m_store.findVarRow(paramText(*n->block, i), &m_error, &m_work);
    if (row == VariableStore::kLookupFailed)
        return row;
    slot.storeRevision = m_store.revision();
    slot.row = row;
    return row;
}

int Engine::namedRow(NamedRow &slot, const QString &name)
{
    if (slot.storeRevision == m_store.revision())
        return slot.row;
    const int row = m_store.findVarRow(name, &m_error, &m_work);
    if (row == VariableStore::kLookupFailed)
        return row;
    slot.storeRevision = m_store.revision();
    slot.row = row;
    return row;
}

bool Engine::namedValue(NamedRow &slot, const QString &name, QString &out, const QString &whenNone)
{
    const int row = namedRow(slot, name);
    if (row == VariableStore::kLookupFailed)
        return false;
    out = row > 0 ? m_store.value(row) : whenNone;
    return true;
}

bool Engine::setNamed(NamedRow &slot, const QString &name, const QString &value)
{
    const int row = namedRow(slot, name);
    if (row == VariableStore::kLookupFailed)
        return false;
    if (row > 0)
        m_store.setValueAt(row, value);
    else
        m_store.addVar(name, value, &m_work);
    return true;
}

std::shared_ptr<const std::vector<QString>> Engine::localNames(const QString &list)
{
    const auto it = m_localLists.constFind(list);
    if (it != m_localLists.constEnd())
        return it.value();
    if (m_localLists.size() >= 256)
        m_localLists.clear();
    // The items as Builtins::getListItem gives them one by one, read in one pass: a list
    // of a million names must not take a million passes.
    auto names = std::make_shared<std::vector<QString>>();
    for (const QStringView field : QStringView(list).split(QLatin1Char(','))) {
        const QStringView name = Builtins::trimBlanks(field);
        if (name.isEmpty())
            break;
        names->push_back(name.toString());
    }
    m_localLists.insert(list, names);
    return names;
}

const QString &Engine::currentFileName()
{
    const QString file = m_doc.sCurrentFile();
    // Qt treats a null text and an empty one as equal. The isNull() test makes sure the name part
    // is worked out at least once even when the current file has no name.
    if (file != m_fileNameOf || m_fileNameOf.isNull()) {
        m_fileName = PathUtil::getFileNamePart(file);
        m_fileNameOf = file;
    }
    return m_fileName;
}

bool Engine::lookupParam(Node *n, int i, QString &out, bool textWhenNoVariable)
{
    const int row = paramRow(n, i);
    if (row == VariableStore::kLookupFailed)
        return false;
    // A parameter is a variable's name if such a variable exists. For the text total without a
    // variable total, resolve() gives total itself, while getVarParam() gives 0.
    if (row > 0)
        out = m_store.value(row);
    else
        out = textWhenNoVariable ? paramText(*n->block, i) : QStringLiteral("0");
    return true;
}

bool Engine::resolve(Node *n, int i, QString &out)
{
    return lookupParam(n, i, out, true);
}

bool Engine::getVarParam(Node *n, int i, QString &out)
{
    return lookupParam(n, i, out, false);
}

bool Engine::setVarParam(Node *n, int i, const QString &value)
{
    const int row = paramRow(n, i);
    if (row == VariableStore::kLookupFailed)
        return false;
    if (row > 0)
        m_store.setValueAt(row, value);
    else
        m_store.addVar(paramText(*n->block, i), value, &m_work);
    return true;
}

bool Engine::readStrict(const QString &text, double &value)
{
    const int err = NumberText::readStrict(text, m_decimal, value, &m_work);
    if (err == 0)
        return true;
    if (m_work.interrupted())
        return false;
    raise(err);
    return false;
}

Q_ALWAYS_INLINE bool Engine::readParamAt(Node *n, int i, int row, bool strict, double &value)
{
    bool whole = false;
    return readParamAt(n, i, row, strict, value, whole);
}

Q_ALWAYS_INLINE bool Engine::readParamAt(Node *n, int i, int row, bool strict, double &value, bool &whole)
{
    if (numberAtHand(n, i, row, strict, value, whole, true))
        return true;
    whole = false;
    return readParamText(n, i, row, strict, value);
}

bool Engine::readParamText(Node *n, int i, int row, bool strict, double &value)
{
    if (row > 0) {
        const QString &text = m_store.value(row);
        if (strict)
            return readStrict(text, value);
        value = NumberText::readLenient(text, &m_work);
        return !m_work.interrupted();
    }
    // No variable has the parameter's name: its own text is the value, read once (a reading
    // that was interrupted is not kept).
    FlowCache::ParamRow &slot = n->params[i];
    const QString &text = paramText(*n->block, i);
    if (!strict) {
        if (!slot.lenientKnown) {
            const double read = NumberText::readLenient(text, &m_work);
            if (m_work.interrupted())
                return false;
            slot.lenient = read;
            slot.lenientKnown = true;
        }
        value = slot.lenient;
        return true;
    }
    if (slot.strictSeparator != m_decimal) {
        double read = 0;
        const int error = NumberText::readStrict(text, m_decimal, read, &m_work);
        if (m_work.interrupted())
            return false;
        slot.strict = read;
        slot.strictError = error;
        slot.strictSeparator = m_decimal;
        slot.strictWhole = slot.strictError == 0 && VariableStore::isExactInteger(slot.strict);
    }
    if (slot.strictError != 0) {
        raise(slot.strictError);
        return false;
    }
    value = slot.strict;
    return true;
}

Q_ALWAYS_INLINE bool Engine::setNumberParam(Node *n, int i, double value)
{
    const int row = paramRow(n, i);
    if (row == VariableStore::kLookupFailed)
        return false;
    if (row > 0 && VariableStore::isExactInteger(value)) {
        m_store.setIntegerAt(row, value);
        return true;
    }
    return setVarParam(n, i, NumberText::write(value, m_decimal));
}

// ---- block semantics ------------------------------------------------------------------------

Q_ALWAYS_INLINE Engine::Outcome Engine::execute(Node *n)
{
    switch (n->kind) {
    case ActionKind::Start:
        return doStart(n);
    case ActionKind::Input:
        return doInput();
    case ActionKind::Output:
        return doOutput(n);
    case ActionKind::Definition:
        return doDefinition(n);
    case ActionKind::IfEqual:
    case ActionKind::IfLess:
    case ActionKind::IfGreater:
    case ActionKind::IfGreaterEqual:
    case ActionKind::IfLessEqual:
    case ActionKind::IfDifferent:
        return doDecision(n);
    case ActionKind::Add:
    case ActionKind::Subtract:
    case ActionKind::Multiply:
    case ActionKind::Divide:
        return doArithmetic(n);
    case ActionKind::Join:
        return doJoin(n, false);
    case ActionKind::Comp:
        return doJoin(n, true);
    case ActionKind::Sql:
        m_host.messageBox(QStringLiteral("SQL no longer supported! Sorry! e-mail: ") + kSupportAddress
                          + QStringLiteral(" if you have any questions!"));
        return Outcome::GoOnChecked;
    case ActionKind::Intersection:
        return Outcome::GoOn;
    case ActionKind::Function:
        return doFunction(n);
    case ActionKind::Window:
        return Outcome::OpenWindow;
    case ActionKind::Stop:
        return returnFromChart();
    case ActionKind::Unknown:
        break;
    }
    showMessage(QStringLiteral("timerRunner_Timer(). Αναπάντεχη ενέργεια!: ") + n->block->zAction);
    return Outcome::End;
}

Engine::Outcome Engine::doStart(Node *n)
{
    QString argument;
    if (m_stack.peekValue(3, argument)) {
        if (!setNamed(m_paramRow, QStringLiteral("PARAM"), argument))
            return Outcome::Error;
    } else {
        showMessage(QStringLiteral("Εσφαλμένη κλήση συνάρτησης - αδύνατη η ανάγνωση παραμέτρων από τη στοίβα."));
    }
    if (!pushLocals(n))
        return Outcome::Error;
    // A push that overflowed has ended the run: there is no block to go on from.
    return m_current ? Outcome::GoOnChecked : Outcome::Stopped;
}

Engine::Outcome Engine::doInput()
{
    // Copies: while the line is read the event loop may run and replace the chart.
    const QString prompt = m_current->zParam1;
    m_inputName = m_current->zParam2;
    m_host.showScreen(true);
    recordConsole();
    QString line;
    switch (m_host.requestInput(prompt, line)) {
    case EngineHost::InputReply::Pending:
        m_waitingForInput = true;
        return Outcome::WaitInput;
    case EngineHost::InputReply::Abandoned:
        // An abandoned reading (no more input) acts like the stop command.
        return m_current ? Outcome::End : Outcome::Stopped;
    case EngineHost::InputReply::Ready:
        break;
    }
    return takeInput(line);
}

Engine::Outcome Engine::takeInput(const QString &line)
{
    // A run stopped while the line was read stores nothing.
    if (!m_current)
        return Outcome::Stopped;
    if (!TextLimit::fits(line.size())) {
        raise(RunError::kOutOfStringSpace);
        return Outcome::Error;
    }
    if (m_trace)
        m_trace->inputRead(line);
    if (!m_store.setVar(m_inputName, line, &m_error, &m_work))
        return Outcome::Error;
    return Outcome::GoOnChecked;
}

Engine::Outcome Engine::doOutput(Node *n)
{
    const cBlock &b = *n->block;
    QString text;
    if (b.zParam2.isEmpty()) {
        text = b.zParam1;
    } else {
        QString value;
        if (!getVarParam(n, 1, value))
            return Outcome::Error;
        if (b.zParam1.isEmpty())
            text = value;
        else if (!m_work.join(b.zParam1 + QLatin1Char(' '), value, text))
            return Outcome::Interrupted;
    }

    // The console comes forward at most about once a second.
    const double now = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    bool raiseScreen = false;
    if (now > m_lastScreenRaise + 1.0) {
        raiseScreen = true;
        m_lastScreenRaise = now;
    }
    if (now < m_lastScreenRaise)
        m_lastScreenRaise = 0;
    m_host.showScreen(raiseScreen);
    recordConsole();
    if (m_trace)
        m_trace->printed(text);
    m_host.printLine(text, false);
    return Outcome::GoOnChecked;
}

Engine::Outcome Engine::doDefinition(Node *n)
{
    if (n->objectCommand) {
        if (!m_host.windowLoaded()) {
            showMessage(QStringLiteral("Αυτή η λειτουργία απαιτεί") + kCrLf + QStringLiteral("το άνοιγμα παραθύρου!"));
            return Outcome::End;
        }
        const QString target = n->block->zParam1;
        const QString value = n->block->zParam2;
        return m_host.processObjectDefinition(target, value) ? Outcome::GoOnChecked : Outcome::End;
    }
    QString value;
    if (!resolve(n, 1, value))
        return Outcome::Error;
    if (!setVarParam(n, 0, value))
        return Outcome::Error;
    return Outcome::GoOn;
}

Q_ALWAYS_INLINE Engine::Outcome Engine::doDecision(Node *n)
{
    // Both names are looked up before either is read, so a failing lookup wins over a
    // failing reading.
    const int rowX = paramRow(n, 0);
    if (rowX == VariableStore::kLookupFailed)
        return Outcome::Error;
    const int rowY = paramRow(n, 1);
    if (rowY == VariableStore::kLookupFailed)
        return Outcome::Error;
    const bool strict = strictDecision(n->kind);
    double x = 0;
    double y = 0;
    if (!readParamAt(n, 0, rowX, strict, x) || !readParamAt(n, 1, rowY, strict, y))
        return Outcome::Error;
    const bool yes = decide(n->kind, x, y);
    if (m_trace)
        m_trace->branchTaken(yes);
    return yes ? Outcome::Yes : Outcome::No;
}

Q_ALWAYS_INLINE Engine::Outcome Engine::doArithmetic(Node *n)
{
    double a = 0;
    double b = 0;
    bool wholeA = false;
    bool wholeB = false;
    const int rowA = paramRow(n, 0);
    if (rowA == VariableStore::kLookupFailed || !readParamAt(n, 0, rowA, true, a, wholeA))
        return Outcome::Error;
    const int rowB = paramRow(n, 1);
    if (rowB == VariableStore::kLookupFailed || !readParamAt(n, 1, rowB, true, b, wholeB))
        return Outcome::Error;
    if (wholeA && wholeB && n->kind != ActionKind::Divide) {
        // The sum, difference or product of whole numbers is whole: only its range decides
        // whether an integer row can hold it.
        const double r = combine(n->kind, a, b);
        if (r > -VariableStore::kExactIntegerLimit && r < VariableStore::kExactIntegerLimit) {
            const int row = paramRow(n, 2);
            if (row == VariableStore::kLookupFailed)
                return Outcome::Error;
            if (row > 0) {
                m_store.setIntegerAt(row, r);
                return Outcome::GoOn;
            }
        }
    }
    double r = 0;
    switch (n->kind) {
    case ActionKind::Add:
        r = a + b;
        break;
    case ActionKind::Subtract:
        r = a - b;
        break;
    case ActionKind::Multiply:
        r = a * b;
        break;
    default:
        if (b == 0) {
            raise(a == 0 ? RunError::kOverflow : RunError::kDivisionByZero);
            return Outcome::Error;
        }
        r = a / b;
        break;
    }
    if (!std::isfinite(r)) {
        raise(RunError::kOverflow);
        return Outcome::Error;
    }
    if (!setNumberParam(n, 2, r))
        return Outcome::Error;
    return Outcome::GoOn;
}

Engine::Outcome Engine::doJoin(Node *n, bool compare)
{
    Outcome appended = Outcome::GoOn;
    if (!compare && appendInPlace(n, &appended))
        return appended;
    QString a;
    QString b;
    if (!resolve(n, 0, a) || !resolve(n, 1, b))
        return Outcome::Error;
    if (!m_work.unquote(a, a) || !m_work.unquote(b, b))
        return Outcome::Interrupted;
    QString result;
    if (compare) {
        QString foldedA;
        QString foldedB;
        int c = 0;
        if (!m_work.caseFold(a, foldedA) || !m_work.caseFold(b, foldedB) || !m_work.localeAwareCompare(foldedA, foldedB, &c))
            return Outcome::Interrupted;
        result = c < 0 ? QStringLiteral("-1") : (c > 0 ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
        if (!TextLimit::fits(a.size() + b.size())) {
            raise(RunError::kOutOfStringSpace);
            return Outcome::Error;
        }
        if (!m_work.join(a, b, result))
            return Outcome::Interrupted;
    }
    if (!setVarParam(n, 2, result))
        return Outcome::Error;
    return Outcome::GoOn;
}

bool Engine::appendInPlace(Node *n, Outcome *outcome)
{
    // s & x -> s: the result is the first operand's own variable, whose text grows in place
    // (the same text as a + b gives, without copying a at every step).
    const int row = paramRow(n, 0);
    if (row <= 0 || paramRow(n, 2) != row)
        return false;
    const QString &a = m_store.value(row);
    if (!a.isEmpty() && a.front() == u'"' && a.back() == u'"')
        return false; // unquoting changes the text: the general way
    QString b;
    *outcome = Outcome::Error;
    if (!resolve(n, 1, b))
        return true;
    *outcome = Outcome::Interrupted;
    if (!m_work.unquote(b, b))
        return true;
    *outcome = Outcome::Error;
    const qsizetype size = a.size() + b.size();
    if (!TextLimit::fits(size)) {
        raise(RunError::kOutOfStringSpace);
        return true;
    }
    if (size > TextWork::kChunk && (!a.isDetached() || a.capacity() < size)) {
        // Appending would copy the whole text at once (it is shared, or its room is used up):
        // copy it in chunks instead, with room to grow as append gives.
        QString joined;
        *outcome = Outcome::Interrupted;
        if (!m_work.join(a, b, joined, qMin(2 * size, TextLimit::kMaxLength)))
            return true;
        m_store.setValueAt(row, joined);
    } else {
        m_store.appendAt(row, b);
    }
    *outcome = Outcome::GoOn;
    return true;
}

Engine::Outcome Engine::doFunction(Node *n)
{
    const QString name = m_current->zParam1;
    const QString argument = m_current->zParam2;
    const QString resultVar = m_current->zParam3;
    if (!n->builtinKnown) {
        n->builtin = Builtins::builtinName(name);
        n->builtinKnown = true;
    }
    if (runBuiltin(n->builtin, argument, resultVar, &m_error)) {
        if (m_work.interrupted())
            return Outcome::Interrupted;
        return m_error.isSet() ? Outcome::Error : Outcome::GoOnChecked;
    }
    return callChart(name, argument, resultVar);
}

// ---- built-in functions ---------------------------------------------------------------------

bool Engine::callBuiltin(const QString &name, const QString &argument, const QString &resultVar, RunError *error)
{
    return runBuiltin(Builtins::builtinName(name), argument, resultVar, error);
}

bool Engine::runBuiltin(Builtins::Name which, const QString &argument, const QString &resultVar, RunError *error)
{
    if (which == Builtins::Name::None)
        return false;
    RunError local;
    RunError *err = error ? error : &local;
    QString result;
    switch (which) {
    case Builtins::Name::Clear:
        m_host.showScreen(true);
        recordConsole();
        m_host.clearScreen();
        break;
    case Builtins::Name::Fix: {
        QString arg;
        if (!m_work.unquote(m_store.ifVarGetValue(argument, err, &m_work), arg) || err->isSet() || m_work.interrupted())
            return true;
        double v = 0;
        const bool finite = NumberText::truncate(arg, v, &m_work);
        if (m_work.interrupted())
            return true;
        if (!finite) {
            *err = RunError::make(RunError::kOverflow);
            return true;
        }
        result = NumberText::write(v, m_decimal);
        break;
    }
    case Builtins::Name::FileDialog: {
        const QString arg = Builtins::unquote(m_store.ifVarGetValue(argument, err, &m_work));
        if (err->isSet() || m_work.interrupted())
            return true;
        result = m_host.showFileDialog(Builtins::buildFileFilter(arg), m_doc.sBaseFolder());
        if (!TextLimit::fits(result.size())) {
            *err = RunError::make(RunError::kOutOfStringSpace);
            return true;
        }
        break;
    }
    case Builtins::Name::ExtractFileName: {
        QString arg;
        if (!m_work.unquote(m_store.ifVarGetValue(argument, err, &m_work), arg) || err->isSet()
            || m_work.interrupted() || !m_work.extractFileName(arg, result))
            return true;
        break;
    }
    case Builtins::Name::Empty:
    case Builtins::Name::None:
        break;
    }
    if (!resultVar.isEmpty())
        m_store.setVar(resultVar, result, err, &m_work);
    return true;
}

// ---- chart calls ----------------------------------------------------------------------------

bool Engine::loadChart(const QString &folder, const QString &fileName, const QString &path)
{
    if (m_history)
        m_history->recordChart(m_doc);
    const QScopedValueRollback<bool> own(m_ownLoad, true);
    return path.isEmpty() ? m_doc.chartCache().loadChart(folder, fileName) : m_doc.chartCache().load(path);
}

QString Engine::subfolderCallMessage(const QString &fileName)
{
    return QStringLiteral("Η κλήση του διαγράμματος \"%1\" απορρίφθηκε: ένα διάγραμμα καλεί μόνο διαγράμματα "
                          "του φακέλου του, όχι υποφακέλων ή άλλων φακέλων.")
        .arg(fileName);
}

bool Engine::openChart(const QString &fileName)
{
    // A chart in another folder could never be returned from: the return names the caller's
    // file in the folder of the chart being left.
    if (!PathUtil::getFolderPart(fileName).isEmpty()) {
        const QString message = subfolderCallMessage(fileName);
        showMessage(message);
        m_host.runFaulted(message);
        return false;
    }
    const QString folder = m_doc.sBaseFolder();
    QString path;
    return m_host.mayOpenChart(folder, fileName, &path) && loadChart(folder, fileName, path);
}

std::shared_ptr<const std::vector<QString>> Engine::nodeLocals(Node *start)
{
    if (!start->locals) {
        start->locals = localNames(start->block->zParam1);
        start->localRows.assign(start->locals->size(), FlowCache::NameRow());
    }
    return start->locals;
}

int Engine::localRow(Node *start, size_t k, const QString &name)
{
    // The start block's entry is used while the run goes on: a push or pop that ends the run may
    // let its chart go.
    return m_current ? namedRow(start->localRows[k], name) : m_store.findVarRow(name, &m_error, &m_work);
}

bool Engine::pushLocals(Node *start)
{
    // Held while pushing: whatever a push that ends the run sets off cannot take it away.
    const std::shared_ptr<const std::vector<QString>> names = nodeLocals(start);
    for (size_t k = 0; k < names->size(); ++k) {
        // ifVarGetValue of the name.
        const int row = localRow(start, k, (*names)[k]);
        if (row == VariableStore::kLookupFailed)
            return false;
        PUSH(row > 0 ? m_store.value(row) : (*names)[k]);
        if (!m_current)
            return false; // the stack overflowed and the run has ended: the rest cannot be pushed
    }
    return true;
}

bool Engine::popLocals(Node *start)
{
    if (!start)
        return true; // no list: nothing to put back
    const std::shared_ptr<const std::vector<QString>> names = nodeLocals(start);
    for (size_t k = names->size(); k-- > 0;) {
        const QString value = POP();
        if (m_error.isSet())
            return false;
        // setVar of the name.
        const int row = localRow(start, k, (*names)[k]);
        if (row == VariableStore::kLookupFailed)
            return false;
        if (row > 0)
            m_store.setValueAt(row, value);
        else
            m_store.addVar((*names)[k], value, &m_work);
    }
    return true;
}

Engine::Outcome Engine::callChart(const QString &name, const QString &argument, const QString &resultVar)
{
    if (m_trace)
        m_trace->chartCalled();
    const QString paramName = QStringLiteral("PARAM");
    QString savedParam;
    if (!namedValue(m_paramRow, paramName, savedParam, paramName))
        return Outcome::Error;
    PUSH(savedParam);
    // ifVarGetValue of the argument, through the FUNCTION block's cached row while the run goes
    // on (a push that ended it may have let the chart go).
    QString value;
    if (m_current) {
        if (!resolve(currentNode(), 1, value))
            return Outcome::Error;
    } else {
        value = m_store.ifVarGetValue(argument, &m_error, &m_work);
        if (m_error.isSet() || m_work.interrupted())
            return Outcome::Error;
    }
    PUSH(value);
    PUSH(resultVar);
    PUSH(currentFileName());
    if (!m_current)
        return Outcome::Stopped;
    // getNextBlock through the cache: the line followed at every call.
    Node *n = currentNode();
    bool connected = false;
    Node *nextNode = m_cache.next(n, FlowCache::Any, connected);
    if (!connected)
        showMessage(notConnectedMessage(n->block->TagID(), QString()));
    cBlock *next = nextNode ? nextNode->block : nullptr;
    // The called chart's file name, made once per FUNCTION block (name is its first parameter).
    if (n->chartFile.isNull())
        n->chartFile = name + QStringLiteral(".brv");
    const QString fileName = n->chartFile;
    if (!next) {
        showMessage(QStringLiteral("Η συνάρτηση δεν είναι συνδεδεμένη!"));
        return Outcome::End;
    }
    frame(nullptr);
    PUSH(next->TagID());
    // A push that overflowed has stopped the run; the chart is still exchanged, as the
    // program always did, but the timer stays off.
    if (openChart(fileName)) {
        setCurrent(startBlock());
        frame(m_current);
        return Outcome::Call;
    }
    frame(m_current);
    showMessage(QStringLiteral("Δεν είναι δυνατό το άνοιγμα της συνάρτησης: ") + name);
    return Outcome::End;
}

void Engine::runEventFlow(const QString &flowName, const QString &parameter)
{
    if (!m_current)
        return;
    RunError error;
    if (callBuiltin(flowName, parameter, QString(), &error)) {
        if (error.isSet()) {
            showMessage(trapMessage(error));
            TerminateExecution();
        }
        return;
    }
    const QString savedParam = m_store.ifVarGetValue(QStringLiteral("PARAM"), &error);
    const QString argument = m_store.ifVarGetValue(parameter, &error);
    if (error.isSet()) {
        showMessage(trapMessage(error));
        TerminateExecution();
        return;
    }
    PUSH(savedParam);
    PUSH(argument);
    PUSH(QStringLiteral("SUB_RETURN"));
    PUSH(PathUtil::getFileNamePart(m_doc.sCurrentFile()));
    if (!m_current)
        return; // a push overflowed and ended the run
    frame(nullptr);
    // Loading frees the blocks of the window's chart: keep the return block by its tag.
    const QString returnTag = m_current->TagID();
    PUSH(returnTag);
    if (!m_current)
        return;
    if (openChart(flowName + QStringLiteral(".brv"))) {
        setCurrent(startBlock());
        frame(m_current);
        if (m_history)
            m_history->clear(StepHistory::Barrier::EventFlow); // the event cannot be taken back
        StartExecution();
    } else {
        setCurrent(m_doc.theBlockCollection.item(returnTag));
        showMessage(QStringLiteral("Αδύνατη το άνοιγμα συνάρτησης: ") + flowName);
        frame(m_current);
        TerminateExecution();
    }
}

Engine::Outcome Engine::returnFromChart()
{
    cBlock *start = startBlock();
    if (!popLocals(start ? m_cache.node(start) : nullptr))
        return Outcome::Error;
    const QString returnEntry = POP();
    if (m_error.isSet())
        return Outcome::Error;
    const QString chartEntry = POP();
    if (m_error.isSet())
        return Outcome::Error;
    const QString resultVar = POP();
    if (m_error.isSet())
        return Outcome::Error;
    POP(); // the argument
    if (m_error.isSet())
        return Outcome::Error;
    if (!resultVar.isEmpty()) {
        QString result;
        if (!namedValue(m_returnRow, QStringLiteral("RETURN"), result, QStringLiteral("0"))
            || !m_store.setVar(resultVar, result, &m_error, &m_work))
            return Outcome::Error;
    }
    // The outermost end and a failed return end the run once the frame's PARAM is back.
    Outcome outcome = Outcome::Return;
    if (chartEntry == QLatin1String("CS-OS")) {
        if (m_current)
            m_endedAtEnd = true;
        outcome = Outcome::End;
    } else {
        frame(nullptr);
        if (openChart(chartEntry)) {
            if (cBlock *back = m_doc.theBlockCollection.item(returnEntry)) {
                setCurrent(back);
            } else {
                showMessage(QStringLiteral("Αδύνατη η επιστροφή στη συνάρτηση κλήσης.") + kCrLf
                            + QStringLiteral("Η στοίβα περιέχει λανθασμένη διεύθυνση επιστροφής IP: ") + returnEntry);
                outcome = Outcome::End;
            }
        } else {
            showMessage(QStringLiteral("Αδύνατη η επιστροφή στη συνάρτηση κλήσης") + kCrLf
                        + QStringLiteral("Η στοίβα περιέχει λάθος δεδομένα για επιστροφή CS: ") + chartEntry);
            outcome = Outcome::End;
        }
    }
    const QString savedParam = POP();
    if (m_error.isSet() || !setNamed(m_paramRow, QStringLiteral("PARAM"), savedParam))
        return Outcome::Error;
    return outcome;
}

} // namespace brenvo
