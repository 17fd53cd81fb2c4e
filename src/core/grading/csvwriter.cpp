// CSV results.
#include "grading/csvwriter.h"

#include "grading/failuretext.h"
#include "grading/jsontext.h"
#include "grading/teststatusname.h"
#include "text/csvfield.h"

namespace brenvo {

namespace {

// Writes a header row, then a row per submission whose cells line up with it by test and check
// name. begin has to come before write, because write takes its columns from m_header and not from
// the result's own lists.
const QString kMessageColumn = QStringLiteral(" message");

} // namespace

QString CsvWriter::field(const QString &text)
{
    return CsvField::of(text, CsvField::Signs::Guarded);
}

void CsvWriter::begin(const ResultHeader &header)
{
    ResultWriter::begin(header);
    // The order set here, statuses, checks, then messages, must be the same in write, or cells
    // land under the wrong heading.
    QString row = QStringLiteral("submission,score,max_score");
    for (const QString &t : header.tests)
        row += QLatin1Char(',') + field(t);
    for (const QString &c : header.checks)
        row += QLatin1Char(',') + field(QStringLiteral("check/") + c);
    for (const QString &t : header.tests)
        row += QLatin1Char(',') + field(t + kMessageColumn);
    put(row + QLatin1Char('\n'));
}

void CsvWriter::write(const SubmissionResult &r)
{
    QString row = field(r.submission) + QLatin1Char(',') + JsonText::number(r.score) + QLatin1Char(',')
        + JsonText::number(r.maxScore);
    QStringList messages;
    for (const QString &name : m_header.tests) {
        // Both stay empty when the submission has no result of that name, which leaves a blank
        // cell instead of shifting the later columns.
        QString status, message;
        for (const TestResult &t : r.tests)
            if (t.name == name) {
                status = TestStatusName::of(t.status);
                message = t.message;
                const QString details = FailureText::details(t, true);
                if (!details.isEmpty())
                    message += QLatin1Char('\n') + details;
            }
        row += QLatin1Char(',') + status;
        // Held back until the check columns are written, since the messages come last in the row.
        messages << message;
    }
    for (const QString &rule : m_header.checks) {
        QString status;
        for (const CheckResult &c : r.checks)
            if (c.rule == rule)
                status = c.passed ? QStringLiteral("pass") : QStringLiteral("fail");
        row += QLatin1Char(',') + status;
    }
    for (const QString &m : messages)
        row += QLatin1Char(',') + field(m);
    put(row + QLatin1Char('\n'));
}

} // namespace brenvo
