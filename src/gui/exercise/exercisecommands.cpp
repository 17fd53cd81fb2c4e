// Exercise commands of the editor.
#include "exercise/exercisecommands.h"

#include "exercise/consoletyper.h"
#include "exercise/exercisechecker.h"
#include "exercise/frmexercise.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "project/document.h"
#include "project/pathutil.h"
#include "project/projectfile.h"
#include "run/runcontroller.h"
#include "text/codepage.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace brenvo {

ExerciseCommands::ExerciseCommands(QWidget &window, QMenu *fileMenu, QMenu *runMenu, Document &doc, RunController &run,
                                   std::function<bool()> confirmReplace)
    : QObject(&window)
    , m_window(window)
    , m_doc(doc)
    , m_run(run)
    , m_confirmReplace(std::move(confirmReplace))
    , m_frm(new frmExercise(&window))
    , m_checker(new ExerciseChecker(this))
    , m_typer(new ConsoleTyper(run, this))
{
    QMenu *file = fileMenu;
    m_open = new QAction(QStringLiteral("Άνοιγμα άσκησης..."), file);
    m_open->setObjectName(QStringLiteral("mnuOpenExercise"));
    // Right after the examples' submenu.
    QAction *after = nullptr;
    const QList<QAction *> actions = file->actions();
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i]->menu() && actions[i]->menu()->objectName() == QLatin1String("mnuExamples"))
            after = actions.value(i + 1);
    file->insertAction(after, m_open);
    connect(m_open, &QAction::triggered, this, [this] { openPackCommand(); });

    m_checkAction = new QAction(QStringLiteral("Έλεγχος λύσης"), runMenu);
    m_checkAction->setObjectName(QStringLiteral("mnuCheckSolution"));
    m_checkAction->setShortcut(QKeySequence(Qt::Key_F7));
    m_checkAction->setShortcutContext(Qt::ApplicationShortcut);
    runMenu->addSeparator();
    runMenu->addAction(m_checkAction);
    connect(m_checkAction, &QAction::triggered, this, &ExerciseCommands::checkSolution);

    connect(m_frm, &frmExercise::checkRequested, this, &ExerciseCommands::checkSolution);
    connect(m_frm, &frmExercise::cancelRequested, m_checker, &ExerciseChecker::cancel);
    connect(m_frm, &frmExercise::runTestRequested, this, &ExerciseCommands::runWithInput);
    connect(m_checker, &ExerciseChecker::progress, m_frm, &frmExercise::setProgress);
    connect(m_checker, &ExerciseChecker::finished, m_frm, &frmExercise::showResult);
    connect(m_checker, &ExerciseChecker::finished, this, &ExerciseCommands::selectDivergence);
}

void ExerciseCommands::selectDivergence(const SubmissionResult &result, bool cancelled)
{
    if (cancelled)
        return;
    // The first failed test whose run left the solution's in the main chart: its block.
    for (const TestResult &t : result.tests) {
        const Divergence &d = t.divergence;
        if (d.kind == Divergence::Kind::None || d.tag.isEmpty() || d.calledChart)
            continue;
        if (cBlock *b = m_doc.theBlockCollection.item(d.tag); b && b->hasElement()) {
            m_doc.setPrevSelected(-1);
            m_doc.setSelected(b->elementIndex());
        }
        return;
    }
}

ExerciseCommands::~ExerciseCommands() = default;

void ExerciseCommands::openPackCommand(bool keepChart)
{
    QFileDialog dialog(&m_window, QStringLiteral("Άνοιγμα άσκησης"), PathUtil::programFolder() + QStringLiteral("Exercises"),
                       QStringLiteral("Ασκήσεις (*.bpack pack.toml)"));
    dialog.setObjectName(QStringLiteral("dlgOpenExercise"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    openPack(dialog.selectedFiles().first(), keepChart);
}

bool ExerciseCommands::openPack(const QString &path, bool keepChart)
{
    const QString packPath = QFileInfo(path).fileName() == QLatin1String("pack.toml") ? QFileInfo(path).absolutePath() : path;
    auto pack = std::make_shared<ExercisePack>();
    PackError error;
    if (!pack->load(packPath, &error)) {
        m_doc.showMessage(QStringLiteral("Η άσκηση δεν μπορεί να ανοίξει: ") + error.text());
        return false;
    }
    if (m_checker->isRunning())
        m_checker->cancel();
    auto copy = std::make_unique<QTemporaryDir>();
    if (!copy->isValid() || !pack->extractTo(copy->path())) {
        m_doc.showMessage(QStringLiteral("Η άσκηση δεν μπορεί να ανοίξει: ") + packPath);
        return false;
    }
    // A pack of trace tests alone shows the chart whose table the student predicts.
    const QString startChart = pack->hasStartChart() ? QStringLiteral("start.brv")
        : pack->traceTestCount() == int(pack->tests().size()) && !pack->traceCharts().isEmpty() ? pack->traceCharts().front()
                                                                                               : QString();
    if (!startChart.isEmpty() && !keepChart) {
        if (m_confirmReplace && !m_confirmReplace())
            return false;
        Document &doc = m_doc;
        ProjectFile::load_FILE(doc, copy->filePath(startChart));
        // The last run belonged to the chart just replaced.
        m_run.forgetRun();
        // A new chart of the student's, not a file of the pack: saving asks where.
        doc.setCurrentFile(QString());
        doc.setBaseFolder(PathUtil::programFolder());
        if (!m_pack)
            m_programTitle = doc.sTitle();
        doc.setTitle(pack->title().isEmpty() ? pack->id() : pack->title());
        doc.setWindowCaption(doc.sTitle());
        doc.setPrevSelected(-1);
        doc.setSelected(-1);
        doc.setModified(false);
    }
    m_pack = std::move(pack);
    m_packCopy = std::move(copy);
    m_frm->setPack(m_pack, m_packCopy->path());
    // Beside the editor (the panel places itself).
    m_frm->show();
    return true;
}

void ExerciseCommands::leaveExercise()
{
    if (!m_pack)
        return;
    if (m_checker->isRunning())
        m_checker->cancel();
    m_frm->hide();
    // The pack's files stay until another pack is opened: a cancelled check may still read them.
    m_pack.reset();
    if (!m_programTitle.isEmpty()) {
        m_doc.setTitle(m_programTitle);
        m_programTitle.clear();
        const QString file = m_doc.sCurrentFile();
        m_doc.setWindowCaption(file.isEmpty() ? m_doc.sTitle()
                                              : PathUtil::getFileNamePart(file) + QStringLiteral(" - ") + m_doc.sTitle());
    }
}

QString ExerciseCommands::copyForCheck()
{
    // Discards the folder of the previous check, so this must not run while a worker may still
    // read it; checkSolution tests isRunning() first.
    m_checkCopy = std::make_unique<QTemporaryDir>();
    if (!m_checkCopy->isValid())
        return QString();
    const QDir scratch(m_checkCopy->path());
    const Document &doc = m_doc;
    // Charts the chart calls lie beside its file: copied, so that the check sees them without
    // reading anything else of that folder.
    if (!doc.sCurrentFile().isEmpty()) {
        const QFileInfo saved(doc.sCurrentFile());
        // Takes the chart files directly in that folder, without going into subfolders. Symbolic
        // links are skipped below, because copying one would bring in the contents of a file that
        // may lie elsewhere.
        const QFileInfoList siblings = saved.absoluteDir().entryInfoList({QStringLiteral("*.brv")}, QDir::Files);
        for (const QFileInfo &f : siblings)
            if (!f.isSymLink())
                QFile::copy(f.absoluteFilePath(), scratch.filePath(f.fileName()));
    }
    const QString main = scratch.filePath(m_pack->mainChart().isEmpty() ? QStringLiteral("main.brv") : m_pack->mainChart());
    // A copied sibling may already have this name. It is removed so that the chart as it stands in
    // the editor, unsaved changes included, takes its place.
    QFile::remove(main);
    QFile f(main);
    // Serialised from the open document, not read from its saved file. An open or write failure
    // gives an empty path, which the caller reports. The file object closes on return, before the
    // worker is started on that path.
    if (!f.open(QIODevice::WriteOnly) || f.write(CodePage::encodeFile(ProjectFile::serialize(doc))) < 0)
        return QString();
    return main;
}

void ExerciseCommands::checkSolution()
{
    if (!m_pack) {
        // The chart to check is the one in the editor (a solution opened again, say): the pack
        // asked for does not replace it with its starting chart.
        openPackCommand(true);
        if (!m_pack)
            return;
    }
    if (m_checker->isRunning())
        return;
    // The check is of the chart the editor holds, which a run gives back when it ends.
    if (m_run.isRunActive())
        m_run.stopCommand(RunController::Source::Menu);
    const QString main = copyForCheck();
    if (main.isEmpty()) {
        m_doc.showMessage(QStringLiteral("Ο έλεγχος δεν μπορεί να γίνει: δεν γράφεται προσωρινό αντίγραφο."));
        return;
    }
    m_frm->show();
    m_frm->checkStarted();
    emit checkStarted();
    m_checker->start(m_pack, main, m_frm->traceTables());
}

void ExerciseCommands::runWithInput(const QString &input)
{
    if (m_run.isRunActive())
        return;
    // The typer is armed before the run begins. That is harmless, because its ticks do nothing
    // until a screen exists and is reading.
    m_typer->type(input);
    m_run.runCommand(RunController::Source::Menu);
    // If no run is active afterwards, the lines are dropped; otherwise the typer would wait and
    // type them into some later run.
    if (!m_run.isRunActive())
        m_typer->stop();
}

} // namespace brenvo
