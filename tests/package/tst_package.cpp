// The Debian package made by cpack: its file name, the files it installs, the dependencies and
// the size it declares, and programs without debugging information. The package is made from
// what the build holds and staged in a temporary folder: ctest runs other tests meanwhile, and
// cpack's usual build of the project first would rewrite the files they read in the build's bin/.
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
    QString m_deb;

    static QString run(const QString &program, const QStringList &args, int timeoutMs = 120000)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("<failed> ") + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    static bool writeText(const QString &path, const QString &text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
    }

    void initTestCase()
    {
        QVERIFY(m_out.isValid());
        // The project's package settings, with its installation run as a script instead of as a
        // build of the project followed by its installation.
        const QString install = m_out.filePath(QStringLiteral("install.cmake"));
        QVERIFY(writeText(install, QStringLiteral("set(CMAKE_INSTALL_PREFIX \"${CPACK_PACKAGING_INSTALL_PREFIX}\")\n"
                                                  "if(CPACK_STRIP_FILES)\n  set(CMAKE_INSTALL_DO_STRIP 1)\nendif()\n"
                                                  "include(\"" BRENVO_BUILD_DIR "/cmake_install.cmake\")\n")));
        const QString config = m_out.filePath(QStringLiteral("CPackConfig.cmake"));
        QVERIFY(writeText(config, QStringLiteral("include(\"" CPACK_CONFIG "\")\nset(CPACK_INSTALL_CMAKE_PROJECTS \"\")\n"
                                                 "set(CPACK_INSTALL_SCRIPTS \"%1\")\n").arg(install)));
        const QString made = run(QStringLiteral(CPACK_COMMAND),
                                 {QStringLiteral("--config"), config, QStringLiteral("-B"), m_out.filePath(QStringLiteral("package"))},
                                 480000);
        QVERIFY2(!made.startsWith(QStringLiteral("<failed>")), qPrintable(made));
        const QDir package(m_out.filePath(QStringLiteral("package")));
        const QStringList debs = package.entryList({QStringLiteral("*.deb")});
        QCOMPARE(debs.size(), 1);
        m_deb = package.filePath(debs.first());
    }

    void fileName()
    {
        const QString arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).trimmed();
        QCOMPARE(QFileInfo(m_deb).fileName(), QStringLiteral("brenvo_" BRENVO_VERSION "_") + arch + QStringLiteral(".deb"));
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
                                 "./usr/lib/brenvo/Exercises/sum_1_to_n/pack.toml",
                                 "./usr/share/mime/packages/brenvo.xml", "./usr/share/icons/hicolor/scalable/apps/brenvo.svg",
                                 "./usr/share/icons/hicolor/128x128/apps/brenvo.png"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void contents()
    {
        QFETCH(QString, entry);
        const QString listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        bool found = false;
        for (const QString &line : listing.split(QLatin1Char('\n'))) {
            // "perms owner size date time path[ -> target]"
            const int at = line.indexOf(QStringLiteral(" ./"));
            found = found || (at >= 0 && line.mid(at + 1) == entry);
        }
        QVERIFY2(found, qPrintable(entry + QStringLiteral(" not in:\n") + listing));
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
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
