// Compares a run's console output with a test's expected output in one of the comparison modes.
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

    // The lines of a text with CR LF as LF, trailing blanks cut and empty lines at the end dropped.
    static QStringList normalizedLines(const QString &text);
    // The blank-separated words of a text.
    static QStringList tokens(const QString &text);
    // A word with letter case and/or Greek accents folded as the options ask.
    static QString foldWord(const QString &word, const CompareOptions &options);
    // A number written as a word (decimal point or comma, optional sign and exponent).
    static bool readNumber(const QString &word, double &value);
};

} // namespace brenvo
