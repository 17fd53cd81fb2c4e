// CSV results.
#include "grading/csvwriter.h"

#include "grading/jsontext.h"
#include "grading/teststatusname.h"

namespace brenvo {

// Writes grading results as comma-separated rows. begin puts out the header and write adds a row
// per submission, taking its columns from the tests in the header kept by the base class, so begin
// has to come first.
QString CsvWriter::field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString s = text;
    // Quotes inside a quoted field are doubled: a"b becomes "a""b".
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

void CsvWriter::begin(const ResultHeader &header)
{
    ResultWriter::begin(header);
    QString row = QStringLiteral("submission,score,max_score");
    for (const QString &t : header.tests)
        row += QLatin1Char(',') + field(t);
    put(row + QLatin1Char('\n'));
}

void CsvWriter::write(const SubmissionResult &r)
{
    QString row = field(r.submission) + QLatin1Char(',') + JsonText::number(r.score) + QLatin1Char(',')
        + JsonText::number(r.maxScore);
    // Going by the header's order keeps columns aligned; a test with no result leaves its cell
    // empty.
    for (const QString &name : m_header.tests) {
        QString status;
        for (const TestResult &t : r.tests)
            if (t.name == name)
                status = TestStatusName::of(t.status);
        row += QLatin1Char(',') + status;
    }
    put(row + QLatin1Char('\n'));
}

} // namespace brenvo
