// Breakpoints.
#include "engine/breakpoints.h"

#include <QDir>
#include <QFileInfo>

namespace brenvo {

// Keeps a set of block tags per chart file, reached through a key made from the path, so different
// spellings of an existing file's path share one set. Untitled charts share the empty key. toggle
// is the one method that changes the sets.
QString Breakpoints::fileKey(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool Breakpoints::toggle(const QString &path, const QString &tag)
{
    const QString key = fileKey(path);
    ++m_revision;
    auto it = m_byFile.find(key);
    if (it == m_byFile.end()) {
        m_byFile.insert(key, QSet<QString>{tag});
        return true;
    }
    if (it->remove(tag)) {
        // Dropping the emptied set keeps isEmpty() true exactly when no breakpoint is left.
        if (it->isEmpty())
            m_byFile.erase(it);
        return false;
    }
    it->insert(tag);
    return true;
}

bool Breakpoints::contains(const QString &path, const QString &tag) const
{
    const QSet<QString> *set = tagsOfKey(fileKey(path));
    return set && set->contains(tag);
}

QSet<QString> Breakpoints::tags(const QString &path) const
{
    const QSet<QString> *set = tagsOfKey(fileKey(path));
    return set ? *set : QSet<QString>();
}

const QSet<QString> *Breakpoints::tagsOfKey(const QString &key) const
{
    const auto it = m_byFile.constFind(key);
    // The pointer leads into the hash itself, so it must not be kept across a toggle, which may
    // move or erase the set.
    return it == m_byFile.constEnd() ? nullptr : &*it;
}

} // namespace brenvo
