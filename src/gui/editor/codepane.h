// The code pane: a dock beside the canvas that shows the chart as ΓΛΩΣΣΑ, as the textbook's
// pseudo-code or as readable Python, read-only. It follows the edits of the chart (built from the
// document in memory, a little after the last change), highlights the statement of the block a
// run is at, selects a block on the canvas when its statement is clicked and highlights the
// statement of the selected block. Statements that stand for copied blocks, flags or a state
// variable are marked and say why in their tool tip.
#pragma once

#include "codegen/codewriter.h"
#include "shell/userchoices.h"

#include <QAccessible>
#include <QDockWidget>
#include <QHash>
#include <QTimer>
#include <functional>

class QComboBox;
class QPlainTextEdit;

namespace brenvo {

class Document;
class RunController;
class cBlock;

class CodePane : public QDockWidget
{
    Q_OBJECT
public:
    // How long after a change of the chart the code is written again: the text is never more
    // than this plus one build behind, and a burst of changes (a drag) costs one build.
    static constexpr int kFollowMs = 150;
    // The key of the language choice among the user's choices.
    static const QString kLanguageKey;

    // Follows doc; the language choice is kept in `choices`.
    CodePane(Document &doc, UserChoices choices, QWidget *parent = nullptr);

    // Follows the run: the statement of the block it frames is highlighted and kept in view, and
    // announced to screen readers while the run steps.
    void followRun(RunController &run);

    CodeWriter::Language language() const { return m_language; }
    // Shows the code in `language` and keeps the choice.
    void setLanguage(CodeWriter::Language language);

    QPlainTextEdit *view() const { return m_view; }
    QComboBox *languageBox() const { return m_languageBox; }
    // The timer that writes the code again after a change (tests fire it themselves).
    QTimer &followTimer() { return m_follow; }
    // Does at once what the follow timer does when it fires, if it is running (tests drive the
    // timer so, without waiting for it).
    void flushFollow();
    // Writes the code of the chart as it stands now.
    void rebuild();
    // The code shown and what each of its lines stands for.
    const CodeText &code() const { return m_code; }

    // The line of the statement a run is at, -1 when none.
    int runLine() const { return m_runLine; }
    // The line of the statement of the selected block, -1 when none.
    int selectedLine() const { return m_selectedLine; }
    // The first line of the statement of block `tag` of chart `chart`, -1 when none.
    int lineOf(int chart, const QString &tag) const;
    // The block tag line `line` stands for in the chart being edited, empty when none.
    QString tagAt(int line) const;
    // Why line `line` is marked (its tool tip), empty for a plain statement.
    QString reasonAt(int line) const;
    // Highlights the statement of the block the run is at (nullptr: none).
    void showRunBlock(const cBlock *block);

    // Also hands every accessibility event sent to `observer` (tests watch them where no
    // assistive tool runs).
    using Observer = std::function<void(QAccessibleEvent *)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }

signals:
    // A statement of the chart being edited was clicked: its block is to be selected.
    void blockChosen(const QString &tag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A change of the chart: the code is written again soon.
    void chartChanged();
    void followTimeout();
    void selectionChanged();
    // The chart of the program whose file the document holds now (a run may be in a called chart).
    int currentChart() const;
    // Marks, the selected statement and the run's statement as extra selections of the view.
    void updateHighlights();
    // Scrolls so that `line` shows, unless it does.
    void keepInView(int line);
    void announce(int line);
    void deliver(QAccessibleEvent *event);

    Document &m_doc;                 // the chart shown
    UserChoices m_choices;           // where the language choice is kept
    RunController *m_run = nullptr;  // the run followed, when any
    QComboBox *m_languageBox;        // cboCodeLanguage
    QPlainTextEdit *m_view;          // txtCode
    QTimer m_follow;                 // writes the code again after a change
    CodeWriter::Language m_language = CodeWriter::Language::Glossa;
    CodeText m_code;                 // the text shown
    QStringList m_chartPaths;        // per chart of the program: its absolute path
    QStringList m_lineTags;          // per line: the tag of its block, empty for none
    QHash<QString, int> m_lineByBlock; // chart index + '/' + tag -> first line
    bool m_stale = true;             // the chart changed since the code was last written
    bool m_runActive = false;        // a run is under way: the document may hold a called chart
    int m_runLine = -1;
    int m_selectedLine = -1;
    Observer m_observer;             // tests' view of accessibility events
};

} // namespace brenvo
