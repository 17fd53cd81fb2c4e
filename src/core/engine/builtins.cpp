// Shared text functions of the interpreter.
#include "engine/builtins.h"

#include "project/pathutil.h"

namespace brenvo {

// Text helpers that keep no state of their own, so they can be called in any order. List reading
// is layered: buildFileFilter asks getListItem for items 0, 1, 2 and so on, and getListItem cuts
// each out with getField and strips its spaces with trimBlanks. builtinName maps a name to the
// enum value the interpreter switches on, and the path functions pass straight to PathUtil.
Builtins::Name Builtins::builtinName(const QString &name)
{
    if (name.isEmpty())
        return Name::Empty;
    // Only these four names matter; longer names cannot match, so skip the conversion.
    if (name.size() > 15)
        return Name::None;
    const QString upper = name.toUpper();
    if (upper == QLatin1String("CLEAR"))
        return Name::Clear;
    if (upper == QLatin1String("FIX"))
        return Name::Fix;
    if (upper == QLatin1String("FILEDIALOG"))
        return Name::FileDialog;
    if (upper == QLatin1String("EXTRACTFILENAME"))
        return Name::ExtractFileName;
    return Name::None;
}

QString Builtins::unquote(const QString &text)
{
    // front() and back() below need at least one character.
    if (text.isEmpty())
        return text;
    if (text.front() == u'"' && text.back() == u'"')
        return text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
    return text;
}

// One scan counts separators until field n. In "a,,b", n = 2 gives "b", while n = 1 stops at the
// second comma with start still -1 and gives empty text.
QString Builtins::getField(const QString &text, int n, QChar separator)
{
    int field = 0;
    int start = -1;
    int i = 0;
    for (; i < text.size(); ++i) {
        if (text.at(i) == separator) {
            if (field == n)
                break;
            ++field;
            continue;
        }
        if (field == n && start < 0)
            start = i;
    }
    if (field != n || start < 0)
        return QString();
    return text.mid(start, i - start);
}

QString Builtins::getListItem(int n, const QString &text)
{
    // toString() copies the view while the temporary string from getField is still alive.
    return trimBlanks(getField(text, n, QLatin1Char(','))).toString();
}

QStringView Builtins::trimBlanks(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.mid(b, e - b);
}

QString Builtins::buildFileFilter(const QString &list)
{
    QString description;
    QString patterns;
    for (int k = 0;; ++k) {
        const QString item = getListItem(k, list);
        // The first blank item ends the list, so "gif,,jpg" yields only "gif files|*.gif".
        if (item.isEmpty())
            break;
        if (k > 0) {
            description += QStringLiteral(", ");
            patterns += QLatin1Char(';');
        }
        description += item;
        patterns += QStringLiteral("*.") + item;
    }
    if (description.isEmpty())
        return QString();
    return description + QStringLiteral(" files|") + patterns;
}

QString Builtins::addTrailingSlash(const QString &path)
{
    return PathUtil::addTrailingSlash(path);
}

QString Builtins::extractFileName(const QString &path)
{
    return PathUtil::extractFileName(path);
}

} // namespace brenvo
