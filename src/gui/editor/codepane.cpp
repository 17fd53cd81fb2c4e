// Code pane.
#include "editor/codepane.h"

#include "codegen/chartprogram.h"
#include "codegen/codeprogram.h"
#include "model/cblock.h"
#include "project/document.h"
#include "project/pathutil.h"
#include "run/runcontroller.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>
#include <QVBoxLayout>
#include <functional>

namespace brenvo {

const QString CodePane::kLanguageKey = QStringLiteral("CodePane/Language");

namespace {

// The languages in the order of the pane's list, with the words the choice is kept as.
struct LanguageEntry {
    CodeWriter::Language language;
    const char *caption;
    const char *key;
};
constexpr LanguageEntry kLanguages[] = {
    {CodeWriter::Language::Glossa, "ΓΛΩΣΣΑ", "glossa"},
    {CodeWriter::Language::Pseudocode, "Ψευδοκώδικας", "pseudocode"},
    {CodeWriter::Language::Python, "Python", "python"},
};

int languageIndex(CodeWriter::Language language)
{
    for (int i = 0; i < int(std::size(kLanguages)); ++i)
        if (kLanguages[i].language == language)
            return i;
    return 0;
}

// Why a marked statement is not a plain picture of its block.
QString markReason(CodeStatement::Mark mark)
{
    switch (mark) {
    case CodeStatement::Mark::Copied:
        return QCoreApplication::translate("frmMain", "Αντίγραφο: τα μπλοκ αυτά γράφονται και εδώ, ώστε ο κώδικας να φωλιάζει.");
    case CodeStatement::Mark::Flag:
        return QCoreApplication::translate("frmMain", "Σημαία: στέκεται για την έξοδο από βρόχο ή από το διάγραμμα πριν από το τέλος του.");
    case CodeStatement::Mark::State:
        return QCoreApplication::translate("frmMain", "Μεταβλητή κατάστασης: οι γραμμές του διαγράμματος εδώ δεν φωλιάζουν.");
    case CodeStatement::Mark::Fallback:
        return QCoreApplication::translate("frmMain", "Η γλώσσα δεν μπορεί να το πει ακριβώς: γράφεται όσο πιο κοντά γίνεται.");
    case CodeStatement::Mark::None:
        break;
    }
    return QString();
}

QString blockKey(int chart, const QString &tag)
{
    return QString::number(chart) + QLatin1Char('/') + tag;
}

// An untitled chart is written as if saved under this name in its base folder.
const QString kUntitledName = QStringLiteral("Διάγραμμα.brv");

} // namespace

CodePane::CodePane(Document &doc, UserChoices choices, QWidget *parent)
    : QDockWidget(QStringLiteral("Κώδικας"), parent)
    , m_doc(doc)
    , m_choices(std::move(choices))
{
    setObjectName(QStringLiteral("dockCode"));
    auto *contents = new QWidget(this);
    contents->setObjectName(QStringLiteral("codeContents"));
    auto *layout = new QVBoxLayout(contents);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto *label = new QLabel(QStringLiteral("Γλώσσα:"), contents);
    label->setObjectName(QStringLiteral("lblCodeLanguage"));
    m_languageBox = new QComboBox(contents);
    m_languageBox->setObjectName(QStringLiteral("cboCodeLanguage"));
    m_languageBox->setToolTip(QStringLiteral("Η γλώσσα του κώδικα"));
    for (const LanguageEntry &e : kLanguages)
        m_languageBox->addItem(QString::fromUtf8(e.caption));
    label->setBuddy(m_languageBox);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_languageBox, 1);
    layout->addLayout(row);

    m_view = new QPlainTextEdit(contents);
    m_view->setObjectName(QStringLiteral("txtCode"));
    // Read-only, but a student selects, walks with the keys and copies (Ctrl+C) as in any text.
    m_view->setReadOnly(true);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view->setUndoRedoEnabled(false);
    m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_view->setAccessibleName(QStringLiteral("Κώδικας"));
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->viewport()->setMouseTracking(true);
    layout->addWidget(m_view, 1);
    setWidget(contents);

    // The choice kept from the last start.
    const QString kept = m_choices.value(kLanguageKey);
    for (const LanguageEntry &e : kLanguages)
        if (kept == QLatin1String(e.key))
            m_language = e.language;
    m_languageBox->setCurrentIndex(languageIndex(m_language));
    connect(m_languageBox, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index >= 0 && index < int(std::size(kLanguages)))
            setLanguage(kLanguages[index].language);
    });

    m_follow.setSingleShot(true);
    m_follow.setInterval(kFollowMs);
    connect(&m_follow, &QTimer::timeout, this, &CodePane::followTimeout);
    // Every edit passes through the history; a load, a run's return of the editor's chart and
    // Save As (another name, another folder for the charts called) do not always.
    connect(&doc, &Document::historyChanged, this, &CodePane::chartChanged);
    connect(&doc, &Document::captionChanged, this, &CodePane::chartChanged);
    connect(&doc.chart(), &Chart::contentsReplaced, this, &CodePane::chartChanged);
    connect(&doc.theBlockCollection, &Block_Collection::cleared, this, &CodePane::chartChanged);
    connect(&doc.theBlockCollection, &Block_Collection::blockAdded, this, &CodePane::chartChanged);
    connect(&doc, &Document::selectionChanged, this, &CodePane::selectionChanged);
}

void CodePane::followRun(RunController &run)
{
    m_run = &run;
    connect(&run, &RunController::frameBlock, this, &CodePane::showRunBlock);
    connect(&run, &RunController::runBegan, this, [this] { m_runActive = true; });
    connect(&run, &RunController::runEnded, this, [this] {
        m_runActive = false;
        showRunBlock(nullptr);
        chartChanged();
    });
}

void CodePane::setLanguage(CodeWriter::Language language)
{
    m_languageBox->setCurrentIndex(languageIndex(language));
    if (language == m_language && !m_code.lines.empty())
        return;
    m_language = language;
    m_choices.setValue(kLanguageKey, QLatin1String(kLanguages[languageIndex(language)].key));
    rebuild();
}

void CodePane::chartChanged()
{
    m_stale = true;
    // Started, not restarted: a burst of changes is written once, never later than kFollowMs.
    if (!m_follow.isActive())
        m_follow.start();
}

void CodePane::followTimeout()
{
    // Nothing is written for a hidden pane, nor while a run holds a called chart in the document.
    if (m_stale && isVisible() && !m_runActive)
        rebuild();
}

void CodePane::flushFollow()
{
    if (!m_follow.isActive())
        return;
    m_follow.stop();
    followTimeout();
}

void CodePane::showEvent(QShowEvent *event)
{
    QDockWidget::showEvent(event);
    if (m_stale && !m_runActive)
        rebuild();
}

void CodePane::rebuild()
{
    m_stale = false;
    QString path = m_doc.sCurrentFile();
    if (path.isEmpty())
        path = m_doc.sBaseFolder() + kUntitledName;
    ChartProgram program;
    program.load(m_doc, path);
    m_chartPaths.clear();
    for (const ProgramChart &c : program.charts())
        m_chartPaths << c.path;
    const CodeProgram code = CodeProgram::build(program);
    m_code = CodeWriter::write(code, m_language);

    m_lineTags.clear();
    m_lineByBlock.clear();
    for (int i = 0; i < int(m_code.lines.size()); ++i) {
        const CodeLine &l = m_code.lines[size_t(i)];
        QString tag;
        if (l.chart >= 0 && l.block >= 0 && size_t(l.chart) < program.charts().size()) {
            const FlowGraph &g = program.charts()[size_t(l.chart)].graph;
            if (l.block < g.size())
                tag = g.node(l.block).tag;
        }
        m_lineTags << (l.chart == 0 ? tag : QString());
        // The first line of a block is its statement; a copy comes second unless only copies exist.
        if (!tag.isEmpty()) {
            const QString key = blockKey(l.chart, tag);
            auto it = m_lineByBlock.find(key);
            if (it == m_lineByBlock.end())
                m_lineByBlock.insert(key, i);
            else if (m_code.lines[size_t(*it)].mark == CodeStatement::Mark::Copied && l.mark != CodeStatement::Mark::Copied)
                *it = i;
        }
    }

    // Blocks a statement stands for beside its own (a counting loop's start and step, the further
    // tests of a joined condition) are shown at its line.
    const auto tagOf = [&program](int chart, int node) {
        const FlowGraph &g = program.charts()[size_t(chart)].graph;
        return node >= 0 && node < g.size() ? g.node(node).tag : QString();
    };
    const std::function<void(int, const CodeStatements &)> walk = [&](int chart, const CodeStatements &body) {
        for (const CodeStatement &st : body) {
            const int line = st.block >= 0 ? lineOf(chart, tagOf(chart, st.block)) : -1;
            if (line >= 0)
                for (int also : st.alsoBlocks) {
                    const QString tag = tagOf(chart, also);
                    if (!tag.isEmpty() && !m_lineByBlock.contains(blockKey(chart, tag)))
                        m_lineByBlock.insert(blockKey(chart, tag), line);
                }
            for (const CodeStatements &inner : st.bodies)
                walk(chart, inner);
        }
    };
    for (const CodeSubprogram &sub : code.subprograms())
        if (sub.chart >= 0 && size_t(sub.chart) < program.charts().size())
            walk(sub.chart, sub.body);

    // The text changes, the place the student reads at stays.
    const int scroll = m_view->verticalScrollBar()->value();
    QString text = m_code.text;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_view->setPlainText(text);
    m_view->verticalScrollBar()->setValue(scroll);
    m_runLine = -1;
    m_selectedLine = -1;
    selectionChanged();
    updateHighlights();
}

int CodePane::lineOf(int chart, const QString &tag) const
{
    return m_lineByBlock.value(blockKey(chart, tag), -1);
}

QString CodePane::tagAt(int line) const
{
    return line >= 0 && line < m_lineTags.size() ? m_lineTags[line] : QString();
}

QString CodePane::reasonAt(int line) const
{
    if (line < 0 || line >= int(m_code.lines.size()))
        return QString();
    const CodeLine &l = m_code.lines[size_t(line)];
    QString tip = markReason(l.mark);
    if (!tip.isEmpty() && !l.why.isEmpty())
        tip += QLatin1Char('\n') + l.why;
    return tip;
}

int CodePane::currentChart() const
{
    const QString file = m_doc.sCurrentFile();
    if (file.isEmpty())
        return 0;
    const int at = m_chartPaths.indexOf(QFileInfo(file).absoluteFilePath());
    return at < 0 ? 0 : at;
}

void CodePane::showRunBlock(const cBlock *block)
{
    const int line = block ? lineOf(currentChart(), block->TagID()) : -1;
    if (line == m_runLine)
        return;
    m_runLine = line;
    updateHighlights();
    if (line < 0)
        return;
    keepInView(line);
    // A screen reader says the statement while the run steps; a fast run would only chatter.
    if (m_run && (m_run->delay() == RunController::kStepMode || m_run->pauseChecked()))
        announce(line);
}

void CodePane::selectionChanged()
{
    if (m_runActive)
        return;
    const QString tag = m_doc.blockTagAt(m_doc.iSelected());
    const int line = tag.isEmpty() ? -1 : lineOf(0, tag);
    if (line == m_selectedLine)
        return;
    m_selectedLine = line;
    updateHighlights();
    if (line >= 0)
        keepInView(line);
}

void CodePane::updateHighlights()
{
    QList<QTextEdit::ExtraSelection> all;
    auto add = [this, &all](int line, const QColor &colour) {
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(m_view->document()->findBlockByNumber(line));
        s.format.setBackground(colour);
        s.format.setProperty(QTextFormat::FullWidthSelection, true);
        all << s;
    };
    for (int i = 0; i < int(m_code.lines.size()); ++i)
        if (m_code.lines[size_t(i)].mark != CodeStatement::Mark::None)
            add(i, QColor(255, 236, 204));
    // A statement may take more than one line (an input's prompt and its read).
    auto addStatement = [this, &add](int line, const QColor &colour) {
        if (line < 0)
            return;
        const CodeLine &first = m_code.lines[size_t(line)];
        for (int i = line; i < int(m_code.lines.size()); ++i) {
            const CodeLine &l = m_code.lines[size_t(i)];
            if (i > line && (l.chart != first.chart || l.block != first.block || l.mark != first.mark))
                break;
            add(i, colour);
        }
    };
    addStatement(m_selectedLine, QColor(204, 224, 255));
    addStatement(m_runLine, QColor(255, 255, 128));
    m_view->setExtraSelections(all);
}

void CodePane::keepInView(int line)
{
    // Without wrapping, one scroll step is one line.
    QScrollBar *bar = m_view->verticalScrollBar();
    const int shown = qMax(1, m_view->viewport()->height() / qMax(1, m_view->fontMetrics().lineSpacing()));
    const int first = bar->value();
    if (line < first || line >= first + shown)
        bar->setValue(qMax(0, line - shown / 3));
}

void CodePane::announce(int line)
{
    const QTextBlock b = m_view->document()->findBlockByNumber(line);
    m_view->setAccessibleDescription(b.text().trimmed());
    QAccessibleEvent event(m_view, QAccessible::DescriptionChanged);
    deliver(&event);
    QAccessibleTextCursorEvent cursor(m_view, b.position());
    deliver(&cursor);
}

void CodePane::deliver(QAccessibleEvent *event)
{
    if (m_observer)
        m_observer(event);
    QAccessible::updateAccessibility(event);
}

bool CodePane::eventFilter(QObject *watched, QEvent *event)
{
    // Copy and select all belong to the text while it has the focus, not to the main window's
    // commands on the same keys (which copy and select blocks).
    if (watched == m_view && event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            const QString tip = reasonAt(m_view->cursorForPosition(help->pos()).blockNumber());
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, m_view->viewport());
            return true;
        }
        // A click (not the end of a selection) on a statement of the chart chooses its block.
        if (event->type() == QEvent::MouseButtonRelease && !m_runActive) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && !m_view->textCursor().hasSelection()) {
                const QString tag = tagAt(m_view->cursorForPosition(mouse->position().toPoint()).blockNumber());
                if (!tag.isEmpty())
                    emit blockChosen(tag);
            }
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

} // namespace brenvo
