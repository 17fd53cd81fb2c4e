// The file commands of the main window: New from the template, Open, the Examples submenu,
// Save, Save As, the toolbar buttons, files dropped on the window, and the unsaved-changes
// question that guards replacing the chart, starting a run and closing the program.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QToolBar;
class QUrl;

namespace brenvo {

class RecentFiles;
class frmMain;

class FileCommands : public QObject
{
    Q_OBJECT
public:
    // Adds the commands to the window's File menu and a toolbar, takes the files dropped on the
    // window and asks about unsaved changes when it is closed.
    explicit FileCommands(frmMain &window);
    ~FileCommands() override;

    // One entry of the Examples submenu.
    struct Example {
        const char *caption; // menu text
        const char *file;    // file name inside the Examples folder
        bool hidden;         // kept in the menu but not shown
    };
    static const Example *examples(int *count);

    // Asks about unsaved changes: true to go on (saved, or the changes given up), false when the
    // user cancels or the save asked for did not happen.
    bool confirmSaveChanges();

    // New: the template chart, untitled, with its start block selected. fromToolbar writes the
    // toolbar's log line.
    void mnuNew_Click(bool fromToolbar = false);
    // Open: asks for a project file and loads it.
    void mnuOpen_Click();
    // Loads example `index` of the Examples submenu.
    void openExample(int index);
    // Save: writes the chart to its file, or asks for one when untitled. True when written.
    bool mnuSave_Click();
    // Save As: asks for a file name and writes the chart there. True when written.
    bool mnuSaveAs_Click();
    // Loads a chart made elsewhere (an imported program) in place of this one, without asking
    // about unsaved changes, and lists it among the recent files. True when loaded.
    bool openChart(const QString &path);
    // Loads the first of the dropped files, after the unsaved-changes question.
    void dropFiles(const QList<QUrl> &urls);
    // Loads the chart of entry `index` of "Πρόσφατα αρχεία", after the unsaved-changes question;
    // a chart that no longer opens leaves the list.
    void openRecent(int index);
    // The recent charts, newest first.
    RecentFiles &recentFiles() { return *m_recent; }
    // Tests keep the list elsewhere (the user's settings folder otherwise); it is read at once.
    void setRecentFilesList(const QString &listFile);
    // Tests decide which folders count as writable (on the file system otherwise).
    using FolderCheck = bool (*)(const QString &folder);
    void setFolderCheck(FolderCheck check) { m_folderCheck = check; }
    // Tests give the documents folder Save As falls back to (the user's otherwise).
    void setDocumentsFolder(const QString &folder) { m_documentsFolder = folder; }

    // The program's folder with a trailing "/" (where the template and Examples are).
    QString programFolder() const;
    // Tests point the program's folder elsewhere.
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }

    QAction *mnuNew() const { return m_mnuNew; }
    QAction *mnuOpen() const { return m_mnuOpen; }
    QMenu *mnuExamples() const { return m_mnuExamples; }
    QMenu *mnuRecent() const { return m_mnuRecent; }
    QAction *mnuSave() const { return m_mnuSave; }
    QAction *mnuSaveAs() const { return m_mnuSaveAs; }
    QToolBar *toolBar() const { return m_toolBar; }

signals:
    // One of these commands put another chart in the editor (New, Open, a recent chart, an
    // example, a dropped file); newChart for New.
    void chartReplaced(bool newChart);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildToolBar();
    // Hides the selection frame and loads `path`; afterwards nothing is selected.
    bool loadReplacing(const QString &path);
    // Takes the screen capture that goes with saving.
    void takeScreenCapture();
    // Asks for a project file to open or to save, starting in `folder`; empty when cancelled.
    QString askOpenPath(const QString &folder);
    QString askSavePath(const QString &proposed);
    // Fills "Πρόσφατα αρχεία" from the list.
    void fillRecentMenu();
    // Puts a chart that was opened or saved at the top of the recent list.
    void remember(const QString &path);
    // Enables the commands that replace or write the chart: not while a chart runs.
    void setCommandsEnabled(bool enabled);

    frmMain &m_window;              // the window whose chart the commands replace and write
    QString m_programFolder;        // empty: the executable's folder
    QAction *m_mnuNew = nullptr;    // "Νέο" (Ctrl+N)
    QAction *m_mnuOpen = nullptr;   // "Άνοιγμα..." (Ctrl+O)
    QMenu *m_mnuExamples = nullptr; // "Παραδείγματα..."
    QAction *m_mnuSave = nullptr;   // "Αποθήκευση" (Ctrl+S)
    QAction *m_mnuSaveAs = nullptr; // "Αποθήκευση ως..."
    QToolBar *m_toolBar = nullptr;  // the three file buttons
    QMenu *m_mnuRecent = nullptr;   // "Πρόσφατα αρχεία"
    std::unique_ptr<RecentFiles> m_recent; // its list
    FolderCheck m_folderCheck = nullptr;   // null: SaveLocation::isWritableFolder
    QString m_documentsFolder;      // empty: the user's documents folder
};

} // namespace brenvo
