// The exercise window.
#include "exercise/frmexercise.h"

#include "grading/jsontext.h"
#include "grading/structurerule.h"
#include "grading/teststatusname.h"
#include "services/windowplacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace brenvo {

namespace {

// Item data: the test's name, or empty for a check.
constexpr int kTestNameRole = Qt::UserRole;

// Marks the 1-based line of a view (none for 0) and scrolls it into sight.
void markLine(QPlainTextEdit *view, int line)
{
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = line > 0 ? view->document()->findBlockByNumber(line - 1) : QTextBlock();
    if (block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(QColor(255, 214, 214));
        // Without this only selected characters would be coloured, and the cursor here selects
        // none. An empty line gets its colour across the view too.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
        // The view scrolls to its own text cursor, so the cursor has to move to the line first.
        view->setTextCursor(mark.cursor);
        view->ensureCursorVisible();
    }
    // Set even when empty: that takes away the mark left by the test shown before.
    view->setExtraSelections(marks);
}

} // namespace

// Builds all the widgets once; setPack fills them for a pack, and showDetails shows or hides the
// output views, the difference and the hint. The window starts no check and runs no chart: it only
// emits requests, and learns of a check through checkStarted, setProgress and showResult.
frmExercise::frmExercise(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmExercise"));
    setWindowTitle(QStringLiteral("Άσκηση"));
    m_statement = new QTextBrowser(this);
    m_statement->setObjectName(QStringLiteral("txtStatement"));
    // A web link in the statement is not handed to the system's browser.
    m_statement->setOpenExternalLinks(false);
    m_check = new QPushButton(QStringLiteral("Έλεγχος λύσης"), this);
    m_check->setObjectName(QStringLiteral("cmdCheck"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgCheck"));
    m_progress->setTextVisible(false);
    m_progress->setVisible(false);
    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("lstResults"));
    m_lblExpected = new QLabel(QStringLiteral("Αναμενόμενη έξοδος"), this);
    m_lblExpected->setObjectName(QStringLiteral("lblExpected"));
    m_lblActual = new QLabel(QStringLiteral("Έξοδος του διαγράμματος"), this);
    m_lblActual->setObjectName(QStringLiteral("lblActual"));
    m_expected = new QPlainTextEdit(this);
    m_expected->setObjectName(QStringLiteral("txtExpected"));
    m_actual = new QPlainTextEdit(this);
    m_actual->setObjectName(QStringLiteral("txtActual"));
    for (QPlainTextEdit *e : {m_expected, m_actual}) {
        e->setReadOnly(true);
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    m_diff = new QLabel(this);
    m_diff->setObjectName(QStringLiteral("lblDiff"));
    m_diff->setWordWrap(true);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setWordWrap(true);

    // Two columns: the button row, the results, the difference and the hint span both, while the
    // expected and the actual output stand side by side under their labels. A hidden pair leaves
    // its room to the other.
    auto *bottom = new QWidget(this);
    auto *grid = new QGridLayout(bottom);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_check);
    buttons->addWidget(m_progress, 1);
    grid->addLayout(buttons, 0, 0, 1, 2);
    grid->addWidget(m_results, 1, 0, 1, 2);
    grid->addWidget(m_lblExpected, 2, 0);
    grid->addWidget(m_lblActual, 2, 1);
    grid->addWidget(m_expected, 3, 0);
    grid->addWidget(m_actual, 3, 1);
    grid->addWidget(m_diff, 4, 0, 1, 2);
    grid->addWidget(m_hint, 5, 0, 1, 2);
    m_traceTabs = new QTabWidget(this);
    m_traceTabs->setObjectName(QStringLiteral("tabTraces"));
    m_traceTabs->setVisible(false);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_statement);
    split->addWidget(m_traceTabs);
    split->addWidget(bottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);
    resize(460, 640);
    // Beside the editor, within its screen.
    WindowPlacement::besideOwner(this);

    connect(m_check, &QPushButton::clicked, this, &frmExercise::checkRequested);
    // Clearing the list also comes here, with nullptr, which empties the details.
    connect(m_results, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) { showDetails(item); });
    // The lines of checks, the total and the cancelled notice carry no test name, so testNamed
    // gives nullptr and a double click on them does nothing. A passed test is not run either.
    connect(m_results, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const PackTest *test = testNamed(item->data(kTestNameRole).toString());
        if (!test)
            return;
        for (const TestResult &t : m_result.tests)
            if (t.name == test->name && t.status != TestStatus::Pass)
                emit runTestRequested(test->input);
    });
    showDetails(nullptr);
}

void frmExercise::setPack(std::shared_ptr<const ExercisePack> pack, const QString &imageFolder)
{
    // The pack is replaced before anything that reads it: the statement, makeTraceGrids and,
    // through testNamed, showDetails. A null pack leaves an empty statement, no grids and the
    // window title as it was.
    m_pack = std::move(pack);
    m_result = SubmissionResult();
    m_results->clear();
    // Set before the text, whose relative picture names are looked up there.
    m_statement->setSearchPaths({imageFolder});
    m_statement->setMarkdown(m_pack ? m_pack->statement() : QString());
    if (m_pack)
        setWindowTitle(QStringLiteral("Άσκηση: ") + (m_pack->title().isEmpty() ? m_pack->id() : m_pack->title()));
    makeTraceGrids();
    showDetails(nullptr);
}

void frmExercise::makeTraceGrids()
{
    // Clearing the tabs takes the pages out without deleting them, so the grids are deleted one by
    // one below. They go through deleteLater, as one may still be handling an event; a queued call
    // aimed at a grid is dropped with it.
    m_traceTabs->clear();
    for (auto &g : m_grids)
        g.second->deleteLater();
    m_grids.clear();
    m_traces.reset();
    if (!m_pack || m_pack->traceTestCount() == 0) {
        m_traceTabs->setVisible(false);
        return;
    }
    // The columns come from the chart's own trace: the pack's charts are small, and their runs
    // stay within the pack's limits.
    m_traces = std::make_shared<const TraceGrader>(*m_pack);
    // A secret trace test gets no grid, and so no table in traceTables.
    for (const PackTest &t : m_pack->tests()) {
        if (!t.trace || t.secret)
            continue;
        const TraceExpectation &e = m_traces->expected(t);
        // Five rows to begin with; the handler below adds more as the last one is filled.
        auto *grid = new QTableWidget(5, int(e.header.size()), m_traceTabs);
        grid->setObjectName(QStringLiteral("grdTrace_") + t.baseName());
        grid->setHorizontalHeaderLabels(e.header);
        grid->setToolTip(e.fault.isEmpty() ? QStringLiteral("Γράψτε μια γραμμή για κάθε βήμα της εκτέλεσης· F7 ελέγχει τον πίνακα.")
                                           : e.fault);
        connect(grid, &QTableWidget::itemChanged, this, [grid](QTableWidgetItem *item) {
            if (item->text().trimmed().isEmpty())
                return;
            // Row and column are read now, since the item may be gone when the queued call runs.
            // Text in the fifth row (row 4) puts "5" in its first cell and adds row 5. Filling
            // that first cell brings a change of its own, but by then row 4 is no longer the last,
            // so no second row is added. A first cell that already has an item, even a blank one,
            // keeps it.
            const int row = item->row();
            const bool number = item->column() != 0;
            // After the editor has let go of the cell: the grid is not changed under it.
            QMetaObject::invokeMethod(grid, [grid, row, number] {
                // The step's number is the row's own unless typed otherwise.
                if (number && row < grid->rowCount() && !grid->item(row, 0))
                    grid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
                // There is always an empty row to type into.
                if (row == grid->rowCount() - 1)
                    grid->insertRow(grid->rowCount());
            }, Qt::QueuedConnection);
        });
        m_traceTabs->addTab(grid, QStringLiteral("Πίνακας τιμών: ") + t.baseName());
        // Kept under the full test name, which testNamed and traceTables go by; the tab shows the
        // base name.
        m_grids.emplace_back(t.name, grid);
    }
    // Stays hidden when no test gave a grid, as with secret trace tests alone.
    m_traceTabs->setVisible(!m_grids.empty());
}

// The grids are made anew by each setPack, so the pointer is not to be kept beyond the next one.
QTableWidget *frmExercise::traceGrid(const QString &testName) const
{
    for (const auto &g : m_grids)
        if (g.first == testName)
            return g.second;
    return nullptr;
}

// Grid row r lands at index r + 1, after the header. Blank rows are included, also the empty one
// at the end, and a cell never typed in gives an empty string.
std::map<QString, std::vector<QStringList>> frmExercise::traceTables() const
{
    std::map<QString, std::vector<QStringList>> tables;
    for (const auto &g : m_grids) {
        const QTableWidget *grid = g.second;
        std::vector<QStringList> rows;
        QStringList header;
        for (int c = 0; c < grid->columnCount(); ++c)
            header << grid->horizontalHeaderItem(c)->text();
        rows.push_back(header);
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < grid->columnCount(); ++c)
                row << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
            rows.push_back(row);
        }
        tables[g.first] = rows;
    }
    return tables;
}

// Grades the grids again with the window's own TraceGrader, since the place to mark is a row and
// column of the grid. Each grid gets at most one mark.
void frmExercise::markTraceGrids()
{
    for (const auto &g : m_grids) {
        QTableWidget *grid = g.second;
        // Old marks go first, before any of the exits below, so that a table now right loses the
        // mark of the check before.
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QTableWidgetItem *item = grid->item(r, c))
                    item->setBackground(QBrush());
        const PackTest *test = testNamed(g.first);
        if (!test || !m_traces)
            continue;
        const TraceVerdict v = TraceGrader::compare(m_traces->expected(*test), traceTables()[g.first], test->compare);
        if (v.wrongRow < 0)
            continue;
        // Blank rows are skipped by the check: the wrong row is the wrongRow-th one with text.
        // A missing row is marked where it would be typed: the row after the last one written.
        int row = -1, afterLast = 0;
        // With text in rows 0, 2 and 3 and a wrongRow of 1, seen reaches 1 at row 2, which is
        // marked. With a wrongRow of 3 the loop runs out, afterLast is 4, and row 4 is marked if
        // the grid has it.
        for (int r = 0, seen = -1; r < grid->rowCount() && row < 0; ++r) {
            bool blank = true;
            for (int c = 0; c < grid->columnCount() && blank; ++c)
                blank = !grid->item(r, c) || grid->item(r, c)->text().trimmed().isEmpty();
            if (!blank) {
                afterLast = r + 1;
                if (++seen == v.wrongRow)
                    row = r;
            }
        }
        // Held to the last row when the rows with text reach the end of the grid.
        if (row < 0)
            row = std::min(afterLast, grid->rowCount() - 1);
        // Still negative only for a grid without rows.
        if (row < 0)
            continue;
        // A wrongColumn below 0 falls to the first column, one past the end to the last.
        const int column = std::max(0, std::min(v.wrongColumn, grid->columnCount() - 1));
        QTableWidgetItem *item = grid->item(row, column);
        // A cell never typed in has no item to colour. The new one is put in with the grid's
        // signals blocked, so that it does not pass for something typed.
        if (!item) {
            const QSignalBlocker quiet(grid);
            item = new QTableWidgetItem;
            grid->setItem(row, column, item);
        }
        item->setBackground(QColor(255, 214, 214));
        grid->setCurrentCell(row, column);
        grid->scrollToItem(item);
    }
}

void frmExercise::checkStarted()
{
    m_results->clear();
    // The disabled button also stands for a running check: keyPressEvent cancels on Esc only while
    // it is disabled. showResult has to enable it again, after a cancelled check too.
    m_check->setEnabled(false);
    // An empty bar until the first progress comes; a range of 0 to 0 would show a busy bar
    // instead.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setVisible(true);
    showDetails(nullptr);
}

void frmExercise::setProgress(int done, int total)
{
    // The range goes first: the bar ignores a value outside it, so 3 of 8 would be lost while the
    // range is still 0 to 1.
    m_progress->setRange(0, total);
    m_progress->setValue(done);
}

void frmExercise::showResult(const SubmissionResult &result, bool cancelled)
{
    // Kept for showDetails and the double click, which look up a selected test's result here by
    // name.
    m_result = result;
    m_check->setEnabled(true);
    m_progress->setVisible(false);
    m_results->clear();
    if (cancelled) {
        m_results->addItem(QStringLiteral("Ο έλεγχος διακόπηκε."));
        return;
    }
    bool all = true;
    // Greek in the list; the ids results files use (status, rule) in the tool tips.
    for (const TestResult &t : result.tests) {
        const bool ok = t.status == TestStatus::Pass;
        all = all && ok;
        QString text = (ok ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) + t.name;
        if (!ok) {
            text += QStringLiteral(" — ") + TestStatusName::greek(t.status);
            // A wrong output with a known line gives the line number. Otherwise the message is
            // added, except for a wrong output that was compared, which shows its difference in
            // the details.
            if (t.status == TestStatus::WrongOutput && t.diffLine > 0)
                text += QStringLiteral(" (γραμμή %1)").arg(t.diffLine);
            else if (!t.message.isEmpty() && (t.status != TestStatus::WrongOutput || !t.compared))
                text += QStringLiteral(": ") + t.message;
        }
        auto *item = new QListWidgetItem(text, m_results);
        // The name ties the line to its test; the lines made for checks below go without it and so
        // have no details.
        item->setData(kTestNameRole, t.name);
        item->setToolTip(text + QStringLiteral("\n(") + TestStatusName::of(t.status) + QLatin1Char(')'));
    }
    for (const CheckResult &c : result.checks) {
        all = all && c.passed;
        QString text = (c.passed ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) + StructureRule::describe(c.rule);
        if (!c.passed)
            text += QStringLiteral(" — ") + c.message;
        auto *item = new QListWidgetItem(text, m_results);
        item->setToolTip(text + QStringLiteral("\n(") + c.rule + QLatin1Char(')'));
    }
    markTraceGrids();
    QString total = QStringLiteral("Σύνολο: %1/%2").arg(JsonText::number(result.score), JsonText::number(result.maxScore));
    if (all)
        total += QStringLiteral(" — Όλα σωστά");
    auto *item = new QListWidgetItem(total, m_results);
    item->setToolTip(total);
}

// The pointer leads into the pack's own tests, so it holds only while m_pack keeps that pack. An
// empty name, an unknown one or no pack gives nullptr.
const PackTest *frmExercise::testNamed(const QString &name) const
{
    if (!m_pack || name.isEmpty())
        return nullptr;
    for (const PackTest &t : m_pack->tests())
        if (t.name == name)
            return &t;
    return nullptr;
}

// Called with nullptr to clear the details. A line without a test, a passed test and a test
// without a result end the same way, with everything hidden.
void frmExercise::showDetails(QListWidgetItem *item)
{
    const PackTest *test = item ? testNamed(item->data(kTestNameRole).toString()) : nullptr;
    const TestResult *result = nullptr;
    if (test)
        for (const TestResult &t : m_result.tests)
            if (t.name == test->name)
                result = &t;
    const bool failed = result && result->status != TestStatus::Pass;
    // A failed test that ran shows the output it printed (also before a run ended early) and,
    // where the pack shows them, the expected output, the first differing line marked in both.
    const bool showActual = failed && result->compared;
    // m_pack is not null here: showActual needs a test, and testNamed finds one only in a pack.
    const bool showExpected = showActual && m_pack->showExpected();
    for (QWidget *w : std::initializer_list<QWidget *>{m_lblExpected, m_expected})
        w->setVisible(showExpected);
    for (QWidget *w : std::initializer_list<QWidget *>{m_lblActual, m_actual})
        w->setVisible(showActual);
    if (showActual) {
        const bool pattern = test->compare.mode == CompareOptions::Mode::Regex;
        m_lblExpected->setText(pattern ? QStringLiteral("Αναμενόμενη έξοδος (μοτίβο RE2)") : QStringLiteral("Αναμενόμενη έξοδος"));
        m_expected->setPlainText(test->expected);
        m_actual->setPlainText(result->output);
        // A pattern's lines need not match the output's one for one, so the line number is marked
        // only in the output.
        markLine(m_expected, pattern ? 0 : result->diffLine);
        markLine(m_actual, result->diffLine);
    }
    const QString diff = showActual && result->diffLine > 0
        ? QStringLiteral("Πρώτη διαφορά στη γραμμή %1.").arg(result->diffLine)
        : QString();
    m_diff->setText(diff);
    m_diff->setVisible(!diff.isEmpty());
    // The hint needs only a failure: it shows also for a test whose output was not compared.
    const QString hint = failed && !test->hint.isEmpty() ? QStringLiteral("Υπόδειξη: ") + test->hint : QString();
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
}

void frmExercise::keyPressEvent(QKeyEvent *event)
{
    // Only asks for the cancel; the button and the bar change back when showResult is called.
    // Without a running check Esc is left to the base class like other keys.
    if (event->key() == Qt::Key_Escape && !m_check->isEnabled()) {
        emit cancelRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brenvo
