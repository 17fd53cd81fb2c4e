// Failure excerpts and their report text.
#include "grading/failuretext.h"

#include "grading/outputcomparer.h"

#include <algorithm>

namespace brenvo {

namespace {

// Lines of context shown before the first difference when the excerpts cannot start at line 1.
constexpr int kContextLines = 3;

// Where the 1-based line begins in text (its size when the text has fewer lines).
int lineStart(const QString &text, int line)
{
    int at = 0;
    for (int n = 1; n < line; ++n) {
        const int nl = text.indexOf(QLatin1Char('\n'), at);
        if (nl < 0)
            return int(text.size());
        at = nl + 1;
    }
    return at;
}

// Where the 1-based line ends (before its line break).
int lineEnd(const QString &text, int line)
{
    const int start = lineStart(text, line);
    const int nl = text.indexOf(QLatin1Char('\n'), start);
    return nl < 0 ? int(text.size()) : nl;
}

// One excerpt for a report, under its title.
QString block(const QString &title, const QString &text, int first, int marked)
{
    QString s = title + QLatin1Char('\n');
    const QStringList ls = FailureText::lines(text);
    if (ls.isEmpty())
        return s + QStringLiteral("  (καμία έξοδος)\n");
    const int width = int(QString::number(first + ls.size() - 1).size());
    for (int i = 0; i < ls.size(); ++i) {
        const int number = first + i;
        s += (number == marked ? QStringLiteral("» ") : QStringLiteral("  "))
            + QStringLiteral("%1| ").arg(number, width) + ls.at(i) + QLatin1Char('\n');
    }
    return s;
}

} // namespace

QString FailureText::excerpt(const QString &text, int from)
{
    QString s = text.mid(lineStart(text, from));
    if (s.size() <= kExcerptLimit)
        return s;
    int cut = kExcerptLimit;
    if (s.at(cut - 1).isHighSurrogate())
        --cut;
    return s.left(cut) + QChar(0x2026);
}

void FailureText::fill(TestResult &result, const PackTest &test, const QString &output)
{
    result.compared = true;
    result.compare = test.compare.mode;
    result.hint = test.hint;
    result.diffLine = OutputComparer::firstDifferingLine(test.expected, output, test.compare);
    // From line 1 when the first difference fits in the excerpts with room to spare, otherwise
    // a few lines before it.
    result.excerptLine = 1;
    if (result.diffLine > 0
        && std::max(lineEnd(test.expected, result.diffLine), lineEnd(output, result.diffLine)) > kExcerptLimit * 3 / 4)
        result.excerptLine = std::max(1, result.diffLine - kContextLines);
    result.expected = excerpt(test.expected, test.compare.mode == CompareOptions::Mode::Regex ? 1 : result.excerptLine);
    result.actual = excerpt(output, result.excerptLine);
}

QStringList FailureText::lines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList ls = text.split(QLatin1Char('\n'));
    if (ls.last().isEmpty())
        ls.removeLast(); // the line break that ends the text
    return ls;
}

QString FailureText::details(const TestResult &r, bool withExpected)
{
    QString s;
    if (r.compared) {
        const bool pattern = r.compare == CompareOptions::Mode::Regex;
        if (withExpected)
            s += block(pattern ? QStringLiteral("Αναμενόμενη έξοδος (μοτίβο RE2):") : QStringLiteral("Αναμενόμενη έξοδος:"),
                       r.expected, pattern ? 1 : r.excerptLine, pattern ? 0 : r.diffLine);
        s += block(QStringLiteral("Έξοδος του διαγράμματος:"), r.actual, r.excerptLine, r.diffLine);
        if (r.diffLine > 0)
            s += QStringLiteral("Πρώτη διαφορά στη γραμμή %1.\n").arg(r.diffLine);
    }
    // The solution's values are as telling as its output: shown only where the output is.
    if (withExpected && r.divergence.kind != Divergence::Kind::None)
        s += QStringLiteral("Απόκλιση από τη λύση: ") + r.divergence.text()
            + (r.divergence.tag.isEmpty() ? QString() : QStringLiteral(" (μπλοκ %1)").arg(r.divergence.tag)) + QLatin1Char('\n');
    if (!r.hint.isEmpty())
        s += QStringLiteral("Υπόδειξη: ") + r.hint + QLatin1Char('\n');
    return s;
}

} // namespace brenvo
