// Grades one submission against an exercise pack: runs its tests, evaluates the checks and adds
// up the score. A submission is a .brv file or a folder holding its main chart; nothing of it is
// ever written. A folder's charts may open only charts inside it, a single chart only itself;
// both may open the charts the pack gives every student (the pack's own copy of them).
#pragma once

#include "engine/textwork.h"
#include "grading/exercisepack.h"
#include "grading/submissionguard.h"
#include "grading/submissionresult.h"
#include "grading/tracegrader.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class QTemporaryDir;

namespace brenvo {

class ChartStructure;
class Document;
class RunEvents;

class Grader
{
public:
    explicit Grader(const ExercisePack &pack);
    ~Grader();

    // Lets a single chart call the charts of its folder too, as a folder submission would: for
    // the student's own check and the pack's own charts, not for strangers' submissions.
    void setFileCallsFolder(bool on) { m_fileCallsFolder = on; }
    // The guard the submission at path runs under.
    SubmissionGuard guardFor(const QString &path) const;

    // Grades the submission at path under the given id; with samplesOnly the secret tests are
    // left out (the student's self-check).
    SubmissionResult grade(const QString &path, const QString &id, bool samplesOnly = false,
                           const std::atomic<bool> *cancel = nullptr) const;

    // The submission's id: a file's name without extension, a folder's name.
    static QString submissionId(const QString &path);
    // The main chart of a submission (absolute path), or empty with the reason in *why.
    QString mainChartOf(const QString &path, QString *why) const;

    // One test run and compared. mainChart empty: the submission is unreadable (with why).
    // doc (optional): the document the submission's runs share, which reads its charts once;
    // coverage (optional): receives what the run ran. A failed test of a pack with a solution
    // tells where its run left the solution's.
    TestResult runTest(const PackTest &test, const QString &mainChart, const SubmissionGuard *guard,
                       const QString &why, const std::atomic<bool> *cancel = nullptr, Document *doc = nullptr,
                       Coverage *coverage = nullptr) const;
    // A trace test graded on the table the submission at path holds.
    TestResult traceTest(const PackTest &test, const QString &path) const;
    // The expected tables of the pack's trace tests.
    const TraceGrader &traces() const { return *m_traces; }
    // Every check of the pack on the chart (empty: unreadable). doc as for runTest; *read tells
    // whether the main chart was read.
    std::vector<CheckResult> runChecks(const QString &mainChart, const SubmissionGuard *guard,
                                       Document *doc = nullptr, bool *read = nullptr) const;
    // Whether failed tests are set against the pack's solution (on when the pack has one).
    void setCompareSolution(bool on) { m_compareSolution = on; }
    // Adds up the score of a result whose tests and checks are filled in.
    static void score(SubmissionResult &result);

    // The program version results name.
    static QString version();

private:
    const ExercisePack &m_pack;
    bool m_fileCallsFolder = false;          // see setFileCallsFolder
    std::shared_ptr<QTemporaryDir> m_givenDir; // a copy of the pack's given charts, when it has any
    SubmissionGuard::Given m_given;          // those charts
    std::shared_ptr<const TraceGrader> m_traces; // the trace tests' expected tables

    // Every check of the pack on the structure read (every rule fails when it was not).
    std::vector<CheckResult> checksOn(const ChartStructure &structure) const;

    // The solution's run of one test, made once when a submission first runs the test.
    struct SolutionRun {
        std::once_flag once;
        bool passed = false;                 // it reached the end: the fields below hold
        QString output;
        std::shared_ptr<RunEvents> events;
    };
    // The solution's run of the test (null when the pack has no solution or it did not pass).
    const SolutionRun *solutionRun(const PackTest &test) const;
    // Whether the pack's solution is compared and was extracted (once) for its runs.
    bool solutionReady() const;
    // The blocks of the solution's main chart (null without a readable solution), read once.
    const Coverage *solutionBlocks() const;
    // The submission's main chart marked with its coverage; unknown when it cannot be read.
    ChartSketch sketchOf(const QString &mainChart, const SubmissionGuard &guard, const Coverage &coverage) const;
    bool m_compareSolution = true;           // see setCompareSolution
    mutable std::once_flag m_solutionOnce;   // the pack extracted for its solution
    mutable std::shared_ptr<QTemporaryDir> m_solutionDir;
    mutable std::unique_ptr<SubmissionGuard> m_solutionGuard;
    mutable std::unique_ptr<SolutionRun[]> m_solutionRuns; // by test index
    mutable std::once_flag m_solutionBlocksOnce;  // m_solutionBlocks read
    mutable std::unique_ptr<Coverage> m_solutionBlocks; // see solutionBlocks
    // The collation of long comparisons, made once (before the first test's clock starts) for
    // every run of every thread.
    const std::shared_ptr<const TextWork::Collation> &collation() const;
    mutable std::once_flag m_collationOnce;  // m_collation made
    mutable std::shared_ptr<const TextWork::Collation> m_collation; // see collation
};

} // namespace brenvo
