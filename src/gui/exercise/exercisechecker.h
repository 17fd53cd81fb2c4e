// The student's self-check in the background: a copy of the chart is run on the pack's sample
// tests and checked against its rules in a worker thread, one test at a time, so that the window
// stays responsive and the check can be cancelled.
#pragma once

#include "grading/exercisepack.h"
#include "grading/submissionresult.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>

class QThread;

namespace brenvo {

class ExerciseChecker : public QObject
{
    Q_OBJECT
public:
    explicit ExerciseChecker(QObject *parent = nullptr);
    ~ExerciseChecker() override;

    // Checks mainChart (inside a folder the check may read) against the pack's sample tests and
    // checks, and the tables typed for its trace tests (by test name, header row first).
    // Ignored while a check is running.
    void start(std::shared_ptr<const ExercisePack> pack, const QString &mainChart,
               const std::map<QString, std::vector<QStringList>> &tables = {});
    // Ends the running check as soon as its current test notices.
    void cancel();
    bool isRunning() const { return m_thread != nullptr; }

signals:
    // done of total steps (tests, then the checks as one step) are finished.
    void progress(int done, int total);
    // The check ended; cancelled: it was stopped (the result is partial).
    void finished(const brenvo::SubmissionResult &result, bool cancelled);

private:
    void threadDone();

    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    std::shared_ptr<const ExercisePack> m_pack; // kept alive while the worker reads it
    SubmissionResult m_result;                   // filled by the worker, read after it ended
    int m_total = 1;                             // steps of the running check
};

} // namespace brenvo
