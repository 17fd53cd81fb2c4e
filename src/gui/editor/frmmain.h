// The main window: holds the chart document and the canvas that shows it, the block toolbar,
// the top button bar, the menus and the run log. Here the user places, selects, drags,
// connects, captions, deletes, resizes and recolours blocks.
#pragma once

#include "commands/setblockcolour.h"
#include "editor/fonttextmeasurer.h"
#include "engine/runlog.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QColor>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>
#include <memory>

class QAction;
class QFrame;
class QMenu;
class QMessageBox;
class QPushButton;

namespace brenvo {

class AutoConnectFeedback;
class BlockDialogs;
class BlockEditCommand;
class BlockToolBar;
class CanvasGestures;
class CanvasKeyboard;
class CanvasView;
class CodePane;
class ChartScene;
class GroupEditCommands;
class SelectionFrames;
class SelectionSet;
class RunControls;
class RunController;
class frmWindow;
class frmMakeExecutable;
class ExerciseCommands;
class FileCommands;
class WindowDesigner;
class frmSize;
class PrintCommands;
class BarLayout;
class WorksheetCommand;
class ZoomControls;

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
    ChartScene *scene() const { return m_scene; }
    CanvasView *canvas() const { return m_canvas; }
    BlockToolBar *fraToolBar1() const { return m_toolbar; }
    // The canvas's keyboard commands (walking, Insert, Ctrl+K, Ctrl+arrows).
    CanvasKeyboard *canvasKeyboard() const { return m_keyboard; }
    QFrame *fraDebug() const { return m_fraDebug; }
    // Adds a control to the top bar, after those already there and left of the help button.
    void addToDebugBar(QWidget *control);
    // The size dialog, or nullptr before its first use.
    frmSize *sizeDialog() const { return m_frmSize; }
    // The run of the chart (engine, step timer, console, variables and stack windows) and its
    // controls in the top bar and the menus.
    RunController *run() const { return m_run; }
    RunControls *runControls() const { return m_runControls; }

    // The menus of the menu bar, by their Greek titles.
    QMenu *mnuFile() const { return m_mnuFile; }
    QMenu *mnuEdit() const { return m_mnuEdit; }
    QMenu *mnuDelete() const { return m_mnuDelete; }
    QMenu *mnuRun() const { return m_mnuRun; }
    QMenu *mnuView() const { return m_mnuView; }

    // --- Placing, selecting, dragging ---

    // The block kind the next press on the canvas places; empty when none is pending.
    QString sPendingKind() const { return m_pendingKind; }
    // Makes `kind` pending, as its toolbar button does.
    void choosePendingKind(const QString &kind);
    // Cancels the pending kind, as a press on the toolbar's background does.
    void cancelPendingKind();
    // The element being dragged; -1 when no drag is under way.
    int iDragged() const { return m_dragged; }
    // Frames the block with the selection frame (nothing for nullptr or with Load GUI off).
    void setSelector(const cBlock *cb);
    // The auto-connect switch.
    bool autoConnect() const;
    void setAutoConnect(bool on);

    // Shows the dialog that fills in a newly placed block of `kind` (the block is the selected
    // one), modal to this window. The block dialogs and the window designer install it; until
    // then a placement that needs a dialog leaves the block without an action, so it is removed.
    // On OK the dialog applies a SetBlockContent command to the document, as it does when it
    // edits a block: the placement and its content then make one undo step.
    using PlacementDialog = std::function<void(const QString &kind, cBlock *block)>;
    void setPlacementDialog(PlacementDialog dialog) { m_placementDialog = std::move(dialog); }
    const PlacementDialog &placementDialog() const { return m_placementDialog; }
    // Runs the edit command on the selected block (button "Αλλαγή", double click on a block).
    using EditCommand = std::function<void()>;
    void setEditCommand(EditCommand command) { m_editCommand = std::move(command); }
    // The block dialogs and their recent lists; they fill placed blocks and serve the edit command.
    BlockDialogs *blockDialogs() const { return m_blockDialogs; }
    // New, Open, Examples, Save, Save As, dropped files and the unsaved-changes question.
    FileCommands *fileCommands() const { return m_fileCommands; }
    // The zoom level of the canvas, its menu commands and its place in the top bar.
    ZoomControls *zoomControls() const { return m_zoomControls; }
    // Print, print preview and PDF export.
    PrintCommands *printCommands() const { return m_printCommands; }
    WorksheetCommand *worksheetCommand() const { return m_worksheetCommand; }
    // The chart as code beside the canvas ("Επισκόπηση → Κώδικας", F4).
    CodePane *codePane() const { return m_codePane; }
    // Exercise packs: "Άνοιγμα άσκησης..." and the self-check "Έλεγχος λύσης".
    ExerciseCommands *exerciseCommands() const { return m_exerciseCommands; }

    // --- Commands ---

    // Joins iPrevSelected to iSelected; silent mode (auto-connect) says nothing when the two are
    // already joined.
    void connectBlocks(bool silent);
    // Asks for a caption and gives it to every line between the two selected blocks (Ctrl+L).
    void mnuAddCaptionToLine_Click();
    // Deletes the selected block unless a line touches it (Del).
    void mnuDeleteBlock_Click();
    // Deletes every line between the two selected blocks (Shift+Del).
    void mnuDeleteLine_Click();
    // Shows the size dialog for the selected block.
    void mnuChangeSize_Click();
    // The three colour commands: ask for a colour and give it to the selected block.
    void mnuChangeTextColor_Click();
    void mnuChangeBackColor_Click();
    void mnuChangeBorderColor_Click();
    // Runs the edit command (hook) for the selected block.
    void cmdEdit_Click();
    // "Αναίρεση" (Ctrl+Z) and "Επανάληψη" (Ctrl+Y, Ctrl+Shift+Z): the last edit of the chart.
    void mnuUndo_Click();
    void mnuRedo_Click();
    QAction *mnuUndo() const { return m_mnuUndo; }
    QAction *mnuRedo() const { return m_mnuRedo; }
    // Writes the chart as the canvas shows it to a PNG or SVG file; false with *error on failure.
    bool exportImage(const QString &path, QString *error = nullptr);

    // Asked when the window is to be unloaded (the unsaved-changes question); false keeps it open.
    using UnloadQuestion = std::function<bool()>;
    void setUnloadQuestion(UnloadQuestion question) { m_unloadQuestion = std::move(question); }

    // Shows or hides the editing controls around a run: the block toolbar, the menus "Αρχείο",
    // "Τροποποίηση", "Διαγραφή" and the line caption command.
    void setEditingEnabled(bool enabled);
    // Frames the block a run is at and scrolls the canvas so that it shows; nullptr hides the frame.
    void showRunBlock(const cBlock *block);

    // --- Several blocks at once ---

    // The blocks selected together (rubber band, Ctrl+click, Ctrl+A, a paste); always holds
    // iSelected when there is one.
    SelectionSet *selection() const { return m_selection; }
    // The frames of the blocks selected together beside iSelected.
    SelectionFrames *selectionFrames() const { return m_selectionFrames; }
    // Rubber band, Ctrl+click, dragging several blocks, dropping a block onto a line.
    CanvasGestures *gestures() const { return m_gestures; }
    // Select all, copy, cut, paste, duplicate, delete with lines, delete and join.
    GroupEditCommands *groupEdit() const { return m_groupEdit; }
    // The flash and the status bar message after auto-connect made a line.
    AutoConnectFeedback *autoConnectFeedback() const { return m_autoConnectFeedback; }

signals:
    // The window was closed (or "Έξοδος" chosen) and the unload confirmed: the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildDebugBar();
    void buildCodePane();
    void buildRun();
    // The debugging buttons and commands (breakpoints, step over, step back).
    void buildDebugControls();
    // Asked before every run starts; false cancels the run.
    bool confirmRunStart();
    void layoutDebugBar();

    void canvasPressed(const QPointF &pos);
    void blockPressed(int index, const QPointF &pointInElement);
    void pressedBlockMoved(int index, const QPointF &canvasPos);
    void blockReleased(int index);
    void showBadShapeMessage(int code);
    void changeColour(SetBlockColour::Part part);
    // Enables undo and redo as the history and the menu "Τροποποίηση" allow.
    void updateUndoActions();
    // Frames the selected block after undo or redo, or hides the frame when none is selected.
    void frameSelection();
    void mnuExportImage_Click();
    // "Δημιουργία εκτελέσιμου...": the dialog that makes a stand-alone copy.
    void mnuMakeExecutable_Click();
    void cmdHelp_Click();
    // The block of element `index`, nullptr when the element shows none.
    cBlock *blockAt(int index) const;

    FontTextMeasurer m_measurer;   // installed in the document before any caption is set
    Document m_doc;                // the chart and the editor state
    RunLog m_log;                  // this start's run log
    ChartScene *m_scene;           // canvas contents
    CanvasView *m_canvas;          // the canvas area
    QFrame *m_fraDebug = nullptr;          // top button bar
    QWidget *m_barContents = nullptr;      // the bar's controls, as wide as the bar
    BarLayout *m_debugLayout = nullptr;    // the bar's controls, left to right in rows
    QPushButton *m_cmdConnect = nullptr;   // "Σύνδεση"
    QPushButton *m_cmdEdit = nullptr;      // "Αλλαγή"
    QPushButton *m_cmdDeleteBlock = nullptr; // "Σβήσιμο Αντικειμ"
    QPushButton *m_cmdDeleteLine = nullptr;  // "Σβήσιμο Γραμμής"
    QPushButton *m_cmdHelp = nullptr;      // "Βοήθεια", kept at the bar's right end
    BlockToolBar *m_toolbar = nullptr;     // fraToolBar1
    CanvasKeyboard *m_keyboard = nullptr;  // the canvas's keys (child object)
    QMenu *m_mnuFile = nullptr;    // "Αρχείο"
    QMenu *m_mnuEdit = nullptr;    // "Τροποποίηση"
    QMenu *m_mnuDelete = nullptr;  // "Διαγραφή"
    QMenu *m_mnuRun = nullptr;     // "Εκτέλεση"
    QMenu *m_mnuView = nullptr;    // "Επισκόπηση"
    QMenu *m_mnuHelp = nullptr;    // "Βοήθεια"
    QAction *m_mnuAddCaptionToLine = nullptr; // "Προσθήκη ετικέτας σε γραμμή"
    QAction *m_mnuLayout = nullptr;           // "Τακτοποίηση διαγράμματος"
    QAction *m_mnuUndo = nullptr;  // "Αναίρεση"
    QAction *m_mnuRedo = nullptr;  // "Επανάληψη"
    frmSize *m_frmSize = nullptr;  // size dialog, made on first use
    RunController *m_run = nullptr;        // the chart's run
    frmWindow *m_userWindow = nullptr;     // the student's run-time window, attached to the run
    RunControls *m_runControls = nullptr;  // its buttons and menu commands
    frmMakeExecutable *m_frmMakeExecutable = nullptr; // make-executable dialog, made on first use
    BlockDialogs *m_blockDialogs = nullptr; // the block dialogs (child object)
    std::unique_ptr<BlockEditCommand> m_blockEdit; // the edit command behind "Αλλαγή"
    FileCommands *m_fileCommands = nullptr; // the file commands (child object)
    ExerciseCommands *m_exerciseCommands = nullptr; // the exercise commands (child object)
    std::unique_ptr<WindowDesigner> m_windowDesigner; // opens the designer on window blocks
    ZoomControls *m_zoomControls = nullptr; // zoom level and commands (child object)
    PrintCommands *m_printCommands = nullptr; // print and PDF commands (child object)
    WorksheetCommand *m_worksheetCommand = nullptr; // the trace table worksheet (child object)
    CodePane *m_codePane = nullptr; // the code pane (dock, child)

    QString m_pendingKind;         // sPendingKind
    int m_dragged = -1;            // iDragged
    quint64 m_dragGesture = 0;     // numbers the drags, so the moves of one merge into one step
    QPointF m_pressPoint;          // where in the pressed element the press happened
    QColor m_lastColour = Qt::black; // the colour dialog opens on the colour chosen last
    PlacementDialog m_placementDialog; // fills in placed blocks that need a dialog
    EditCommand m_editCommand;     // the edit command
    UnloadQuestion m_unloadQuestion; // asked before the window unloads
    QPointer<QMessageBox> m_badShapeBox; // the unknown-shape message while it is open
    SelectionSet *m_selection = nullptr;          // blocks selected together (child object)
    SelectionFrames *m_selectionFrames = nullptr; // their frames (child object)
    CanvasGestures *m_gestures = nullptr;         // band, Ctrl+click, group drags, drops (child object)
    GroupEditCommands *m_groupEdit = nullptr;     // clipboard and group commands (child object)
    AutoConnectFeedback *m_autoConnectFeedback = nullptr; // flash and status message (child object)
    std::optional<QPoint> m_scrollBeforeRun; // the canvas's scroll position when the run began
};

} // namespace brenvo
