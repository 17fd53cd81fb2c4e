// Recent files.
#include "project/recentfiles.h"

#include "project/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace brenvo {

namespace {

// The list is small; a file larger than this is not ours and is read only this far.
constexpr qint64 kMaxListBytes = 64 * 1024;
// A path longer than this is no path of a chart.
constexpr int kMaxPathLength = 4096;

} // namespace

RecentFiles::RecentFiles(const QString &listFile)
    : m_listFile(listFile)
{
    reload();
}

QString RecentFiles::defaultListFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/recent-files.txt");
}

QString RecentFiles::normalised(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void RecentFiles::reload()
{
    m_files.clear();
    QFile file(m_listFile);
    if (m_listFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.read(kMaxListBytes)).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.size() > kMaxPathLength || !QDir::isAbsolutePath(line))
            continue;
        const QString path = normalised(line);
        if (!m_files.contains(path))
            m_files << path;
        if (m_files.size() == kMaxFiles)
            break;
    }
}

bool RecentFiles::add(const QString &path)
{
    // One path a line: a name with a line break cannot be kept.
    if (path.isEmpty() || path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
        return false;
    const QString entry = normalised(path);
    m_files.removeAll(entry);
    m_files.prepend(entry);
    while (m_files.size() > kMaxFiles)
        m_files.removeLast();
    return save();
}

bool RecentFiles::remove(const QString &path)
{
    if (m_files.removeAll(normalised(path)) == 0)
        return true;
    return save();
}

bool RecentFiles::save() const
{
    if (m_listFile.isEmpty() || !QDir().mkpath(QFileInfo(m_listFile).absolutePath()))
        return false;
    QByteArray bytes;
    for (const QString &f : m_files)
        bytes += f.toUtf8() + '\n';
    // Complete or not at all: a crash or a full disk never leaves half a list.
    return SafeFile::writeWhole(m_listFile, bytes);
}

} // namespace brenvo
