// Why a test failed, as every format and the editor give it: bounded excerpts of the expected and
// the actual output around the first line that differs, and the way a report shows them.
#pragma once

#include "grading/packtest.h"
#include "grading/testresult.h"

#include <QString>

namespace brenvo {

class FailureText
{
public:
    // Characters an excerpt keeps at most ("…" follows when it was cut).
    static constexpr int kExcerptLimit = 2000;

    // Fills the failure fields of the result of a test that ran and failed; output is the run's.
    static void fill(TestResult &result, const PackTest &test, const QString &output);
    // The text from its 1-based line from on, at most kExcerptLimit characters, "…" added when cut.
    static QString excerpt(const QString &text, int from);
    // For a report: the expected output (left out without withExpected: the pack shows only
    // hints) and the actual one, each line numbered and the first differing one marked with "»",
    // where the run left the solution's (also only withExpected), then the hint. Empty when the result has none of them.
    static QString details(const TestResult &result, bool withExpected);
    // The text's lines as details numbers them, for a view that marks lines itself.
    static QStringList lines(const QString &text);
};

} // namespace brenvo
