// Background self-check.
#include "exercise/exercisechecker.h"

#include "grading/grader.h"
#include "grading/submissionguard.h"
#include "project/document.h"

#include <QFileInfo>
#include <QThread>

namespace brenvo {

// Grades a chart on a worker thread and reports back through signals. start() copies its inputs
// into the thread, which runs the sample tests, then the checks, and leaves its outcome in
// m_result; threadDone() then cleans up and emits finished(). m_cancel is the flag both sides
// share, while m_result needs no lock because it is read after the thread has ended. A non-null
// m_thread means a check is running.
ExerciseChecker::ExerciseChecker(QObject *parent)
    : QObject(parent)
{
}

ExerciseChecker::~ExerciseChecker()
{
    // The worker uses this object's members, so it has to end before they are destroyed.
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void ExerciseChecker::start(std::shared_ptr<const ExercisePack> pack, const QString &mainChart,
                            const std::map<QString, std::vector<QStringList>> &tables)
{
    if (m_thread || !pack)
        return;
    m_pack = std::move(pack);
    m_cancel = false;
    m_result = SubmissionResult();
    // The raw pointer stays valid because m_pack holds the pack and start() does not replace it
    // while m_thread is set.
    const ExercisePack *p = m_pack.get();
    // Each sample test is a step, the checks together one more.
    m_total = 1;
    // Three sample tests and one secret one make 4 steps: the three plus the checks.
    for (const PackTest &t : p->tests())
        m_total += t.secret ? 0 : 1;
    const int total = m_total;
    m_thread = QThread::create([this, p, mainChart, tables, total] {
        // The student's own chart among the student's files: it may call its neighbours.
        Grader grader(*p);
        grader.setFileCallsFolder(true);
        SubmissionResult r;
        r.packId = p->id();
        r.packSha256 = p->sha256();
        r.brenvo = Grader::version();
        const SubmissionGuard guard = grader.guardFor(mainChart);
        // One document for all the runs: the chart is read once, and the coverage is gathered.
        Document doc;
        doc.setLoadGUI(false);
        int done = 0;
        for (const PackTest &t : p->tests()) {
            if (t.secret)
                continue;
            if (m_cancel)
                break;
            if (t.trace) {
                const auto table = tables.find(t.name);
                // A trace test without a typed table is graded on an empty one, so it still gets a
                // result.
                r.tests.push_back(grader.traces().gradeRows(t, table == tables.end() ? std::vector<QStringList>() : table->second));
            } else {
                // The run is given the cancel flag itself, so it need not wait for the loop's next
                // look at it.
                r.tests.push_back(grader.runTest(t, mainChart, &guard, QString(), &m_cancel, &doc, &r.coverage));
            }
            ++done;
            // Queued to this object, so progress() is emitted on its thread and not on the
            // worker's.
            QMetaObject::invokeMethod(this, [this, done, total] { emit progress(done, total); }, Qt::QueuedConnection);
        }
        // A cancelled check keeps the tests done so far but gets neither checks nor a score.
        if (!m_cancel) {
            r.checks = grader.runChecks(mainChart, &guard, &doc);
            Grader::score(r);
        }
        m_result = std::move(r);
    });
    connect(m_thread, &QThread::finished, this, &ExerciseChecker::threadDone);
    m_thread->start();
}

void ExerciseChecker::cancel()
{
    // Merely raises the flag; finished() follows once the worker has ended, and the next start()
    // lowers it again.
    m_cancel = true;
}

void ExerciseChecker::threadDone()
{
    if (!m_thread)
        return;
    // finished() is emitted by the thread while it is still winding down, so it is waited for
    // before the delete.
    m_thread->wait();
    delete m_thread;
    // Cleared before the signals, so isRunning() is already false for whoever receives them.
    m_thread = nullptr;
    const bool cancelled = m_cancel;
    if (!cancelled)
        emit progress(m_total, m_total);
    emit finished(m_result, cancelled);
}

} // namespace brenvo
