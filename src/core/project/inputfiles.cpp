// Inputs by identity.
#include "project/inputfiles.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brenvo {

// Recognises an input by the device and inode that stat reports, so two spellings of one path
// compare equal. Adding an input stores that identity with its display name; the overwrite check
// then looks up the output itself and, failing that, each folder above it. Outside Unix nothing is
// recorded and the lookups come back empty.
bool InputFiles::add(const QByteArray &path, const QString &shown)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return false;
    // stat follows links, so a linked input is stored as the file or folder it points to.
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
    return overwrittenByNative(QFile::encodeName(out));
}

namespace {

// The folder holding path ("/" for the top ones), trailing slashes aside.
QByteArray parentOf(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const int slash = path.lastIndexOf('/');
    // Both "/x" (slash at 0) and a name without a slash give "/", so repeated calls end at the
    // root.
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

} // namespace

QString InputFiles::overwrittenByNative(const QByteArray &out) const
{
#ifdef Q_OS_UNIX
    // The output itself (links followed), then every folder above it: the nearest existing one
    // with its links resolved, so that "a/link/../b" is taken as the file system takes it.
    auto find = [&](const QByteArray &path, bool onlyFolders) -> QString {
        struct stat st;
        if (::stat(path.constData(), &st) != 0)
            return QString();
        // Inode numbers are unique only within one device, so both must match.
        for (const Input &in : m_inputs)
            if ((!onlyFolders || in.folder) && in.device == static_cast<unsigned long long>(st.st_dev)
                && in.inode == static_cast<unsigned long long>(st.st_ino))
                return in.shown;
        return QString();
    };
    const QString same = find(out, false);
    if (!same.isEmpty())
        return same;
    QByteArray absolute = out;
    if (!absolute.startsWith('/')) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return QString();
        absolute = QByteArray(cwd) + '/' + absolute;
    }
    QByteArray folder = parentOf(absolute);
    struct stat st;
    // Climbs to a folder that exists, as realpath needs one: for "/data/in/new/x.txt" with no
    // "new" yet, it stops at "/data/in".
    while (::stat(folder.constData(), &st) != 0 && folder != "/")
        folder = parentOf(folder);
    char resolved[PATH_MAX];
    if (!::realpath(folder.constData(), resolved))
        return QString();
    // With links and ".." resolved, cutting off the last name now gives the true parent.
    folder = resolved;
    for (;;) {
        // Looked up before the test for "/", so an input that is the root folder is found too.
        const QString holder = find(folder, true);
        if (!holder.isEmpty())
            return holder;
        if (folder == "/")
            break;
        folder = parentOf(folder);
    }
#else
    Q_UNUSED(out)
#endif
    return QString();
}

QString InputFiles::earlierSame(int i) const
{
    // An index past the end or below zero compares nothing and gives an empty name.
    for (int j = 0; j < i && i < size(); ++j)
        if (m_inputs[size_t(j)].device == m_inputs[size_t(i)].device && m_inputs[size_t(j)].inode == m_inputs[size_t(i)].inode)
            return m_inputs[size_t(j)].shown;
    return QString();
}

} // namespace brenvo
