// Path helpers.
#include "project/pathutil.h"

namespace brenvo {

namespace {
int lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
} // namespace

QString PathUtil::getFileNamePart(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString PathUtil::getFolderPart(const QString &path)
{
    const int i = lastSeparator(path);
    return i < 0 ? QString() : path.left(i + 1);
}

QString PathUtil::addTrailingSlash(const QString &folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace brenvo
