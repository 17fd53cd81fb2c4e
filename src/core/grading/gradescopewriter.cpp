// Gradescope results.
#include "grading/gradescopewriter.h"

#include "grading/jsontext.h"
#include "grading/teststatusname.h"

namespace brenvo {

// Builds a whole JSON document for one submission in memory and hands it over in a single put, so
// a second call on the same output would add a second document. Tests and checks share one list,
// filled through the same helper.
void GradescopeWriter::write(const SubmissionResult &r)
{
    QByteArray s = "{\n  \"score\": " + JsonText::number(r.score).toUtf8() + ",\n  \"tests\": [";
    bool first = true;
    // The captured flag puts the comma before each entry except the first, across both loops.
    auto entry = [&](const QString &name, double score, double max, const QString &output, bool hidden) {
        s += first ? "\n" : ",\n";
        first = false;
        s += "    {\"name\": " + JsonText::quote(name) + ", \"score\": " + JsonText::number(score).toUtf8()
            + ", \"max_score\": " + JsonText::number(max).toUtf8() + ", \"output\": " + JsonText::quote(output)
            + ", \"visibility\": " + JsonText::quote(hidden ? QStringLiteral("hidden") : QStringLiteral("visible")) + '}';
    };
    for (const TestResult &t : r.tests) {
        // A passed test shows only the status name; others add their message after it.
        const QString output = t.status == TestStatus::Pass
            ? TestStatusName::of(t.status)
            : TestStatusName::of(t.status) + QStringLiteral(": ") + t.message;
        entry(t.name, t.points, t.maxPoints, output, t.secret);
    }
    // Checks are shown to the student even when they fail, and the prefix tells them from tests.
    for (const CheckResult &c : r.checks)
        entry(QStringLiteral("check/") + c.rule, c.points, c.maxPoints,
              c.passed ? QStringLiteral("pass") : QStringLiteral("fail: ") + c.message, false);
    s += "\n  ],\n  \"extra_data\": {\"submission\": " + JsonText::quote(r.submission) + ", \"pack\": {\"id\": "
        + JsonText::quote(r.packId) + ", \"sha256\": " + JsonText::quote(r.packSha256) + "}, \"brenvo\": "
        + JsonText::quote(r.brenvo) + "}\n}\n";
    put(s);
}

} // namespace brenvo
