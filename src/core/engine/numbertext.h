// The interpreter's number readings and number writing: every run-time value is a text, and
// numbers live only inside one action between reading the operands and writing the result.
#pragma once

#include <QChar>
#include <QString>

namespace brenvo {

class TextWork;

class NumberText
{
public:
    // Lenient reading: the leading number of the text. Blanks, tabs and line feeds are skipped
    // wherever they stand; optional sign, digits with at most one "." (always the full stop) and
    // an optional exponent (E or D); "&H" / "&O" read hexadecimal / octal integers (up to 16 bits
    // as a signed 16-bit value, up to 32 bits as a signed 32-bit value). Reading stops at the
    // first character that does not fit; no number reads as 0. Never fails: a magnitude beyond
    // the double range reads as an infinity, one below it as 0. work (optional) is polled on a
    // long text; once it is interrupted, the value read means nothing.
    static double readLenient(const QString &text, TextWork *work = nullptr);

    // Strict reading: the whole text, blanks (spaces) around it apart, must be one number written with
    // the given decimal separator (optional sign, optional E exponent). Returns 0 and sets value
    // on success; otherwise the run-time error number: 13 (not a number, also the empty text) or
    // 6 (beyond the double range). work as for readLenient.
    static int readStrict(const QString &text, QChar decimalSeparator, double &value, TextWork *work = nullptr);

    // Number writing: up to 15 significant digits, no trailing zeros, no thousands separators,
    // the given decimal separator, exponent form ("1E+15", "1E-05") for very large and very small
    // magnitudes; -0 is written as 0. The value must be finite.
    static QString write(double value, QChar decimalSeparator);

    // Integer part of the text's lenient reading (toward zero); false when it is not finite.
    static bool truncate(const QString &text, double &value, TextWork *work = nullptr);

    // The user's regional decimal separator (QLocale::system()).
    static QChar systemDecimalSeparator();
};

} // namespace brenvo
