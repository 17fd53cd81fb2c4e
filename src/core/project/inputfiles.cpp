// Inputs by identity.
#include "project/inputfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace brenvo {

bool InputFiles::add(const QByteArray &path, const QString &shown)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return false;
    m_inputs.push_back(Input{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                             S_ISDIR(st.st_mode), shown});
    return true;
#else
    Q_UNUSED(path)
    Q_UNUSED(shown)
    return true;
#endif
}

bool InputFiles::add(const QString &path)
{
    return add(QFile::encodeName(path), path);
}

QString InputFiles::overwrittenBy(const QString &out) const
{
#ifdef Q_OS_UNIX
    // The output itself (links followed), then every folder above it: the nearest existing one
    // with its links resolved, so that "a/link/../b" is taken as the file system takes it.
    auto find = [&](const QString &path, bool onlyFolders) -> QString {
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return QString();
        for (const Input &in : m_inputs)
            if ((!onlyFolders || in.folder) && in.device == static_cast<unsigned long long>(st.st_dev)
                && in.inode == static_cast<unsigned long long>(st.st_ino))
                return in.shown;
        return QString();
    };
    const QString same = find(out, false);
    if (!same.isEmpty())
        return same;
    QString folder = QFileInfo(out).absolutePath();
    while (!QFileInfo::exists(folder) && folder != QDir::rootPath())
        folder = QFileInfo(folder).absolutePath();
    folder = QFileInfo(folder).canonicalFilePath();
    while (!folder.isEmpty()) {
        const QString holder = find(folder, true);
        if (!holder.isEmpty())
            return holder;
        if (folder == QDir::rootPath())
            break;
        folder = QFileInfo(folder).absolutePath();
    }
#else
    Q_UNUSED(out)
#endif
    return QString();
}

QString InputFiles::earlierSame(int i) const
{
    for (int j = 0; j < i && i < size(); ++j)
        if (m_inputs[size_t(j)].device == m_inputs[size_t(i)].device && m_inputs[size_t(j)].inode == m_inputs[size_t(i)].inode)
            return m_inputs[size_t(j)].shown;
    return QString();
}

} // namespace brenvo
