// Golden cases of brenvo-run: every folder under cases/ holds charts, optional standard input,
// command line and environment, and the expected standard output, standard error and exit
// status. Each case runs as its own process in a fixed locale.
#include "../common/textdiff.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace brenvo;

namespace {

QByteArray readFile(const QString &path, bool *exists = nullptr)
{
    QFile f(path);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (exists)
        *exists = ok;
    return ok ? f.readAll() : QByteArray();
}

QStringList lines(const QByteArray &bytes)
{
    QStringList out;
    for (const QByteArray &line : bytes.split('\n'))
        if (!line.isEmpty())
            out << QString::fromUtf8(line);
    return out;
}

// Compares two texts line by line, so a failure names the first line that differs.
void compareText(const char *what, const QByteArray &actual, const QByteArray &expected)
{
    const QString why = firstDifference(what, actual, expected);
    if (!why.isEmpty())
        QFAIL(qPrintable(why));
}

} // namespace

class tst_Golden : public QObject
{
    Q_OBJECT
private slots:
    void run_data();
    void run();
};

void tst_Golden::run_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = goldenCaseNames(QStringLiteral(GOLDEN_CASES));
    QVERIFY2(!names.isEmpty(), "no golden cases found");
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void tst_Golden::run()
{
    QFETCH(QString, name);
    const QDir root(QStringLiteral(GOLDEN_CASES));
    const QString dir = root.absoluteFilePath(name);

    bool haveArgs = false;
    const QByteArray argsFile = readFile(dir + QStringLiteral("/args"), &haveArgs);
    QStringList args;
    if (haveArgs) {
        for (QString a : lines(argsFile))
            args << a.replace(QStringLiteral("@CASE@"), name);
    } else {
        args << name + QStringLiteral("/main.brv");
    }

    // A fixed locale keeps the decimal separator and the comparisons the same everywhere.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *var : {"LANGUAGE", "LC_NUMERIC", "LC_COLLATE", "LC_CTYPE", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(var));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const QString &kv : lines(readFile(dir + QStringLiteral("/env")))) {
        const int eq = int(kv.indexOf(QLatin1Char('=')));
        env.insert(kv.left(eq), kv.mid(eq + 1));
    }

    QProcess p;
    p.setProcessEnvironment(env);
    // Run from the cases folder with a relative chart path: called charts must still be found
    // in the chart's own folder.
    p.setWorkingDirectory(root.absolutePath());
    p.start(QStringLiteral(BRENVO_RUN), args);
    QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
    bool haveInput = false;
    const QByteArray input = readFile(dir + QStringLiteral("/input.txt"), &haveInput);
    if (haveInput)
        p.write(input);
    p.closeWriteChannel();
    QVERIFY2(p.waitForFinished(60000), "brenvo-run did not finish");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);

    QByteArray out = p.readAllStandardOutput();
    QByteArray err = p.readAllStandardError();
    // Messages that name files show the case folder as @DIR@.
    for (const QString &form : {dir, QFileInfo(dir).canonicalFilePath()}) {
        out.replace(form.toUtf8(), "@DIR@");
        err.replace(form.toUtf8(), "@DIR@");
    }
    compareText("standard output", out, readFile(dir + QStringLiteral("/expected.out")));
    if (QTest::currentTestFailed())
        return;
    compareText("standard error", err, readFile(dir + QStringLiteral("/expected.err")));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(p.exitCode(), readFile(dir + QStringLiteral("/expected.status")).trimmed().toInt());
}

QTEST_GUILESS_MAIN(tst_Golden)
#include "tst_golden.moc"
