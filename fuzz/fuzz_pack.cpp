// Fuzzes the exercise pack readers, both forms of a pack: the bytes are loaded as a .bpack (zip)
// file, and as a pack folder made from them. For the folder, lines "=== PATH" start the files
// (the text before the first one, or the whole input without such a line, is pack.toml); paths
// that would leave the folder are skipped. A pack that loads is digested, its students' copy is
// written and loaded again, it is unpacked, its checks are evaluated on its own charts, and,
// when its step limit is small, its tests run on them. Neither a crash nor an escaping exception
// is acceptable; a refused pack is.
#include "fuzzinput.h"
#include "grading/exercisepack.h"
#include "grading/grader.h"
#include "grading/packfiles.h"
#include "grading/studentpackwriter.h"
#include "grading/submissionguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace brenvo;

namespace {

constexpr int kMaxFiles = 64;        // files made for the folder form
constexpr qint64 kMaxRunSteps = 5000; // tests run only under a step limit this small
constexpr qint64 kMaxRunMs = 200;

const QByteArray kFileMark = "=== ";

// A folder of the process's own, emptied for each input.
QString freshFolder(const QString &name)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    const QString path = dir.filePath(name);
    QDir(path).removeRecursively();
    if (!QDir().mkpath(path))
        std::abort();
    return path;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// The pack folder the bytes describe.
QString makeFolder(const QByteArray &bytes)
{
    const QString folder = freshFolder(QStringLiteral("folder"));
    QString name = QStringLiteral("pack.toml");
    QByteArray contents;
    int files = 0;
    const auto flush = [&] {
        if (files < kMaxFiles && PackFiles::isSafeEntryName(name)) {
            writeBytes(folder + QLatin1Char('/') + name, contents);
            ++files;
        }
        contents.clear();
    };
    QList<QByteArray> lines = bytes.split('\n');
    if (bytes.endsWith('\n'))
        lines.removeLast(); // each line below gets its line end back
    for (const QByteArray &line : lines) {
        if (line.startsWith(kFileMark)) {
            if (!contents.isEmpty() || name != QLatin1String("pack.toml"))
                flush();
            name = QString::fromUtf8(line.mid(kFileMark.size())).trimmed();
            continue;
        }
        contents += line + '\n';
    }
    flush();
    return folder;
}

void exercise(const ExercisePack &pack)
{
    pack.sha256();
    const QString student = freshFolder(QStringLiteral("student")) + QStringLiteral("/student.bpack");
    QString error;
    if (StudentPackWriter::writeZip(student, StudentPackWriter::studentFiles(pack), &error)) {
        ExercisePack again;
        PackError refusal;
        again.load(student, &refusal);
    }
    const QString scratch = freshFolder(QStringLiteral("scratch"));
    if (!pack.extractTo(scratch))
        return;
    const QString root = QDir(scratch).canonicalPath();
    const Grader grader(pack);
    const SubmissionGuard guard(root);
    const bool runs = pack.limits().steps <= kMaxRunSteps && pack.limits().timeMs <= kMaxRunMs;
    for (const char *chart : {"start.brv", "solution.brv"}) {
        const QString path = root + QLatin1Char('/') + QLatin1String(chart);
        if (!QFileInfo(path).isFile())
            continue;
        grader.runChecks(path, &guard);
        if (runs)
            for (const PackTest &test : pack.tests())
                grader.runTest(test, path, &guard, QString());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        ExercisePack pack;
        PackError error;
        if (pack.load(FuzzInput::writeFile(data, size, QStringLiteral("input.bpack")), &error))
            exercise(pack);
    }
    {
        ExercisePack pack;
        PackError error;
        if (pack.load(makeFolder(bytes), &error))
            exercise(pack);
    }
    return 0;
}
