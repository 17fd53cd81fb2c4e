// Start-up: decides from the command line and the settings file whether the program opens the
// editor (empty or with a file) or runs a stand-alone copy's chart with the editor hidden, and
// ends the program when that is due. Also the path rules start-up establishes.
#pragma once

#include "services/localisation.h"
#include "shell/settings.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace brenvo {

class frmMain;

class StartUp : public QObject
{
    Q_OBJECT
public:
    // arguments: the command line after the program's name.
    explicit StartUp(const QStringList &arguments, QObject *parent = nullptr);
    ~StartUp() override;

    // Runs the start-up procedure and then the event loop; returns the program's exit status.
    int exec();

    // The start-up procedure alone. Returns false when the program is to end without an event
    // loop (a start-up file that does not exist).
    bool start();

    // Ends the program: at once inside the event loop, or as soon as the loop starts when it
    // is not running yet (such a request is never lost).
    void endProgram(int status = 0);
    bool endRequested() const { return m_endRequested; }

    frmMain *mainWindow() const { return m_main.get(); }
    bool bStandAlone() const { return m_standAlone; }
    const Settings &settings() const { return m_settings; }
    const Localisation &localisation() const { return m_localisation; }

    // --- Paths ---

    // The executable's file name without a trailing ".exe" (the settings file is this + ".ini").
    static QString programName();
    // The command-line text: the arguments joined by blanks, trimmed.
    static QString commandLineText(const QStringList &arguments);
    // An absolute name (drive letter and colon, "\\" server path, or absolute on this system)
    // that exists is returned as it is; else baseFolder + name when that exists; else empty.
    static QString resolveProjectPath(const QString &name, const QString &baseFolder);
    // A name typed in a terminal: a relative name is tried against startFolder (the folder the
    // command was started from) first, as a shell user expects; then as resolveProjectPath does.
    static QString resolveCommandLinePath(const QString &name, const QString &startFolder, const QString &baseFolder);
    // Makes path the current folder; an empty path or a failure does nothing.
    static void changeToFolder(const QString &path);
    // True when a file or folder of that path exists.
    static bool fileExists(const QString &path);

private:
    // Makes the main window and does its load: help file, language, caption, run log, state.
    void loadMainWindow();
    // Writes the association of project files when the settings allow it and it is not in place.
    void associateFileType();
    void startStandAloneRun();

    QStringList m_arguments;       // command line after the program's name
    Localisation m_localisation;   // language tables and Qt's Greek dialog texts
    Settings m_settings;           // the three settings, read at start
    std::unique_ptr<frmMain> m_main; // the main window, once loaded
    bool m_standAlone = false;     // bStandAlone: running a copy's start-up chart
    bool m_endRequested = false;   // the program is to end
    int m_exitStatus = 0;          // status to end with
};

} // namespace brenvo
