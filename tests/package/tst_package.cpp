// The Debian packages made by cpack: their file names, the files they install, the dependencies
// and the size they declare, and programs without debugging information; the students' package
// holds the shipped exercises without solutions or secret tests, the teacher's package holds them
// whole. The packages are staged in a temporary folder; cpack's build of the project before it
// copies nothing that is up to date, so the tests that run meanwhile read their files undisturbed.
#include "grading/exercisepack.h"
#include "grading/packfiles.h"

#include <QDir>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestPackage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_out;
    QString m_deb;        // brenvo, for every machine
    QString m_teacherDeb; // brenvo-teacher, the full exercise packs

    // Whether the listing of dpkg-deb -c holds the entry ("./path" or "./link -> target").
    static bool lists(const QString &listing, const QString &entry)
    {
        for (const QString &line : listing.split(QLatin1Char('\n'))) {
            // "perms owner size date time path[ -> target]"
            const int at = line.indexOf(QStringLiteral(" ./"));
            if (at >= 0 && line.mid(at + 1) == entry)
                return true;
        }
        return false;
    }

    // The shipped exercises (folder names under data/Exercises).
    static QStringList exercises()
    {
        return QDir(QStringLiteral(BRENVO_EXERCISES)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Gives the standard output, or a text starting with "<failed> " followed by both output
    // streams. A program that cannot be started also ends here, since waitForFinished() is then
    // false.
    static QString run(const QString &program, const QStringList &args, int timeoutMs = 120000)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("<failed> ") + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_out.isValid());
        const QString made = run(QStringLiteral(CPACK_COMMAND),
                                 {QStringLiteral("--config"), QStringLiteral(CPACK_CONFIG), QStringLiteral("-B"),
                                  m_out.filePath(QStringLiteral("package"))},
                                 480000);
        QVERIFY2(!made.startsWith(QStringLiteral("<failed>")), qPrintable(made));
        const QDir package(m_out.filePath(QStringLiteral("package")));
        const QStringList debs = package.entryList({QStringLiteral("*.deb")});
        QCOMPARE(debs.size(), 2);
        for (const QString &deb : debs)
            (deb.startsWith(QStringLiteral("brenvo-teacher_")) ? m_teacherDeb : m_deb) = package.filePath(deb);
        QVERIFY(!m_deb.isEmpty() && !m_teacherDeb.isEmpty());
    }

    void fileName()
    {
        const QString arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).trimmed();
        QCOMPARE(QFileInfo(m_deb).fileName(), QStringLiteral("brenvo_" BRENVO_VERSION "_") + arch + QStringLiteral(".deb"));
        QCOMPARE(QFileInfo(m_teacherDeb).fileName(), QStringLiteral("brenvo-teacher_" BRENVO_VERSION "_all.deb"));
    }

    void contents_data()
    {
        QTest::addColumn<QString>("entry");
        for (const char *path : {"./usr/lib/brenvo/brenvo", "./usr/lib/brenvo/brenvo-run", "./usr/bin/brenvo",
                                 "./usr/bin/brenvo-run", "./usr/lib/brenvo/brenvo.png",
                                 "./usr/lib/brenvo/help.html", "./usr/lib/brenvo/translations/brenvo_qt_el.qm",
                                 "./usr/lib/brenvo/LICENSE", "./usr/share/doc/brenvo/copyright",
                                 "./usr/lib/brenvo/Examples/", "./usr/share/applications/brenvo.desktop",
                                 "./usr/lib/brenvo/brenvo-grade", "./usr/bin/brenvo-grade",
                                 "./usr/lib/brenvo/Exercises/sum_1_to_n.bpack",
                                 "./usr/share/mime/packages/brenvo.xml", "./usr/share/icons/hicolor/scalable/apps/brenvo.svg",
                                 "./usr/share/icons/hicolor/128x128/apps/brenvo.png"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void contents()
    {
        QFETCH(QString, entry);
        const QString listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        QVERIFY2(lists(listing, entry), qPrintable(entry + QStringLiteral(" not in:\n") + listing));
        if (!entry.contains(QStringLiteral(" -> ")) && (entry.endsWith(QStringLiteral("/brenvo")) || entry.endsWith(QStringLiteral("/brenvo-run"))))
            QVERIFY(listing.contains(QRegularExpression(QStringLiteral("\n-rwxr-xr-x [^\n]*") + QRegularExpression::escape(entry) + QLatin1Char('\n'))));
    }

    // Installed-Size is the size of what the package installs, in KiB: its files and, as cpack
    // counts them, a block of at most 4 KiB for each folder; nothing counted twice.
    void declaredSizeIsTheFilesSize()
    {
        const QString listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        qint64 bytes = 0;
        qint64 folders = 0;
        for (const QString &line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.size() > 2 && line.startsWith(QLatin1Char('-')))
                bytes += fields.at(2).toLongLong();
            folders += line.startsWith(QLatin1Char('d'));
        }
        QVERIFY(bytes > 0);
        const qint64 declared = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Installed-Size")}).trimmed().toLongLong();
        QVERIFY2(declared >= bytes / 1024 && declared <= (bytes + 1023) / 1024 + 4 * folders,
                 qPrintable(QStringLiteral("Installed-Size %1 KiB for %2 bytes in %3 folders").arg(declared).arg(bytes).arg(folders)));
    }

    // The programs come without debugging information, and the commands in /usr/bin start them
    // from wherever the package's files are.
    void programsAreStrippedAndStartFromTheirCommands()
    {
        const QString root = m_out.filePath(QStringLiteral("root"));
        QVERIFY(!run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, root}).startsWith(QStringLiteral("<failed>")));
        for (const char *program : {"brenvo", "brenvo-run", "brenvo-grade"}) {
            const QString described = run(QStringLiteral("file"), {QStringLiteral("-b"), root + QStringLiteral("/usr/lib/brenvo/") + QLatin1String(program)});
            QVERIFY2(described.contains(QStringLiteral("ELF")) && described.contains(QStringLiteral(", stripped")), qPrintable(described));
        }
        const QString version = run(root + QStringLiteral("/usr/bin/brenvo-run"), {QStringLiteral("--version")});
        QVERIFY2(version.contains(QStringLiteral(BRENVO_VERSION)), qPrintable(version));
    }

    void declaredDependencies()
    {
        const QString depends = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
        for (const char *package : {"fonts-dejavu-core", "libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6"})
            QVERIFY2(depends.contains(QLatin1String(package)), qPrintable(QStringLiteral("%1 missing in: %2").arg(QLatin1String(package), depends)));
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Package")}).trimmed(), QStringLiteral("brenvo"));
    }
    // Every machine gets the students' copy of each shipped exercise, a pack the editor opens,
    // holding no solution and no secret test; the full packs are not in it.
    void studentPackageHoldsNoSolution()
    {
        const QString listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        QVERIFY(!listing.startsWith(QStringLiteral("<failed>")));
        QVERIFY2(!listing.contains(QStringLiteral("solution")), qPrintable(listing));
        QVERIFY2(!listing.contains(QStringLiteral("secret")), qPrintable(listing));
        QVERIFY2(!listing.contains(QStringLiteral("/Exercises/sum_1_to_n/")), qPrintable(listing));
        QTemporaryDir root;
        QVERIFY(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, root.path()}).isEmpty());
        const QStringList names = exercises();
        QVERIFY(!names.isEmpty());
        QCOMPARE(QDir(root.filePath(QStringLiteral("usr/lib/brenvo/Exercises"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                 names.size());
        for (const QString &name : names) {
            const QString bpack = root.filePath(QStringLiteral("usr/lib/brenvo/Exercises/") + name + QStringLiteral(".bpack"));
            brenvo::PackFiles files;
            brenvo::PackError error;
            QVERIFY2(files.read(bpack, &error), qPrintable(bpack + QStringLiteral(": ") + error.text()));
            QVERIFY(files.contains(QStringLiteral("pack.toml")));
            for (const auto &file : files.files()) {
                QVERIFY2(!file.first.contains("solution") && !file.first.startsWith("tests/secret/"),
                         qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(file.first)));
            }
            brenvo::ExercisePack pack;
            QVERIFY2(pack.load(bpack, &error), qPrintable(error.text()));
            QVERIFY(!pack.tests().empty());
        }
    }

    // The teacher's package: the full packs, beside the program's own files, needing the program.
    void teacherPackageHoldsTheFullPacks()
    {
        const QString listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_teacherDeb});
        for (const QString &name : exercises())
            QVERIFY2(lists(listing, QStringLiteral("./usr/share/brenvo-teacher/Exercises/") + name + QStringLiteral("/solution.brv")),
                     qPrintable(name + QStringLiteral(" not in:\n") + listing));
        QVERIFY(lists(listing, QStringLiteral("./usr/share/brenvo-teacher/Exercises/sum_1_to_n/tests/secret/n100.toml")));
        QVERIFY(lists(listing, QStringLiteral("./usr/share/doc/brenvo-teacher/copyright")));
        QVERIFY2(!listing.contains(QStringLiteral("./usr/lib/")) && !listing.contains(QStringLiteral("./usr/bin/")), qPrintable(listing));
        const auto field = [this](const char *name) {
            return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_teacherDeb, QLatin1String(name)}).trimmed();
        };
        QCOMPARE(field("Package"), QStringLiteral("brenvo-teacher"));
        QCOMPARE(field("Depends"), QStringLiteral("brenvo (= " BRENVO_VERSION ")"));
        QCOMPARE(field("Architecture"), QStringLiteral("all"));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
