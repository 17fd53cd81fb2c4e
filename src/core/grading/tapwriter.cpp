// TAP results.
#include "grading/tapwriter.h"

#include "grading/jsontext.h"
#include "grading/teststatusname.h"

namespace brenvo {

// Turns graded submissions into TAP text: begin puts the version line, each write puts one whole
// subtest with its closing test point, and end puts the plan. The plan comes last because the
// number of submissions is known only from the count that write keeps, so end must follow the last
// write. Free text takes one of two routes: description for what stands on a test line, yamlQuote
// for the values of a diagnostics block.
TapWriter::TapWriter(QIODevice &out, int version)
    : ResultWriter(out)
    , m_version(version)
{
}

QString TapWriter::description(const QString &text)
{
    QString s = text;
    // The backslash goes first. Done after the '#', it would double the backslash that escape had
    // just added: a#b would end as a\\#b, where the '#' is no longer escaped.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('#'), QStringLiteral("\\#"));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString TapWriter::yamlQuote(const QString &text)
{
    // Escapes both YAML and the YAMLish reader of Perl's TAP::Parser know: \" \\ \n \t \r and \xHH.
    QString s = QStringLiteral("\"");
    // Goes by code points, so a character above U+FFFF is handled whole and not as two surrogates,
    // which the range below would replace.
    for (const uint c : text.toUcs4()) {
        if (c == '"' || c == '\\') {
            s += QLatin1Char('\\') + QChar(c);
        } else if (c == '\n') {
            s += QStringLiteral("\\n");
        } else if (c == '\t') {
            s += QStringLiteral("\\t");
        } else if (c == '\r') {
            s += QStringLiteral("\\r");
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            // Two digits with a zero fill, since \x takes exactly two: character 1 becomes \x01,
            // and U+0085 becomes \x85.
            s += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        } else if ((c >= 0xD800 && c < 0xE000) || c == 0xFFFE || c == 0xFFFF) {
            s += QChar(0xFFFD); // not printable in YAML
        } else {
            s += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        }
    }
    return s + QLatin1Char('"');
}

void TapWriter::begin(const ResultHeader &header)
{
    ResultWriter::begin(header);
    put(QStringLiteral("TAP version %1\n").arg(m_version));
}

void TapWriter::write(const SubmissionResult &r)
{
    ++m_count;
    QString s = QStringLiteral("# Subtest: ") + description(r.submission) + QLatin1Char('\n');
    // Tests and checks share this numbering, so two tests and one check give the points 1 to 3 and
    // the inner plan 1..3.
    int n = 0;
    bool all = true;
    // A failure's diagnostics as a YAML block under its test point.
    auto yaml = [&s](const QList<QPair<QString, QString>> &fields) {
        s += QStringLiteral("      ---\n");
        for (const auto &f : fields)
            s += QStringLiteral("      ") + f.first + QStringLiteral(": ") + f.second + QLatin1Char('\n');
        s += QStringLiteral("      ...\n");
    };
    for (const TestResult &t : r.tests) {
        const bool ok = t.status == TestStatus::Pass;
        all = all && ok;
        // The name goes in with the last arg, so a "%1" inside it is not taken for a place marker.
        s += QStringLiteral("    %1 %2 - %3").arg(ok ? QStringLiteral("ok") : QStringLiteral("not ok")).arg(++n).arg(description(t.name));
        if (!ok)
            s += QStringLiteral(" # ") + TestStatusName::of(t.status) + QStringLiteral(": ") + description(t.message);
        s += QLatin1Char('\n');
        if (ok)
            continue;
        QList<QPair<QString, QString>> fields{{QStringLiteral("status"), yamlQuote(TestStatusName::of(t.status))},
                                              {QStringLiteral("message"), yamlQuote(t.message)}};
        if (t.compared) {
            fields << qMakePair(QStringLiteral("compare"), yamlQuote(CompareOptions::modeName(t.compare)))
                   << qMakePair(QStringLiteral("diff_line"), QString::number(t.diffLine))
                   << qMakePair(QStringLiteral("excerpt_line"), QString::number(t.excerptLine))
                   << qMakePair(QStringLiteral("expected"), yamlQuote(t.expected))
                   << qMakePair(QStringLiteral("actual"), yamlQuote(t.actual));
        }
        if (!t.hint.isEmpty())
            fields << qMakePair(QStringLiteral("hint"), yamlQuote(t.hint));
        yaml(fields);
    }
    for (const CheckResult &c : r.checks) {
        // A failed check turns the submission's point to "not ok" whether or not it is required;
        // the YAML block tells the two apart.
        all = all && c.passed;
        s += QStringLiteral("    %1 %2 - check/%3").arg(c.passed ? QStringLiteral("ok") : QStringLiteral("not ok")).arg(++n).arg(description(c.rule));
        if (!c.passed)
            s += QStringLiteral(" # ") + description(c.message);
        s += QLatin1Char('\n');
        if (!c.passed)
            yaml({{QStringLiteral("message"), yamlQuote(c.message)},
                  {QStringLiteral("required"), c.required ? QStringLiteral("true") : QStringLiteral("false")}});
    }
    s += QStringLiteral("    1..%1\n").arg(n);
    // The id and both scores go in by one call, which fills the three places in a single pass: a
    // "%4" inside an id stays as it is.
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
