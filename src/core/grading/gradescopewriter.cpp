// Gradescope results.
#include "grading/gradescopewriter.h"

#include "grading/failuretext.h"
#include "grading/jsontext.h"
#include "grading/structurerule.h"
#include "grading/teststatusname.h"

namespace brenvo {

// Builds the whole JSON object by hand in one byte string and passes it to put once, at the end.
// The score is taken from the result as it stands, not added up again here.
void GradescopeWriter::write(const SubmissionResult &r)
{
    // Results carry no times, so that they are the same bytes on every machine and run;
    // Gradescope measures the autograder's run itself.
    QByteArray s = "{\n  \"score\": " + JsonText::number(r.score).toUtf8() + ",\n  \"execution_time\": 0";
    // Collected before the tests are written, because the top-level output key appears just when
    // this list has an entry.
    QStringList requiredFailed;
    for (const CheckResult &c : r.checks)
        if (!c.passed && c.required)
            requiredFailed << StructureRule::describe(c.rule) + QStringLiteral(" (") + c.rule + QStringLiteral("): ") + c.message;
    if (!requiredFailed.isEmpty())
        s += ",\n  \"output\": "
            + JsonText::quote(QStringLiteral("Ο βαθμός είναι 0, γιατί δεν πέρασε υποχρεωτικός έλεγχος:\n")
                              + requiredFailed.join(QLatin1Char('\n')));
    s += ",\n  \"tests\": [";
    // Shared by the test and check loops below, which fill one array: the first entry of either
    // gets no comma before it. With no tests and no checks the array closes empty and is still
    // valid JSON.
    bool first = true;
    auto entry = [&](const QString &name, bool passed, double score, double max, const QString &output, bool hidden) {
        s += first ? "\n" : ",\n";
        first = false;
        s += "    {\"name\": " + JsonText::quote(name) + ", \"status\": " + (passed ? "\"passed\"" : "\"failed\"")
            + ", \"score\": " + JsonText::number(score).toUtf8() + ", \"max_score\": " + JsonText::number(max).toUtf8()
            + ", \"output\": " + JsonText::quote(output)
            + ", \"visibility\": " + JsonText::quote(hidden ? QStringLiteral("hidden") : QStringLiteral("visible")) + '}';
    };
    for (const TestResult &t : r.tests) {
        // A passed test shows its status name alone; the message, and the details after a blank
        // line, are added for other statuses.
        QString output = TestStatusName::of(t.status);
        if (t.status != TestStatus::Pass) {
            output += QStringLiteral(": ") + t.message;
            const QString details = FailureText::details(t, true);
            if (!details.isEmpty())
                output += QStringLiteral("\n\n") + details;
        }
        entry(t.name, t.status == TestStatus::Pass, t.points, t.maxPoints, output, t.secret);
    }
    // The check/ prefix tells checks from tests in the one list. Checks are written as visible,
    // whereas a test's visibility follows its secret flag.
    for (const CheckResult &c : r.checks)
        entry(QStringLiteral("check/") + c.rule, c.passed, c.points, c.maxPoints,
              c.passed ? QStringLiteral("pass") : QStringLiteral("fail: ") + c.message, false);
    s += "\n  ],\n  \"extra_data\": {\"submission\": " + JsonText::quote(r.submission) + ", \"pack\": {\"id\": "
        + JsonText::quote(r.packId) + ", \"sha256\": " + JsonText::quote(r.packSha256) + "}, \"brenvo\": "
        + JsonText::quote(r.brenvo) + "}\n}\n";
    put(s);
}

} // namespace brenvo
