// Save locations.
#include "project/savelocation.h"

#include "project/pathutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace brenvo {

namespace {

// Whether an existing file may be written (replaced by Save).
bool isWritableFile(const QString &path)
{
#ifdef Q_OS_UNIX
    // Asks the system for the answer for this process, which also covers a read-only file system.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

} // namespace

bool SaveLocation::isWritableFolder(const QString &folder)
{
    // An empty or missing path, or one that names a file, is not a writable folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
#ifdef Q_OS_UNIX
    // access() also answers for read-only file systems, where the permission bits say nothing.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

// The parameter replaces only the folder test; the file itself is still checked on disk.
bool SaveLocation::needsSaveAs(const QString &currentFile, bool (*writable)(const QString &))
{
    if (currentFile.isEmpty())
        return true;
    if (!writable(QFileInfo(currentFile).absolutePath()))
        return true;
    // A file that does not exist yet can be created in the writable folder, so only an existing
    // one can require a new name.
    return QFileInfo::exists(currentFile) && !isWritableFile(currentFile);
}

QString SaveLocation::proposal(const QString &currentFile, const QString &programFolder, const QString &documentsFolder,
                               bool (*writable)(const QString &))
{
    const QString proposed = currentFile.isEmpty() ? PathUtil::addTrailingSlash(programFolder) + QStringLiteral("MyProject.brv")
                                                   : currentFile;
    // Without a documents folder there is nowhere else to point to, so the path stays even if its
    // folder cannot be written.
    if (writable(QFileInfo(proposed).absolutePath()) || documentsFolder.isEmpty())
        return proposed;
    // "/opt/demo/a.brv" with the documents folder "/home/u/Documents" becomes
    // "/home/u/Documents/a.brv".
    return PathUtil::addTrailingSlash(documentsFolder) + QFileInfo(proposed).fileName();
}

QString SaveLocation::documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace brenvo
