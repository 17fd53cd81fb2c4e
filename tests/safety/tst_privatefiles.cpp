// Files of ours in the shared temporary folder (the run log, screen captures) are created new,
// never through a link planted at their predictable names, and readable by their owner only;
// the settings file is replaced whole, never rewritten in place.
#include "engine/runlog.h"
#include "project/privatefile.h"
#include "shell/settings.h"
#include "text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace brenvo;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool ownerOnly(const QString &path)
{
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    return (QFileInfo(path).permissions() & others) == 0;
}

} // namespace

class TestPrivateFiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // The run log goes to the temporary folder; keep it inside the test's own.
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    void numberedNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extension") << "/tmp/BVXLOG_pc.txt" << "/tmp/BVXLOG_pc_2.txt";
        QTest::newRow("no extension") << "/tmp/log" << "/tmp/log_2";
        QTest::newRow("dot in a folder only") << "/tmp/a.d/log" << "/tmp/a.d/log_2";
        QTest::newRow("hidden file without extension") << "/tmp/.log" << "/tmp/.log_2";
        QTest::newRow("several dots") << "/tmp/a.brv - Brenvo _pc_4.3.26.bmp" << "/tmp/a.brv - Brenvo _pc_4.3.26_2.bmp";
    }

    void numberedNames()
    {
        QFETCH(QString, path);
        QTEST(PrivateFile::numbered(path, 2), "expected");
    }

    // A link planted at the log's name (predictable to the second) is left alone with its target;
    // the log takes the name with "_2", is its owner's only, and later lines go there.
    void runLogBesideAPlantedLink()
    {
        const QDateTime now(QDate(2026, 5, 6), QTime(7, 8, 9));
        const QString planned = RunLog::GetTempDir() + RunLog::makeLogName(RunLog::GetComputerName(), now)
                                + QStringLiteral(".txt");
        const QString victim = m_tmp.filePath(QStringLiteral("precious.txt"));
        writeFile(victim, "another file of the user's");
        QVERIFY(QFile::link(victim, planned));

        RunLog log;
        QVERIFY(log.create(now));
        QCOMPARE(log.filePath(), planned.left(planned.size() - 4) + QStringLiteral("_2.txt"));
        QVERIFY(log.writeLog(QStringLiteral("Επιλογή: Εκτέλεση μοντέλου"), now));
        QCOMPARE(readFile(victim), QByteArray("another file of the user's"));
        QVERIFY(QFileInfo(planned).isSymLink());
        QVERIFY(ownerOnly(log.filePath()));
        QVERIFY(CodePage::decode1253(readFile(log.filePath()))
                    .endsWith(QStringLiteral("06-05-2026 07:08:09-Επιλογή: Εκτέλεση μοντέλου\r\n")));

        // The log swapped for a link while the program runs: lines are not written through it.
        QVERIFY(QFile::remove(log.filePath()));
        QVERIFY(QFile::link(victim, log.filePath()));
        QVERIFY(!log.writeLog(QStringLiteral("Επιλογή: Τέλος"), now));
        QCOMPARE(readFile(victim), QByteArray("another file of the user's"));
    }

    // A file already at the name is neither truncated nor written: the next free number is taken.
    void existingFilesKeptAndNumbersGoOn()
    {
        const QString path = m_tmp.filePath(QStringLiteral("capture.bmp"));
        writeFile(path, "first");
        writeFile(m_tmp.filePath(QStringLiteral("capture_2.bmp")), "second");
        QCOMPARE(PrivateFile::createNew(path, "third"), m_tmp.filePath(QStringLiteral("capture_3.bmp")));
        QCOMPARE(readFile(path), QByteArray("first"));
        QCOMPARE(readFile(m_tmp.filePath(QStringLiteral("capture_2.bmp"))), QByteArray("second"));
        QCOMPARE(readFile(m_tmp.filePath(QStringLiteral("capture_3.bmp"))), QByteArray("third"));
        QVERIFY(ownerOnly(m_tmp.filePath(QStringLiteral("capture_3.bmp"))));
        // A folder that cannot hold the file: no name, no endless search.
        QCOMPARE(PrivateFile::createNew(m_tmp.filePath(QStringLiteral("no/such/folder/x.bmp")), "x"), QString());
    }

    // The settings file is replaced by a complete new one: another name of the old file (a hard
    // link) keeps the old text, so a failure half-way can never leave a cut file behind.
    void settingsReplacedWhole()
    {
        const QString ini = m_tmp.filePath(QStringLiteral("brenvo.ini"));
        writeFile(ini, "ASSOCIATE_IF_REQUIRED=YES\r\nENGLISH\r\n\r\n");
        const QString other = m_tmp.filePath(QStringLiteral("old-settings"));
        QCOMPARE(::link(QFile::encodeName(ini).constData(), QFile::encodeName(other).constData()), 0);
        Settings settings;
        settings.setDefaultSettings();
        settings.setSetting(Settings::kStartUpFlow, QStringLiteral("calc.brv"));
        QVERIFY(settings.saveSettings(ini));
        QCOMPARE(readFile(ini), QByteArray("ASSOCIATE_IF_REQUIRED=YES\r\nENGLISH\r\ncalc.brv\r\n"));
        QCOMPARE(readFile(other), QByteArray("ASSOCIATE_IF_REQUIRED=YES\r\nENGLISH\r\n\r\n"));
        QCOMPARE(QDir(m_tmp.path()).entryList({QStringLiteral("brenvo.ini*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("brenvo.ini")});
    }
};

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "tst_privatefiles.moc"
