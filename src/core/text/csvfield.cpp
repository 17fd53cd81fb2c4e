// CSV fields.
#include "text/csvfield.h"

namespace brenvo {

namespace {

// Whether the text reads as a plain decimal number, with no blanks around it.
bool isNumber(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok && !text.trimmed().isEmpty() && text == text.trimmed();
}

} // namespace

bool CsvField::looksLikeFormula(const QString &text, Signs signs)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (first == QLatin1Char('=') || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
        return true;
    if (first != QLatin1Char('+') && first != QLatin1Char('-'))
        return false;
    // With NumbersKept "-3" is no formula but "-3+A1" is; with Guarded both are.
    return signs == Signs::Guarded || !isNumber(text);
}

QString CsvField::of(const QString &text, Signs signs)
{
    // The apostrophe goes in before the quoting, so it ends up inside the quotes, and inner quotes
    // are doubled before the outer pair is added: =A1,"x" becomes "'=A1,""x""".
    QString cell = text;
    if (looksLikeFormula(cell, signs))
        cell.prepend(QLatin1Char('\''));
    if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) && !cell.contains(QLatin1Char('\n'))
        && !cell.contains(QLatin1Char('\r')))
        return cell;
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

} // namespace brenvo
