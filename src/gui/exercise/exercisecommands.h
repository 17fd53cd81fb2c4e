// The editor's exercise commands: "Άνοιγμα άσκησης..." (after "Παραδείγματα..." in the File
// menu) opens a pack, shows its statement in the exercise window and its starting chart as a new
// unsaved chart named after the exercise; "Έλεγχος λύσης" (F7, run menu) checks the chart in the
// background; a double click on a failed test runs the chart with the test's input typed in.
#pragma once

#include "grading/exercisepack.h"

#include <QObject>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace brenvo {

class ConsoleTyper;
class Document;
class ExerciseChecker;
class frmExercise;
class RunController;
struct SubmissionResult;

class ExerciseCommands : public QObject
{
    Q_OBJECT
public:
    // Adds the commands to the editor's File and run menus; owned by the editor window. The
    // chart is doc, run by run; confirmReplace asks about unsaved changes before the chart is
    // replaced (false: keep it).
    ExerciseCommands(QWidget &window, QMenu *fileMenu, QMenu *runMenu, Document &doc, RunController &run,
                     std::function<bool()> confirmReplace);
    ~ExerciseCommands() override;

    // Opens the pack at path (a folder, a .bpack, or the pack.toml of a folder). False, after a
    // message, when it is refused or the chart was kept. keepChart leaves the chart in the editor
    // as it is instead of putting the pack's starting chart there.
    bool openPack(const QString &path, bool keepChart = false);
    // Leaves the open exercise, if any (another chart came into the editor): its window closes,
    // a check in progress stops, the caption no longer names it and F7 asks for a pack again.
    void leaveExercise();
    // Checks the chart in the editor against the open pack (asks for a pack when none is open).
    void checkSolution();
    // Runs the chart in the editor with input typed into the console.
    void runWithInput(const QString &input);

    const ExercisePack *pack() const { return m_pack.get(); }
    frmExercise *exerciseWindow() const { return m_frm; }
    ExerciseChecker *checker() const { return m_checker; }
    ConsoleTyper *typer() const { return m_typer; }
    QAction *openAction() const { return m_open; }
    QAction *checkAction() const { return m_checkAction; }

signals:
    // A check of the chart in the editor began (its result comes with the checker's finished).
    void checkStarted();

private:
    // Asks for a pack and opens it (keepChart as openPack takes it).
    void openPackCommand(bool keepChart = false);
    // After a check: selects the block where a failed test's run first left the solution's.
    void selectDivergence(const SubmissionResult &result, bool cancelled);
    // A copy of the chart, and the charts beside its file, in a scratch folder: its main chart.
    QString copyForCheck();

    QWidget &m_window;
    Document &m_doc;
    RunController &m_run;
    std::function<bool()> m_confirmReplace;
    std::shared_ptr<ExercisePack> m_pack;
    QString m_programTitle; // the caption's product name an exercise's title stands in for
    std::unique_ptr<QTemporaryDir> m_packCopy;  // the open pack's files (pictures, start chart)
    std::unique_ptr<QTemporaryDir> m_checkCopy; // the chart being checked
    frmExercise *m_frm;
    ExerciseChecker *m_checker;
    ConsoleTyper *m_typer;
    QAction *m_open;
    QAction *m_checkAction;
};

} // namespace brenvo
