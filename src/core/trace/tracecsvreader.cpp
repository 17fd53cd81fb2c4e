// Reading a CSV trace table.
#include "trace/tracecsvreader.h"

#include "trace/tracecsvwriter.h"

#include <QStringDecoder>

namespace brenvo {

namespace {

// The separator of the table: a semicolon when the first line, outside quotes, has semicolons
// and no comma (as a spreadsheet set to Greek saves it), a comma otherwise.
QChar separatorOf(const QString &text)
{
    bool quoted = false;
    int commas = 0, semicolons = 0;
    for (const QChar c : text) {
        // A doubled quote flips the flag twice and so changes nothing. The header a;"b,c";d counts
        // two semicolons and no comma, so it is split at semicolons; a;b,c has a comma outside
        // quotes and is split there.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > 0 && commas == 0 ? QLatin1Char(';') : QLatin1Char(',');
}

} // namespace

bool TraceCsvReader::parse(const QByteArray &bytes, std::vector<QStringList> *rows, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Lines are added as they are read, so after a later failure *rows holds those before it; use
    // it only when parse() returns true.
    rows->clear();
    if (bytes.size() > kMaxBytes)
        return fail(QStringLiteral("Ο πίνακας τιμών είναι μεγαλύτερος από %1 MB.").arg(kMaxBytes / (1024 * 1024)));
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of being held
    // back for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return fail(QStringLiteral("Ο πίνακας τιμών δεν είναι κείμενο UTF-8."));
    // A mark left in place would join the first field and, as that field would no longer be empty,
    // turn its opening quote into plain text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QChar separator = separatorOf(text);

    QStringList row;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote
    int line = 1;
    auto endField = [&]() {
        // Tested before the field is added: the 1000th still fits, the 1001st fails.
        if (row.size() >= kMaxFields)
            return fail(QStringLiteral("Η γραμμή %1 του πίνακα τιμών έχει πάνω από %2 πεδία.").arg(line).arg(kMaxFields));
        row << field;
        field.clear();
        wasQuoted = false;
        return true;
    };
    auto endRow = [&]() {
        // The pending field is closed first, so a row has at least one field; a blank line becomes
        // a row with one empty field.
        if (!endField())
            return false;
        if (int(rows->size()) >= kMaxRows)
            return fail(QStringLiteral("Ο πίνακας τιμών έχει πάνω από %1 γραμμές.").arg(kMaxRows));
        rows->push_back(row);
        row.clear();
        return true;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Two quotes inside a quoted field stand for one, and the second is skipped:
                // "a""b" reads as a"b.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            // wasQuoted outlasts the closing quote. When the text ends in "" right after a line
            // break, field and row are both empty and this flag alone shows that a last row is
            // still to be stored.
            quoted = wasQuoted = true;
        } else if (c == separator) {
            if (!endField())
                return false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is taken as one line end; otherwise the LF would add an empty row.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (!endRow())
                return false;
            ++line;
        } else {
            // A quote inside an unquoted field, or text after a closing quote, is kept as it is.
            field += c;
        }
        // Checked after each character, also inside quotes, so a quote that is never closed stops
        // at 20001 characters.
        if (field.size() > kMaxFieldChars)
            return fail(QStringLiteral("Ένα πεδίο της γραμμής %1 του πίνακα τιμών έχει πάνω από %2 χαρακτήρες.")
                            .arg(line)
                            .arg(kMaxFieldChars));
    }
    if (quoted)
        return fail(QStringLiteral("Ο πίνακας τιμών τελειώνει μέσα σε εισαγωγικά (γραμμή %1).").arg(line));
    // The last line needs no line break.
    if (!field.isEmpty() || !row.isEmpty() || wasQuoted)
        return endRow();
    return true;
}

QString TraceCsvReader::unguarded(const QString &field)
{
    // '=A1 becomes =A1, but '-3 and 'abc keep their apostrophe, since the writer puts none before
    // -3 or abc.
    if (field.startsWith(QLatin1Char('\'')) && TraceCsvWriter::looksLikeFormula(field.mid(1)))
        return field.mid(1);
    return field;
}

} // namespace brenvo
