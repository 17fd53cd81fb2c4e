// The files of an exercise pack, read whole into memory from a folder or from a .bpack zip file,
// with the limits that keep an untrusted pack harmless: at most kMaxEntries files and
// kMaxBytes unpacked, no entry leaving the pack, no link leading out of a folder.
#pragma once

#include "grading/packerror.h"

#include <QByteArray>
#include <QString>
#include <map>

namespace brenvo {

class PackFiles
{
public:
    static constexpr int kMaxEntries = 1000;
    static constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

    // Reads the folder or .bpack at path. False, with the reason in *error, when it is refused.
    bool read(const QString &path, PackError *error);

    // Relative path ("tests/sample/a.in", "/"-separated) -> contents, in the order of the paths'
    // UTF-8 bytes.
    const std::map<QByteArray, QByteArray> &files() const { return m_files; }
    bool contains(const QString &relPath) const { return m_files.count(relPath.toUtf8()) != 0; }
    QByteArray file(const QString &relPath) const;

    // SHA-256 in lowercase hex over every file in path order: for each file its UTF-8 path, a NUL
    // byte, its size in decimal, a NUL byte and its bytes. The same for a folder and its zip.
    QString sha256() const;

    // Whether the path names a zipped pack (by its .bpack or .zip ending).
    static bool isZip(const QString &path);
    // Whether an entry name stays inside the pack: relative, no "." or ".." part, no backslash,
    // no drive letter.
    static bool isSafeEntryName(const QString &name);

private:
    bool readFolder(const QString &path, PackError *error);
    bool readZip(const QString &path, PackError *error);
    // A zip made of the pack's folder itself holds one top folder: its contents are the pack.
    void dropCommonTopFolder();

    std::map<QByteArray, QByteArray> m_files;
};

} // namespace brenvo
