// Saving where files go wrong: a chart saved from the editor or through ProjectFile, and
// brenvo-run's trace, onto a full disk with every amount of room from none up to enough, either
// write their whole new file or fail with a message and leave the old one as it was; a FIFO or
// a device is written in place by the writers that take one, and never replaced.
#include "charttext.h"
#include "editor/filecommands.h"
#include "editorwindow.h"
#include "filecommandkit.h"
#include "project/projectfile.h"
#include "shell/settings.h"
#include "text/codepage.h"

#include <QDirIterator>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>

using namespace brenvo;

namespace {

const QString kNoSpace = QStringLiteral("δεν υπάρχει ελεύθερος χώρος");
constexpr qint64 kPage = 4096;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isRoot()
{
    return ::geteuid() == 0;
}

// The kind of file at path, as lstat gives it; 0 when there is none.
mode_t kindAt(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// A small tmpfs mounted for the test, filled by one file that can leave a given room.
struct SmallDisk {
    QString path;
    bool mounted = false;

    explicit SmallDisk(const QString &at)
        : path(at)
    {
        QDir().mkpath(path);
        mounted = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=1m") == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount(QFile::encodeName(path).constData());
    }
    QString filler() const { return path + QStringLiteral("/filler"); }

    // Fills whatever room there is, then frees `pages` pages of it.
    bool leave(int pages) const
    {
        const int fd = ::open(QFile::encodeName(filler()).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(int(kPage), 'x');
        while (::write(fd, block.constData(), size_t(block.size())) == block.size()) {
        }
        struct stat st;
        const bool ok = ::fstat(fd, &st) == 0
            && ::ftruncate(fd, std::max<off_t>(0, st.st_size / kPage * kPage - pages * kPage)) == 0;
        ::close(fd);
        return ok;
    }
    // The names in the disk but the filler.
    QStringList names() const
    {
        QStringList n = QDir(path).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        n.removeAll(QStringLiteral("filler"));
        return n;
    }
};

// What one attempt at writing gave.
struct Outcome {
    bool ok = false;
    QString message;       // what the user or the caller was told
    bool modified = true;  // the chart still counts as unsaved (always, for what is no chart)
};

// Some definitions added to the chart, unsaved.
void fillChart(Document &doc, int definitions)
{
    for (int i = 0; i < definitions; ++i) {
        cBlock *d = doc.theBlockCollection.AddShape(0, doc.theBlockCollection.getFreeTagID(), 50, 120 + 70 * i);
        d->zAction = QStringLiteral("DEFINITION");
        d->zParam1 = QStringLiteral("τιμή%1").arg(i);
        d->zParam2 = QString::number(i);
    }
    doc.setModified(true);
}

QByteArray chartBytes(Document &doc)
{
    return CodePage::encodeFile(ProjectFile::serialize(doc));
}

// brenvo-run writing the trace of chart to target.
Outcome runTrace(const QString &chart, const QString &target)
{
    QProcess p;
    p.start(QStringLiteral(BRENVO_RUN), {QStringLiteral("--trace"), target, chart});
    Outcome o;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        o.message = QStringLiteral("brenvo-run did not finish");
        return o;
    }
    o.ok = p.exitCode() == 0;
    o.modified = !o.ok;
    o.message = QString::fromUtf8(p.readAllStandardError());
    if (p.exitCode() != 0 && p.exitCode() != 1)
        o.message = QStringLiteral("exit %1: ").arg(p.exitCode()) + o.message;
    return o;
}

const QString kCountingBlocks = QStringLiteral("START;DEFINITION,s,0;DEFINITION,i,1;IF_GREATER,i,300;ADD,s,i,s;ADD,i,1,i;"
                                               "INTERSECTION;OUTPUT,s =,s;STOP");
const QString kCountingLines = QStringLiteral("1>2;2>3;3>4;4>8:Ναι;4>5:Όχι;5>6;6>7;7>4;8>9");

} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    // Every writer, from no room at all up to enough: until it succeeds each attempt fails with
    // the reason, leaves the old file byte for byte and nothing beside it; the one that succeeds
    // writes the whole new file.
    void fullDisk()
    {
        if (!isRoot())
            QSKIP("a small tmpfs needs root to be mounted; the full disk is not tested");
        const SmallDisk disk(m_tmp.filePath(QStringLiteral("disk")));
        if (!disk.mounted)
            QSKIP("tmpfs cannot be mounted here");

        const QByteArray oldTrace = "Βήμα,Σύμβολο\r\n1,old\r\n";
        const QString chart = m_tmp.filePath(QStringLiteral("counting.brv"));
        QVERIFY(testing::writeChart(chart, kCountingBlocks, kCountingLines));
        const QString reference = m_tmp.filePath(QStringLiteral("reference.csv"));
        QVERIFY2(runTrace(chart, reference).ok, "the trace cannot be written on a disk with room");

        QVERIFY(writeSmallChart(disk.path + QStringLiteral("/saved.brv"), QStringLiteral("old")));
        QVERIFY(writeSmallChart(disk.path + QStringLiteral("/edited.brv"), QStringLiteral("old")));
        QVERIFY(testing::writeFile(disk.path + QStringLiteral("/trace.csv"), oldTrace));

        Document doc;
        fillChart(doc, 40);
        EditorWindow editor;
        QVERIFY(editor.window.load_FILE(disk.path + QStringLiteral("/edited.brv")));
        fillChart(editor.doc(), 40);

        struct Row {
            const char *name;
            QString target;
            QByteArray expected;
            std::function<Outcome()> attempt;
        };
        const Row rows[] = {
            {"ProjectFile::save_FILE", disk.path + QStringLiteral("/saved.brv"), chartBytes(doc),
             [&] {
                 Outcome o;
                 o.ok = ProjectFile::save_FILE(doc, disk.path + QStringLiteral("/saved.brv"), &o.message);
                 o.modified = doc.bModified();
                 return o;
             }},
            {"editor Save", disk.path + QStringLiteral("/edited.brv"), chartBytes(editor.doc()),
             [&] {
                 Outcome o;
                 QPointer<QTimer> waiting = EditorWindow::onNextModal([&](QWidget *w) {
                     o.message = static_cast<QMessageBox *>(w)->text();
                     static_cast<QMessageBox *>(w)->accept();
                 }, "QMessageBox");
                 o.ok = editor.window.fileCommands()->mnuSave_Click();
                 delete waiting.data();
                 if (!o.message.startsWith(QStringLiteral("Σφάλμα στην αποθήκευση αρχείου: ")))
                     o.message = QStringLiteral("not the save's warning: ") + o.message;
                 o.modified = editor.doc().bModified();
                 EditorWindow::dismissMessages();
                 return o;
             }},
            {"brenvo-run --trace", disk.path + QStringLiteral("/trace.csv"), readAll(reference),
             [&] { return runTrace(chart, disk.path + QStringLiteral("/trace.csv")); }},
        };
        const QStringList names = disk.names();
        for (const Row &row : rows) {
            const QByteArray old = readAll(row.target);
            QVERIFY(!old.isEmpty());
            QVERIFY(row.expected.size() > kPage); // so that some room is too little
            bool written = false;
            for (int pages = 0; pages <= 64 && !written; ++pages) {
                const QString where = QStringLiteral("%1 with %2 pages free").arg(QLatin1String(row.name)).arg(pages);
                QVERIFY2(disk.leave(pages), qPrintable(where));
                const Outcome o = row.attempt();
                QCOMPARE(disk.names(), names);
                if (o.ok) {
                    QVERIFY2(pages > 0, qPrintable(where));
                    QVERIFY2(readAll(row.target) == row.expected, qPrintable(where + ": a cut file"));
                    QVERIFY2(!o.modified, qPrintable(where));
                    written = true;
                } else {
                    QVERIFY2(o.message.contains(kNoSpace), qPrintable(where + ": " + o.message));
                    QVERIFY2(readAll(row.target) == old, qPrintable(where + ": the old file changed"));
                    QVERIFY2(o.modified, qPrintable(where));
                }
            }
            QVERIFY2(written, row.name);
        }
    }

    // A FIFO or a character device is written in place by the writers that take one (the
    // reader gets the bytes, the node stays what it was); the trace refuses them untouched.
    void targetsThatAreNotFiles()
    {
        Document doc;
        fillChart(doc, 3);
        const QByteArray chart = chartBytes(doc);
        Settings settings;
        const QString settingsFile = m_tmp.filePath(QStringLiteral("reference.ini"));
        QVERIFY(settings.saveSettings(settingsFile));
        struct Row {
            const char *name;
            QByteArray expected;
            std::function<bool(const QString &)> write;
        };
        const Row rows[] = {
            {"ProjectFile::save_FILE", chart, [&](const QString &to) { return ProjectFile::save_FILE(doc, to); }},
            {"Settings::saveSettings", readAll(settingsFile), [&](const QString &to) { return settings.saveSettings(to); }},
        };
        const QString fifo = m_tmp.filePath(QStringLiteral("out.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        const QString device = m_tmp.filePath(QStringLiteral("null-device"));
        const bool haveDevice = isRoot()
            && ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        for (const Row &row : rows) {
            const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(reader >= 0);
            QVERIFY2(row.write(fifo), row.name);
            QByteArray got(int(row.expected.size()) + 100, '\0');
            const ssize_t n = ::read(reader, got.data(), size_t(got.size()));
            ::close(reader);
            QVERIFY2(got.left(int(std::max<ssize_t>(n, 0))) == row.expected, row.name);
            QCOMPARE(kindAt(fifo), mode_t(S_IFIFO));
            if (haveDevice) {
                QVERIFY2(row.write(device), row.name);
                QCOMPARE(kindAt(device), mode_t(S_IFCHR));
            }
            QVERIFY2(row.write(QStringLiteral("/dev/null")), row.name);
            QCOMPARE(kindAt(QStringLiteral("/dev/null")), mode_t(S_IFCHR));
        }
        // A folder is refused with a reason and stays a folder.
        QString error;
        doc.setModified(true);
        QVERIFY(!ProjectFile::save_FILE(doc, m_tmp.path(), &error));
        QCOMPARE(error, QStringLiteral("η διαδρομή είναι φάκελος"));
        QVERIFY(doc.bModified());
        QVERIFY(QFileInfo(m_tmp.path()).isDir());

        const QString counting = m_tmp.filePath(QStringLiteral("counting.brv"));
        QVERIFY(testing::writeChart(counting, kCountingBlocks, kCountingLines));
        QStringList refused{fifo};
        if (haveDevice)
            refused << device;
        for (const QString &target : refused) {
            const mode_t kind = kindAt(target);
            const Outcome o = runTrace(counting, target);
            QVERIFY2(!o.ok && o.message.contains(QStringLiteral("δεν είναι κανονικό αρχείο")), qPrintable(o.message));
            QCOMPARE(kindAt(target), kind);
        }
        if (!haveDevice)
            QSKIP("a device node needs root to be made with mknod; tested through /dev/null only");
    }
};

QTEST_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
