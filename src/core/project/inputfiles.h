// The files and folders a command reads, known by their identity (device and inode), so that
// an output that would write over one of them, or into one of the folders, is refused however
// its path is spelt.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace brenvo {

class InputFiles
{
public:
    // Records the file or folder at path (the bytes the file system takes), shown as `shown`.
    // False when nothing exists there.
    bool add(const QByteArray &path, const QString &shown);
    bool add(const QString &path);

    // The shown name of the input that writing `out` would change: the same file, or a folder
    // holding it. Empty when none.
    QString overwrittenBy(const QString &out) const;
    // The same for an output named by the bytes the file system takes.
    QString overwrittenByNative(const QByteArray &out) const;
    // The shown name of an input recorded earlier that is the same file as the one at index i
    // (given twice under two names, for instance); empty when none.
    QString earlierSame(int i) const;
    int size() const { return int(m_inputs.size()); }

private:
    struct Input {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        bool folder = false;
        QString shown;
    };
    std::vector<Input> m_inputs;
};

} // namespace brenvo
