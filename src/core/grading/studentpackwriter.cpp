// The students' copy of a pack.
#include "grading/studentpackwriter.h"

#include "grading/chartstructure.h"
#include "grading/exercisepack.h"
#include "grading/submissionguard.h"
#include "project/safefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <set>
#include <sys/stat.h>
#include <zip.h>

namespace brenvo {

namespace {

// A file's device and inode, links followed; nothing for a missing file.
std::optional<std::pair<quint64, quint64>> identityOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return std::make_pair(quint64(st.st_dev), quint64(st.st_ino));
}

} // namespace

std::map<QByteArray, QByteArray> StudentPackWriter::studentFiles(const ExercisePack &pack)
{
    // The charts each of solution and start reach, read from a scratch copy of the pack and
    // compared as files (device and inode), however the calls spell their names.
    using Identities = std::set<std::pair<quint64, quint64>>;
    Identities solutionOnly;
    QTemporaryDir scratch;
    QString root;
    if (scratch.isValid() && pack.extractTo(scratch.path())) {
        root = QDir(scratch.path()).canonicalPath();
        const SubmissionGuard guard(root);
        auto reached = [&](const QString &name) {
            Identities files;
            ChartStructure s;
            if (pack.files().contains(name) && s.load(root + QLatin1Char('/') + name, &guard))
                for (const QString &p : s.chartPaths())
                    if (const auto id = identityOf(p))
                        files.insert(*id);
            return files;
        };
        // What the start chart or a trace test's chart reaches the students see anyway.
        Identities fromStart = reached(QStringLiteral("start.brv"));
        for (const QString &chart : pack.traceCharts())
            for (const auto &id : reached(chart))
                fromStart.insert(id);
        for (const auto &id : reached(QStringLiteral("solution.brv")))
            if (!fromStart.count(id))
                solutionOnly.insert(id);
    }
    std::map<QByteArray, QByteArray> files;
    for (const auto &entry : pack.files().files()) {
        const QString rel = QString::fromUtf8(entry.first);
        if (rel.startsWith(QLatin1String("tests/secret/")) || rel == QLatin1String("solution.brv"))
            continue;
        // Every student gets the given charts and the trace tests' charts, whoever calls them.
        if (!pack.givenCharts().contains(rel) && !pack.traceCharts().contains(rel) && !root.isEmpty()) {
            const auto id = identityOf(root + QLatin1Char('/') + rel);
            if (id && solutionOnly.count(*id))
                continue;
        }
        files.insert(entry);
    }
    return files;
}

bool StudentPackWriter::writeZip(const QString &path, const std::map<QByteArray, QByteArray> &files, QString *error,
                                 const QByteArray &native)
{
    // The archive is made in memory and written as a whole: a failure leaves the old file, and a
    // target that is not a regular file is written in place or refused, never replaced.
    auto failed = [&](const QString &why) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("Δεν μπορεί να γραφτεί το %1.").arg(path)
                                   : QStringLiteral("Δεν γράφτηκε το %1: %2.").arg(path, why);
        return false;
    };
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *memory = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    zip_error_fini(&zipError);
    if (!memory)
        return failed(QString());
    zip_source_keep(memory); // still read after the archive is closed
    zip_error_init(&zipError);
    zip_t *archive = zip_open_from_source(memory, ZIP_TRUNCATE, &zipError);
    zip_error_fini(&zipError);
    if (!archive) {
        zip_source_free(memory);
        zip_source_free(memory);
        return failed(QString());
    }
    // 2000-01-01 00:00 UTC: the same pack gives the same bytes.
    const time_t fixedDate = 946684800;
    for (const auto &entry : files) {
        // libzip reads the buffers when the archive is closed; the map outlives that.
        zip_source_t *source = zip_source_buffer(archive, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, entry.first.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            zip_source_free(memory);
            return failed(QString());
        }
        zip_file_set_mtime(archive, zip_uint64_t(index), fixedDate, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(memory);
        return failed(QString());
    }
    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_open(memory) != 0) {
        zip_source_free(memory);
        return failed(QString());
    }
    char buffer[1 << 16];
    zip_int64_t n;
    while ((n = zip_source_read(memory, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, int(n));
    zip_source_close(memory);
    zip_source_free(memory);
    if (n < 0)
        return failed(QString());
    QString why;
    if (!SafeFile::writeWhole(path, bytes, &why, native))
        return failed(why);
    return true;
}

} // namespace brenvo
