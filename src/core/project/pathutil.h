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
    // The chart file a run opens for fileName in folder (folder ends in a separator). Charts made
    // on systems whose file names ignore letter case may call "Fact" for fact.brv: when the exact
    // name is missing, a file whose name differs only in letter case is taken.
    static QString chartPath(const QString &folder, const QString &fileName);
    // The running program's folder with a trailing "/".
    static QString programFolder();
};

} // namespace brenvo
