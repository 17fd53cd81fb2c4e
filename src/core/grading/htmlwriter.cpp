// HTML report.
#include "grading/htmlwriter.h"

#include "grading/failuretext.h"
#include "grading/jsontext.h"
#include "grading/similarityreport.h"
#include "grading/structurerule.h"
#include "grading/teststatusname.h"

namespace brenvo {

// Builds one HTML page in a single pass: begin writes the head and the column headings, write adds
// one table row per submission, and end adds what needs totals. The counters are the shared state:
// begin sizes the per-column ones, write fills them, and end turns them into pass shares, a score
// histogram and a per-test failure table. So begin must come before the first write, and end last.
// Columns follow the header's order, tests first and then checks. Names and messages placed in
// titles go through escape, which turns line breaks into character references so that they survive
// inside an attribute.
QString HtmlWriter::escape(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("&#10;"));
}

// Has to be called before end, which prints the section. The flag is kept apart from the list, so
// an empty list still gives the heading, while no call at all gives no section.
void HtmlWriter::setClusters(std::vector<SimilarityClusters::Cluster> clusters)
{
    m_hasClusters = true;
    m_clusters = std::move(clusters);
}

void HtmlWriter::begin(const ResultHeader &header)
{
    ResultWriter::begin(header);
    // One pass counter per column: 4 tests and 2 checks need 6, and the first check is at index 4.
    // The two tables below cover tests only, so they would have 4 entries.
    m_passes.assign(size_t(header.tests.size() + header.checks.size()), 0);
    m_failed.assign(size_t(header.tests.size()), 0);
    m_wrong.assign(size_t(header.tests.size()), {});
    QString s = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"el\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
        "body{font-family:sans-serif;margin:1em}\n"
        "table{border-collapse:collapse}\n"
        "th,td{border:1px solid #999;padding:2px 6px;text-align:center}\n"
        "th.t{writing-mode:vertical-rl;transform:rotate(180deg);font-weight:normal}\n"
        "td.pass{background:#9be39b}\n"
        "td.fail{background:#f29b9b}\n"
        "td.err{background:#f2cf7a}\n"
        "td.id{text-align:left}\n"
        ".bar{display:inline-block;background:#6a8fd8;height:1em}\n"
        "</style>\n</head>\n<body>\n<h1>%1</h1>\n<p>sha256: <code>%2</code></p>\n"
        "<table>\n<tr><th>Υποβολή</th><th>Βαθμός</th>")
                    .arg(escape(header.packId),
                         escape(header.packSha256));
    for (const QString &t : header.tests)
        s += QStringLiteral("<th class=\"t\">") + escape(t) + QStringLiteral("</th>");
    for (const QString &c : header.checks)
        s += QStringLiteral("<th class=\"t\" title=\"%1\">").arg(escape(c)) + escape(StructureRule::describe(c))
            + QStringLiteral("</th>");
    s += QStringLiteral("</tr>\n");
    put(s);
}

void HtmlWriter::write(const SubmissionResult &r)
{
    ++m_count;
    const double share = r.maxScore > 0 ? r.score / r.maxScore : 0;
    // 17 out of 20 is a share of 0.85 and lands in bin 8, while full marks land in the extra bin
    // 10. The clamp keeps a negative score, or one above the maximum, inside the array.
    m_bins[qBound(0, int(share * kBins), kBins)]++;
    QString s = QStringLiteral("<tr><td class=\"id\">") + escape(r.submission) + QStringLiteral("</td><td>")
        + JsonText::number(r.score) + QLatin1Char('/') + JsonText::number(r.maxScore) + QStringLiteral("</td>");
    // Runs on through both loops and has to advance for an empty cell too, since it indexes the
    // counters in step with the headings.
    int column = 0;
    for (const QString &name : m_header.tests) {
        // The search does not stop at the first hit, so of two results with the same name the
        // later one is shown and counted.
        const TestResult *found = nullptr;
        for (const TestResult &t : r.tests)
            if (t.name == name)
                found = &t;
        // A blank cell raises neither passes nor failures, yet the submission still counts in the
        // total that the percentages divide by.
        if (!found) {
            s += QStringLiteral("<td></td>");
        } else {
            const bool ok = found->status == TestStatus::Pass;
            if (ok)
                m_passes[size_t(column)]++;
            else
                m_failed[size_t(column)]++;
            if (found->status == TestStatus::WrongOutput) {
                // Results read back from jsonl keep only the excerpt of the output.
                const QString wrong = FailureText::excerpt(found->output.isEmpty() ? found->actual : found->output, 1);
                QHash<QString, int> &counts = m_wrong[size_t(column)];
                // Once a test has its limit of distinct outputs, new ones are dropped but those
                // already present keep counting, which bounds the memory used.
                if (counts.contains(wrong) || counts.size() < kMaxWrongOutputs)
                    counts[wrong]++;
            }
            const QString cls = ok ? QStringLiteral("pass") : found->status == TestStatus::WrongOutput ? QStringLiteral("fail") : QStringLiteral("err");
            QString title = TestStatusName::greek(found->status) + QStringLiteral(" (") + TestStatusName::of(found->status)
                + QLatin1Char(')');
            if (!found->message.isEmpty())
                title += QStringLiteral(": ") + found->message;
            const QString details = FailureText::details(*found, true);
            if (!details.isEmpty())
                title += QStringLiteral("\n\n") + details;
            s += QStringLiteral("<td class=\"%1\" title=\"%2\">%3</td>").arg(cls, escape(title), ok ? QStringLiteral("✓") : QStringLiteral("✗"));
        }
        ++column;
    }
    for (const QString &rule : m_header.checks) {
        const CheckResult *found = nullptr;
        for (const CheckResult &c : r.checks)
            if (c.rule == rule)
                found = &c;
        if (!found) {
            s += QStringLiteral("<td></td>");
        } else {
            // Failed checks are not tallied, as m_failed has no entry for these columns.
            if (found->passed)
                m_passes[size_t(column)]++;
            s += QStringLiteral("<td class=\"%1\" title=\"%2\">%3</td>")
                     .arg(found->passed ? QStringLiteral("pass") : QStringLiteral("fail"),
                          escape(found->passed ? TestStatusName::greek(TestStatus::Pass) : found->message),
                          found->passed ? QStringLiteral("✓") : QStringLiteral("✗"));
        }
        ++column;
    }
    put(s + QStringLiteral("</tr>\n"));
}

void HtmlWriter::end()
{
    QString s = QStringLiteral("<tr><th>Πέρασαν</th><th></th>");
    for (size_t i = 0; i < m_passes.size(); ++i) {
        // Adding half the count rounds to the nearest whole: 2 of 3 gives (200 + 1) / 3 = 67. With
        // no submissions the share is 0.
        const int percent = m_count ? (m_passes[i] * 100 + m_count / 2) / m_count : 0;
        s += QStringLiteral("<td title=\"%1/%2\">%3%</td>").arg(m_passes[i]).arg(m_count).arg(percent);
    }
    s += QStringLiteral("</tr>\n</table>\n<h2>Κατανομή βαθμών</h2>\n<table>\n");
    // Starting at 1 avoids a division by zero when no submission was written.
    int most = 1;
    for (int b : m_bins)
        most = qMax(most, b);
    for (int i = 0; i <= kBins; ++i) {
        const QString range = i == kBins ? QStringLiteral("100%")
                                         : QStringLiteral("%1–%2%").arg(i * 100 / kBins).arg((i + 1) * 100 / kBins);
        // The fullest bin gets a bar of 100% and the others scale to it: 3 beside a fullest of 12
        // gives 25%.
        s += QStringLiteral("<tr><td>%1</td><td style=\"text-align:left;width:20em\"><span class=\"bar\" style=\"width:%2%\"></span> %3</td></tr>\n")
                 .arg(range)
                 .arg(m_bins[i] * 100 / most)
                 .arg(m_bins[i]);
    }
    s += QStringLiteral("</table>\n<p>Υποβολές: %1</p>\n").arg(m_count);
    s += QStringLiteral("<h2>Τα τεστ στην τάξη</h2>\n<table>\n<tr><th>Τεστ</th><th>Απέτυχαν</th><th>Συχνότερη λάθος έξοδος</th><th>Υποβολές</th></tr>\n");
    for (size_t i = 0; i < m_failed.size(); ++i) {
        QString common;
        int times = 0;
        // A QHash has no fixed order, so equal counts are settled by the smaller text; otherwise
        // the same results could give different pages.
        for (auto it = m_wrong[i].constBegin(); it != m_wrong[i].constEnd(); ++it)
            if (it.value() > times || (it.value() == times && it.key() < common)) {
                common = it.key();
                times = it.value();
            }
        // The output sits in a pre element, so its line breaks stay real ones. It goes in with the
        // last arg call, so that a %4 inside it is not taken for a place to fill.
        s += QStringLiteral("<tr><td class=\"id\">%1</td><td>%2</td><td style=\"text-align:left\"><pre>%3</pre></td><td>%4</td></tr>\n")
                 .arg(escape(m_header.tests.value(qsizetype(i))))
                 .arg(m_failed[i])
                 .arg(common.toHtmlEscaped(), times ? QString::number(times) : QString());
    }
    s += QStringLiteral("</table>\n");
    if (m_hasClusters)
        s += QStringLiteral("<h2>Όμοιες υποβολές</h2>\n") + SimilarityReport::clusterTable(m_clusters);
    s += QStringLiteral("</body>\n</html>\n");
    put(s);
}

} // namespace brenvo
