// Path helpers.
#include "project/pathutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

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

QString PathUtil::chartPath(const QString &folder, const QString &fileName)
{
    const QString exact = folder + fileName;
    if (QFileInfo::exists(exact) || fileName.isEmpty())
        return exact;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder + entry;
    return exact;
}

QString PathUtil::programFolder()
{
    return addTrailingSlash(QCoreApplication::applicationDirPath());
}

} // namespace brenvo
