// Splitting paths into folder and file name parts, accepting both "/" and "\" as separators.
#pragma once

#include <QString>

namespace brenvo {

class PathUtil
{
public:
    // The part after the last separator (the whole text when there is none).
    static QString getFileNamePart(const QString &path);
    // The part up to and including the last separator (empty when there is none).
    static QString getFolderPart(const QString &path);
    // The folder with a trailing "/" added when it has no trailing separator.
    static QString addTrailingSlash(const QString &folder);
};

} // namespace brenvo
