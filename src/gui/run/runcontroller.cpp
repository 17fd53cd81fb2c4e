// The editor's run of a chart.
#include "run/runcontroller.h"

#include "engine/engine.h"
#include "engine/runlog.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "project/document.h"
#include "run/frmscreen.h"
#include "run/frmstack.h"
#include "run/frmtrace.h"
#include "run/frmvars.h"
#include "run/rundebugger.h"
#include "run/runtrace.h"
#include "run/userwindowhost.h"
#include "services/frm_mbox.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

#include <utility>

namespace brenvo {

namespace {

// The file dialog's filter from the engine's "description|patterns" form (patterns separated
// by ";"), as "description (patterns)" entries.
QString qtFileFilter(const QString &filter)
{
    if (filter.isEmpty())
        return QString();
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts.at(i) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace

RunController::RunController(Document &doc, RunLog &log, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_doc(doc)
    , m_log(log)
    , m_mainWindow(mainWindow)
    , m_engine(std::make_unique<Engine>(doc, *this))
    , m_debugger(std::make_unique<RunDebugger>(*this, *m_engine, doc))
    , m_trace(std::make_unique<RunTrace>(*this, *m_engine, doc, mainWindow))
{
    setObjectName(QStringLiteral("run"));
    m_timerRunner.setObjectName(QStringLiteral("timerRunner"));
    m_timerRunner.setInterval(kInitialDelay);
    connect(&m_timerRunner, &QTimer::timeout, this, &RunController::timerRunner_Timer);
    // A step that waits for the student (an input, a message, a window) shows the block it
    // waits at as selected: the fast run's held selection is announced before the wait.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { m_doc.holdSelectionSignal(false); });
    m_viewTimer.setSingleShot(true);
    connect(&m_viewTimer, &QTimer::timeout, this, &RunController::refreshViews);
    m_sinceViews.start();
    m_sliceClock = [steady = QElapsedTimer()]() mutable {
        if (!steady.isValid())
            steady.start();
        return steady.elapsed();
    };
    // A chart that is replaced takes its blocks with it; the frame must not point at them.
    connect(&doc.theBlockCollection, &Block_Collection::blockAboutToBeRemoved, this, [this](cBlock *b) {
        if (b == m_framed) {
            m_framed = nullptr;
            m_frameDirty = true;
        }
    });
    // So does a chart swapped in from the document's cache.
    connect(&doc.chart(), &Chart::contentsReplaced, this, [this] {
        if (m_framed) {
            m_framed = nullptr;
            m_frameDirty = true;
        }
    });
    // A step over a call shows nothing of the call; the pause at its end shows where it ended.
    connect(m_debugger.get(), &RunDebugger::steppingOverChanged, this, &RunController::drawingHeld);
    frm_mBox::setStateListener(this, [this](bool open, bool mayEndProgram) {
        messageStateChanged(open, mayEndProgram);
    });
}

RunController::~RunController()
{
    if (m_screen)
        m_screen->endInput();
    qApp->removeEventFilter(this);
    // The windows are views of the engine's store and stack: they go before it.
    delete m_screen.data();
    delete m_vars.data();
    delete m_stack.data();
}

// ---- commands -------------------------------------------------------------------------------

void RunController::runCommand(Source source)
{
    if (m_beforeRun && !m_beforeRun())
        return;
    if (m_engine->insideStep()) {
        // A step holds a modal dialog: end the run as Stop would and start over once the step
        // has returned, so that no step or loop runs inside another.
        m_engine->TerminateExecution();
        m_restart = source;
        return;
    }
    // An input that waits ends as Stop ends it, with nothing stored.
    if (m_engine->isWaitingForInput())
        m_engine->TerminateExecution();
    beginRun(source);
}

void RunController::setStandAlone(bool on)
{
    m_standAlone = on;
    // A stand-alone copy writes nothing down.
    m_trace->setRecording(!on);
    // A stand-alone program cannot step back: it records nothing.
    m_debugger->setRecording(!on);
}

void RunController::beginRun(Source source)
{
    m_debugger->runStarting();
    // The run shows its own charts; the editor gets its document back as it was when the run ends.
    m_doc.holdForRun();
    m_trace->runStarting();
    m_engine->startRun();
    afterStart();
    // With delay 0 the line follows the whole run.
    writeStartLog(source, m_looping || m_loopQueued);
}

void RunController::writeStartLog(Source source, bool deferred)
{
    const QString text = source == Source::Menu ? QStringLiteral("Επιλογή: Εκτέλεση μοντέλου")
                                                : QStringLiteral("Εκτέλεση διαγράμματος");
    if (deferred)
        m_deferredLog << text;
    else
        writeLog(text);
}

void RunController::StartExecution()
{
    m_engine->StartExecution();
    afterStart();
}

void RunController::afterStart()
{
    if (!m_engine->isTimerEnabled())
        return;
    syncTimer();
}

void RunController::TerminateExecution()
{
    m_engine->TerminateExecution();
}

void RunController::setPauseChecked(bool checked)
{
    if (checked == m_pauseChecked)
        return;
    m_pauseChecked = checked;
    if (checked)
        m_debugger->paused();
    else
        m_debugger->resumed();
    applyPause();
}

void RunController::pauseCommand()
{
    applyPause();
}

void RunController::applyPause()
{
    m_engine->setTimerEnabled(!m_pauseChecked);
    writeLog(QStringLiteral("Παύση εκτέλεσης διαγράμματος"));
    if (m_pauseChecked)
        refreshViews();
    emit controlsChanged();
}

void RunController::stepCommand()
{
    // At delay 0 a step from a pause is one block, not the rest of the run.
    if (m_delay == 0 && m_pauseChecked)
        m_debugger->stepOnce();
    setPauseChecked(false);
    writeLog(QStringLiteral("Βηματική εκτέλεση διαγράμματος"));
}

void RunController::stopCommand(Source source)
{
    m_restart.reset();
    TerminateExecution();
    if (source == Source::Button)
        writeLog(QStringLiteral("Διακοπή εκτέλεσης διαγράμματος"));
}

void RunController::setDelay(int value)
{
    value = qBound(m_delayMinimum, value, kStepMode);
    if (value == m_delay)
        return;
    m_delay = value;
    syncTimer();
    if (value != kStepMode)
        writeLog(QStringLiteral("Επιλέχθηκε καθυστέρηση εκτέλεσης διαγράμματος σε:    ") + QString::number(value));
    emit controlsChanged();
}

QString RunController::delayCaption() const
{
    if (m_delay == kStepMode)
        return m_delayWord + QStringLiteral(": P");
    return m_delayWord + QLatin1Char(':') + QString::number(m_delay);
}

void RunController::showScreenCommand()
{
    frmScreen *s = screen();
    if (s->isMinimized())
        s->showNormal();
    s->show();
    s->raise();
    s->activateWindow();
    writeLog(QStringLiteral("Εμφάνιση οθόνης χρήστη"));
}

void RunController::showVarsCommand(bool writeLogLine)
{
    varsWindow()->showWindow();
    if (writeLogLine)
        writeLog(QStringLiteral("Εμφάνιση μεταβλητών"));
}

void RunController::showStackCommand()
{
    stackWindow()->showWindow();
    writeLog(QStringLiteral("Εμφάνιση στοίβας μεταβλητών"));
}

// ---- state ----------------------------------------------------------------------------------

bool RunController::isRunActive() const
{
    return m_engine->isRunActive();
}

bool RunController::isTimerEnabled() const
{
    return m_engine->isTimerEnabled();
}

frmScreen *RunController::screen()
{
    if (!m_screen) {
        m_screen = new frmScreen(m_mainWindow);
        placeBesideEditor(m_screen);
        connect(m_screen, &frmScreen::opened, this, [this] { m_flags.screenOpen = true; });
        connect(m_screen, &frmScreen::closeRequested, this, &RunController::screenCloseRequested);
        connect(m_screen, &frmScreen::lineEntered, this, &RunController::lineEntered);
        m_screen->addActions(m_sharedKeys);
        // A screen reader hears the console from its first line, before it is ever shown.
        if (QAccessible::isActive())
            QAccessible::queryAccessibleInterface(m_screen);
    }
    return m_screen;
}

void RunController::placeBesideEditor(QWidget *window)
{
    WindowPlacement::besideOwner(window, [this] { return m_keepClear ? m_keepClear() : QRect(); });
}

frmScreen *RunController::existingScreen() const
{
    return m_screen;
}

frmVars *RunController::existingVarsWindow() const
{
    return m_vars;
}

frmStack *RunController::existingStackWindow() const
{
    return m_stack;
}

frmVars *RunController::varsWindow()
{
    if (!m_vars) {
        m_vars = new frmVars(m_engine->store(), m_mainWindow);
        placeBesideEditor(m_vars);
        m_vars->addActions(m_sharedKeys);
    }
    return m_vars;
}

frmStack *RunController::stackWindow()
{
    if (!m_stack) {
        m_stack = new frmStack(m_engine->stack(), m_mainWindow);
        placeBesideEditor(m_stack);
        m_stack->addActions(m_sharedKeys);
    }
    return m_stack;
}

// ---- the step timer and the delay-0 loop --------------------------------------------------------

void RunController::shareKeys(const QList<QAction *> &actions)
{
    m_sharedKeys = actions;
    for (QWidget *window : {static_cast<QWidget *>(m_screen.data()), static_cast<QWidget *>(m_vars.data()),
                            static_cast<QWidget *>(m_stack.data()), static_cast<QWidget *>(m_trace->existingWindow())})
        if (window)
            window->addActions(actions);
}

bool RunController::loopsSteps() const
{
    return m_delay == 0 || m_debugger->isSteppingOver();
}

void RunController::syncTimer()
{
    const bool on = m_engine->isTimerEnabled();
    if (!on || loopsSteps())
        m_timerRunner.stop();
    if (!on)
        return;
    if (loopsSteps()) {
        // A flow started by the user window's resize handling would run inside it at delay 0:
        // the handling counts as running until the loop that runs the flow has ended, so that a
        // run ending in the flow leaves the window open.
        if (!m_resizeHeld && m_userWindow && m_userWindow->windowResizing()) {
            m_resizeHeld = true;
            m_userWindow->holdResizing(true);
        }
        // Interval 0: the steps run in the loop, started from the event loop so that it never
        // runs inside a handler (or inside itself).
        if (!m_looping && !m_loopQueued) {
            m_loopQueued = true;
            QMetaObject::invokeMethod(this, &RunController::runLoop, Qt::QueuedConnection);
        }
        return;
    }
    const int interval = m_delay == kStepMode ? 1 : m_delay;
    if (!m_timerRunner.isActive() || m_timerRunner.interval() != interval)
        m_timerRunner.start(interval);
}

void RunController::timerRunner_Timer()
{
    // While a step waits for input the event loop runs, and ticks with it: they start nothing.
    if (m_engine->stepInProgress() || m_looping)
        return;
    if (m_debugger->breakBeforeStep()) {
        setPauseChecked(true);
        return;
    }
    const QPointer<RunController> alive(this);
    // A step that waits for a line is over only once the line is in (lineEntered).
    if (m_engine->step() != Engine::Outcome::WaitInput && alive)
        afterStep();
}

void RunController::runLoop()
{
    m_loopQueued = false;
    if (m_looping || m_engine->stepInProgress())
        return; // the step in progress starts the loop again when it returns (afterStep)
    m_looping = true;
    const QPointer<RunController> alive(this);
    // The loop leaves the event loop alone while a line is read; the line starts it again.
    const auto running = [this] {
        return m_engine->isTimerEnabled() && loopsSteps() && !m_engine->isWaitingForInput();
    };
    while (running()) {
        // Steps for a slice of time, then one pass of the event loop: keys, clicks, Stop and
        // paints take effect within a few milliseconds, in order with the steps.
        const qint64 sliceEnd = m_sliceClock() + kSliceMs;
        // The canvas follows the current block once a slice, not at every step; the selection is
        // announced before anything else runs (a pause, a dialog, the event loop).
        const QPointer<Document> doc(&m_doc);
        m_doc.holdSelectionSignal(true);
        for (unsigned n = 1; running(); ++n) {
            if (m_debugger->breakBeforeStep()) {
                m_doc.holdSelectionSignal(false);
                setPauseChecked(true);
                break;
            }
            const Engine::Outcome outcome = m_engine->step();
            if (!alive) {
                if (doc)
                    doc->holdSelectionSignal(false);
                return;
            }
            if (outcome != Engine::Outcome::WaitInput)
                afterStep();
            if ((n & 15U) == 0 && m_sliceClock() >= sliceEnd)
                break;
        }
        m_doc.holdSelectionSignal(false);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!alive)
            return;
    }
    m_looping = false;
    // Waiting for a line, the run is not over: what follows its loop waits too.
    if (m_engine->isWaitingForInput())
        return;
    releaseResizing();
    refreshViews();
    const QStringList lines = std::exchange(m_deferredLog, QStringList());
    for (const QString &line : lines)
        writeLog(line);
}

void RunController::releaseResizing()
{
    if (std::exchange(m_resizeHeld, false) && m_userWindow)
        m_userWindow->holdResizing(false);
}

void RunController::lineEntered(const QString &line)
{
    if (!m_engine->isWaitingForInput())
        return;
    qApp->removeEventFilter(this);
    const QPointer<RunController> alive(this);
    m_engine->resumeWithInput(line);
    if (alive)
        afterStep();
}

void RunController::afterStep()
{
    if (m_restart) {
        const Source source = *m_restart;
        m_restart.reset();
        beginRun(source);
        return;
    }
    // A step that ended the run records its last row (the end block's) after the run's end
    // refreshed the views; the delay-0 loop refreshes them when it stops.
    if (!m_engine->isRunActive() && !m_looping) {
        refreshViews();
        return;
    }
    if (m_engine->isRunActive() && m_debugger->pauseAfterStep())
        setPauseChecked(true);
    // Step mode: one block, then the run pauses (a call stepped over runs whole).
    if (m_delay == kStepMode && m_engine->isRunActive() && !m_debugger->isSteppingOver())
        setPauseChecked(true);
    if (loopsSteps() && !m_looping && m_engine->isTimerEnabled())
        syncTimer();
}

// ---- views ------------------------------------------------------------------------------------

void RunController::requestViews()
{
    if (m_viewTimer.isActive())
        return;
    const qint64 since = m_sinceViews.elapsed();
    m_viewTimer.start(since >= kViewPeriodMs ? 0 : int(kViewPeriodMs - since));
}

void RunController::refreshViews()
{
    m_viewTimer.stop();
    m_sinceViews.restart();
    showFrame();
    if (m_vars)
        m_vars->refresh();
    if (m_stack)
        m_stack->refresh();
    m_trace->refresh();
}

void RunController::forgetRun()
{
    if (isRunActive())
        return;
    m_debugger->history().clear();
    m_engine->store().clearVars();
    m_engine->stack().clearStack();
    if (m_screen)
        m_screen->clearScreen();
    m_trace->forgetRun();
    // The block framed last belonged to the old chart.
    m_framed = nullptr;
    m_frameDirty = true;
    refreshViews();
}

void RunController::showFrame()
{
    if (m_frameDirty && !m_debugger->isSteppingOver()) {
        m_frameDirty = false;
        emit frameBlock(m_framed);
    }
}

void RunController::setEditing(bool enabled)
{
    if (enabled) {
        m_delayMinimum = kMinDelay;
        m_delayEnabled = true;
    } else if (m_delay != 0) {
        // A run started with a delay cannot be switched to the loop.
        m_delayMinimum = 1;
    } else {
        // A run started at delay 0 keeps it.
        m_delayEnabled = false;
    }
    emit editingEnabledChanged(enabled);
}

// ---- windows and the end of a stand-alone program ----------------------------------------------

void RunController::screenCloseRequested(bool byUser)
{
    m_flags.screenOpen = false;
    // The editor only hides its console; a stand-alone program ends with it unless the
    // student's window is still loaded.
    if (byUser && m_standAlone && !windowLoaded())
        emit programEndRequested();
}

void RunController::messageStateChanged(bool open, bool mayEndProgram)
{
    m_flags.messageOpen = open;
    if (!open && mayEndProgram)
        endProgramIfPending();
}

void RunController::endProgramIfPending()
{
    if (m_standAlone && m_flags.endPending && !m_flags.screenOpen)
        emit programEndRequested();
}

bool RunController::eventFilter(QObject *watched, QEvent *event)
{
    // While a line is read, keys typed anywhere in the main window go to the console first.
    if (event->type() != QEvent::KeyPress || !m_engine->isWaitingForInput() || !m_screen || !watched->isWidgetType())
        return false;
    if (!m_mainWindow || static_cast<QWidget *>(watched)->window() != m_mainWindow)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false; // shortcuts stay with the window
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_screen->processKey(QChar(frmScreen::kEnter));
        return true;
    case Qt::Key_Backspace:
        m_screen->processKey(QChar(frmScreen::kBackspace));
        return true;
    default:
        break;
    }
    bool typed = false;
    for (const QChar c : key->text()) {
        if (c.isPrint()) {
            m_screen->processKey(c);
            typed = true;
        }
    }
    return typed;
}

// ---- EngineHost -------------------------------------------------------------------------------

void RunController::printLine(const QString &text, bool b_NOT_TerminateWithNewLine)
{
    screen()->printLine(text, b_NOT_TerminateWithNewLine);
}

EngineHost::InputReply RunController::requestInput(const QString &prompt, QString &)
{
    frmScreen *s = screen();
    s->activateWindow();
    // The student sees the run as it stands while typing.
    refreshViews();
    qApp->installEventFilter(this);
    s->beginInput(prompt);
    // The event loop goes on as ever; the line comes with lineEntered.
    return InputReply::Pending;
}

void RunController::clearScreen()
{
    screen()->clearScreen();
}

void RunController::showScreen(bool bringForward)
{
    frmScreen *s = screen();
    if (s->isMinimized())
        s->showNormal();
    if (bringForward) {
        s->show();
        s->raise();
    }
}

void RunController::cancelInput()
{
    qApp->removeEventFilter(this);
    if (m_screen)
        m_screen->endInput();
}

bool RunController::saveConsole(ConsoleState &state) const
{
    if (!m_screen)
        return false;
    state = m_screen->state();
    return true;
}

void RunController::restoreConsole(const ConsoleState &state)
{
    screen()->restoreState(state);
}

void RunController::showMessage(const QString &text)
{
    frm_mBox::showMessage(text);
}

void RunController::messageBox(const QString &text)
{
    refreshViews();
    QMessageBox::information(m_mainWindow, m_doc.sTitle().trimmed(), text);
}

void RunController::writeLog(const QString &text)
{
    m_log.writeLog(text);
}

QString RunController::showFileDialog(const QString &filter, const QString &initialFolder)
{
    refreshViews();
    const QString folder = initialFolder.isEmpty() ? QCoreApplication::applicationDirPath() : initialFolder;
    return QFileDialog::getOpenFileName(m_mainWindow, QString(), folder, qtFileFilter(filter));
}

bool RunController::windowLoaded() const
{
    return m_userWindow && m_userWindow->windowLoaded();
}

bool RunController::openUserWindow(cBlock &block)
{
    if (m_userWindow)
        return m_userWindow->openUserWindow(block);
    showMessage(tr("Το αντικείμενο: ") + block.TagID() + tr(" - το παράθυρο χρήστη δεν μπορεί να ανοίξει."));
    return false;
}

bool RunController::processObjectDefinition(const QString &target, const QString &value)
{
    return m_userWindow && m_userWindow->processObjectDefinition(target, value);
}

void RunController::closeUserWindow()
{
    if (m_userWindow)
        m_userWindow->closeUserWindow();
}

void RunController::setSelector(const cBlock *block)
{
    m_framed = block;
    m_frameDirty = true;
    requestViews();
}

void RunController::runStarted()
{
    m_runActive = true;
    setEditing(false);
    emit runBegan();
    emit controlsChanged();
}

void RunController::runTerminated()
{
    m_doc.releaseFromRun();
    const bool ended = m_runActive;
    m_runActive = false;
    setEditing(true);
    // Unchecking a checked box runs the pause handler.
    if (m_pauseChecked) {
        m_pauseChecked = false;
        applyPause();
    }
    refreshViews();
    emit controlsChanged();
    if (!m_looping && !m_loopQueued) {
        // A run at delay 0 that ends while its loop waits for a line: what the loop's end does
        // is done now, its log lines after those of the command that ended the run.
        releaseResizing();
        const QStringList lines = std::exchange(m_deferredLog, QStringList());
        if (!lines.isEmpty())
            QTimer::singleShot(0, this, [this, lines] {
                for (const QString &line : lines)
                    writeLog(line);
            });
    }
    if (!ended)
        return;
    emit runEnded();
    if (m_standAlone) {
        if (m_flags.screenOpen || m_flags.messageOpen)
            m_flags.endPending = true;
        else
            emit programEndRequested();
    }
}

void RunController::timerEnabledChanged(bool)
{
    syncTimer();
}

void RunController::runFailed(const cBlock &block)
{
    // One line naming the block as the canvas shows it, after the error's own message.
    QString name = block.sCaptionUp().isEmpty() ? block.sCaption()
                                                : block.sCaptionUp() + QLatin1Char(' ') + block.sCaption();
    name = name.simplified();
    if (name.isEmpty())
        name = block.TagID();
    showMessage(tr("Το σφάλμα προέκυψε στο αντικείμενο: ") + name);
    emit failedAt(&block);
}

} // namespace brenvo
