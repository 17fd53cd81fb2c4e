// Path helpers.
#include "project/pathutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace brenvo {

namespace {
// Where the file system itself separates folders: on Linux a backslash is a character of a
// file name like any other ("a\b.brv" is one file), so only "/" counts there.
int lastSeparator(const QString &path)
{
#ifdef Q_OS_WIN
    // lastIndexOf gives -1 when a separator is absent, so the larger value is the last one
    // present, or -1 for none.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
#else
    return path.lastIndexOf(QLatin1Char('/'));
#endif
}
} // namespace

QString PathUtil::getFileNamePart(const QString &path)
{
    // Without a separator this is mid(0), the whole path; "a/b.brv" has its separator at 1 and
    // gives "b.brv".
    return path.mid(lastSeparator(path) + 1);
}

QString PathUtil::extractFileName(const QString &text)
{
    return text.mid(std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\'))) + 1);
}

QString PathUtil::getFolderPart(const QString &path)
{
    const int i = lastSeparator(path);
    // Keeps the separator, so this part followed by getFileNamePart gives the path again.
    return i < 0 ? QString() : path.left(i + 1);
}

QString PathUtil::addTrailingSlash(const QString &folder)
{
    // An empty folder comes back as "/", the root, not as the current folder.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QString PathUtil::chartPath(const QString &folder, const QString &fileName)
{
    const QString exact = folder + fileName;
    // An exact match wins even when other spellings exist beside it, and an empty name skips the
    // search.
    if (QFileInfo::exists(exact) || fileName.isEmpty())
        return exact;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Entries are bare names, so a fileName with a folder in it finds no match here. Among several
    // spellings the first listed is taken.
    for (const QString &entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder + entry;
    return exact;
}

bool PathUtil::sameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    struct stat sa;
    struct stat sb;
    // stat follows links, and a missing file makes the result false. Both numbers are needed, as
    // an inode is unique only within its device.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    const QString ca = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath is empty for a missing file; without the first test two missing files
    // would count as the same.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
#endif
}

QString PathUtil::programFolder()
{
    return addTrailingSlash(QCoreApplication::applicationDirPath());
}

} // namespace brenvo
