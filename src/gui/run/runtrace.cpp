// The editor's trace table.
#include "run/runtrace.h"

#include "engine/engine.h"
#include "engine/tracerecorder.h"
#include "model/cblock.h"
#include "project/document.h"
#include "run/frmtrace.h"
#include "run/rundebugger.h"
#include "run/runcontroller.h"
#include "trace/tracetable.h"

#include <QFileInfo>

namespace brenvo {

// Links the engine's steps to the trace table and the table to its window. The recorder writes
// into the table, and the engine holds a bare pointer to it only while the run is written down.
// The recording flag is only a wish until a run start applies it to the engine. The window is
// built on first request, reads the same table, and reports row clicks back here, where they
// select a block or take steps back through the debugger.
RunTrace::RunTrace(RunController &run, Engine &engine, Document &doc, QWidget *mainWindow)
    : QObject(&run)
    , m_run(run)
    , m_engine(engine)
    , m_doc(doc)
    , m_mainWindow(mainWindow)
    , m_table(std::make_unique<TraceTable>())
    , m_recorder(std::make_unique<TraceRecorder>(engine.store(), *m_table))
    , m_recording(true)
{
}

RunTrace::~RunTrace()
{
    // The window reads the table by reference, so it goes before the members do. The pointer is
    // null if its parent has already deleted it.
    delete m_window.data();
    if (isAttached())
        m_engine.setTrace(nullptr);
}

bool RunTrace::isAttached() const
{
    return m_engine.trace() == m_recorder.get();
}

void RunTrace::setRecording(bool on)
{
    // Switching on waits for the next run start; switching off detaches at once, even in the
    // middle of a run.
    m_recording = on;
    if (!on && isAttached())
        m_engine.setTrace(nullptr);
}

void RunTrace::runStarting()
{
    // Nothing to change when the engine already matches the flag; rows already in the table stay
    // untouched here.
    if (m_recording == isAttached())
        return;
    m_engine.setTrace(m_recording ? m_recorder.get() : nullptr);
    if (!m_recording)
        m_table->traceCleared(); // the table shows no run rather than an older one
}

void RunTrace::showCommand()
{
    window()->showWindow();
}

frmTrace *RunTrace::window()
{
    if (!m_window) {
        m_window = new frmTrace(*m_table, m_mainWindow);
        m_window->onRowClicked = [this](const TraceRow &row) { selectBlockOf(row); };
        m_window->onRowDoubleClicked = [this](const TraceRow &row) { goBackTo(row); };
        m_window->chartName = [this] {
            const QString file = m_doc.sCurrentFile();
            return file.isEmpty() ? QString() : QFileInfo(file).completeBaseName();
        };
        m_run.placeBesideEditor(m_window);
        m_window->addActions(m_run.sharedKeys());
    }
    return m_window;
}

frmTrace *RunTrace::existingWindow() const
{
    return m_window;
}

void RunTrace::refresh()
{
    if (m_window && m_window->isVisible())
        m_window->refresh();
}

void RunTrace::forgetRun()
{
    m_table->traceCleared();
}

void RunTrace::selectBlockOf(const TraceRow &row)
{
    // Only a block of the chart shown now can be selected.
    if (m_doc.sCurrentFile().isEmpty() ? !row.chart.isEmpty()
                                       : QFileInfo(m_doc.sCurrentFile()).completeBaseName() != row.chart)
        return;
    if (cBlock *b = m_doc.theBlockCollection.item(row.tag); b && b->hasElement()) {
        m_doc.setPrevSelected(-1);
        m_doc.setSelected(b->elementIndex());
    }
}

bool RunTrace::goBackTo(const TraceRow &row)
{
    if (!m_run.pauseChecked() || !m_run.isRunActive())
        return false;
    // With the recorder at step 12 and a row of step 9, steps are taken back until the count is 9.
    // If the history ends at 10, the run stays there and the result is false.
    while (m_recorder->engineSteps() > row.engineStep) {
        if (!m_run.debugger().canStepBack())
            break;
        m_run.debugger().stepBackCommand();
    }
    refresh();
    return m_recorder->engineSteps() == row.engineStep;
}

} // namespace brenvo
