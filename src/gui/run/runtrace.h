// The run's trace table in the editor: the recorder the engine writes every step to, the table
// of the last rows it keeps, and the window that shows them. A click on a row selects its
// block, a double click on a paused run goes back to the row's step.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;

namespace brenvo {

class Document;
class Engine;
class RunController;
class TraceRecorder;
class TraceTable;
class frmTrace;
struct TraceRow;

class RunTrace : public QObject
{
    Q_OBJECT
public:
    RunTrace(RunController &run, Engine &engine, Document &doc, QWidget *mainWindow);
    ~RunTrace() override;

    // Whether runs may be written down (not in a stand-alone copy).
    void setRecording(bool on);
    bool isRecording() const { return m_recording; }
    // A run is about to start: it is written down (window shown or not) unless recording is off.
    void runStarting();
    // Whether the run in progress (or the last one) is written down.
    bool isAttached() const;

    // "Εκτέλεση → Πίνακας τιμών": shows the window.
    void showCommand();
    frmTrace *window();
    frmTrace *existingWindow() const;
    const TraceTable &table() const { return *m_table; }
    // Brings a shown window up to the table.
    void refresh();
    // Another chart was opened: the last run's rows belong to the old one.
    void forgetRun();

    // Goes back (step by step) to the state right after the row's step; false when the run is
    // not paused or that step is no longer kept.
    bool goBackTo(const TraceRow &row);

private:
    void selectBlockOf(const TraceRow &row);

    RunController &m_run;
    Engine &m_engine;
    Document &m_doc;
    QPointer<QWidget> m_mainWindow;           // owner of the window
    std::unique_ptr<TraceTable> m_table;      // the rows kept
    std::unique_ptr<TraceRecorder> m_recorder; // writes the steps into m_table
    QPointer<frmTrace> m_window;              // made on first use
    bool m_recording = false;                 // runs may be written down
};

} // namespace brenvo
