// Compares a run's console output with a test's expected output in one of the comparison modes,
// and finds where they first differ. Patterns are RE2's (linear time, no backtracking).
#pragma once

#include "grading/compareoptions.h"

#include <QString>
#include <QStringList>

namespace brenvo {

class OutputComparer
{
public:
    // Whether actual passes against expected (for Regex, expected is the pattern).
    static bool matches(const QString &expected, const QString &actual, const CompareOptions &options);
    // The first line (1-based) where the texts differ as the mode reads them: lines compared as
    // the mode compares whole texts (tokens and numbers word by word); 0 when none differs or in
    // regex mode.
    static int firstDifferingLine(const QString &expected, const QString &actual, const CompareOptions &options);
    // Why RE2 refuses a pattern (empty when it takes it); *line: the 1-based line of the pattern
    // that holds the faulty part (0 when it cannot be told).
    static QString patternError(const QString &pattern, int *line = nullptr);

    // The lines of a text with CR LF as LF, trailing blanks cut and empty lines at the end dropped.
    static QStringList normalizedLines(const QString &text);
    // The blank-separated words of a text.
    static QStringList tokens(const QString &text);
    // A word with letter case and/or Greek accents folded as the options ask.
    static QString foldWord(const QString &word, const CompareOptions &options);
    // A number written as a word (decimal point or comma, optional sign and exponent).
    static bool readNumber(const QString &word, double &value);

private:
    // Whether two words are equal in tokens or number mode.
    static bool wordsEqual(const QString &expected, const QString &actual, const CompareOptions &options);
};

} // namespace brenvo
