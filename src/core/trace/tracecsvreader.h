// Reads a trace table someone else wrote as CSV (a student's prediction, typed in a spreadsheet
// or in the editor): RFC 4180 fields (quoted fields may hold commas, quotes and line breaks),
// CR LF or LF line ends, a byte-order mark or none, and the semicolon a Greek spreadsheet
// separates fields with when the header row is split by semicolons only. The text is untrusted:
// it must be UTF-8 and stays within fixed limits of size, rows and fields.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace brenvo {

class TraceCsvReader
{
public:
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024; // a table file at most
    static constexpr int kMaxRows = 5000;                // lines of the table, header included
    static constexpr int kMaxFields = 1000;              // fields of one line
    static constexpr int kMaxFieldChars = 20000;         // characters of one field

    // The table's lines, each as its fields (quotes taken away). False, with the reason (Greek)
    // in *error, when the bytes are not such a table.
    static bool parse(const QByteArray &bytes, std::vector<QStringList> *rows, QString *error);

    // A field as the writer meant it: the apostrophe the CSV writer puts before a text a
    // spreadsheet would take for a formula is taken away again.
    static QString unguarded(const QString &field);
};

} // namespace brenvo
