// The main window: holds the chart document, its canvas, the menu bar and the run log, and
// turns the model's messages into the message window.
#pragma once

#include "editor/fonttextmeasurer.h"
#include "engine/runlog.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QMainWindow>

class QGraphicsScene;
class QGraphicsView;
class QMenu;

namespace brenvo {

class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // Replaces the chart by the project file sFILE; see ProjectFile::load_FILE.
    bool load_FILE(const QString &sFILE);
    // Writes the chart to path; on failure shows "Σφάλμα στην αποθήκευση αρχείου: " + reason.
    bool save_FILE(const QString &path);
    // Appends one time-stamped line to the run log.
    void writeLog(const QString &text);

    Document &document() { return m_doc; }
    RunLog &runLog() { return m_log; }
    QGraphicsScene *scene() const { return m_scene; }
    QGraphicsView *canvas() const { return m_canvas; }

    // The menus of the menu bar, by their Greek titles.
    QMenu *mnuFile() const { return m_mnuFile; }
    QMenu *mnuEdit() const { return m_mnuEdit; }
    QMenu *mnuDelete() const { return m_mnuDelete; }
    QMenu *mnuRun() const { return m_mnuRun; }
    QMenu *mnuView() const { return m_mnuView; }

private:
    void buildMenus();

    FontTextMeasurer m_measurer;   // installed in the document before any caption is set
    Document m_doc;                // the chart and the editor state
    RunLog m_log;                  // this start's run log
    QGraphicsScene *m_scene;       // canvas contents
    QGraphicsView *m_canvas;       // the canvas area
    QMenu *m_mnuFile = nullptr;    // "Αρχείο"
    QMenu *m_mnuEdit = nullptr;    // "Τροποποίηση"
    QMenu *m_mnuDelete = nullptr;  // "Διαγραφή"
    QMenu *m_mnuRun = nullptr;     // "Εκτέλεση"
    QMenu *m_mnuView = nullptr;    // "Επισκόπηση"
};

} // namespace brenvo
