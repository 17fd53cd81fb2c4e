// Grades one submission against an exercise pack: runs its tests, evaluates the checks and adds
// up the score. A submission is a .brv file or a folder holding its main chart; nothing of it is
// ever written, and its charts may open only charts inside it.
#pragma once

#include "grading/exercisepack.h"
#include "grading/submissionresult.h"

#include <QString>
#include <atomic>

namespace brenvo {

class SubmissionGuard;

class Grader
{
public:
    explicit Grader(const ExercisePack &pack);

    // Grades the submission at path under the given id; with samplesOnly the secret tests are
    // left out (the student's self-check).
    SubmissionResult grade(const QString &path, const QString &id, bool samplesOnly = false,
                           const std::atomic<bool> *cancel = nullptr) const;

    // The submission's id: a file's name without extension, a folder's name.
    static QString submissionId(const QString &path);
    // The main chart of a submission (absolute path), or empty with the reason in *why.
    QString mainChartOf(const QString &path, QString *why) const;
    // The folder a submission's charts must stay in.
    static QString rootOf(const QString &path);

    // One test run and compared. mainChart empty: the submission is unreadable (with why).
    TestResult runTest(const PackTest &test, const QString &mainChart, const SubmissionGuard *guard,
                       const QString &why, const std::atomic<bool> *cancel = nullptr) const;
    // Every check of the pack on the chart (empty: unreadable).
    std::vector<CheckResult> runChecks(const QString &mainChart, const SubmissionGuard *guard) const;
    // Adds up the score of a result whose tests and checks are filled in.
    static void score(SubmissionResult &result);

    // The program version results name.
    static QString version();

private:
    const ExercisePack &m_pack;
};

} // namespace brenvo
