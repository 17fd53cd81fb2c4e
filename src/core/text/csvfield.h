// One CSV field as every CSV this program writes has it: quoted as RFC 4180 asks when it holds a
// comma, a quote or a line break, and with a leading apostrophe when a spreadsheet would take it
// for a formula (OWASP's rule against CSV injection).
#pragma once

#include <QString>

namespace brenvo {

class CsvField
{
public:
    // What a leading sign means: always a possible formula, or none when the whole text reads as
    // a plain number (a value such as -3 is then written as it is).
    enum class Signs { Guarded, NumbersKept };

    // The text as a field.
    static QString of(const QString &text, Signs signs);
    // Whether a spreadsheet would take the text for a formula (the field then gets the apostrophe).
    static bool looksLikeFormula(const QString &text, Signs signs);
};

} // namespace brenvo
