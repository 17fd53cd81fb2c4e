// Splitting paths into folder and file name parts at the file system's separators ("/" on
// Linux, where "\" is an ordinary character of a name; "/" and "\" on Windows).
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
    // The part of a text after its last "/" or "\" (charts' own texts may hold paths written on
    // either kind of system).
    static QString extractFileName(const QString &text);
    // The folder with a trailing "/" added when it has no trailing separator.
    static QString addTrailingSlash(const QString &folder);
    // The chart file a run opens for fileName in folder (folder ends in a separator). Charts made
    // on systems whose file names ignore letter case may call "Fact" for fact.brv: when the exact
    // name is missing, a file whose name differs only in letter case is taken.
    static QString chartPath(const QString &folder, const QString &fileName);
    // Whether both paths name one existing file, however they are spelt ("dir/../dir/c.brv", a
    // path through a linked folder): compared by device and inode, so letter case counts exactly
    // as the file system makes it count.
    static bool sameFile(const QString &a, const QString &b);
    // The running program's folder with a trailing "/".
    static QString programFolder();
};

} // namespace brenvo
