// Another chart coming into the editor through the user's commands: the last run's console,
// variables and frame are cleared, an open exercise is left (its title, its window, F7), New
// starts at 100%, and a chart a text editor saved as UTF-8 opens right with a notice.
#include "charttext.h"
#include "editorwindow.h"
#include "filecommandkit.h"

#include "editor/canvaszoom.h"
#include "editor/chartscene.h"
#include "editor/filecommands.h"
#include "editor/selectoritem.h"
#include "editor/zoomcontrols.h"
#include "project/recentfiles.h"
#include "exercise/exercisechecker.h"
#include "exercise/exercisecommands.h"
#include "exercise/frmexercise.h"
#include "run/frmscreen.h"
#include "run/frmvars.h"
#include "run/runcontroller.h"
#include "run/variablesmodel.h"

#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

using namespace brenvo;

namespace {

QString consoleText(frmScreen *screen)
{
    QString text;
    for (int i = 0; i < frmScreen::kLines; ++i)
        text += screen->lineBufferAt(i);
    return text;
}

// The names in the variables window's grid.
QStringList variableNames(frmVars *vars)
{
    QStringList names;
    const QAbstractItemModel *model = vars->grid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->data(model->index(row, 0)).toString();
    return names;
}

} // namespace

class TestAnotherChart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    // Opens path as the user does with Ctrl+O.
    static void openWithTheDialog(EditorWindow &e, const QString &path)
    {
        answerFileDialog(path);
        e.window.fileCommands()->mnuOpen()->trigger();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QVERIFY(testing::writeChart(m_tmp.filePath("run.brv"), "START;DEFINITION,x,42;OUTPUT,seen,x;STOP",
                                    "1>2;2>3;3>4"));
        QVERIFY(testing::writeChart(m_tmp.filePath("other.brv"), "START;STOP", "1>2"));
    }

    // Each way another chart comes in, after a run that wrote to the console and set x.
    void runWindowsAreClearedForAnotherChart_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *how : {"open", "drop", "recent", "new", "exercise"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }

    void runWindowsAreClearedForAnotherChart()
    {
        QFETCH(QString, how);
        EditorWindow e;
        FileCommands &files = *e.window.fileCommands();
        files.setProgramFolder(QStringLiteral(BRENVO_DATA "/"));
        files.setRecentFilesList(m_tmp.filePath(QStringLiteral("recent-%1.txt").arg(how)));
        QVERIFY(e.window.load_FILE(m_tmp.filePath("run.brv")));
        RunController &run = *e.window.run();
        run.setDelay(1);
        run.runCommand(RunController::Source::Menu);
        QTRY_VERIFY_WITH_TIMEOUT(!run.isRunActive(), 10000);
        const QString messages = EditorWindow::takeMessages();
        run.showVarsCommand(false);
        QVERIFY2(consoleText(run.screen()).contains(QStringLiteral("seen 42")), qPrintable(consoleText(run.screen()) + messages));
        QVERIFY(variableNames(run.varsWindow()).contains(QStringLiteral("x")));
        QVERIFY(e.window.scene()->selector()->isVisible());

        const QString other = m_tmp.filePath("other.brv");
        if (how == QLatin1String("open")) {
            openWithTheDialog(e, other);
        } else if (how == QLatin1String("drop")) {
            files.dropFiles({QUrl::fromLocalFile(other)});
        } else if (how == QLatin1String("recent")) {
            files.recentFiles().add(other);
            files.openRecent(0);
        } else if (how == QLatin1String("new")) {
            files.mnuNew()->trigger();
        } else {
            QVERIFY(e.window.exerciseCommands()->openPack(QStringLiteral(BRENVO_EXERCISES "/sum_1_to_n")));
        }
        const bool untitled = how == QLatin1String("new") || how == QLatin1String("exercise");
        QCOMPARE(e.doc().sCurrentFile(), untitled ? QString() : other);
        QCOMPARE(consoleText(run.screen()).trimmed(), QString());
        QVERIFY(!variableNames(run.varsWindow()).contains(QStringLiteral("x")));
        QVERIFY(!e.window.scene()->selector()->isVisible());
        // Later views of the run show nothing of the old chart either.
        run.refreshViews();
        QCoreApplication::processEvents();
        QVERIFY(!e.window.scene()->selector()->isVisible());
    }

    // A chart opened while an exercise is open is the user's own work, not the exercise's:
    // the exercise is left, as the user sees in the caption and the closed exercise window.
    void openingAChartLeavesTheExercise()
    {
        EditorWindow e;
        ExerciseCommands &exercise = *e.window.exerciseCommands();
        QVERIFY(exercise.openPack(QStringLiteral(BRENVO_EXERCISES "/sum_1_to_n")));
        QCOMPARE(e.window.windowTitle(), QStringLiteral("Άθροισμα από 1 έως N"));
        QVERIFY(exercise.exerciseWindow()->isVisible());

        openWithTheDialog(e, m_tmp.filePath("other.brv"));
        QCOMPARE(e.window.windowTitle(), QStringLiteral("other.brv - Brenvo "));
        QVERIFY(!exercise.pack());
        QVERIFY(!exercise.exerciseWindow()->isVisible());

        // F7 then asks for the exercise and checks the chart in the editor, which stays.
        answerFileDialog(QStringLiteral(BRENVO_EXERCISES "/sum_1_to_n/pack.toml"));
        e.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        QTest::keyClick(&e.window, Qt::Key_F7);
        QVERIFY(exercise.pack());
        QCOMPARE(e.doc().sCurrentFile(), m_tmp.filePath("other.brv"));
        QCOMPARE(e.doc().theBlockCollection.Count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!exercise.checker()->isRunning() && exercise.exerciseWindow()->results()->count() > 0, 20000);

        // New leaves it too.
        e.window.fileCommands()->mnuNew()->trigger();
        QVERIFY(!exercise.pack());
        QCOMPARE(e.window.windowTitle(), QStringLiteral("Brenvo "));
    }

    void utf8ChartOpensWithANotice()
    {
        const QString path = m_tmp.filePath("σε utf8.brv");
        const QString text = CodePage::decode1253(testing::chartText("START;OUTPUT,Γειά σου;STOP", "1>2;2>3:Ναι"));
        QVERIFY(testing::writeFile(path, text.toUtf8()));
        EditorWindow e;
        openWithTheDialog(e, path);
        QCOMPARE(e.doc().sCurrentFile(), path);
        QCOMPARE(e.doc().theBlockCollection.item(2)->zParam1, QStringLiteral("Γειά σου"));
        QCOMPARE(EditorWindow::takeMessages().trimmed(), QStringLiteral("Το αρχείο σε utf8.brv διαβάστηκε ως UTF-8 (χωρίς σήμανση BOM)."));
        // A classic file says nothing.
        openWithTheDialog(e, m_tmp.filePath("other.brv"));
        QCOMPARE(EditorWindow::takeMessages().trimmed(), QString());
    }

    void newChartOpensAtFullSize()
    {
        EditorWindow e;
        e.window.fileCommands()->setProgramFolder(QStringLiteral(BRENVO_DATA "/"));
        CanvasZoom &zoom = e.window.zoomControls()->zoom();
        zoom.setFactor(0.5, QPoint(0, 0));
        QCOMPARE(zoom.percent(), 50);
        e.window.fileCommands()->mnuNew()->trigger();
        QCOMPARE(zoom.percent(), 100);
        QCOMPARE(e.window.zoomControls()->levelLabel()->text(), QStringLiteral("100%"));
    }
};

QTEST_MAIN(TestAnotherChart)
#include "tst_anotherchart.moc"
