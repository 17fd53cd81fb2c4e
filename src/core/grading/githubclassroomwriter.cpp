// GitHub Classroom results.
#include "grading/githubclassroomwriter.h"

#include "grading/failuretext.h"
#include "grading/jsontext.h"
#include "grading/structurerule.h"
#include "grading/teststatusname.h"

namespace brenvo {

// Turns one submission's result into a single JSON object and passes it on as base64. json appends
// one entry for each test, then one for each structural check, and gathers two flags on the way
// that settle the overall status after both loops. write adds nothing around the encoded text. A
// passed test or check has an empty message.
QByteArray GithubClassroomWriter::json(const SubmissionResult &r)
{
    QByteArray tests;
    bool anyFailed = false, anyError = false;
    auto entry = [&](const QString &name, const char *status, double score, double max, const QString &message) {
        if (!tests.isEmpty())
            tests += ',';
        tests += "{\"name\":" + JsonText::quote(name) + ",\"status\":\"" + status + "\",\"score\":"
            + JsonText::number(score).toUtf8() + ",\"max_score\":" + JsonText::number(max).toUtf8()
            + ",\"message\":" + JsonText::quote(message) + '}';
    };
    for (const TestResult &t : r.tests) {
        const char *status = t.status == TestStatus::Pass ? "pass" : t.status == TestStatus::Unreadable ? "error" : "fail";
        anyFailed = anyFailed || t.status != TestStatus::Pass;
        anyError = anyError || t.status == TestStatus::Unreadable;
        QString message;
        if (t.status != TestStatus::Pass) {
            message = TestStatusName::of(t.status) + QStringLiteral(": ") + t.message;
            // Secret tests say only that they failed, as on Gradescope they stay hidden.
            const QString details = t.secret ? QString() : FailureText::details(t, true);
            if (!details.isEmpty())
                message += QStringLiteral("\n\n") + details;
        }
        entry(t.name, status, t.points, t.maxPoints, message);
    }
    for (const CheckResult &c : r.checks) {
        anyFailed = anyFailed || !c.passed;
        entry(QStringLiteral("check/") + c.rule, c.passed ? "pass" : "fail", c.points, c.maxPoints,
              c.passed ? QString() : StructureRule::describe(c.rule) + QStringLiteral(": ") + c.message);
    }
    // An unreadable chart outranks a plain failure: one Pass, one WrongOutput and one Unreadable
    // test give "error", and without the last of them "fail". Checks can only bring "fail". With
    // no tests and no checks both flags stay false and the status is "pass".
    const char *status = anyError ? "error" : anyFailed ? "fail" : "pass";
    return "{\"version\":1,\"status\":\"" + QByteArray(status) + "\",\"max_score\":"
        + JsonText::number(r.maxScore).toUtf8() + ",\"tests\":[" + tests + "]}";
}

void GithubClassroomWriter::write(const SubmissionResult &r)
{
    put(json(r).toBase64());
}

} // namespace brenvo
