// The editor's exercise commands through the real widgets: the menu entries and their keys,
// opening a pack (statement shown, start chart as a new chart named after the exercise), F7
// checking in the background with ✓/✗, Greek statuses and rules (ids in the tool tips), the total,
// expected beside actual output with the first differing line marked and the hint, Esc cancelling
// a check, a double click on a failed test running the chart with its input typed in, and a
// trace test's grid: the student types the rows, F7 names and marks the first wrong cell.
#include "../common/editorwindow.h"
#include "charttext.h"

#include "editor/chartscene.h"
#include "editor/coveragemarker.h"
#include "editor/coveragemarkitem.h"
#include "exercise/consoletyper.h"
#include "exercise/exercisechecker.h"
#include "exercise/exercisecommands.h"
#include "exercise/frmexercise.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "run/frmscreen.h"
#include "run/runcontroller.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>

using namespace brenvo;

namespace {

// Writes dir/pack (pack.toml and one sample test "a", its .toml when given) and dir/NAME.brv,
// opens both in the editor and starts F7's check.
bool startCheckOfOneTest(EditorWindow &ed, const QTemporaryDir &dir, const QByteArray &toml, const QByteArray &input,
                         const QByteArray &output, const QByteArray &testToml, const QString &chart,
                         const QString &blocks, const QString &lines)
{
    if (!QDir().mkpath(dir.filePath("pack/tests/sample")) || !testing::writeFile(dir.filePath("pack/pack.toml"), toml)
        || !testing::writeFile(dir.filePath("pack/tests/sample/a.in"), input)
        || !testing::writeFile(dir.filePath("pack/tests/sample/a.out"), output)
        || (!testToml.isEmpty() && !testing::writeFile(dir.filePath("pack/tests/sample/a.toml"), testToml))
        || !testing::writeChart(dir.filePath(chart), blocks, lines))
        return false;
    ExerciseCommands *commands = ed.window.exerciseCommands();
    if (!commands->openPack(dir.filePath("pack")))
        return false;
    ed.window.load_FILE(dir.filePath(chart));
    commands->checkSolution();
    return true;
}

} // namespace

class TestExerciseWindow : public QObject
{
    Q_OBJECT

private slots:
    void menuEntries();
    void openPackShowsStatementAndStartChart();
    void f7ChecksAndListsResults();
    void f7ShowsOutputBeforeInputRanOutAndHint();
    void f7SelectsTheBlockWhereTheRunLeftTheSolution();
    void escCancelsACheck();
    void doubleClickRunsWithTheTestsInput();
    void traceGridTypedAndChecked();
    void f7MarksWhatTheTestsRanUntilTheNextEditOrRun();
};

void TestExerciseWindow::menuEntries()
{
    EditorWindow ed;
    ExerciseCommands *commands = ed.window.exerciseCommands();
    const QList<QAction *> file = ed.window.mnuFile()->actions();
    int examples = -1;
    for (int i = 0; i < file.size(); ++i)
        if (file[i]->menu() && file[i]->menu()->objectName() == QLatin1String("mnuExamples"))
            examples = i;
    QVERIFY(examples >= 0);
    QCOMPARE(file.value(examples + 1), commands->openAction());
    QCOMPARE(commands->openAction()->text(), QStringLiteral("Άνοιγμα άσκησης..."));
    QVERIFY(ed.window.mnuRun()->actions().contains(commands->checkAction()));
    QCOMPARE(commands->checkAction()->text(), QStringLiteral("Έλεγχος λύσης"));
    QCOMPARE(commands->checkAction()->shortcut(), QKeySequence(Qt::Key_F7));
}

void TestExerciseWindow::openPackShowsStatementAndStartChart()
{
    EditorWindow ed;
    ExerciseCommands *commands = ed.window.exerciseCommands();
    QVERIFY(commands->openPack(QStringLiteral(BRENVO_EXERCISES "/sum_1_to_n/pack.toml")));
    frmExercise *frm = commands->exerciseWindow();
    QVERIFY(frm->isVisible());
    QVERIFY(frm->statement()->toPlainText().contains(QStringLiteral("Άθροισμα από 1 έως N")));
    // Markdown rendered: the heading is no longer written with "#".
    QVERIFY(!frm->statement()->toPlainText().contains(QStringLiteral("# Άθροισμα")));
    QCOMPARE(ed.doc().theBlockCollection.blocks().size(), size_t(3));
    QVERIFY(ed.doc().sCurrentFile().isEmpty());
    QCOMPARE(ed.doc().sTitle(), QStringLiteral("Άθροισμα από 1 έως N"));
    // A refused pack leaves everything as it was.
    QTemporaryDir bad;
    QVERIFY(testing::writeFile(bad.filePath("pack.toml"), "[pack]\n"));
    QVERIFY(!commands->openPack(bad.path()));
    QCOMPARE(commands->pack()->id(), QStringLiteral("sum_1_to_n"));
}

void TestExerciseWindow::f7ChecksAndListsResults()
{
    EditorWindow ed;
    ExerciseCommands *commands = ed.window.exerciseCommands();
    QVERIFY(commands->openPack(QStringLiteral(BRENVO_EXERCISES "/sum_1_to_n")));
    frmExercise *frm = commands->exerciseWindow();
    ed.window.activateWindow();
    QTest::keyClick(&ed.window, Qt::Key_F7);
    QVERIFY(commands->checker()->isRunning() || frm->results()->count() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!commands->checker()->isRunning() && frm->results()->count() > 0, 20000);
    QVERIFY(frm->checkButton()->isEnabled());
    QVERIFY(!frm->progressBar()->isVisible());
    QStringList texts;
    for (int i = 0; i < frm->results()->count(); ++i)
        texts << frm->results()->item(i)->text();
    QCOMPARE(texts.size(), 2 + 3 + 1); // sample tests, then checks, then the total; no secret test
    QCOMPARE(texts[0], QStringLiteral("✗ sample/n1 — λάθος έξοδος (γραμμή 2)"));
    QVERIFY(frm->results()->item(0)->toolTip().contains(QStringLiteral("wrong-output")));
    QVERIFY2(texts[2].startsWith(QStringLiteral("✗ Χρησιμοποιεί επανάληψη — Το άθροισμα")), qPrintable(texts[2]));
    QVERIFY(frm->results()->item(2)->toolTip().contains(QStringLiteral("(UsesLoop)")));
    QVERIFY(texts[3].startsWith(QStringLiteral("✓ Διαβάζει δεδομένα")));
    QCOMPARE(texts[5], QStringLiteral("Σύνολο: 0/3"));
    // The failed test's outputs side by side, the first differing line marked in both.
    frm->results()->setCurrentRow(1);
    QVERIFY(frm->expectedView()->isVisible());
    QVERIFY(frm->actualView()->isVisible());
    QCOMPARE(frm->expectedView()->toPlainText(), QStringLiteral("Δώσε N: >5\nΆθροισμα = 15\n"));
    QCOMPARE(frm->actualView()->toPlainText(), QStringLiteral("Δώσε N: >5\n"));
    QCOMPARE(frm->expectedView()->extraSelections().size(), 1);
    QCOMPARE(frm->expectedView()->extraSelections().first().cursor.block().text(), QStringLiteral("Άθροισμα = 15"));
    QCOMPARE(frm->actualView()->extraSelections().first().cursor.block().blockNumber(), 1);
    QCOMPARE(frm->diffLabel()->text(), QStringLiteral("Πρώτη διαφορά στη γραμμή 2."));
    QVERIFY(frm->diffLabel()->isVisible());
    frm->results()->setCurrentRow(3);
    QVERIFY(!frm->expectedView()->isVisible());
    QVERIFY(!frm->diffLabel()->isVisible());

    // The solution passes everything (the button does the same as F7).
    ed.window.load_FILE(QStringLiteral(BRENVO_EXERCISES "/sum_1_to_n/solution.brv"));
    QTest::mouseClick(frm->checkButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!commands->checker()->isRunning() && frm->results()->count() == 6, 20000);
    for (int i = 0; i < 5; ++i)
        QVERIFY2(frm->results()->item(i)->text().startsWith(QStringLiteral("✓")), qPrintable(frm->results()->item(i)->text()));
    QCOMPARE(frm->results()->item(5)->text(), QStringLiteral("Σύνολο: 3/3 — Όλα σωστά"));
}

void TestExerciseWindow::f7ShowsOutputBeforeInputRanOutAndHint()
{
    // A pack that hides expected outputs and gives a hint; the chart asks for a second number.
    QTemporaryDir dir;
    EditorWindow ed;
    QVERIFY(startCheckOfOneTest(ed, dir, "[pack]\nid = \"two\"\n[grading]\nshow_expected = \"none\"\n", "3\n", "n? >3\nd = 6\n",
                                "hint = \"Ένας αριθμός αρκεί.\"\n", "two.brv", "START;INPUT,n?,n;INPUT,m?,m;STOP", "1>2;2>3;3>4"));
    ExerciseCommands *commands = ed.window.exerciseCommands();
    frmExercise *frm = commands->exerciseWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!commands->checker()->isRunning() && frm->results()->count() == 2, 20000);
    QVERIFY2(frm->results()->item(0)->text().startsWith(QStringLiteral("✗ sample/a — ζητήθηκε περισσότερη είσοδος")),
             qPrintable(frm->results()->item(0)->text()));
    QVERIFY(frm->results()->item(0)->toolTip().contains(QStringLiteral("(input-exhausted)")));
    frm->results()->setCurrentRow(0);
    QVERIFY(frm->actualView()->isVisible());
    QVERIFY(!frm->expectedView()->isVisible());
    QCOMPARE(frm->actualView()->toPlainText(), QStringLiteral("n? >3\nm? >\n"));
    QVERIFY(frm->hintLabel()->isVisible());
    QCOMPARE(frm->hintLabel()->text(), QStringLiteral("Υπόδειξη: Ένας αριθμός αρκεί."));
    QCOMPARE(frm->results()->item(1)->text(), QStringLiteral("Σύνολο: 0/1"));
}

// Types a row into the grid's empty row r as a student does: the cell's editor, the text, Enter.
void typeRow(QTableWidget *grid, int r, const QStringList &cells)
{
    for (int c = 0; c < cells.size(); ++c) {
        if (cells.at(c).isEmpty())
            continue;
        grid->setCurrentCell(r, c);
        const QModelIndex cell = grid->model()->index(r, c);
        grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        QVERIFY(editor);
        // Greek letters have no key of QTest's: the text goes in as the input method would put it.
        editor->insert(cells.at(c));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
}

void TestExerciseWindow::traceGridTypedAndChecked()
{
    QTemporaryDir dir;
    EditorWindow ed;
    QVERIFY(QDir().mkpath(dir.filePath("pack/tests/sample")));
    QVERIFY(testing::writeFile(dir.filePath("pack/pack.toml"), "[pack]\nid = \"trace\"\ntitle = \"Πρόβλεψη\"\n"));
    QVERIFY(testing::writeFile(dir.filePath("pack/tests/sample/t.toml"), "kind = \"trace\"\nchart = \"given.brv\"\nview = \"full\"\n"));
    QVERIFY(testing::writeChart(dir.filePath("pack/given.brv"), "START;DEFINITION,s,0;ADD,s,5,s;STOP", "1>2;2>3;3>4"));
    ExerciseCommands *commands = ed.window.exerciseCommands();
    QVERIFY(commands->openPack(dir.filePath("pack")));
    frmExercise *frm = commands->exerciseWindow();
    QVERIFY(frm->traceTabs()->isVisible());
    QTableWidget *grid = frm->traceGrid(QStringLiteral("sample/t"));
    QVERIFY(grid);
    QStringList header;
    for (int c = 0; c < grid->columnCount(); ++c)
        header << grid->horizontalHeaderItem(c)->text();
    QCOMPARE(header, (QStringList{"Βήμα", "Σύμβολο", "s", "Συνθήκη", "Έξοδος"}));
    // The chart whose table is asked for is in the editor.
    QCOMPARE(ed.window.document().sTitle(), QStringLiteral("Πρόβλεψη"));
    frm->activateWindow();
    grid->setFocus();
    // The step numbers fill themselves in; a row is always left to type into.
    typeRow(grid, 0, {"", "Αρχή"});
    typeRow(grid, 1, {"", "s<-0", "0"});
    typeRow(grid, 2, {"", "s <- s + 5", "6"});
    typeRow(grid, 3, {"", "Τέλος", "5"});
    QCOMPARE(grid->item(2, 0)->text(), QStringLiteral("3"));
    QVERIFY(grid->rowCount() >= 5);
    commands->checkSolution();
    QTRY_VERIFY_WITH_TIMEOUT(!commands->checker()->isRunning() && frm->results()->count() == 2, 20000);
    QCOMPARE(frm->results()->item(0)->text(), QStringLiteral("✗ sample/t — λάθος έξοδος: Βήμα 3, στήλη s: αναμενόταν 5"));
    QCOMPARE(frm->results()->item(1)->text(), QStringLiteral("Σύνολο: 3/4"));
    QCOMPARE(grid->currentRow(), 2);
    QCOMPARE(grid->currentColumn(), 2);
    QCOMPARE(grid->item(2, 2)->background().color(), QColor(255, 214, 214));
    // A row left out is marked where it belongs.
    grid->item(2, 2)->setText(QStringLiteral("5"));
    const QString last = grid->item(3, 1)->text();
    for (int c = 0; c < grid->columnCount(); ++c)
        delete grid->takeItem(3, c);
    commands->checkSolution();
    QTRY_VERIFY_WITH_TIMEOUT(!commands->checker()->isRunning() && frm->results()->count() == 2, 20000);
    QVERIFY2(frm->results()->item(0)->text().endsWith(QStringLiteral("Βήμα 4: η γραμμή λείπει· ο πίνακας έχει 3 γραμμές, αναμένονταν 4.")),
             qPrintable(frm->results()->item(0)->text()));
    QCOMPARE(grid->currentRow(), 3);
    // Put right, it passes.
    typeRow(grid, 3, {"4", last, "5"});
    commands->checkSolution();
    QTRY_VERIFY_WITH_TIMEOUT(!commands->checker()->isRunning() && frm->results()->count() == 2, 20000);
    QCOMPARE(frm->results()->item(1)->text(), QStringLiteral("Σύνολο: 4/4 — Όλα σωστά"));
    QCOMPARE(grid->item(2, 2)->background(), QBrush());
}

void TestExerciseWindow::f7SelectsTheBlockWhereTheRunLeftTheSolution()
{
    // A teacher's pack with its solution; the chart starts the sum at 1 instead of 0.
    const QString sum = "START;INPUT,n?,n;DEFINITION,s,0;DEFINITION,i,1;INTERSECTION;IF_LESS_EQUAL,i,n;"
                        "ADD,s,i,s;ADD,i,1,i;OUTPUT,s =,s;STOP";
    const QString lines = "1>2;2>3;3>4;4>5;5>6;6>7:Ναι;7>8;8>5;6>9:Όχι;9>10";
    QTemporaryDir dir;
    EditorWindow ed;
    QVERIFY(QDir().mkpath(dir.filePath("pack")) && testing::writeChart(dir.filePath("pack/solution.brv"), sum, lines));
    QVERIFY(startCheckOfOneTest(ed, dir, "[pack]\nid = \"sum\"\n", "3\n", "n? >3\ns = 6\n", QByteArray(), "sum.brv",
                                QString(sum).replace("DEFINITION,s,0", "DEFINITION,s,1"), lines));
    ExerciseCommands *commands = ed.window.exerciseCommands();
    frmExercise *frm = commands->exerciseWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!commands->checker()->isRunning() && frm->results()->count() == 2, 20000);
    QVERIFY(frm->results()->item(0)->text().startsWith(QStringLiteral("✗ sample/a")));
    cBlock *wrong = ed.doc().theBlockCollection.item(QStringLiteral("id3"));
    QVERIFY(wrong && wrong->hasElement());
    QCOMPARE(ed.doc().iSelected(), wrong->elementIndex());
}

void TestExerciseWindow::escCancelsACheck()
{
    QTemporaryDir dir;
    EditorWindow ed;
    QVERIFY(startCheckOfOneTest(ed, dir, "[pack]\nid = \"endless\"\n[limits]\nsteps = 2000000000\ntime_ms = 600000\n", "", "x\n", "",
                                "loop.brv", "START;DEFINITION,n,0;INTERSECTION;ADD,n,1,n", "1>2;2>3;3>4;4>3"));
    ExerciseCommands *commands = ed.window.exerciseCommands();
    frmExercise *frm = commands->exerciseWindow();
    QVERIFY(commands->checker()->isRunning());
    QVERIFY(frm->progressBar()->isVisible());
    QVERIFY(!frm->checkButton()->isEnabled());
    // The window answers while the check runs.
    QTest::qWait(100);
    QVERIFY(commands->checker()->isRunning());
    frm->activateWindow();
    QTest::keyClick(frm, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!commands->checker()->isRunning(), 10000);
    QCOMPARE(frm->results()->count(), 1);
    QVERIFY(frm->results()->item(0)->text().contains(QStringLiteral("διακόπηκε")));
    QVERIFY(frm->checkButton()->isEnabled());
}

void TestExerciseWindow::doubleClickRunsWithTheTestsInput()
{
    EditorWindow ed;
    ExerciseCommands *commands = ed.window.exerciseCommands();
    QVERIFY(commands->openPack(QStringLiteral(BRENVO_EXERCISES "/sum_1_to_n")));
    frmExercise *frm = commands->exerciseWindow();
    commands->checkSolution();
    QTRY_VERIFY_WITH_TIMEOUT(!commands->checker()->isRunning() && frm->results()->count() > 0, 20000);
    // sample/n5 failed: a double click runs the start chart with "5" typed into the console.
    QListWidgetItem *n5 = frm->results()->item(1);
    QVERIFY(n5->text().startsWith(QStringLiteral("✗ sample/n5")));
    const QRect r = frm->results()->visualItemRect(n5);
    // As a user double-clicks: a press and release, then the second press as a double click.
    QTest::mouseClick(frm->results()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(frm->results()->viewport(), Qt::LeftButton, {}, r.center());
    QVERIFY(commands->typer()->isTyping() || ed.window.run()->isRunActive() || ed.window.run()->existingScreen());
    QTRY_VERIFY_WITH_TIMEOUT(!ed.window.run()->isRunActive() && !commands->typer()->isTyping(), 20000);
    frmScreen *screen = ed.window.run()->existingScreen();
    QVERIFY(screen);
    QString console;
    for (int i = 0; i < frmScreen::kLines; ++i)
        console += screen->lineBufferAt(i) + QLatin1Char('\n');
    QVERIFY2(console.contains(QStringLiteral("Δώσε N:")) && console.contains(QStringLiteral("5")), qPrintable(console));
}

// After F7 the canvas marks the blocks the sample tests ran, the block they never ran and the
// branch they never took (with its sentence as tool tip); the marks are no edit of the chart, and
// the next edit or run takes them away.
void TestExerciseWindow::f7MarksWhatTheTestsRanUntilTheNextEditOrRun()
{
    QTemporaryDir dir;
    EditorWindow ed;
    const QString blocks = "START;INPUT,x?,x;IF_GREATER,x,0;OUTPUT,θετικός;OUTPUT,όχι θετικός;STOP";
    const QString lines = "1>2;2>3;3>4:Ναι;3>5:Όχι;4>6;5>6";
    QVERIFY(startCheckOfOneTest(ed, dir, "[pack]\nid = \"sign\"\n", "5\n", "x? >5\nθετικός\n", QByteArray(), "sign.brv",
                                blocks, lines));
    ExerciseCommands *commands = ed.window.exerciseCommands();
    frmExercise *frm = commands->exerciseWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!commands->checker()->isRunning() && frm->results()->count() == 2, 20000);
    auto *marker = ed.window.findChild<CoverageMarker *>(QStringLiteral("coverageMarker"));
    QVERIFY(marker);
    const auto described = [marker] {
        QStringList out;
        for (const CoverageMarkItem *m : marker->marks()) {
            const char *kind = m->kind() == CoverageMarkItem::Kind::Ran ? "ran" : m->kind() == CoverageMarkItem::Kind::NotRun ? "not run" : "untaken";
            out << QStringLiteral("%1 %2%3").arg(QString::fromLatin1(kind), m->tag(),
                                                  m->kind() == CoverageMarkItem::Kind::Untaken ? (m->yes() ? " Ναι" : " Όχι") : "");
        }
        return out;
    };
    const QStringList expected{"ran id1", "ran id2", "ran id3", "ran id4", "not run id5", "ran id6", "untaken id3 Όχι"};
    QCOMPARE(described(), expected);
    for (const CoverageMarkItem *m : marker->marks()) {
        QCOMPARE(m->scene(), static_cast<QGraphicsScene *>(ed.window.scene()));
        QVERIFY(m->isVisible());
        if (m->kind() == CoverageMarkItem::Kind::Untaken)
            QCOMPARE(m->toolTip(), QStringLiteral("το \"Όχι\" του \"x > 0\" δεν δοκιμάστηκε ποτέ"));
        if (m->kind() == CoverageMarkItem::Kind::NotRun)
            QVERIFY2(m->toolTip().endsWith(QStringLiteral("δεν εκτελέστηκε ποτέ")), qPrintable(m->toolTip()));
    }
    // What the canvas shows under the untaken branch's middle is its mark.
    const CoverageMarkItem *untaken = marker->marks().back();
    const QPointF middle = untaken->boundingRect().center();
    bool found = false;
    for (QGraphicsItem *item : ed.window.scene()->items(middle))
        found = found || item == untaken;
    QVERIFY(found);
    // A view of the check, not an edit: nothing to undo, nothing to save.
    QVERIFY(!ed.doc().canUndo());
    QVERIFY(!ed.doc().bModified());

    // A run takes the marks away (and its end does not bring them back).
    ed.window.run()->runCommand(RunController::Source::Menu);
    QVERIFY(ed.window.run()->isRunActive());
    QVERIFY(marker->marks().empty());
    ed.window.run()->stopCommand(RunController::Source::Menu);
    QTRY_VERIFY_WITH_TIMEOUT(!ed.window.run()->isRunActive(), 20000);
    QVERIFY(marker->marks().empty());

    // Checked again, the marks come back; an edit (Ctrl+Right moves the selected block) takes
    // them away.
    commands->checkSolution();
    QTRY_VERIFY_WITH_TIMEOUT(!commands->checker()->isRunning() && !marker->marks().empty(), 20000);
    QCOMPARE(described(), expected);
    cBlock *shown = ed.doc().theBlockCollection.item(QStringLiteral("id4"));
    QVERIFY(shown);
    ed.select(shown);
    QCOMPARE(ed.doc().iSelected(), shown->elementIndex());
    const float left = shown->shapeLeft();
    QTest::keyClick(ed.window.canvas(), Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(shown->shapeLeft() > left);
    QVERIFY(ed.doc().canUndo());
    QVERIFY(marker->marks().empty());
    ed.doc().setModified(false);
}

QTEST_MAIN(TestExerciseWindow)
#include "tst_exercisewindow.moc"
