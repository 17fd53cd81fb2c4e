// Grades "predict the table" tests: the expected table of each trace test is the trace of the
// pack's chart on the test's input, run once from a scratch copy of the pack; a submitted table
// (CSV) is compared with it row by row, cell by cell, as the test's comparison settings say,
// and earns points for each right row.
#pragma once

#include "grading/exercisepack.h"
#include "grading/testresult.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace brenvo {

// The table a trace test expects.
struct TraceExpectation {
    QStringList header;             // Βήμα, Σύμβολο, the variables, Συνθήκη, Έξοδος
    std::vector<QStringList> rows;  // each row's cells in the test's view
    QString fault;                  // why the chart gave no table (empty: it did)
};

// How a submitted table compares with the expected one.
struct TraceVerdict {
    int rightRows = 0;    // rows equal to the expected row at their place
    int extraRows = 0;    // rows beyond the expected ones
    int wrongRow = -1;    // the first row that is wrong or missing (0-based over the expected
                          // rows), -2 for the header, -1 when none is
    int wrongColumn = -1; // that row's first wrong column (-1: the whole row is missing or extra)
    QString message;      // names the first wrong cell (empty when the table is right)
    bool right() const { return wrongRow == -1 && extraRows == 0; }
};

class TraceGrader
{
public:
    // Rows an expected table may have at most (students type them).
    static constexpr int kMaxRows = 2000;

    // Runs the chart of every trace test of the pack.
    explicit TraceGrader(const ExercisePack &pack);

    // The table the test expects (an empty one with a fault when it is not a trace test).
    const TraceExpectation &expected(const PackTest &test) const;

    // Grades the table a submission holds for the test: a .csv file, or a folder holding it.
    TestResult grade(const PackTest &test, const QString &submission) const;
    // Grades a table already read into rows (its header first), as the editor's grid gives it.
    TestResult gradeRows(const PackTest &test, const std::vector<QStringList> &rows, TraceVerdict *verdict = nullptr) const;

    // Compares the rows (header first) with the expected table under the options.
    static TraceVerdict compare(const TraceExpectation &expected, const std::vector<QStringList> &rows,
                                const CompareOptions &options);
    // The submission's file for the test (empty, with the reason in *why, when it has none).
    // tracesInPack: how many trace tests the pack has (one may take any single table).
    static QString tableFileOf(const PackTest &test, const QString &submission, int tracesInPack, QString *why);

private:
    TraceExpectation run(const ExercisePack &pack, const PackTest &test, const QString &root) const;

    int m_traceTests = 0;                          // trace tests of the pack
    std::map<QString, TraceExpectation> m_expected; // by test name
    TraceExpectation m_none;                       // for a test that has no table
};

} // namespace brenvo
