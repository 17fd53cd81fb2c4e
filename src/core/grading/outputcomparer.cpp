// Output comparison modes.
#include "grading/outputcomparer.h"

#include <QRegularExpression>

#include <re2/re2.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace brenvo {

// Decides whether a run's output counts as the expected one, and on which line the two part.
// matches() and firstDifferingLine() both choose by options.mode how to cut the texts: left as
// they are, into cleaned lines, or into words. Words then go through wordsEqual(), which tries
// them as numbers in Number mode and otherwise compares their folded forms, so the folding options
// have no effect in Exact, Lines or Regex mode.
QStringList OutputComparer::normalizedLines(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = s.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        int end = line.size();
        while (end > 0 && (line.at(end - 1) == QLatin1Char(' ') || line.at(end - 1) == QLatin1Char('\t')
                           || line.at(end - 1) == QLatin1Char('\r')))
            --end;
        line.truncate(end);
    }
    // An empty text splits into one empty line, which is dropped here too, so it equals a text of
    // blank lines only.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList OutputComparer::tokens(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Skipping empty parts keeps leading and trailing blanks from yielding empty words that would
    // upset the word counts.
    return text.split(blanks, Qt::SkipEmptyParts);
}

QString OutputComparer::foldWord(const QString &word, const CompareOptions &options)
{
    QString w = word;
    if (options.ignoreAccents) {
        // Decomposed, the tonos and dialytika are combining marks of their own.
        QString d = w.normalized(QString::NormalizationForm_D);
        QString out;
        out.reserve(d.size());
        for (const QChar c : d) {
            // Drops every nonspacing mark, not just the Greek ones: "é" becomes "e" as "ά" becomes
            // "α".
            if (c.category() == QChar::Mark_NonSpacing)
                continue;
            out += c == QChar(0x03C2) ? QChar(0x03C3) : c; // final sigma as sigma
        }
        w = out.normalized(QString::NormalizationForm_C);
    }
    if (options.ignoreCase) {
        w = w.toLower();
        // With both options "Άς" and "ΑΣ" end as "ασ"; with ignoreCase alone, ς and σ stay
        // different.
        if (options.ignoreAccents)
            w.replace(QChar(0x03C2), QChar(0x03C3));
    }
    return w;
}

bool OutputComparer::readNumber(const QString &word, double &value)
{
    // At most one separator, and at least one digit: "5.", ",5" and "1e3" pass, "1,234.5" does
    // not.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(word).hasMatch())
        return false;
    QString s = word;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = s.toDouble(&ok);
    return ok && std::isfinite(value);
}

namespace {

// Patterns compile without logging (a refused pattern is the caller's message) and without
// capture groups, which matching the whole output never reads.
RE2::Options patternOptions()
{
    RE2::Options o(RE2::Quiet);
    o.set_never_capture(true);
    return o;
}

} // namespace

QString OutputComparer::patternError(const QString &pattern, int *line)
{
    if (line)
        *line = 0;
    const std::string utf8 = pattern.toStdString();
    const RE2 re(utf8, patternOptions());
    if (re.ok())
        return QString();
    const std::string &fragment = re.error_arg();
    if (line && !fragment.empty()) {
        const size_t at = utf8.find(fragment);
        if (at != std::string::npos)
            *line = 1 + int(std::count(utf8.begin(), utf8.begin() + qsizetype(at), '\n'));
    }
    return QString::fromStdString(re.error());
}

bool OutputComparer::wordsEqual(const QString &expected, const QString &actual, const CompareOptions &options)
{
    if (options.mode == CompareOptions::Mode::Number) {
        double x = 0, y = 0;
        if (readNumber(expected, x) && readNumber(actual, y)) {
            const double diff = std::fabs(x - y);
            // Either tolerance is enough: 100 against 102 with relTol 0.05 allows 5.1, so the
            // difference of 2 passes even with absTol 0.
            return diff <= options.absTol || diff <= options.relTol * std::max(std::fabs(x), std::fabs(y));
        }
    }
    // In Number mode this is reached when at least one word is not a number.
    return foldWord(expected, options) == foldWord(actual, options);
}

int OutputComparer::firstDifferingLine(const QString &expected, const QString &actual, const CompareOptions &options)
{
    QStringList e, a;
    switch (options.mode) {
    case CompareOptions::Mode::Regex:
        return 0;
    case CompareOptions::Mode::Exact:
        // Splitting "a\n" leaves a second, empty line, so against "a" the answer is 2.
        e = expected.split(QLatin1Char('\n'));
        a = actual.split(QLatin1Char('\n'));
        break;
    default:
        e = normalizedLines(expected);
        a = normalizedLines(actual);
        break;
    }
    const bool byWords = options.mode == CompareOptions::Mode::Tokens || options.mode == CompareOptions::Mode::Number;
    for (int i = 0; i < std::max(e.size(), a.size()); ++i) {
        // One text has ended: the first extra line of the other is the difference.
        if (i >= e.size() || i >= a.size())
            return i + 1;
        if (!byWords) {
            if (e.at(i) != a.at(i))
                return i + 1;
            continue;
        }
        const QStringList ew = tokens(e.at(i));
        const QStringList aw = tokens(a.at(i));
        // Equal counts also keep the index into aw in range below.
        if (ew.size() != aw.size())
            return i + 1;
        for (int w = 0; w < ew.size(); ++w)
            if (!wordsEqual(ew.at(w), aw.at(w), options))
                return i + 1;
    }
    return 0;
}

bool OutputComparer::matches(const QString &expected, const QString &actual, const CompareOptions &options)
{
    switch (options.mode) {
    case CompareOptions::Mode::Exact:
        return expected == actual;
    case CompareOptions::Mode::Lines:
        return normalizedLines(expected) == normalizedLines(actual);
    case CompareOptions::Mode::Tokens:
    case CompareOptions::Mode::Number: {
        // Line breaks separate words like any blank, so "1 2" matches "1\n2" here.
        const QStringList e = tokens(expected);
        const QStringList a = tokens(actual);
        if (e.size() != a.size())
            return false;
        for (int i = 0; i < e.size(); ++i)
            if (!wordsEqual(e.at(i), a.at(i), options))
                return false;
        return true;
    }
    case CompareOptions::Mode::Regex: {
        // The whole output must match: FullMatch anchors at both ends.
        const RE2 re(expected.toStdString(), patternOptions());
        // A refused pattern matches nothing; patternError() gives the reason.
        return re.ok() && RE2::FullMatch(actual.toStdString(), re);
    }
    }
    return false;
}

} // namespace brenvo
