// brenvo-grade where files go wrong: outputs over inputs, full disks, devices and FIFOs as
// targets, a run killed half way, two runs into one file, shards merged twice or from two packs,
// a pack holding a FIFO; every row checks the exit status, the message, and that nothing but the
// output changed. Submission names: ids relative to the common folder, clashes, names in the
// legacy Greek code pages, paths that do not exist; no machine path in any result.
#include "charttext.h"
#include "gradeprocess.h"

#include "grading/submissionlist.h"
#include "grading/submissionresult.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using Result = testing::GradeResult;
using testing::grade;
using testing::readAll;
using testing::writeChart;
using testing::writeFile;

namespace {

// Every entry under a folder with its kind, size and a digest of its bytes (FIFOs and devices
// are not read).
QStringList snapshot(const QString &dir)
{
    // QDir::System makes FIFOs, devices and broken links show up, which a plain listing of files
    // and folders would miss. The iterator is not told to follow links, so packlink counts as one
    // entry and the pack behind it is not listed a second time.
    QStringList s;
    QDirIterator it(dir, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        // lstat describes a link itself, so a link replaced by a regular file shows as a change of
        // mode even when the bytes behind it are the same.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        // The octal mode carries the kind and the permissions together: a regular file with 0644
        // reads 100644. Times are not recorded, so a file rewritten with the same bytes and mode
        // compares as unchanged.
        QString line = path + QLatin1Char(' ') + QString::number(st.st_mode, 8) + QLatin1Char(' ') + QString::number(st.st_size);
        if (S_ISREG(st.st_mode))
            line += QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex());
        s << line;
    }
    // The iterator promises no order; sorting lets two snapshots be compared as plain lists.
    s.sort();
    return s;
}

bool isRoot()
{
    // The effective user is what the kernel checks for mount and mknod. Root inside a container
    // may still be refused, so fullDisk also skips when the mount itself fails.
    return ::geteuid() == 0;
}

// A FIFO opened for writing once a reader (the paused run) has opened it: -1 when the process
// ends first.
int openWhenRead(const QString &fifo, QProcess &process)
{
    const QDeadlineTimer patience(120000);
    while (!patience.hasExpired()) {
        // With O_NONBLOCK, opening a FIFO for writing fails while nobody has it open for reading.
        // A successful open is therefore itself the sign that the run has reached its pause;
        // without the flag the call would block for good if the run never got there.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            return fd;
        // This wait is also the pause between two tries, 20 ms long, and it notices a run that
        // ended early, so the caller need not sit out the full two minutes.
        if (process.waitForFinished(20))
            return -1;
    }
    return -1;
}

// A temporary folder for names that are not UTF-8: Qt cannot remove them, rm does.
struct LegacyDir {
    QTemporaryDir dir;
    // With automatic removal off, the destructor below is what clears the folder. Its body runs
    // before the member is destroyed, so dir.path() still holds there.
    LegacyDir() { dir.setAutoRemove(false); }
    ~LegacyDir() { QProcess::execute("rm", {"-rf", dir.path()}); }
};

// The chart every such submission holds: it doubles its input.
QByteArray doublingChart()
{
    // Five blocks numbered from 1 in the order given, joined by four arrows into one straight
    // line. Input 3 gives d = 6, which is what three.out expects.
    return testing::chartText("START;INPUT,n?,n;MULTIPLY,n,2,d;OUTPUT,d =,d;STOP", "1>2;2>3;3>4;4>5");
}

} // namespace

// Qt Test runs initTestCase first and then the slots in the order declared. The tests share the
// files made there, and killedMidRun adds one of its own to the watched folder, so each test takes
// its snapshot itself just before the runs it checks and does not rely on one taken at the start.
class TestGradeFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingButTheOutputChanges_data();
    void nothingButTheOutputChanges();
    void fullDisk();
    void targetsThatAreNotFiles();
    void killedMidRun();
    void twoRunsIntoOneFile();
    void submissionNames_data();
    void submissionNames();
    void legacyNamesInEveryCommand_data();
    void legacyNamesInEveryCommand();
    void resultsCarryNoMachinePaths();

private:
    QString path(const QString &rel) const { return m_dir.filePath(rel); }
    // A run of m_pack over alice and bob with `extra` arguments, left paused after its first
    // result until the returned FIFO descriptor is closed.
    int startPaused(QProcess &p, const QStringList &extra);

    // The watched folder: packs, submissions and shards live here, and the snapshots are taken
    // over it. A scratch file put here between a snapshot and its comparison would fail the test.
    QTemporaryDir m_dir;
    QTemporaryDir m_elsewhere; // outputs and scratch outside the watched folder
    // Set by initTestCase and used by nearly every test after it, so it must stay the folder of a
    // valid pack.
    QString m_pack;
};

void TestGradeFaults::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_elsewhere.isValid());
    m_pack = path("pack");
    QVERIFY(QDir().mkpath(m_pack + "/tests/sample"));
    QVERIFY(writeFile(m_pack + "/pack.toml", "[pack]\nid = \"double\"\ntitle = \"Διπλάσιο\"\n[limits]\nsteps = 2000\n"));
    QVERIFY(writeFile(m_pack + "/tests/sample/three.in", "3\n"));
    // The expected text is the whole dialogue: the prompt, the typed value after ">", then the
    // output line.
    QVERIFY(writeFile(m_pack + "/tests/sample/three.out", "n? >3\nd = 6\n"));
    QVERIFY(writeChart(m_pack + "/solution.brv", "START;INPUT,n?,n;MULTIPLY,n,2,d;OUTPUT,d =,d;STOP", "1>2;2>3;3>4;4>5"));
    // Another pack: the same with one more test.
    const QString other = path("other");
    QVERIFY(QDir().mkpath(other + "/tests/sample"));
    // pack.toml is copied as it is, so both packs carry the id "double" and differ by their tests
    // alone. The rows that mix them therefore need a refusal that looks further than the id.
    for (const QString f : {"pack.toml", "tests/sample/three.in", "tests/sample/three.out", "solution.brv"})
        QVERIFY(QFile::copy(m_pack + "/" + f, other + "/" + f));
    QVERIFY(writeFile(other + "/tests/sample/one.in", "1\n"));
    QVERIFY(writeFile(other + "/tests/sample/one.out", "n? >1\nd = 2\n"));
    // A pack folder holding a FIFO.
    const QString fifoPack = path("fifopack");
    QVERIFY(QDir().mkpath(fifoPack + "/tests/sample"));
    for (const QString f : {"pack.toml", "tests/sample/three.in", "tests/sample/three.out", "solution.brv"})
        QVERIFY(QFile::copy(m_pack + "/" + f, fifoPack + "/" + f));
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang.
    // The rows using it expect exit 3 and the name hold.in instead.
    QCOMPARE(::mkfifo(QFile::encodeName(fifoPack + "/tests/sample/hold.in").constData(), 0644), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo.brv")).constData(), 0644), 0);

    QVERIFY(QDir().mkpath(path("subs/carol")));
    QVERIFY(writeChart(path("subs/alice.brv"), "START;INPUT,n?,n;MULTIPLY,n,2,d;OUTPUT,d =,d;STOP", "1>2;2>3;3>4;4>5"));
    // Bob reaches the same number by adding n to itself and labels it "d=" without the space, so
    // his chart and his output both differ from the solution's.
    QVERIFY(writeChart(path("subs/bob.brv"), "START;INPUT,n?,n;ADD,n,n,d;OUTPUT,d=,d;STOP", "1>2;2>3;3>4;4>5"));
    QVERIFY(writeChart(path("subs/carol/main.brv"), "START;INPUT,n?,n;MULTIPLY,n,2,d;OUTPUT,d =,d;STOP", "1>2;2>3;3>4;4>5"));
    // The link sits beside the pack, so packlink/../student.bpack and student.bpack are one file
    // under two spellings. A comparison of the path texts would take them for different files.
    QVERIFY(::symlink(QFile::encodeName(m_pack).constData(), QFile::encodeName(path("packlink")).constData()) == 0);

    // Shards, the student pack and a report, made before the rows.
    const QStringList subs{path("subs/alice.brv"), path("subs/bob.brv"), path("subs/carol")};
    // Three submissions over two shards: both files must exist before any row runs, since the rows
    // name them as inputs and compare the folder before and after.
    QCOMPARE(grade(QStringList{"run", m_pack, "--shard", "0/2", "--out", path("shard0.jsonl")} + subs).exit, 0);
    QCOMPARE(grade(QStringList{"run", m_pack, "--shard", "1/2", "--out", path("shard1.jsonl")} + subs).exit, 0);
    // Same bytes, another name: a merge that looked for repeated shards by path alone would accept
    // this pair.
    QVERIFY(QFile::copy(path("shard0.jsonl"), path("shard0-copy.jsonl")));
    QCOMPARE(grade(QStringList{"run", other, "--out", path("other.jsonl")} + subs).exit, 0);
    QCOMPARE(grade({"student-pack", m_pack, path("student.bpack")}).exit, 0);
    QCOMPARE(grade(QStringList{"run", m_pack, "--format", "html", "--out", path("report.html")} + subs).exit, 0);
}

void TestGradeFaults::nothingButTheOutputChanges_data()
{
    QTest::addColumn<QStringList>("args");     // "@x": x in the watched folder
    QTest::addColumn<QString>("stdoutFile");   // standard output into this file (empty: a pipe)
    QTest::addColumn<int>("exit");
    QTest::addColumn<QStringList>("told");     // what the message names

    // The exit codes the rows expect: 2 when the command is refused for its arguments or inputs, 3
    // when the pack itself is unusable, 1 when the output cannot be written, 0 for success.
    const QStringList run{"run", "@pack", "@subs/alice.brv", "@subs/bob.brv"};
    QTest::newRow("out over a submission") << run + QStringList{"--out", "@subs/bob.brv"} << "" << 2 << QStringList{"bob.brv"};
    // Here r.jsonl does not exist yet. A submission given as a folder is an input as a whole, so
    // even a new file inside it is refused.
    QTest::newRow("out inside a submission folder")
        << QStringList{"run", "@pack", "@subs/carol", "--out", "@subs/carol/r.jsonl"} << "" << 2 << QStringList{"carol"};
    QTest::newRow("out inside the pack") << run + QStringList{"--out", "@pack/report.html"} << "" << 2 << QStringList{"pack"};
    QTest::newRow("out over the pack through a link")
        << QStringList{"run", "@student.bpack", "@subs/alice.brv", "--out", "@packlink/../student.bpack"} << "" << 2
        << QStringList{"student.bpack"};
    QTest::newRow("student-pack over its pack") << QStringList{"student-pack", "@student.bpack", "@student.bpack"} << "" << 2
                                                << QStringList{"student.bpack"};
    QTest::newRow("student-pack into its pack folder")
        << QStringList{"student-pack", "@pack", "@pack/s.bpack"} << "" << 2 << QStringList{"pack"};
    QTest::newRow("merge over a shard") << QStringList{"merge", "@shard0.jsonl", "@shard1.jsonl", "--out", "@shard1.jsonl"} << ""
                                        << 2 << QStringList{"shard1.jsonl"};
    // The repeated shard stands first and third, with another between, so comparing neighbours
    // would not find it.
    QTest::newRow("merge the same shard twice") << QStringList{"merge", "@shard0.jsonl", "@shard1.jsonl", "@shard0.jsonl"} << ""
                                                << 2 << QStringList{"shard0.jsonl"};
    QTest::newRow("merge a shard and its copy") << QStringList{"merge", "@shard0.jsonl", "@shard0-copy.jsonl"} << "" << 2
                                                << QStringList{"shard0.jsonl", "shard0-copy.jsonl"};
    QTest::newRow("merge of two packs") << QStringList{"merge", "@shard0.jsonl", "@other.jsonl"} << "" << 2
                                        << QStringList{"shard0.jsonl", "other.jsonl"};
    QTest::newRow("resume another pack's results") << run + QStringList{"--resume", "--out", "@other.jsonl"} << "" << 2
                                                   << QStringList{"other.jsonl"};
    QTest::newRow("a submission that does not exist") << QStringList{"run", "@pack", "@subs/alice.brv", "@subs/nobody.brv"} << ""
                                                      << 2 << QStringList{"nobody.brv"};
    QTest::newRow("a FIFO as a submission") << QStringList{"run", "@pack", "@subs/alice.brv", "@fifo.brv"} << "" << 2
                                            << QStringList{"fifo.brv"};
    QTest::newRow("a pack holding a FIFO, validate") << QStringList{"validate", "@fifopack"} << "" << 3 << QStringList{"hold.in"};
    QTest::newRow("a pack holding a FIFO, run") << QStringList{"run", "@fifopack", "@subs/alice.brv"} << "" << 3
                                                << QStringList{"hold.in"};
    // Writing to /dev/full fails with "no space left", which gives a full disk without root. The
    // device is particular to some systems, hence the check.
    if (QFileInfo::exists("/dev/full")) {
        QTest::newRow("run into /dev/full") << run + QStringList{"--out", "/dev/full"} << "" << 1 << QStringList{"/dev/full"};
        // Standard output has no file name to report, so the list of names is empty; the test
        // still asks for the word about space because the exit is 1.
        QTest::newRow("run, standard output /dev/full") << run << "/dev/full" << 1 << QStringList{};
        QTest::newRow("merge into /dev/full") << QStringList{"merge", "@shard0.jsonl", "--out", "/dev/full"} << "" << 1
                                              << QStringList{"/dev/full"};
        QTest::newRow("check, standard output /dev/full") << QStringList{"check", "@pack", "@subs/alice.brv"} << "/dev/full" << 1
                                                          << QStringList{};
        QTest::newRow("student-pack into /dev/full") << QStringList{"student-pack", "@pack", "/dev/full"} << "" << 1
                                                     << QStringList{"/dev/full"};
    }
    QTest::newRow("run into /dev/null") << run + QStringList{"--format", "html", "--out", "/dev/null"} << "" << 0 << QStringList{};
}

void TestGradeFaults::nothingButTheOutputChanges()
{
    QFETCH(QStringList, args);
    QFETCH(QString, stdoutFile);
    QFETCH(int, exit);
    QFETCH(QStringList, told);
    // "@subs/bob.brv" becomes the absolute path of subs/bob.brv in the watched folder. Arguments
    // without the mark, such as "--out" or "/dev/full", pass through untouched.
    for (QString &a : args)
        if (a.startsWith('@'))
            a = path(a.mid(1));
    const QStringList watched = snapshot(m_dir.path());
    const Result r = grade(args, stdoutFile);
    // The exit is compared inside QVERIFY2 so that a failing row prints what brenvo-grade said.
    QVERIFY2(r.exit == exit, r.err.constData());
    for (const QString &name : told)
        QVERIFY2(QString::fromUtf8(r.err).contains(name), r.err.constData());
    // In these rows exit 1 stands for a write that ran out of room, so the message must speak of
    // space ("χώρος").
    if (exit == 1)
        QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("χώρος")), r.err.constData());
    // No row leaves an output in the watched folder, so the two snapshots must match exactly. This
    // also catches a temporary file left beside the target.
    QCOMPARE(snapshot(m_dir.path()), watched);
    // The devices are still the devices.
    for (const char *device : {"/dev/full", "/dev/null"}) {
        // A run that writes a new file and renames it over its target would, as root, leave a
        // regular file where the device was.
        struct stat st;
        if (::stat(device, &st) == 0)
            QVERIFY2(S_ISCHR(st.st_mode), device);
    }
}

void TestGradeFaults::fullDisk()
{
    if (!isRoot())
        QSKIP("a small tmpfs needs root to be mounted; the full disk is tested through /dev/full only");
    const QString disk = m_elsewhere.filePath("full");
    QVERIFY(QDir().mkpath(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=256k") != 0)
        QSKIP("tmpfs cannot be mounted here");
    // The guard unmounts on every way out, including a failed check, which returns from the
    // function at once. A mount left behind would keep m_elsewhere from being removed.
    const auto unmount = qScopeGuard([&] { ::umount(QFile::encodeName(disk).constData()); });
    const QStringList subs{path("subs/alice.brv"), path("subs/bob.brv"), path("subs/carol")};
    // The earlier outputs, then the disk filled.
    QCOMPARE(grade(QStringList{"run", m_pack, "--format", "html", "--out", disk + "/report.html"} + subs).exit, 0);
    // The journal holds alice alone, so the resumed run below still has bob and carol to add and
    // must meet the full disk.
    QCOMPARE(grade(QStringList{"run", m_pack, "--out", disk + "/journal.jsonl", path("subs/alice.brv")}).exit, 0);
    QVERIFY(QFile::copy(path("shard0.jsonl"), disk + "/merged.jsonl"));
    QVERIFY(QFile::copy(path("student.bpack"), disk + "/student.bpack"));
    {
        QFile filler(disk + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers what it is given, so write alone would succeed without touching the disk;
        // flush forces each 4096-byte block out and reports the first one that does not fit. The
        // filler stays in place, so the disk remains full for the rows.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const QStringList watched = snapshot(m_dir.path()) + snapshot(disk);
    // The resumed run has to stay last: it may alter journal.jsonl, and the other rows compare the
    // disk with the snapshot taken before the loop.
    const QStringList rows[] = {
        QStringList{"run", m_pack, "--format", "html", "--out", disk + "/report.html"} + subs,
        QStringList{"run", m_pack, "--out", disk + "/new.jsonl"} + subs,
        QStringList{"merge", path("shard0.jsonl"), path("shard1.jsonl"), "--out", disk + "/merged.jsonl"},
        QStringList{"student-pack", m_pack, disk + "/student.bpack"},
        QStringList{"run", m_pack, "--resume", "--out", disk + "/journal.jsonl"} + subs,
    };
    for (const QStringList &args : rows) {
        const Result r = grade(args);
        QVERIFY2(r.exit == 1, qPrintable(args.join(' ') + "\n" + r.err));
        QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("δεν υπάρχει ελεύθερος χώρος")), r.err.constData());
        // The journal of a resumed run alone is written in place: it keeps every complete line.
        if (args.contains("--resume")) {
            // What must survive is the line for alice, written while there was room. Whatever the
            // full disk did to later lines is not compared.
            const QList<QByteArray> lines = readAll(disk + "/journal.jsonl").split('\n');
            QVERIFY(lines.first().startsWith("{\"submission\":\"alice\""));
            continue;
        }
        // The earlier report, merge and pack must keep their bytes, and new.jsonl must not be left
        // behind, not even empty.
        QCOMPARE(snapshot(m_dir.path()) + snapshot(disk), watched);
    }
}

void TestGradeFaults::targetsThatAreNotFiles()
{
    const QStringList run{"run", m_pack, path("subs/alice.brv"), path("subs/bob.brv")};
    // The same run to standard output is the reference. Comparing bytes works because two runs
    // over the same inputs are expected to give identical results.
    const QByteArray expected = grade(run).out;
    // A FIFO: written in place, read by the other end, still a FIFO.
    const QString fifo = m_elsewhere.filePath("results.fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // The reading end is opened first and without blocking, since a writer's open would otherwise
    // wait for a reader. grade returns after the run has ended, so nothing drains the FIFO
    // meanwhile and the results must fit in the pipe's buffer.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    QCOMPARE(grade(run + QStringList{"--out", fifo}).exit, 0);
    // The hundred spare bytes let a longer output show up as a difference instead of being cut to
    // the expected length.
    QByteArray got(int(expected.size()) + 100, '\0');
    const ssize_t n = ::read(reader, got.data(), size_t(got.size()));
    ::close(reader);
    QCOMPARE(got.left(int(n)), expected);
    struct stat st;
    QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    // A folder: refused.
    const Result folder = grade(run + QStringList{"--out", m_elsewhere.path()});
    QCOMPARE(folder.exit, 1);

    // The skip comes after the FIFO and folder checks, so those still count for an ordinary user.
    if (!isRoot())
        QSKIP("a device node needs root to be made with mknod");
    // A device made with mknod (the null device): written in place, never replaced.
    const QString device = m_elsewhere.filePath("null-device");
    // Numbers 1 and 3 are the Linux null device. With a node of its own, a run that replaced its
    // target would destroy this one and not the system's /dev/null.
    QCOMPARE(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    for (const QStringList &args : {run + QStringList{"--format", "junit", "--out", device},
                                    QStringList{"merge", path("shard0.jsonl"), "--out", device},
                                    QStringList{"student-pack", m_pack, device}}) {
        const Result r = grade(args);
        QVERIFY2(r.exit == 0, r.err.constData());
        QVERIFY(::lstat(QFile::encodeName(device).constData(), &st) == 0 && S_ISCHR(st.st_mode));
        // The kind alone would not tell this node from another character device, so the device
        // number is compared too.
        QCOMPARE(st.st_rdev, makedev(1, 3));
    }
    // A block device is refused.
    const QString block = m_elsewhere.filePath("block-device");
    QCOMPARE(::mknod(QFile::encodeName(block).constData(), S_IFBLK | 0600, makedev(7, 200)), 0);
    QCOMPARE(grade(run + QStringList{"--out", block}).exit, 1);
    // lstat reads the node without opening the device, so it does not matter whether anything
    // stands behind that number.
    QVERIFY(::lstat(QFile::encodeName(block).constData(), &st) == 0 && S_ISBLK(st.st_mode));
}

// The pause rests on a FIFO named in BRENVO_GRADE_PAUSE: the run opens it for reading, and holding
// the writing end open keeps it from seeing the end of the file. The caller must close the
// descriptor, or kill the process, before waiting for it. The result is -1 when the FIFO cannot be
// made, the run ends early or the wait times out.
int TestGradeFaults::startPaused(QProcess &p, const QStringList &extra)
{
    const QString fifo = m_elsewhere.filePath("pause");
    // mkfifo fails on a name that exists, and the FIFO of the previous call is still there.
    QFile::remove(fifo);
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
        return -1;
    // The variable is added to the inherited environment; a fresh one would drop PATH and the
    // rest.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRENVO_GRADE_PAUSE", fifo);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BRENVO_GRADE), QStringList{"run", m_pack, path("subs/alice.brv"), path("subs/bob.brv")} + extra);
    return openWhenRead(fifo, p);
}

void TestGradeFaults::killedMidRun()
{
    // An earlier complete report, a journal of one result; each run killed after one result.
    const QString journal = path("killed.jsonl");
    // Alice is already graded in this journal, so the first new result of the resumed run is
    // bob's. That is why bob's line must be there after the kill.
    QCOMPARE(grade({"run", m_pack, path("subs/alice.brv"), "--out", journal}).exit, 0);
    const QByteArray oldJournal = readAll(journal);
    // The html and junit runs both aim at the report made in initTestCase. Neither finishes, so
    // the earlier html must still be there after both.
    for (const QStringList &extra : {QStringList{"--format", "html", "--out", path("report.html")},
                                     QStringList{"--format", "junit", "--out", path("report.html")},
                                     QStringList{"--resume", "--out", journal}}) {
        const QStringList watched = snapshot(m_dir.path());
        QProcess p;
        const int fd = startPaused(p, extra);
        QVERIFY2(fd >= 0, p.readAllStandardError().constData());
        // kill sends SIGKILL, which the run cannot catch, so it gets no chance to tidy up. The
        // descriptor stays open until the process has ended, otherwise the run could leave its
        // pause and go on.
        p.kill();
        QVERIFY(p.waitForFinished(120000));
        ::close(fd);
        if (extra.contains("--resume")) {
            // The journal keeps what it had and the result graded before the kill.
            QVERIFY(readAll(journal).startsWith(oldJournal));
            // The line must be in the file already at the pause, so a result may not sit in a
            // buffer until the end of the run.
            QVERIFY(readAll(journal).contains("\"submission\":\"bob\""));
            continue;
        }
        // The target's folder is the watched one, so a half-written temporary file beside the
        // report would show here as an extra entry.
        QCOMPARE(snapshot(m_dir.path()), watched);
    }
}

void TestGradeFaults::twoRunsIntoOneFile()
{
    // Once with no file there yet (the lock makes it), once over the first run's report.
    const QString out = m_elsewhere.filePath("shared.html");
    const QStringList format{"--format", "html", "--out", out};
    // The first round is meant to meet a missing target; a file left here by other code would turn
    // it into a repeat of the second.
    QVERIFY(!QFileInfo::exists(out));
    for (int round = 0; round < 2; ++round) {
        QProcess first;
        const int fd = startPaused(first, format);
        QVERIFY2(fd >= 0, first.readAllStandardError().constData());
        // Both rivals start and end while the first run is held at its pause, so the clash does
        // not depend on timing. One is a run with --resume and the other a merge, so the refusal
        // is checked across commands.
        const Result second = grade(QStringList{"run", m_pack, path("subs/carol"), "--resume", "--out", out});
        const Result third = grade(QStringList{"merge", path("shard0.jsonl"), "--out", out});
        ::close(fd);
        // The descriptor has to be closed before this wait, or the first run would stay paused and
        // never finish.
        const Result done = testing::finishGrade(first);
        QVERIFY2(done.exit == 0, done.err.constData());
        for (const Result &r : {second, third}) {
            QCOMPARE(r.exit, 1);
            QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("γράφεται ήδη από άλλη εκτέλεση")), r.err.constData());
        }
        // format.mid(0, 2) keeps "--format html" and drops "--out", so the reference goes to
        // standard output. It covers alice and bob only: a trace of carol or of the merge in the
        // file would break the match.
        QCOMPARE(readAll(out), grade(QStringList{"run", m_pack, path("subs/alice.brv"), path("subs/bob.brv")} + format.mid(0, 2)).out);
    }
}

void TestGradeFaults::submissionNames_data()
{
    QTest::addColumn<QList<QByteArray>>("files");    // relative paths made (ending in "/": a folder with main.brv)
    QTest::addColumn<int>("exit");
    QTest::addColumn<QStringList>("ids");            // in order; or, when refused, what the message names

    QTest::newRow("same name in two folders") << QList<QByteArray>{"A/x.brv", "B/x.brv", "y/"} << 0 << QStringList{"A/x", "B/x", "y"};
    // Both would get the id "x". The second text is x with a closing quote, because a bare "x"
    // would already be found in "x.brv".
    QTest::newRow("a file and a folder with one name") << QList<QByteArray>{"x.brv", "x/"} << 2 << QStringList{"x.brv", "x\""};
    // Neither this name nor the next is valid UTF-8. In such literals a hex escape swallows every
    // hex digit after it; the dot ends it here, but a letter from a to f directly behind the bytes
    // would be read as part of the number.
    QTest::newRow("cp1253 file name") << QList<QByteArray>{"\xC1\xEB\xDF\xEA\xE7.brv"} << 0 << QStringList{QStringLiteral("Αλίκη")};
    QTest::newRow("cp737 file name") << QList<QByteArray>{"\x80\xA2\xE5\xA1\x9E.brv"} << 0 << QStringList{QStringLiteral("Αλίκη")};
    // The folder is made first, yet bob is expected first: the shell expands * in sorted order,
    // and the byte of "b" (0x62) comes before 0xCC.
    QTest::newRow("cp1253 folder name") << QList<QByteArray>{"\xCC\xDC\xF1\xE9\xEF\xF2/", "bob.brv"} << 0
                                        << QStringList{"bob", QStringLiteral("Μάριος")};
    QTest::newRow("UTF-8 name") << QList<QByteArray>{QStringLiteral("Νίκος.brv").toUtf8()} << 0 << QStringList{QStringLiteral("Νίκος")};
}

void TestGradeFaults::submissionNames()
{
    QFETCH(QList<QByteArray>, files);
    QFETCH(int, exit);
    QFETCH(QStringList, ids);
    const LegacyDir legacy;
    const QTemporaryDir &dir = legacy.dir;
    QVERIFY(dir.isValid());
    const QByteArray chart = doublingChart();
    // Paths are put together as bytes and handed to the system calls directly, since a QString
    // cannot be relied on to carry names that are not UTF-8.
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    for (const QByteArray &f : files) {
        QByteArray name = f;
        if (name.endsWith('/'))
            name += "main.brv";
        // For "A/x.brv" the slash is at 1 and the folder is "A"; "y/" has become "y/main.brv" and
        // gives "y". One mkdir is made per file, so a name two folders deep would need more than
        // this.
        const int slash = name.lastIndexOf('/');
        if (slash > 0)
            ::mkdir((root + name.left(slash)).constData(), 0755);
        const int fd = ::open((root + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, chart.constData(), size_t(chart.size())), ssize_t(chart.size()));
        ::close(fd);
    }
    const QStringList before = snapshot(dir.path());
    // The top folders given as the shell gives them (bytes); A/ and B/ by their files.
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // A and B hold x.brv and no main.brv, so * would pass them as folders that are not
    // submissions. The nested row therefore names their files one by one.
    const bool nested = files.first().startsWith("A/");
    // The shell puts the words after the script into $0 and $1, so the program and pack paths need
    // no quoting of their own. The glob yields the names as raw bytes, and exec makes the exit
    // status that of brenvo-grade.
    p.start("/bin/sh", {"-c", nested ? QStringLiteral("exec \"$0\" run \"$1\" A/x.brv B/x.brv y") : QStringLiteral("exec \"$0\" run \"$1\" *"),
                        QStringLiteral(BRENVO_GRADE), m_pack});
    const Result r = testing::finishGrade(p);
    QVERIFY2(r.exit == exit, r.err.constData());
    QCOMPARE(snapshot(dir.path()), before);
    if (exit != 0) {
        // A refusal must come before any result is printed, not after some submissions are already
        // graded.
        QVERIFY(r.out.isEmpty());
        for (const QString &name : ids)
            QVERIFY2(QString::fromUtf8(r.err).contains(name), r.err.constData());
        return;
    }
    // Without trimmed, the newline at the end would add an empty last element and the count would
    // be one too high.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    // This must stand before the loop, which reads ids by the index of the line.
    QCOMPARE(lines.size(), ids.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i]).object();
        QCOMPARE(o["submission"].toString(), ids[i]);
        QCOMPARE(o["score"].toDouble(), 1.0); // opened by its bytes and graded
    }
    QVERIFY(!r.out.contains(QFile::encodeName(dir.path())));
}

void TestGradeFaults::legacyNamesInEveryCommand_data()
{
    // The name's bytes (read as Αλίκη from either code page); brenvo-grade command lines, run in
    // turn in a folder holding pack/, sub.brv and the same under the name (N: the bytes, as
    // NAMEpack/, NAME.brv); the last one's exit status, the file it must make under the exact
    // bytes and a text its messages show, with G standing for the Greek name.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("shown");
    const QList<QPair<QByteArray, QString>> names{{"\xC1\xEB\xDF\xEA\xE7", "cp1253"}, {"\x80\xA2\xE5\xA1\x9E", "cp737"}};
    for (const auto &n : names) {
        // The lambda returns the row by reference so that the values can be streamed into it; the
        // code page goes in front, as in "cp1253: merge", which keeps the row names distinct.
        auto row = [&](const char *what) -> QTestData & { return QTest::newRow(qPrintable(n.second + QStringLiteral(": ") + what)); };
        row("check CHART") << n.first << QStringList{"check pack N.brv"} << 0 << "" << "Βαθμός στα τεστ δείγματος: 1/1";
        row("validate PACK") << n.first << QStringList{"validate Npack"} << 0 << "" << "το πακέτο είναι σωστό";
        row("check PACK") << n.first << QStringList{"check Npack sub.brv"} << 0 << "" << "Βαθμός στα τεστ δείγματος: 1/1";
        row("run PACK") << n.first << QStringList{"run Npack N.brv"} << 0 << "" << "\"submission\":\"G\"";
        row("run --out") << n.first << QStringList{"run pack sub.brv --out N.jsonl"} << 0 << "N.jsonl" << "βαθμολογήθηκαν 1";
        row("run --out=") << n.first << QStringList{"run pack sub.brv --out=N.html --format html"} << 0 << "N.html" << "";
        // The first command grades one submission and the second adds another, so the summary must
        // count 1 as coming from an earlier run.
        row("run --resume") << n.first << QStringList{"run pack sub.brv --out N.jsonl", "run pack sub.brv N.brv --out N.jsonl --resume"}
                            << 0 << "N.jsonl" << "(1 από προηγούμενη εκτέλεση)";
        row("run --out inside the pack") << n.first << QStringList{"run Npack sub.brv --out Npack/r.jsonl"} << 2 << "" << "Gpack/r.jsonl";
        row("merge") << n.first << QStringList{"run pack sub.brv --out N.jsonl", "merge N.jsonl --out mN.csv --format csv"} << 0
                     << "mN.csv" << "";
        row("merge twice") << n.first << QStringList{"run pack sub.brv --out N.jsonl", "merge N.jsonl N.jsonl"} << 2 << ""
                           << "G.jsonl και G.jsonl";
        row("student-pack") << n.first << QStringList{"student-pack Npack sN.bpack", "check sN.bpack N.brv"} << 0 << "sN.bpack"
                            << "Βαθμός στα τεστ δείγματος: 1/1";
        row("student-pack P P") << n.first << QStringList{"student-pack Npack Npack"} << 2 << "" << "Gpack";
        // The report goes to s.html, but the file checked is similar.jsonl in the same folder, so
        // the folder part of the name must keep its exact bytes too. The pack folder is no input
        // of this command, so writing into it is allowed.
        row("similar's pairs beside --out") << n.first << QStringList{"similar N.brv sub.brv --min-score 0 --out Npack/s.html"} << 0
                                             << "Npack/similar.jsonl" << "";
        row("similar") << n.first << QStringList{"similar --pack Npack N.brv sub.brv --min-score 0 --out simN.jsonl"} << 0 << "simN.jsonl" << "";
    }
}

void TestGradeFaults::legacyNamesInEveryCommand()
{
    QFETCH(QByteArray, name);
    QFETCH(QStringList, commands);
    QFETCH(int, exit);
    QFETCH(QString, made);
    QFETCH(QString, shown);
    const LegacyDir legacy;
    const QTemporaryDir &dir = legacy.dir;
    QVERIFY(dir.isValid());
    const QByteArray chart = doublingChart();
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    QVERIFY(writeFile(dir.filePath("sub.brv"), chart));
    QVERIFY(QDir().mkpath(dir.filePath("pack/tests/sample")));
    for (const QString f : {"pack.toml", "tests/sample/three.in", "tests/sample/three.out", "solution.brv"})
        QVERIFY(QFile::copy(m_pack + "/" + f, dir.filePath("pack/" + f)));
    // The copies under the name, made by its bytes.
    QCOMPARE(QProcess::execute("cp", {"-r", dir.filePath("pack"), dir.filePath("legacypack")}), 0);
    QCOMPARE(::rename((root + "legacypack").constData(), (root + name + "pack").constData()), 0);
    // A hard link gives the chart a second name with no second copy, so both names hold the same
    // bytes.
    QCOMPARE(::link((root + "sub.brv").constData(), (root + name + ".brv").constData()), 0);

    // Each command through the shell, the name's bytes in $N, under the C locale of a bare CI
    // machine.
    QString octal;
    // printf in a plain sh is sure to know octal escapes, not hexadecimal ones. Byte 0xC1 is 193
    // and becomes \301. The cast to uchar matters where char is signed: the byte would otherwise
    // turn into a huge number. Three digits are always written, so no escape can run into the
    // next.
    for (const char c : name)
        octal += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the other locale variables the machine may have set.
    env.insert("LC_ALL", "C");
    env.insert("LANG", "C");
    Result r;
    // Only the last command's result is kept; an earlier one that fails is noticed through what
    // the last one then lacks.
    for (const QString &command : commands) {
        QString line = command;
        // The first pattern takes an N at the start of a word: "Npack" becomes "$N"pack and
        // "--out=N.html" becomes --out="$N".html. The second takes an N behind a lower-case
        // letter: "mN.csv" becomes m"$N".csv. It cannot hit what the first one wrote, where a
        // dollar sign stands before the N. A command with another capital N at a word's start
        // would be changed as well.
        line.replace(QRegularExpression("\\bN"), "\"$N\"").replace(QRegularExpression("([a-z])N\\b"), "\\1\"$N\"");
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        // Both values go in through one arg call, so nothing inside the octal text or the command
        // is taken for a place marker.
        p.start("/bin/sh", {"-c", QStringLiteral("N=$(printf '%1'); exec \"$0\" %2").arg(octal, line), QStringLiteral(BRENVO_GRADE)});
        r = testing::finishGrade(p);
    }
    QVERIFY2(r.exit == exit, r.err.constData());
    if (!made.isEmpty()) {
        QByteArray bytes = made.toUtf8();
        // The replacement works on bytes, so the path checked is the exact one the shell passed.
        // The stat below also wants a regular file that is not empty.
        bytes.replace('N', name);
        struct stat st;
        QVERIFY2(::stat((root + bytes).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0, bytes.constData());
        // Not under the Greek name's UTF-8 spelling.
        QVERIFY(!QFileInfo::exists(dir.filePath(made.replace('N', QStringLiteral("Αλίκη")))));
    }
    shown.replace('G', QStringLiteral("Αλίκη"));
    // Results and messages are searched together, because some rows look for text in the results
    // and others in a summary or a refusal.
    const QString said = QString::fromUtf8(r.out + r.err);
    QVERIFY2(said.contains(shown), qPrintable(said));
    // fromUtf8 puts the replacement character where bytes are not valid UTF-8, so this finds
    // legacy bytes that were passed on to the output unconverted.
    QVERIFY2(!said.contains(QChar::ReplacementCharacter), qPrintable(said));
}

void TestGradeFaults::resultsCarryNoMachinePaths()
{
    // Messages naming files inside the submission, or a scratch folder, lose the machine's part.
    brenvo::SubmissionResult r;
    brenvo::TestResult t;
    const QString sub = path("subs/carol");
    // Two kinds of prefix in one message: the submission's folder goes and leaves lib/twice.brv,
    // and the scratch folder under the temporary path goes and leaves x.
    t.message = QStringLiteral("Το διάγραμμα %1/lib/twice.brv δεν ανοίγει· %2/x").arg(sub, QDir::tempPath() + "/scratch-1234");
    r.tests.push_back(t);
    brenvo::CheckResult c;
    // The canonical path differs from sub when the temporary folder is reached through a link, as
    // on some systems. Both spellings have to be recognised.
    c.message = QStringLiteral("%1/main.brv: 3 αντικείμενα").arg(QFileInfo(sub).canonicalFilePath());
    r.checks.push_back(c);
    brenvo::SubmissionList::relativize(r, sub);
    QCOMPARE(r.tests[0].message, QStringLiteral("Το διάγραμμα lib/twice.brv δεν ανοίγει· x"));
    QCOMPARE(r.checks[0].message, QStringLiteral("main.brv: 3 αντικείμενα"));
    // A file submission: its folder is the root.
    brenvo::SubmissionResult f;
    // t is reused; r keeps its own copy of the earlier message, since push_back copied it.
    t.message = path("subs") + QStringLiteral("/alice.brv: σφάλμα");
    f.tests.push_back(t);
    brenvo::SubmissionList::relativize(f, path("subs/alice.brv"));
    QCOMPARE(f.tests[0].message, QStringLiteral("alice.brv: σφάλμα"));
    // Whole runs in every format.
    for (const QString format : {"jsonl", "csv", "junit", "tap", "html"}) {
        const Result run = grade({"run", m_pack, path("subs/alice.brv"), path("subs/carol"), "--format", format});
        QCOMPARE(run.exit, 0);
        // Every format is searched for the watched folder's path, under which the pack and both
        // submissions lie, and a failure names the format.
        QVERIFY2(!run.out.contains(QFile::encodeName(m_dir.path())), qPrintable(format));
    }
}

// The guiless main sets up a QCoreApplication, so the test runs without a display. The moc file
// has to be included below because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestGradeFaults)
#include "tst_gradefaults.moc"
