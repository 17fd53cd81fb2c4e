// The command line where there is no display and where output cannot be written: help, version
// and both exports run with an empty environment, the editor says in one line that it needs a
// display, exports never write over their own chart, brenvo-run notices output it cannot
// write, and an exported program reads an endless input line in bounded memory, as brenvo-run;
// exports into FIFOs and devices write in place, never replacing them.
#include "codegen/pythonexporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

struct Result {
    QByteArray out;
    QByteArray err;
    int status = -1;
};

// Runs a program with exactly the given environment (empty: as `env -i` does).
Result run(const QString &program, const QStringList &args, const QStringList &environment = {},
           const QString &outputFile = QString())
{
    QProcess p;
    QProcessEnvironment env;
    // The sanitizers' settings are no display: sanitized builds keep them for the child.
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    for (const QString &name : own.keys())
        if (name.endsWith(QLatin1String("SAN_OPTIONS")))
            env.insert(name, own.value(name));
    for (const QString &pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(env);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(program, args);
    Result r;
    if (!p.waitForStarted())
        return r;
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QString kBrenvo = QStringLiteral(BRENVO);
const QString kRunner = QStringLiteral(BRENVO_RUN);

QString golden(const char *caseName)
{
    return QStringLiteral(GOLDEN_CASES "/") + QLatin1String(caseName) + QStringLiteral("/main.brv");
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

private slots:
    void initTestCase() { QVERIFY(m_tmp.isValid()); }

    void helpAndVersionWithoutAnyEnvironment()
    {
        Result r = run(kBrenvo, {QStringLiteral("--help")});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith("Usage: brenvo [FILE]\n"), r.out.constData());
        QVERIFY(r.out.contains("--export-code"));
        QVERIFY2(r.err.isEmpty(), r.err.constData());

        r = run(kBrenvo, {QStringLiteral("--version")});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("Brenvo " BRENVO_VERSION "\n"));
    }

    void exportsWithoutAnyEnvironment()
    {
        const QString py = m_tmp.filePath(QStringLiteral("loop.py"));
        Result r = run(kBrenvo, {QStringLiteral("--export-code"), golden("shape_while_loop"), py});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY(readFile(py).startsWith("#!/usr/bin/env python3\n"));

        const QString png = m_tmp.filePath(QStringLiteral("loop.png"));
        r = run(kBrenvo, {QStringLiteral("--export-image"), golden("shape_while_loop"), png});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY(readFile(png).startsWith("\x89PNG"));
    }

    // Without a display the editor cannot start: one line on standard error, status 1.
    void editorWithoutDisplaySaysSo()
    {
        const Result r = run(kBrenvo, {}, {QStringLiteral("HOME=") + m_tmp.path()});
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.endsWith('\n') && r.err.contains("display"), r.err.constData());
    }

    // An export whose output is its own chart, however spelt, writes nothing and ends with 2.
    void exportsRefuseToOverwriteTheirChart_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("output");
        QTest::newRow("code, same path") << "--export-code" << "c.brv";
        QTest::newRow("code, through ..") << "--export-code" << "sub/../c.brv";
        QTest::newRow("code, through a link") << "--export-code" << "link.brv";
        QTest::newRow("image, same path") << "--export-image" << "c.brv";
        QTest::newRow("image, through ..") << "--export-image" << "sub/../c.brv";
    }

    void exportsRefuseToOverwriteTheirChart()
    {
        QFETCH(QString, option);
        QFETCH(QString, output);
        const QString chart = m_tmp.filePath(QStringLiteral("c.brv"));
        QFile::remove(chart);
        QVERIFY(QFile::copy(golden("shape_while_loop"), chart));
        QDir(m_tmp.path()).mkpath(QStringLiteral("sub"));
        QFile::link(chart, m_tmp.filePath(QStringLiteral("link.brv")));
        const QByteArray before = readFile(chart);
        const Result r = run(kBrenvo, {option, chart, m_tmp.filePath(output)});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("nothing written"), r.err.constData());
        QCOMPARE(readFile(chart), before);
    }

    // An export into what is not a regular file writes into it in place and never replaces it
    // (nor changes its mode): a FIFO, the null device, one made with mknod; /dev/full fails with
    // status 2 and a message; a folder is refused.
    void exportsIntoTargetsThatAreNotFiles_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("target"); // "fifo", "mknod" or a path
        QTest::addColumn<int>("status");
        QTest::newRow("code into a FIFO") << "--export-code" << "fifo" << 0;
        QTest::newRow("image into a FIFO") << "--export-image" << "fifo" << 0;
        QTest::newRow("code into /dev/null") << "--export-code" << "/dev/null" << 0;
        QTest::newRow("code into a device made by mknod") << "--export-code" << "mknod" << 0;
        QTest::newRow("code into /dev/full") << "--export-code" << "/dev/full" << 2;
        QTest::newRow("image into /dev/full") << "--export-image" << "/dev/full" << 2;
        QTest::newRow("code into a folder") << "--export-code" << "folder" << 2;
    }

    void exportsIntoTargetsThatAreNotFiles()
    {
        QFETCH(QString, option);
        QFETCH(QString, target);
        QFETCH(int, status);
        const QString suffix = option == QLatin1String("--export-code") ? QStringLiteral(".py") : QStringLiteral(".png");
        QString path = target;
        QProcess reader;
        const QString received = m_tmp.filePath(QStringLiteral("received"));
        if (target == QLatin1String("fifo")) {
            path = m_tmp.filePath(QStringLiteral("out") + suffix);
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
            reader.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cat \"$0\" > \"$1\""), path, received});
            QVERIFY(reader.waitForStarted());
        } else if (target == QLatin1String("mknod")) {
            if (::geteuid() != 0)
                QSKIP("a device node needs root to be made with mknod");
            path = m_tmp.filePath(QStringLiteral("null-device"));
            QFile::remove(path);
            QCOMPARE(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        } else if (target == QLatin1String("folder")) {
            path = m_tmp.filePath(QStringLiteral("folder.py"));
            QVERIFY(QDir().mkpath(path));
        } else if (!QFileInfo::exists(target)) {
            QSKIP("no such device on this system");
        }
        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        const Result r = run(kBrenvo, {option, golden("shape_while_loop"), path});
        QVERIFY2(r.status == status, r.err.constData());
        if (status != 0)
            QVERIFY2(!r.err.isEmpty(), "a failure says why");
        struct stat after;
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_rdev, before.st_rdev);
        if (target == QLatin1String("fifo")) {
            QVERIFY(reader.waitForFinished(120000));
            QVERIFY(readFile(received).startsWith(option == QLatin1String("--export-code") ? "#!/usr/bin/env python3\n" : "\x89PNG"));
        }
    }

    // Output into a full disk: a message on standard error and status 1, not 0 with the output lost.
    void runnerIntoAFullDisk()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full on this system");
        const Result r = run(kRunner, {golden("arithmetic")}, {}, QStringLiteral("/dev/full"));
        QCOMPARE(r.status, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("brenvo-run: η έξοδος δεν γράφεται")), r.err.constData());
    }

    // An endless chart printing into a pipe whose reader has gone ends, with the message.
    void runnerIntoAClosedPipe()
    {
        const QString endless = QStringLiteral(GOLDEN_CASES "/../../../data/Examples/test05_if.brv");
        QVERIFY(QFileInfo::exists(endless));
        const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
        const QString timeout = QStandardPaths::findExecutable(QStringLiteral("timeout"));
        if (sh.isEmpty() || timeout.isEmpty())
            QSKIP("sh or timeout is not installed");
        // The reader takes 100 bytes and goes; the runner's status comes out on standard error.
        QProcess p;
        p.start(sh, {QStringLiteral("-c"),
                     QStringLiteral("{ \"$0\" 60 \"$1\" \"$2\"; echo \"status $?\" >&2; } | head -c 100 >/dev/null"),
                     timeout, kRunner, endless});
        QVERIFY(p.waitForStarted());
        QVERIFY(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.endsWith(QStringLiteral("status 1\n")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("brenvo-run: η έξοδος δεν γράφεται")), qPrintable(err));
    }

    // An input line of 288 MB without an end: the exported program, held to 192 MB of address
    // space, keeps only what brenvo-run keeps and ends as brenvo-run does (error 14).
    void exportedProgramReadsAnEndlessLineInBoundedMemory()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
        if (python.isEmpty() || sh.isEmpty())
            QSKIP("python3 or sh is not installed");
        const QString chart = golden("input_end_of_input");
        const QString script = m_tmp.filePath(QStringLiteral("endless.py"));
        QString error;
        QVERIFY2(brenvo::PythonExporter::exportToFile(chart, script, &error), qPrintable(error));

        const QString feed = QStringLiteral("head -c 301989888 /dev/zero | tr '\\000' a | ");
        QProcess p;
        p.start(sh, {QStringLiteral("-c"),
                     feed + QStringLiteral("(ulimit -v 196608 && exec \"$0\" \"$1\")"), python, script});
        QVERIFY(p.waitForStarted());
        QVERIFY(p.waitForFinished(300000));
        const QByteArray pyOut = p.readAllStandardOutput();
        const QByteArray pyErr = p.readAllStandardError();
        const int pyStatus = p.exitCode();

        p.start(sh, {QStringLiteral("-c"), feed + QStringLiteral("exec \"$0\" \"$1\""), kRunner, chart});
        QVERIFY(p.waitForStarted());
        QVERIFY(p.waitForFinished(300000));
        const QByteArray runErr = p.readAllStandardError();
        QVERIFY2(runErr.contains("Αριθμός λάθους: 14"), runErr.constData());
        QCOMPARE(pyErr, runErr);
        QCOMPARE(pyStatus, p.exitCode());
        const QByteArray runOut = p.readAllStandardOutput();
        QCOMPARE(pyOut.size(), runOut.size());
        QVERIFY(pyOut == runOut);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
