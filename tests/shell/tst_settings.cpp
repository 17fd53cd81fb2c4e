// Settings file rules, the registry module's .ini roots and the association files.
#include "shell/fileassociation.h"
#include "shell/registrymodule.h"
#include "shell/settings.h"
#include "shell/userchoices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

namespace {

// Checks four parts that keep state on disk: the three-line settings file, the user's choices,
// .ini files used as registry roots, and the desktop association files. Each test works on real
// files below one shared temporary folder and under names of its own, so no test depends on what
// another left there. Table tests come in pairs: the slot ending in _data fills the rows, and its
// partner runs once for each row. File contents are mostly compared byte by byte, because line
// endings and the Greek code page are part of what is being checked.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that can't be opened gives the same empty array as an empty file, so tests that care
    // about the difference check for existence themselves.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY returns from this helper only: the test is marked failed, but its caller carries on
    // with the next statement.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The third line is empty but still ended, so the defaults are three full lines: association on,
// English, and no start-up chart.
const QByteArray kDefaults = "ASSOCIATE_IF_REQUIRED=YES\r\nENGLISH\r\n\r\n";

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

private slots:
    // A file is taken only if it yields three usable lines. Otherwise the load returns false, the
    // defaults go into memory and the file is replaced by them; an accepted file keeps its bytes
    // exactly.
    void loadSettings_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QByteArray>("afterwards");
        const QStringList defaults{QStringLiteral("ASSOCIATE_IF_REQUIRED=YES"), QStringLiteral("ENGLISH"), QString()};
        QTest::newRow("missing") << false << QByteArray() << false << defaults << kDefaults;
        QTest::newRow("empty") << true << QByteArray() << false << defaults << kDefaults;
        // Nothing is merged: NO and GREEK are readable, yet both are dropped for the defaults
        // because the third line is lacking.
        QTest::newRow("two lines") << true << QByteArray("ASSOCIATE_IF_REQUIRED=NO\r\nGREEK\r\n") << false << defaults
                                   << kDefaults;
        // The length has to be given because the NULs would end the literal early: 4 + 2 + 2 + 2 +
        // 2 + 1 + 2 = 15 bytes. The literal is split after \x7f since the E that follows would be
        // read as another hex digit. The content has three lines, so it is refused for its bytes
        // and not for its line count.
        QTest::newRow("binary") << true << QByteArray("\x7f" "ELF\0\0\r\n\x01\x02\r\nx\r\n", 15) << false << defaults
                                << kDefaults;
        const QByteArray copy("ASSOCIATE_IF_REQUIRED=NO\r\nENGLISH\r\ncalc.brv\r\n");
        QTest::newRow("copy") << true << copy << true
                              << QStringList{QStringLiteral("ASSOCIATE_IF_REQUIRED=NO"), QStringLiteral("ENGLISH"),
                                             QStringLiteral("calc.brv")}
                              << copy;
        // Bytes E1 E2 are αβ in code page 1253, so the file is not read as UTF-8. The last line
        // counts as the third even without a line end.
        const QByteArray lf("ASSOCIATE_IF_REQUIRED=YES\nGREEK\n\xe1\xe2.brv");
        QTest::newRow("lone LF, last line unended, greek name")
            << true << lf << true
            << QStringList{QStringLiteral("ASSOCIATE_IF_REQUIRED=YES"), QStringLiteral("GREEK"), QStringLiteral("αβ.brv")}
            << lf;
        // Only the first three lines become values, and an empty third line is valid. The fourth
        // survives because an accepted file is not rewritten.
        const QByteArray extra("a\r\nb\r\n\r\nmore\r\n");
        QTest::newRow("extra lines kept in the file")
            << true << extra << true << QStringList{QStringLiteral("a"), QStringLiteral("b"), QString()} << extra;
    }

    void loadSettings()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(bool, read);
        QFETCH(QStringList, values);
        QFETCH(QByteArray, afterwards);
        const QString path = m_tmp.filePath(QStringLiteral("load.ini"));
        // Rows share one path, so the file of the row before must go or the "missing" row would
        // find it.
        QFile::remove(path);
        if (exists)
            writeAll(path, content);
        Settings s;
        // A value set beforehand shows that loading replaces it in every row, also when the load
        // returns false.
        s.setSetting(Settings::kLanguage, QStringLiteral("was here"));
        QCOMPARE(s.loadSettings(path), read);
        // Lines map to keys by position, first to third, and the keys are asked for in mixed case
        // to show that case doesn't matter.
        QCOMPARE(s.getSetting(QStringLiteral("SHOULD_ASSOCIATE")), values.at(0));
        QCOMPARE(s.getSetting(QStringLiteral("language")), values.at(1));
        QCOMPARE(s.getSetting(QStringLiteral("start_up_flow")), values.at(2));
        QCOMPARE(readAll(path), afterwards);
    }

    void unwritableSettingsFileKeepsDefaultsInMemory()
    {
        Settings s;
        const QString path = m_tmp.filePath(QStringLiteral("no/such/folder/brenvo.ini"));
        // The missing parent folders are not created, so the defaults can't be written; they must
        // still be in force in memory.
        QVERIFY(!s.loadSettings(path));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(s.getSetting(Settings::kShouldAssociate), Settings::kAssociateYes);
        QVERIFY(s.allowsAssociation());
    }

    void userChoicesKeptInTheirOwnFile()
    {
        // The folders user/config don't exist yet, so the first setValue can succeed only if they
        // are created on the way.
        const QString path = m_tmp.filePath(QStringLiteral("user/config/choices.ini"));
        {
            // The inner scope destroys this object before the next one is built, so what the
            // second one returns must have come from the file.
            UserChoices choices(path);
            QCOMPARE(choices.value(QStringLiteral("CodePane/Language"), QStringLiteral("glossa")), QStringLiteral("glossa"));
            QVERIFY(choices.setValue(QStringLiteral("CodePane/Language"), QStringLiteral("python")));
            QVERIFY(choices.setValue(QStringLiteral("Other/Key"), QStringLiteral("1")));
        }
        // Another start reads what the last one kept, each key on its own.
        const UserChoices again(path);
        QCOMPARE(again.value(QStringLiteral("CodePane/Language")), QStringLiteral("python"));
        QCOMPARE(again.value(QStringLiteral("Other/Key")), QStringLiteral("1"));
        QCOMPARE(again.value(QStringLiteral("Missing/Key"), QStringLiteral("x")), QStringLiteral("x"));

        // A folder where the file should be is never replaced; the choice is simply not kept.
        const QString folder = m_tmp.filePath(QStringLiteral("taken.ini"));
        QVERIFY(QDir().mkpath(folder));
        UserChoices blocked(folder);
        QVERIFY(!blocked.setValue(QStringLiteral("CodePane/Language"), QStringLiteral("python")));
        QVERIFY(QFileInfo(folder).isDir());
        // The fallback comes back, so a choice that could not be stored is not held in memory
        // either.
        QCOMPARE(blocked.value(QStringLiteral("CodePane/Language"), QStringLiteral("glossa")), QStringLiteral("glossa"));
    }

    // The whole line is compared without regard to case: a trailing blank, or YES without its key,
    // already switches association off.
    void keysAndAssociationSwitch_data()
    {
        QTest::addColumn<QString>("line1");
        QTest::addColumn<bool>("allows");
        QTest::newRow("upper") << QStringLiteral("ASSOCIATE_IF_REQUIRED=YES") << true;
        QTest::newRow("lower") << QStringLiteral("associate_if_required=yes") << true;
        QTest::newRow("no") << QStringLiteral("ASSOCIATE_IF_REQUIRED=NO") << false;
        QTest::newRow("blank after") << QStringLiteral("ASSOCIATE_IF_REQUIRED=YES ") << false;
        QTest::newRow("other") << QStringLiteral("YES") << false;
    }

    void keysAndAssociationSwitch()
    {
        QFETCH(QString, line1);
        QFETCH(bool, allows);
        Settings s;
        s.setSetting(QStringLiteral("should_associate"), line1);
        QCOMPARE(s.allowsAssociation(), allows);
        // An unknown key is ignored without an error, and reading it gives an empty string.
        s.setSetting(QStringLiteral("COLOUR"), QStringLiteral("red"));
        QCOMPARE(s.getSetting(QStringLiteral("COLOUR")), QString());
        // The line is kept as it was given: "associate_if_required=yes" allows association but is
        // not turned into upper case.
        QCOMPARE(s.getSetting(QStringLiteral("Should_Associate")), line1);
    }

    // The language is never set here, so ENGLISH in the output is the default of a fresh Settings.
    // The name is written in code page 1253, one byte per Greek letter: 11 letters become the 11
    // bytes F5 to F2.
    void saveWritesThreeCrLfLines()
    {
        Settings s;
        s.setSetting(Settings::kShouldAssociate, Settings::kAssociateNo);
        s.setSetting(Settings::kStartUpFlow, QStringLiteral("υπολογισμός.brv"));
        const QString path = m_tmp.filePath(QStringLiteral("Program1.ini"));
        QVERIFY(s.saveSettings(path));
        QCOMPARE(readAll(path), QByteArray("ASSOCIATE_IF_REQUIRED=NO\r\nENGLISH\r\n\xf5\xf0\xef\xeb\xef\xe3\xe9\xf3\xec\xfc\xf2.brv\r\n"));
    }

    void iniRoots()
    {
        QStringList warnings;
        // Warnings are gathered as "title|text" instead of being shown, so the test can check both
        // that success is silent and what a failure says.
        RegistryModule reg([&warnings](const QString &title, const QString &text) { warnings << title + QLatin1Char('|') + text; });
        QCOMPARE(reg.getRootKey(QStringLiteral("hkcr")).kind, RegistryModule::Root::Hive);
        QCOMPARE(reg.getRootKey(QStringLiteral("HKDD")).name, QStringLiteral("HKDD"));
        const QString ini = m_tmp.filePath(QStringLiteral("reg.ini"));
        // A path counts as an .ini root only while the file exists, which is why the same call is
        // made before and after writing it.
        QCOMPARE(reg.getRootKey(ini).kind, RegistryModule::Root::None);
        writeAll(ini, "[Main]\r\nName = \"Brenvo\"\r\n\r\n[Other]\r\nName=x\r\n");
        QCOMPARE(reg.getRootKey(ini).kind, RegistryModule::Root::IniFile);

        QString value;
        // Section and key are found without regard to case, and the blanks around = and the
        // enclosing quotes are not part of the value.
        QCOMPARE(reg.readRegValue(ini, QStringLiteral("main"), QStringLiteral("NAME"), QStringLiteral("S"), QStringLiteral("d"), value),
                 RegistryModule::kSuccess);
        QCOMPARE(value, QStringLiteral("Brenvo"));
        // A key missing from an .ini file is a success that hands back the default "d".
        QCOMPARE(reg.readRegValue(ini, QStringLiteral("main"), QStringLiteral("missing"), QStringLiteral("S"), QStringLiteral("d"), value),
                 RegistryModule::kSuccess);
        QCOMPARE(value, QStringLiteral("d"));
        // A hive read differs from a missing .ini key: it returns kNotFound and must leave the
        // caller's variable as it was.
        value = QStringLiteral("untouched");
        QCOMPARE(reg.readRegValue(QStringLiteral("HKCR"), QStringLiteral(".brv"), QString(), QStringLiteral("S"), QString(), value),
                 RegistryModule::kNotFound);
        QCOMPARE(value, QStringLiteral("untouched"));

        QVERIFY(reg.writeRegValue(ini, QStringLiteral("MAIN"), QStringLiteral("name"), QStringLiteral("S"), QStringLiteral("Νέο")));
        QVERIFY(reg.writeRegValue(ini, QStringLiteral("Main"), QStringLiteral("Added"), QStringLiteral("S"), QStringLiteral("1")));
        QVERIFY(reg.writeRegValue(ini, QStringLiteral("Third"), QStringLiteral("k"), QStringLiteral("S"), QStringLiteral("v")));
        // The first write replaces the line and takes the caller's spelling "name", while the
        // header stays [Main]. "Added" goes after the section's last entry, before the blank line.
        // The unknown section is appended at the end with no blank line ahead of it.
        QCOMPARE(readAll(ini), QByteArray("[Main]\r\nname=\xcd\xdd\xef\r\nAdded=1\r\n\r\n[Other]\r\nName=x\r\n[Third]\r\nk=v\r\n"));
        QVERIFY(warnings.isEmpty());

        QVERIFY(!reg.writeRegValue(QStringLiteral("HKCR"), QStringLiteral(".brv"), QString(), QStringLiteral("S"), QStringLiteral("Brenvo")));
        QVERIFY(!reg.writeRegValue(m_tmp.filePath(QStringLiteral("none.ini")), QStringLiteral("a"), QStringLiteral("b"),
                                   QStringLiteral("S"), QStringLiteral("c")));
        // Two refused writes, one to a hive and one to a file that doesn't exist, give one warning
        // each.
        QCOMPARE(warnings, QStringList(2, QStringLiteral("fWriteValue|Unable to write registry or .ini file value.")));
    }

    void quoteExec_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << QStringLiteral("/opt/brenvo/brenvo") << QStringLiteral("/opt/brenvo/brenvo");
        QTest::newRow("blank") << QStringLiteral("/home/a b/brenvo") << QStringLiteral("\"/home/a b/brenvo\"");
        // Both $ and " get two backslashes: quoting adds one, and the escaping of strings in a
        // desktop file doubles it. So /x/$y"z becomes "/x/\\$y\\"z".
        QTest::newRow("dollar and quote") << QStringLiteral("/x/$y\"z") << QStringLiteral("\"/x/\\\\$y\\\\\"z\"");
        // A percent sign starts a field code in an Exec line, so it is doubled; on its own it does
        // not call for quotes.
        QTest::newRow("percent") << QStringLiteral("/x/100%") << QStringLiteral("/x/100%%");
        QTest::newRow("greek") << QStringLiteral("/σπίτι/brenvo") << QStringLiteral("/σπίτι/brenvo");
    }

    void quoteExec()
    {
        QFETCH(QString, exe);
        QFETCH(QString, quoted);
        QCOMPARE(FileAssociation::quoteExec(exe), quoted);
    }

    void associationFilesWrittenLeftAloneAndRewritten()
    {
        const QString home = m_tmp.filePath(QStringLiteral("xdg"));
        qputenv("XDG_DATA_HOME", home.toLocal8Bit());
        QCOMPARE(FileAssociation::dataHome(), home);
        FileAssociation first(QStringLiteral("/opt/one/brenvo"), QStringLiteral("/opt/one/brenvo.png"), home);
        // write() returns the files that failed, so an empty list means success. isInPlace() must
        // be false before it and true after.
        QVERIFY(!first.isInPlace());
        QVERIFY(first.write().isEmpty());
        QVERIFY(first.isInPlace());
        const QString desktop = readAll(first.desktopFilePath());
        // The line breaks at both ends pin the whole line, so extra text before or after the value
        // would fail.
        QVERIFY(desktop.contains(QStringLiteral("\nExec=/opt/one/brenvo %f\n")));
        QVERIFY(desktop.contains(QStringLiteral("\nIcon=/opt/one/brenvo.png\n")));
        QVERIFY(desktop.contains(QStringLiteral("\nMimeType=application/x-brenvo-project;\n")));
        const QString mime = readAll(first.mimeFilePath());
        QVERIFY(mime.contains(QStringLiteral("<glob pattern=\"*.brv\"/>")));
        QVERIFY(mime.contains(QStringLiteral("<comment>Brenvo Project</comment>")));

        // Moved elsewhere: no longer in place, and rewritten with the new paths.
        FileAssociation moved(QStringLiteral("/srv/two/brenvo"), QStringLiteral("/srv/two/brenvo.png"), home);
        QVERIFY(!moved.isInPlace());
        QVERIFY(moved.write().isEmpty());
        QVERIFY(QString(readAll(moved.desktopFilePath())).contains(QStringLiteral("\nExec=/srv/two/brenvo %f\n")));
        // Both objects share one data folder. Once the second has written its paths, the first
        // finds files that are present but no longer match its own.
        QVERIFY(!first.isInPlace());

        // An unwritable data folder reports both files.
        writeAll(m_tmp.filePath(QStringLiteral("plainfile")), "x");
        // A plain file stands where the folder should be, so nothing can be created below it, even
        // by a user whom permissions don't stop.
        FileAssociation blocked(QStringLiteral("/a"), QStringLiteral("/a.png"), m_tmp.filePath(QStringLiteral("plainfile")));
        QCOMPARE(blocked.write().size(), 2);
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(FileAssociation::dataHome(), QDir::homePath() + QStringLiteral("/.local/share"));
        // A relative XDG_DATA_HOME is treated as if it were not set.
        qputenv("XDG_DATA_HOME", "relative/path");
        QCOMPARE(FileAssociation::dataHome(), QDir::homePath() + QStringLiteral("/.local/share"));
        qunsetenv("XDG_DATA_HOME");
    }
};

// No widgets are used, so this runs without a display. The class is declared in a .cpp file, so
// its moc output has to be included below.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
