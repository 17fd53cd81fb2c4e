// The Debian package made by cpack: its file name, the files it installs and the dependencies it
// declares.
#include <QDir>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

// Has cpack build the package once, in initTestCase, and then inspects the resulting .deb with
// dpkg and dpkg-deb. Every outside program goes through run(), which turns a failure into a marked
// text instead of stopping. The path kept in m_deb comes from that first slot, so the other slots
// depend on it; QtTest skips them when it fails. The package lies in m_out and disappears with the
// test object.
class TestPackage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_out;
    QString m_deb;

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
                                 {QStringLiteral("--config"), QStringLiteral(CPACK_CONFIG), QStringLiteral("-B"), m_out.path()},
                                 480000);
        QVERIFY2(!made.startsWith(QStringLiteral("<failed>")), qPrintable(made));
        const QStringList debs = QDir(m_out.path()).entryList({QStringLiteral("*.deb")});
        // With exactly one package in the folder, first() below has an element and cannot pick a
        // wrong one.
        QCOMPARE(debs.size(), 1);
        m_deb = m_out.filePath(debs.first());
    }

    void fileName()
    {
        const QString arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).trimmed();
        // The version macro must expand to a string literal, as it is joined to its neighbours by
        // the compiler. On amd64 the name ends in "_amd64.deb".
        QCOMPARE(QFileInfo(m_deb).fileName(), QStringLiteral("brenvo_" BRENVO_VERSION "_") + arch + QStringLiteral(".deb"));
    }

    void contents_data()
    {
        QTest::addColumn<QString>("entry");
        for (const char *path : {"./usr/lib/brenvo/brenvo", "./usr/lib/brenvo/brenvo-run", "./usr/bin/brenvo -> ../lib/brenvo/brenvo",
                                 "./usr/bin/brenvo-run -> ../lib/brenvo/brenvo-run", "./usr/lib/brenvo/brenvo.png",
                                 "./usr/lib/brenvo/help.html", "./usr/lib/brenvo/translations/brenvo_qt_el.qm",
                                 "./usr/lib/brenvo/LICENSE", "./usr/share/doc/brenvo/copyright",
                                 "./usr/lib/brenvo/Examples/", "./usr/share/applications/brenvo.desktop",
                                 "./usr/lib/brenvo/brenvo-grade", "./usr/bin/brenvo-grade -> ../lib/brenvo/brenvo-grade",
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
            // The rest of the line must equal the entry, so "brenvo.png" cannot stand in for
            // "brenvo". at is the position of the space, hence the + 1.
            found = found || (at >= 0 && line.mid(at + 1) == entry);
        }
        QVERIFY2(found, qPrintable(entry + QStringLiteral(" not in:\n") + listing));
        // Only the two program files are tested for mode 755; a link's entry is passed over. The
        // line breaks around the pattern keep it from matching a longer path.
        if (!entry.contains(QStringLiteral(" -> ")) && (entry.endsWith(QStringLiteral("/brenvo")) || entry.endsWith(QStringLiteral("/brenvo-run"))))
            QVERIFY(listing.contains(QRegularExpression(QStringLiteral("\n-rwxr-xr-x [^\n]*") + QRegularExpression::escape(entry) + QLatin1Char('\n'))));
    }

    void declaredDependencies()
    {
        const QString depends = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
        // A substring is enough, so version conditions and longer package names such as
        // libqt6core6t64 are accepted.
        for (const char *package : {"fonts-dejavu-core", "libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6"})
            QVERIFY2(depends.contains(QLatin1String(package)), qPrintable(QStringLiteral("%1 missing in: %2").arg(QLatin1String(package), depends)));
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Package")}).trimmed(), QStringLiteral("brenvo"));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
