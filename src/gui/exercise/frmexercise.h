// The exercise window beside the editor: the pack's statement (Markdown rendered by Qt), the
// "Έλεγχος λύσης" button with its progress bar, and the results of the last check: a ✓ or ✗ per
// sample test (its status in Greek and message) and per check (what it asks in Greek), the ids in
// the tool tips, then the total («Όλα σωστά» when everything passed); for the selected failed
// test the output it printed beside the expected output (where the pack shows expected outputs),
// the first differing line marked, and its hint. For each sample trace test («πίνακας τιμών») a
// tab holds an editable grid with the table's columns, in which the student types the rows; the
// check grades them and marks the first wrong cell.
#pragma once

#include "grading/exercisepack.h"
#include "grading/submissionresult.h"
#include "grading/tracegrader.h"

#include <QWidget>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTextBrowser;

namespace brenvo {

class frmExercise : public QWidget
{
    Q_OBJECT
public:
    explicit frmExercise(QWidget *parent = nullptr);

    // Shows the pack's statement (pictures are looked up in imageFolder) and forgets old results.
    void setPack(std::shared_ptr<const ExercisePack> pack, const QString &imageFolder);
    // A check started: progress shown, button disabled.
    void checkStarted();
    void setProgress(int done, int total);
    // Lists the results of a finished check (a cancelled one says so).
    void showResult(const SubmissionResult &result, bool cancelled);

    QTextBrowser *statement() const { return m_statement; }
    QListWidget *results() const { return m_results; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *checkButton() const { return m_check; }
    QPlainTextEdit *expectedView() const { return m_expected; }
    QPlainTextEdit *actualView() const { return m_actual; }
    QLabel *hintLabel() const { return m_hint; }
    QLabel *diffLabel() const { return m_diff; }
    // The tabs of the trace tests' grids (hidden when the pack has none).
    QTabWidget *traceTabs() const { return m_traceTabs; }
    // The grid of a sample trace test (nullptr: none).
    QTableWidget *traceGrid(const QString &testName) const;
    // The tables typed so far, by test name: the header row, then each row of the grid.
    std::map<QString, std::vector<QStringList>> traceTables() const;

signals:
    // The button was pressed.
    void checkRequested();
    // Esc while a check runs.
    void cancelRequested();
    // A failed test was double-clicked: run the chart with this input in the editor.
    void runTestRequested(const QString &input);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showDetails(QListWidgetItem *item);
    // Makes a grid for each sample trace test of the pack.
    void makeTraceGrids();
    // Marks the first wrong cell of each trace test's grid after a check.
    void markTraceGrids();
    const PackTest *testNamed(const QString &name) const;

    std::shared_ptr<const ExercisePack> m_pack;
    SubmissionResult m_result;
    QTextBrowser *m_statement;
    QPushButton *m_check;
    QProgressBar *m_progress;
    QListWidget *m_results;
    QLabel *m_lblExpected;
    QLabel *m_lblActual;
    QPlainTextEdit *m_expected;
    QPlainTextEdit *m_actual;
    QLabel *m_diff; // the first differing line of the selected test
    QLabel *m_hint;
    QTabWidget *m_traceTabs;
    std::shared_ptr<const TraceGrader> m_traces;          // the trace tests' expected tables
    std::vector<std::pair<QString, QTableWidget *>> m_grids; // by test name, in the pack's order
};

} // namespace brenvo
