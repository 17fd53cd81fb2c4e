// A document: one chart and the file and editor state around it — the dirty flag, the current
// file and base folder, the selection indices, the main window's caption — and the history of
// the edits made to the chart. Every edit of the chart goes through apply() as one command and
// one undo step. The main window and the headless runner each own one.
#pragma once

#include "commands/chartcommand.h"
#include "commands/commandhistory.h"
#include "model/chart.h"

#include <QObject>
#include <QString>
#include <memory>

namespace brenvo {

class ChartCache;
class CommandGroup;
class TextMeasurer;

class Document : public QObject
{
    Q_OBJECT
    // The chart edited. Declared first: the collection references below are bound to it while
    // the document is built, so it must exist by then.
    Chart m_chart;

public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    // The chart, and its two collections under the names the rest of the program uses.
    Chart &chart() { return m_chart; }
    const Chart &chart() const { return m_chart; }
    Block_Collection &theBlockCollection;
    Line_Collection &theLineCollection;

    // --- Editing ---

    // Applies an edit of the chart and records it as one undo step (or as part of the open
    // group). Returns false when the command refused or changed nothing; its refusal, if any,
    // has gone to the message window and nothing is recorded. A command that places a block
    // makes it the selected one (the block selected before becomes the previous one).
    bool apply(std::unique_ptr<ChartCommand> command);

    // Gathers the commands applied until endGroup into one step: a placed block and what its
    // dialog writes into it. cancelGroup undoes them all instead and records nothing.
    void beginGroup();
    void endGroup();
    void cancelGroup();
    bool isGroupOpen() const { return m_group != nullptr; }

    // Undo and redo of the last step; each puts the selection back as it was around the step.
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    void undo();
    void redo();
    CommandHistory &history() { return m_history; }
    const CommandHistory &history() const { return m_history; }

    // --- Settings of the chart ---

    // Whether blocks and lines get canvas elements (off only in a stand-alone run).
    bool bLoadGUI() const { return m_chart.bLoadGUI(); }
    void setLoadGUI(bool on) { m_chart.setLoadGUI(on); }

    // Measures texts for captions and line labels; nullptr while nothing is drawn.
    const TextMeasurer *measurer() const { return m_chart.measurer(); }
    void setMeasurer(const TextMeasurer *measurer) { m_chart.setMeasurer(measurer); }

    // Twips per pixel of the screen (15 at the standard setting); sizes given in twips use it.
    double twipsPerPixel() const { return m_chart.twipsPerPixel(); }
    void setTwipsPerPixel(double tpp) { m_chart.setTwipsPerPixel(tpp); }

    // --- File and editor state ---

    // Unsaved changes: the history is away from the position of the last save or load, or a
    // change outside the history was declared with setModified(true).
    bool bModified() const { return m_modified; }
    // false: the chart now matches its file (after a save or load); true: it does not, until
    // the next save or load, whatever undo does.
    void setModified(bool on);

    // Full path of the loaded file, empty when untitled.
    QString sCurrentFile() const { return m_currentFile; }
    void setCurrentFile(const QString &path)
    {
        m_currentFile = path;
        ++m_currentFileRevision;
    }
    // Changes whenever the loaded file's name is set, so that users can tell cheaply whether to
    // look at it again.
    quint64 currentFileRevision() const { return m_currentFileRevision; }

    // Folder (with trailing "/") against which chart names are resolved.
    QString sBaseFolder() const { return m_baseFolder; }
    void setBaseFolder(const QString &folder) { m_baseFolder = folder; }

    // Canvas element indices of the selected block and the one selected before it; -1 = none.
    int iSelected() const { return m_selected; }
    void setSelected(int index);
    int iPrevSelected() const { return m_prevSelected; }
    void setPrevSelected(int index);
    // While held, a change of the selected block is announced once, when the hold ends: a fast
    // run moves the selection at every step, and nothing looks at it between two of its steps.
    void holdSelectionSignal(bool hold);
    // The tag of the block on element `index`, empty when it shows none (or index is -1).
    QString blockTagAt(int index) const;

    // Product name with one trailing blank; the untitled caption.
    QString sTitle() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // The main window's caption.
    QString windowCaption() const { return m_caption; }
    void setWindowCaption(const QString &caption);

    // Hands a text to the message window (whoever shows it listens to messageRaised).
    void showMessage(const QString &text);

    // --- A run in the editor ---

    // A run shows its own charts in the document from holdForRun until releaseFromRun: the
    // editor's chart, undo history, dirty flag, file state and selection are kept as they are
    // (the chart aside whenever the run shows another) and come back whole at the release.
    // Meanwhile the chart is read-only: apply, undo and redo refuse, loads leave the history and
    // the dirty flag alone. Holding a held document changes nothing.
    void holdForRun();
    void releaseFromRun();
    bool isHeldByRun() const { return m_heldByRun; }

    // The charts this document has read, for the loads of a run (see ChartCache::load).
    ChartCache &chartCache() { return *m_chartCache; }
    const ChartCache &chartCache() const { return *m_chartCache; }

signals:
    void messageRaised(const QString &text);
    void modifiedChanged(bool modified);
    void captionChanged(const QString &caption);
    void selectionChanged();
    // Undo or redo became possible or impossible, or their descriptions changed.
    void historyChanged();

private:
    EditSelection selection() const { return EditSelection{m_selected, m_prevSelected}; }
    void restoreSelection(const EditSelection &s);
    void updateModified();
    void chartAboutToClear();

    CommandHistory m_history;            // its undo history
    std::unique_ptr<CommandGroup> m_group; // the step being gathered, nullptr when none
    EditSelection m_groupBefore;         // the selection when the group began
    bool m_modified = false;             // dirty flag
    QString m_currentFile;               // loaded file, empty when untitled
    quint64 m_currentFileRevision = 0;   // counts the settings of m_currentFile
    QString m_baseFolder;                // folder for chart names, with trailing "/"
    int m_selected = -1;                 // selected element index
    int m_prevSelected = -1;             // previously selected element index
    bool m_selectionHeld = false;        // selection changes are not announced yet
    bool m_selectionPending = false;     // the selection changed while held
    QString m_title = QStringLiteral("Brenvo ");
    QString m_caption = QStringLiteral("Brenvo ");
    std::unique_ptr<ChartCache> m_chartCache; // charts read from files, made with the document
    // What the editor had when a run took the document, put back when the run lets it go.
    struct EditorState {
        QString currentFile;
        QString baseFolder;
        QString caption;
        EditSelection selection;
    };
    bool m_heldByRun = false;            // a run shows its charts (holdForRun)
    EditorState m_editorState;           // the editor's state while held
};

} // namespace brenvo
