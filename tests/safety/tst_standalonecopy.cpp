// Stand-alone copies never lose the chart: paths that name the chart by another spelling ("..",
// a linked folder) are recognised as the chart itself, folders whose names differ only in letter
// case are different folders, and the copy carries the compiled translations of Qt's texts.
#include "shell/standalonecopy.h"

#include "project/fileerrortext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <unistd.h>

using namespace brenvo;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestStandAloneCopy : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_exe; // the program's executable, in the folder "App"

    QString at(const QString &relative) const { return m_tmp.filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_exe = at(QStringLiteral("App/brenvo"));
        writeFile(m_exe, "\x7f" "ELF program bytes");
        QFile::setPermissions(m_exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(at(QStringLiteral("App/translations/brenvo_qt_el.qm")), "compiled Greek texts");
    }

    // The chart and the copy's folder are the same folder spelt another way: the chart is left
    // as it is (before, it was removed and then could not be copied onto itself).
    void chartReachedByAnotherSpelling_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("target");
        QTest::newRow("dot-dot in the chart's path") << QStringLiteral("w1/../w1/calc.brv") << QStringLiteral("w1/Prog");
        QTest::newRow("dot-dot in the copy's path") << QStringLiteral("w2/calc.brv") << QStringLiteral("w2/sub/../Prog");
        QTest::newRow("chart through a linked folder") << QStringLiteral("w3link/calc.brv") << QStringLiteral("w3/Prog");
        QTest::newRow("copy through a linked folder") << QStringLiteral("w4/calc.brv") << QStringLiteral("w4link/Prog");
    }

    void chartReachedByAnotherSpelling()
    {
        QFETCH(QString, chart);
        QFETCH(QString, target);
        const QString folder = chart.left(2);
        writeFile(at(folder + QStringLiteral("/calc.brv")), "the student's chart");
        QDir().mkpath(at(folder + QStringLiteral("/sub")));
        QFile::link(at(folder), at(folder + QStringLiteral("link")));

        QString error;
        QVERIFY2(StandAloneCopy::make(m_exe, at(chart), at(target), &error), qPrintable(error));
        QCOMPARE(readFile(at(folder + QStringLiteral("/calc.brv"))), QByteArray("the student's chart"));
        QCOMPARE(readFile(at(folder + QStringLiteral("/Prog"))), readFile(m_exe));
        QCOMPARE(readFile(at(folder + QStringLiteral("/Prog.ini"))),
                 QByteArray("ASSOCIATE_IF_REQUIRED=NO\r\nENGLISH\r\ncalc.brv\r\n"));
        // Nothing is left beside the files written (QSaveFile's temporary files).
        QCOMPARE(QDir(at(folder)).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("Prog"), QStringLiteral("Prog.ini"), QStringLiteral("calc.brv")}));
    }

    // On Linux "app" is not the program's folder "App": the copy goes there with the chart and
    // the translations, and the program's folder is untouched.
    void folderDifferingOnlyInCase()
    {
        writeFile(at(QStringLiteral("App/calc.brv")), "chart in the program's folder");
        QVERIFY(QDir().mkpath(at(QStringLiteral("app"))));
        QString error;
        QVERIFY2(StandAloneCopy::make(m_exe, at(QStringLiteral("App/calc.brv")), at(QStringLiteral("app/brenvo")), &error),
                 qPrintable(error));
        QCOMPARE(readFile(at(QStringLiteral("app/brenvo"))), readFile(m_exe));
        QVERIFY(QFileInfo(at(QStringLiteral("app/brenvo"))).isExecutable());
        QCOMPARE(readFile(at(QStringLiteral("app/calc.brv"))), QByteArray("chart in the program's folder"));
        QCOMPARE(readFile(at(QStringLiteral("app/translations/brenvo_qt_el.qm"))), QByteArray("compiled Greek texts"));
        QCOMPARE(readFile(at(QStringLiteral("App/calc.brv"))), QByteArray("chart in the program's folder"));
        QCOMPARE(readFile(at(QStringLiteral("App/brenvo.ini"))), QByteArray("<missing>"));

        // A chart named with other letter case is another (missing) file: no copy is made of it.
        QVERIFY(!StandAloneCopy::make(m_exe, at(QStringLiteral("App/CALC.brv")), at(QStringLiteral("app/Other")), &error));
        QCOMPARE(readFile(at(QStringLiteral("App/calc.brv"))), QByteArray("chart in the program's folder"));
    }

    // The copy's Qt texts are Greek only with the compiled translations beside it.
    void translationsGoWithTheCopy()
    {
        writeFile(at(QStringLiteral("t/calc.brv")), "chart");
        QVERIFY(QDir().mkpath(at(QStringLiteral("t/out"))));
        QString error;
        QVERIFY2(StandAloneCopy::make(m_exe, at(QStringLiteral("t/calc.brv")), at(QStringLiteral("t/out/Prog")), &error),
                 qPrintable(error));
        QCOMPARE(readFile(at(QStringLiteral("t/out/translations/brenvo_qt_el.qm"))), QByteArray("compiled Greek texts"));
        // A copy into the program's own folder keeps the one file there.
        writeFile(at(QStringLiteral("App/c2.brv")), "chart");
        QVERIFY2(StandAloneCopy::make(m_exe, at(QStringLiteral("App/c2.brv")), at(QStringLiteral("App/Prog2")), &error),
                 qPrintable(error));
        QCOMPARE(readFile(at(QStringLiteral("App/translations/brenvo_qt_el.qm"))), QByteArray("compiled Greek texts"));
    }

    // The copy named like the chart (or its settings file like the chart) would replace the
    // chart: refused before anything is written.
    void copyOntoTheChartRefused_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("target");
        QTest::newRow("copy named as the chart") << QStringLiteral("o1/calc.brv") << QStringLiteral("o1/calc.brv");
        QTest::newRow("through ..") << QStringLiteral("o2/calc.brv") << QStringLiteral("o2/../o2/calc.brv");
        QTest::newRow("settings file named as the chart") << QStringLiteral("o3/calc.ini") << QStringLiteral("o3/calc");
    }

    void copyOntoTheChartRefused()
    {
        QFETCH(QString, chart);
        QFETCH(QString, target);
        writeFile(at(chart), "the student's chart");
        QString error;
        QVERIFY(!StandAloneCopy::make(m_exe, at(chart), at(target), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(at(chart)), QByteArray("the student's chart"));
        QCOMPARE(QDir(QFileInfo(at(chart)).path()).entryList(QDir::Files).size(), 1);
    }

    // A copy that cannot be written says why in the interface's language, not in Qt's English.
    void failureReasonInGreek()
    {
        writeFile(at(QStringLiteral("g/calc.brv")), "chart");
        writeFile(at(QStringLiteral("g/plain")), "a file where a folder should be");
        QString error;
        QVERIFY(!StandAloneCopy::make(m_exe, at(QStringLiteral("g/calc.brv")), at(QStringLiteral("g/plain/Prog")), &error));
        QCOMPARE(error, FileErrorText::forErrno(ENOTDIR));
        QVERIFY(!StandAloneCopy::make(at(QStringLiteral("g/missing")), at(QStringLiteral("g/calc.brv")),
                                      at(QStringLiteral("g/out/Prog")), &error));
        QVERIFY2(!error.contains(QStringLiteral("No such")), qPrintable(error));
    }

    // A destination is replaced by a new file renamed over it, never rewritten in place: a
    // second name of the old file (a hard link) keeps the old bytes.
    void replacedNotRewritten()
    {
        writeFile(at(QStringLiteral("r/calc.brv")), "new chart");
        writeFile(at(QStringLiteral("r/out/calc.brv")), "old chart");
        QCOMPARE(::link(QFile::encodeName(at(QStringLiteral("r/out/calc.brv"))).constData(),
                        QFile::encodeName(at(QStringLiteral("r/old-name"))).constData()),
                 0);
        QString error;
        QVERIFY2(StandAloneCopy::make(m_exe, at(QStringLiteral("r/calc.brv")), at(QStringLiteral("r/out/Prog")), &error),
                 qPrintable(error));
        QCOMPARE(readFile(at(QStringLiteral("r/out/calc.brv"))), QByteArray("new chart"));
        QCOMPARE(readFile(at(QStringLiteral("r/old-name"))), QByteArray("old chart"));
    }
};

QTEST_GUILESS_MAIN(TestStandAloneCopy)
#include "tst_standalonecopy.moc"
