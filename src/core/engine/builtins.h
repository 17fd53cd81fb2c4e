// The small text functions that the interpreter and the user windows share: unquoting, field
// and list-item reading, the open-dialog filter, folder and file-name helpers, and the names of
// the built-in functions.
#pragma once

#include <QString>

namespace brenvo {

class Builtins
{
public:
    // Which built-in a FUNCTION name asks for; None when it names a chart. Any letter case.
    enum class Name { None, Clear, Fix, FileDialog, ExtractFileName, Empty };
    static Name builtinName(const QString &name);

    // One pair of enclosing quotation marks removed; the empty text, and any text that does not
    // both begin and end with one, unchanged. A lone quotation mark gives the empty text.
    static QString unquote(const QString &text);

    // Field n (from 0) of the text cut at every separator; empty when there are fewer fields.
    static QString getField(const QString &text, int n, QChar separator);
    // getField with the comma, blanks removed at both ends.
    static QString getListItem(int n, const QString &text);
    // The text without the blanks (spaces) at both ends.
    static QStringView trimBlanks(QStringView text);
    // Filter text of the open dialog for a comma-separated extension list ("gif, jpg files|
    // *.gif;*.jpg"); empty for an empty list.
    static QString buildFileFilter(const QString &list);
    // The path with a folder separator at its end (the empty path gives a lone separator).
    static QString addTrailingSlash(const QString &path);
    // The part of a path after its last folder separator (the whole text when there is none).
    static QString extractFileName(const QString &path);
};

} // namespace brenvo
