// Reading a pack's files from a folder or a zip (libzip), within the pack limits.
#include "grading/packfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace brenvo {

namespace {

// Loads a whole exercise pack into m_files, a map from relative path to contents, by walking a
// folder or unpacking a zip. read() picks the way and empties the map again on failure, so a
// refused pack leaves no partial contents. Both readers check names, counts and sizes as they go
// and stop at the first fault, which refusal() words as a PackError without a line. A zip then
// loses a lone top folder, so that its paths, and with them sha256(), agree with those of the
// plain folder.
PackError refusal(const QString &file, const QString &reason)
{
    return PackError{file, 0, reason};
}

QString tooManyFiles()
{
    return QStringLiteral("το πακέτο έχει πάνω από %1 αρχεία.").arg(PackFiles::kMaxEntries);
}

QString tooBig()
{
    return QStringLiteral("το πακέτο ξεπερνά τα %1 MB.").arg(PackFiles::kMaxBytes / (1024 * 1024));
}

// zip_discard() closes the archive without writing anything back, which suits one opened only for
// reading.
struct ZipCloser {
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

} // namespace

// Judges by the ending alone, in any letter case. read() does not ask it: any regular file is
// tried as a zip.
bool PackFiles::isZip(const QString &path)
{
    return path.endsWith(QLatin1String(".bpack"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

bool PackFiles::isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)))
        return false;
    // Refuses drive prefixes such as "C:x", and with them any name whose second character is a
    // colon.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        // An empty part inside the name, as in "a//b", is refused, and so is "a/../b" although it
        // would end up inside the pack.
        const QString &p = parts.at(i);
        // A trailing "/" (a folder entry) leaves one empty last part.
        if ((p.isEmpty() && i != parts.size() - 1) || p == QLatin1String(".") || p == QLatin1String(".."))
            return false;
    }
    return true;
}

// A missing path and an empty file both give an empty array; contains() tells them apart.
QByteArray PackFiles::file(const QString &relPath) const
{
    const auto it = m_files.find(relPath.toUtf8());
    return it == m_files.end() ? QByteArray() : it->second;
}

bool PackFiles::read(const QString &path, PackError *error)
{
    // A second read() on the same object must not mix its files with those of the first.
    m_files.clear();
    const QFileInfo info(path);
    bool ok = false;
    if (info.isDir())
        ok = readFolder(info.absoluteFilePath(), error);
    else if (info.isFile())
        ok = readZip(info.absoluteFilePath(), error);
    else if (error)
        *error = refusal(path, info.exists() ? QStringLiteral("δεν είναι κανονικό αρχείο ούτε φάκελος.")
                                             : QStringLiteral("δεν υπάρχει τέτοιος φάκελος ή αρχείο."));
    if (!ok)
        m_files.clear();
    return ok;
}

bool PackFiles::readFolder(const QString &path, PackError *error)
{
    // The root is resolved first because the files' resolved paths are compared with it; a pack
    // reached through a link would otherwise seem to lie outside.
    const QString root = QFileInfo(path).canonicalFilePath();
    const QDir rootDir(root);
    qint64 total = 0;
    // Links are followed only to check where they lead; the pack is read through its own folder.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString filePath = it.next();
        // The key comes from the path as it was met, not from the resolved one, so a link to
        // another file of the pack is kept under its own name.
        const QString rel = rootDir.relativeFilePath(filePath);
        const QString canonical = QFileInfo(filePath).canonicalFilePath();
        // The added slash keeps "/a/pack2/x" from passing as part of "/a/pack". An empty canonical
        // path means a link that leads nowhere.
        if (canonical.isEmpty() || !(canonical.startsWith(root + QLatin1Char('/')))) {
            if (error)
                *error = refusal(rel, QStringLiteral("ο σύνδεσμος οδηγεί έξω από το πακέτο."));
            return false;
        }
        // A FIFO would hold the reading up for ever, a device would give endless bytes: a pack
        // holds only files and folders.
        if (!QFileInfo(filePath).isFile()) {
            if (error)
                *error = refusal(rel, QStringLiteral("δεν είναι κανονικό αρχείο (FIFO, συσκευή ή υποδοχή)· ένα πακέτο έχει μόνο αρχεία και φακέλους."));
            return false;
        }
        // Checked before the file is added: 1000 files are accepted and the next one is refused.
        if (int(m_files.size()) >= kMaxEntries) {
            if (error)
                *error = refusal(path, tooManyFiles());
            return false;
        }
        QFile f(filePath);
        // The size is added before the file is opened, so a file that would pass the limit is
        // never loaded.
        total += f.size();
        if (total > kMaxBytes) {
            if (error)
                *error = refusal(path, tooBig());
            return false;
        }
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = refusal(rel, QStringLiteral("δεν μπορεί να διαβαστεί."));
            return false;
        }
        // At most the size counted above: reading up to the whole limit would set aside 64 MB
        // for every file.
        m_files[rel.toUtf8()] = f.read(f.size());
    }
    return true;
}

bool PackFiles::readZip(const QString &path, PackError *error)
{
    // Messages name just the archive, without the folders that lead to it.
    const QString shown = QFileInfo(path).fileName();
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
    if (!archive) {
        if (error)
            *error = refusal(shown, QStringLiteral("δεν είναι αρχείο zip που μπορεί να διαβαστεί."));
        return false;
    }
    // Folder entries count towards this limit as well, since they are skipped only later, in the
    // loop.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > kMaxEntries) {
        if (error)
            *error = refusal(shown, tooManyFiles());
        return false;
    }
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // st.name may be read only when the valid mask has ZIP_STAT_NAME set.
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            if (error)
                *error = refusal(shown, QStringLiteral("η καταχώριση %1 δεν μπορεί να διαβαστεί.").arg(i));
            return false;
        }
        const QString name = QString::fromUtf8(st.name);
        // Runs before folder entries are skipped, so their names are checked too.
        if (!isSafeEntryName(name)) {
            if (error)
                *error = refusal(shown, QStringLiteral("η καταχώριση \"%1\" βγαίνει έξω από το πακέτο.").arg(name));
            return false;
        }
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder
        // The declared size is only a hint: the bytes are counted as they come.
        QByteArray bytes;
        std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!entry) {
            if (error)
                *error = refusal(shown, QStringLiteral("η καταχώριση \"%1\" δεν μπορεί να διαβαστεί.").arg(name));
            return false;
        }
        char buffer[1 << 16];
        for (;;) {
            const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
            if (n < 0) {
                if (error)
                    *error = refusal(shown, QStringLiteral("η καταχώριση \"%1\" είναι χαλασμένη.").arg(name));
                return false;
            }
            if (n == 0)
                break;
            total += n;
            // total runs over all entries and is checked before the append, so the contents kept
            // never exceed kMaxBytes, however far a small archive expands.
            if (total > kMaxBytes) {
                if (error)
                    *error = refusal(shown, tooBig());
                return false;
            }
            bytes.append(buffer, int(n));
        }
        // A zip can hold one name twice; without this check the later entry would silently replace
        // the earlier one.
        if (m_files.count(name.toUtf8())) {
            if (error)
                *error = refusal(shown, QStringLiteral("η καταχώριση \"%1\" υπάρχει δύο φορές.").arg(name));
            return false;
        }
        m_files[name.toUtf8()] = bytes;
    }
    // Has to wait until every entry is in, because a single file outside the folder means that
    // nothing is dropped.
    dropCommonTopFolder();
    return true;
}

// Turns "loops/pack.toml" and "loops/tests/sample/a.in" into "pack.toml" and "tests/sample/a.in".
// It removes one level only, and none when pack.toml is already at the top.
void PackFiles::dropCommonTopFolder()
{
    if (m_files.empty() || m_files.count(QByteArrayLiteral("pack.toml")))
        return;
    const QByteArray &first = m_files.begin()->first;
    // The first path has no folder, so there can be no common one.
    const int slash = first.indexOf('/');
    if (slash <= 0)
        return;
    // The slash stays in the prefix so that "ab/" does not match "abc/x".
    const QByteArray top = first.left(slash + 1);
    for (const auto &entry : m_files)
        if (!entry.first.startsWith(top))
            return;
    // Map keys cannot be changed in place, so a new map is built. Contents are moved, not copied,
    // and keys stay distinct because all lose the same prefix.
    std::map<QByteArray, QByteArray> inner;
    for (auto &entry : m_files)
        inner[entry.first.mid(top.size())] = std::move(entry.second);
    m_files.swap(inner);
}

QString PackFiles::sha256() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The map's order makes the hash independent of the order in which files were found. The size
    // and separators mark where each part ends; without them path "a" with "bc" would hash like
    // path "ab" with "c".
    for (const auto &entry : m_files) {
        hash.addData(entry.first);
        // The length is given explicitly because a view of a C string would end before the NUL.
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(QByteArray::number(entry.second.size()));
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(entry.second);
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace brenvo
