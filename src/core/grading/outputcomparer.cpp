// Output comparison modes.
#include "grading/outputcomparer.h"

#include <QRegularExpression>

#include <cmath>

namespace brenvo {

// Compares a program's output with the expected text in one of five modes, from strict equality to
// a pattern. The line and token modes first bring both texts to a common form and then compare
// piece by piece; the number mode is the token mode with a tolerance for words that both read as
// numbers. Both sides go through the same helpers, so a change there affects the expected text as
// well.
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
    // Drops blank lines at the end only: "3 \r\n\r\n" becomes the single line "3", while blank
    // lines in between and leading spaces still count.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList OutputComparer::tokens(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Skipping empty parts keeps leading or trailing blanks from adding a token and upsetting the
    // count.
    return text.split(blanks, Qt::SkipEmptyParts);
}

// With both options on, "Καφές" and "ΚΑΦΕΣ" both become "καφεσ": the accent is dropped, the final
// sigma becomes a plain one and the capitals are lowered.
QString OutputComparer::foldWord(const QString &word, const CompareOptions &options)
{
    QString w = word;
    if (options.ignoreAccents) {
        // Decomposed, the tonos and dialytika are combining marks of their own.
        QString d = w.normalized(QString::NormalizationForm_D);
        QString out;
        out.reserve(d.size());
        for (const QChar c : d) {
            if (c.category() == QChar::Mark_NonSpacing)
                continue;
            out += c == QChar(0x03C2) ? QChar(0x03C3) : c; // final sigma as sigma
        }
        w = out.normalized(QString::NormalizationForm_C);
    }
    if (options.ignoreCase) {
        w = w.toLower();
        if (options.ignoreAccents)
            w.replace(QChar(0x03C2), QChar(0x03C3));
    }
    return w;
}

bool OutputComparer::readNumber(const QString &word, double &value)
{
    // Accepts a point or a comma as the decimal mark, so "1,5" reads as 1.5. With both, as in
    // "1.234,5", the word is no number and is compared as text.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(word).hasMatch())
        return false;
    QString s = word;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = s.toDouble(&ok);
    // A value too large for a double, such as 1e999, is refused and also falls back to text.
    return ok && std::isfinite(value);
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
        const QStringList e = tokens(expected);
        const QStringList a = tokens(actual);
        if (e.size() != a.size())
            return false;
        for (int i = 0; i < e.size(); ++i) {
            if (options.mode == CompareOptions::Mode::Number) {
                double x = 0, y = 0;
                if (readNumber(e.at(i), x) && readNumber(a.at(i), y)) {
                    const double diff = std::fabs(x - y);
                    // Meeting either tolerance is enough: 1000 and 1001 with absTol 0.5 and relTol
                    // 0.01 differ by 1, over the first but within 10.01. Two numbers outside both
                    // fail at once, without a text comparison.
                    if (diff <= options.absTol || diff <= options.relTol * std::max(std::fabs(x), std::fabs(y)))
                        continue;
                    return false;
                }
            }
            if (foldWord(e.at(i), options) != foldWord(a.at(i), options))
                return false;
        }
        return true;
    }
    case CompareOptions::Mode::Regex: {
        // The pattern must cover the whole output, including a final newline. An invalid pattern
        // matches nothing.
        const QRegularExpression re(QRegularExpression::anchoredPattern(expected));
        return re.isValid() && re.match(actual).hasMatch();
    }
    }
    return false;
}

} // namespace brenvo
