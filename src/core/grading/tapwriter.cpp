// TAP results.
#include "grading/tapwriter.h"

#include "grading/jsontext.h"
#include "grading/teststatusname.h"

namespace brenvo {

// Turns graded submissions into TAP text. begin puts the version line after the base class's own
// start, each write puts a whole subtest followed by its parent test point, and end puts the plan,
// which comes last because the count is known only then. m_count carries the numbering from write
// to end. Every name and message passes through description, so none can break a line or start a
// directive.
QString TapWriter::description(const QString &text)
{
    QString s = text;
    // Backslashes go first: doubled after the next line, they would include the one just put
    // before "#" and undo its escape.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('#'), QStringLiteral("\\#"));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

void TapWriter::begin(const ResultHeader &header)
{
    ResultWriter::begin(header);
    put(QByteArrayLiteral("TAP version 14\n"));
}

void TapWriter::write(const SubmissionResult &r)
{
    ++m_count;
    QString s = QStringLiteral("# Subtest: ") + description(r.submission) + QLatin1Char('\n');
    int n = 0;
    bool all = true;
    for (const TestResult &t : r.tests) {
        const bool ok = t.status == TestStatus::Pass;
        all = all && ok;
        s += QStringLiteral("    %1 %2 - %3").arg(ok ? QStringLiteral("ok") : QStringLiteral("not ok")).arg(++n).arg(description(t.name));
        if (!ok)
            s += QStringLiteral(" # ") + TestStatusName::of(t.status) + QStringLiteral(": ") + description(t.message);
        s += QLatin1Char('\n');
    }
    for (const CheckResult &c : r.checks) {
        all = all && c.passed;
        s += QStringLiteral("    %1 %2 - check/%3").arg(c.passed ? QStringLiteral("ok") : QStringLiteral("not ok")).arg(++n).arg(description(c.rule));
        if (!c.passed)
            s += QStringLiteral(" # ") + description(c.message);
        s += QLatin1Char('\n');
    }
    s += QStringLiteral("    1..%1\n").arg(n);
    // The last three values share one arg call, so a "%4" inside the submission's name is not
    // taken for a place marker.
    s += QStringLiteral("%1 %2 - %3 # score %4/%5\n")
             .arg(all ? QStringLiteral("ok") : QStringLiteral("not ok"))
             .arg(m_count)
             .arg(description(r.submission), JsonText::number(r.score), JsonText::number(r.maxScore));
    put(s);
}

void TapWriter::end()
{
    put(QStringLiteral("1..%1\n").arg(m_count));
}

} // namespace brenvo
