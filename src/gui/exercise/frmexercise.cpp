// The exercise window.
#include "exercise/frmexercise.h"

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
#include <QTextBrowser>
#include <QVBoxLayout>

namespace brenvo {

namespace {

// Item data: the test's name, or empty for a check.
constexpr int kTestNameRole = Qt::UserRole;

} // namespace

frmExercise::frmExercise(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmExercise"));
    setWindowTitle(QStringLiteral("Άσκηση"));
    m_statement = new QTextBrowser(this);
    m_statement->setObjectName(QStringLiteral("txtStatement"));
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
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setWordWrap(true);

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
    grid->addWidget(m_hint, 4, 0, 1, 2);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_statement);
    split->addWidget(bottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);
    resize(460, 640);
    // Beside the editor, within its screen.
    WindowPlacement::besideOwner(this);

    connect(m_check, &QPushButton::clicked, this, &frmExercise::checkRequested);
    connect(m_results, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) { showDetails(item); });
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
    m_pack = std::move(pack);
    m_result = SubmissionResult();
    m_results->clear();
    m_statement->setSearchPaths({imageFolder});
    m_statement->setMarkdown(m_pack ? m_pack->statement() : QString());
    if (m_pack)
        setWindowTitle(QStringLiteral("Άσκηση: ") + (m_pack->title().isEmpty() ? m_pack->id() : m_pack->title()));
    showDetails(nullptr);
}

void frmExercise::checkStarted()
{
    m_results->clear();
    m_check->setEnabled(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setVisible(true);
    showDetails(nullptr);
}

void frmExercise::setProgress(int done, int total)
{
    m_progress->setRange(0, total);
    m_progress->setValue(done);
}

void frmExercise::showResult(const SubmissionResult &result, bool cancelled)
{
    m_result = result;
    m_check->setEnabled(true);
    m_progress->setVisible(false);
    m_results->clear();
    if (cancelled) {
        m_results->addItem(QStringLiteral("Ο έλεγχος διακόπηκε."));
        return;
    }
    for (const TestResult &t : result.tests) {
        const bool ok = t.status == TestStatus::Pass;
        QString text = (ok ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) + t.name;
        if (!ok) {
            text += QStringLiteral(" — ") + TestStatusName::greek(t.status);
            if (!t.message.isEmpty() && t.status != TestStatus::WrongOutput)
                text += QStringLiteral(": ") + t.message;
        }
        auto *item = new QListWidgetItem(text, m_results);
        item->setData(kTestNameRole, t.name);
        item->setToolTip(text);
    }
    for (const CheckResult &c : result.checks) {
        QString text = (c.passed ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) + c.rule;
        if (!c.passed)
            text += QStringLiteral(" — ") + c.message;
        auto *item = new QListWidgetItem(text, m_results);
        item->setToolTip(text);
    }
}

const PackTest *frmExercise::testNamed(const QString &name) const
{
    if (!m_pack || name.isEmpty())
        return nullptr;
    for (const PackTest &t : m_pack->tests())
        if (t.name == name)
            return &t;
    return nullptr;
}

void frmExercise::showDetails(QListWidgetItem *item)
{
    const PackTest *test = item ? testNamed(item->data(kTestNameRole).toString()) : nullptr;
    const TestResult *result = nullptr;
    if (test)
        for (const TestResult &t : m_result.tests)
            if (t.name == test->name)
                result = &t;
    const bool failed = result && result->status != TestStatus::Pass;
    const bool sideBySide = failed && m_pack->showExpected() && test->compare.mode != CompareOptions::Mode::Regex;
    for (QWidget *w : std::initializer_list<QWidget *>{m_lblExpected, m_lblActual, m_expected, m_actual})
        w->setVisible(sideBySide);
    if (sideBySide) {
        m_expected->setPlainText(test->expected);
        m_actual->setPlainText(result->output);
    }
    const QString hint = failed && !sideBySide && !test->hint.isEmpty() ? QStringLiteral("Υπόδειξη: ") + test->hint : QString();
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
}

void frmExercise::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !m_check->isEnabled()) {
        emit cancelRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brenvo
