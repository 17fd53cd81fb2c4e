// Python export: every golden case that brenvo-run runs without runner options behaves the same
// as an exported program (output, messages, exit status); a few exports keep their readable
// shape; hostile names and texts always give a program that compiles and runs the same.
#include "codegen/pythonexporter.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/projectfile.h"
#include "../common/textdiff.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

namespace {

// Golden cases whose exported program may stop where the run goes on: the called chart's locals
// rewrite the return frame so that the return lands on another block of the caller, which
// structured code cannot follow. The program says so and ends with status 1.
const QStringList kAllowedDifferences = {QStringLiteral("return_lands_elsewhere")};

// Exported shapes pinned in expected/<case>.py (the text around the runtime).
const QStringList kPinnedShapes = {QStringLiteral("shape_while_loop"), QStringLiteral("shape_if_else"),
                                   QStringLiteral("shape_call"), QStringLiteral("shape_jump_into_loop")};

// A file that cannot be opened reads as empty bytes, so a golden case without input.txt simply
// runs with empty input. A caller that must tell a missing file from an empty one passes exists.
QByteArray readFile(const QString &path, bool *exists = nullptr)
{
    QFile f(path);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (exists)
        *exists = ok;
    return ok ? f.readAll() : QByteArray();
}

// The Python interpreter itself: "python3" on the path may be a launcher script (pyenv and the
// like) that takes seconds to start.
QString python()
{
    // The lambda runs on the first call and the static keeps its result, so the interpreter is
    // looked up once for the whole test run. An empty path means that no python3 was found, and
    // the callers test for that before they start anything.
    static const QString path = [] {
        const QString launcher = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (launcher.isEmpty())
            return launcher;
        QProcess p;
        p.start(launcher, {QStringLiteral("-c"), QStringLiteral("import sys; print(sys.executable)")});
        // Asking for the interpreter is only a shortcut. If the launcher hangs for a minute, fails
        // or prints nothing, the launcher itself is used, which still runs the programs, only with
        // a slower start.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return launcher;
        const QString exe = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        return exe.isEmpty() ? launcher : exe;
    }();
    return path;
}

// The environment of tst_golden: a fixed C.UTF-8 locale.
QProcessEnvironment fixedLocale()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables come from the shell that started the tests and differ between machines.
    // LC_ALL then decides every category, and its UTF-8 encoding is what lets the Greek output be
    // compared byte for byte.
    for (const char *var : {"LANGUAGE", "LC_NUMERIC", "LC_COLLATE", "LC_CTYPE", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(var));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return env;
}

// A status of -1 stands for anything but an ordinary exit: not started, timed out or crashed. The
// first two leave out and err empty; a crash keeps what was written before it.
struct RunResult {
    QByteArray out;
    QByteArray err;
    int status = -1;
};

RunResult runProgram(const QString &program, const QStringList &args, const QString &workDir, const QByteArray &input)
{
    QProcess p;
    p.setProcessEnvironment(fixedLocale());
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    RunResult r;
    if (!p.waitForStarted())
        return r;
    p.write(input);
    // Closing the channel gives the program its end of input. Without it, a program that reads
    // more than the given input would wait until the timeout.
    p.closeWriteChannel();
    // After two minutes the program is killed, and the second wait collects it so that no running
    // process is left when p is destroyed. The default result with status -1 reports the timeout.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // exitCode() means something only after a normal exit, so a crash is turned into -1 and cannot
    // pass for a real status.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Compares two texts line by line, so a failure names the first line that differs.
bool sameText(const char *what, const QByteArray &actual, const QByteArray &expected, QString &why)
{
    // An empty description means that the texts are equal. Otherwise it stays in why, which the
    // callers show as the failure message.
    why = firstDifference(what, actual, expected);
    return why.isEmpty();
}

// The part of an exported program that shows its shape: the header and everything after the
// runtime, without the line that names the export's folder.
QString shapeOf(const QString &program)
{
    // The begin marker is only the start of its line, so whatever follows on that line does not
    // matter. The end marker includes its line break, so the kept tail starts on the line after
    // it.
    const QString begin = QStringLiteral("# ======== Χρόνος εκτέλεσης");
    const QString end = QStringLiteral("# ======== Τέλος του χρόνου εκτέλεσης ========\n");
    const int b = int(program.indexOf(begin));
    const int e = int(program.indexOf(end));
    // A program that lacks either marker is returned whole, so the comparison with the expected
    // file shows the lost marker instead of an empty shape.
    if (b < 0 || e < 0)
        return program;
    QStringList tail = program.mid(e + end.size()).split(QLatin1Char('\n'));
    // The folder line holds a path that depends on where the sources lie, so a pinned file could
    // not match on another machine. Only lines that begin with the assignment are dropped; an
    // indented one stays.
    tail.erase(std::remove_if(tail.begin(), tail.end(), [](const QString &l) { return l.startsWith(QLatin1String("_FOLDER = ")); }),
               tail.end());
    return program.left(b) + QStringLiteral("# (runtime)\n") + tail.join(QLatin1Char('\n'));
}

} // namespace

// Qt Test fills the table of a slot from the slot of the same name ending in _data, then runs the
// test once per row. The first three tests call the exporter directly; commandLine goes through
// the built application and checks its exit statuses.
class tst_PyExport : public QObject
{
    Q_OBJECT
private slots:
    void goldenEquivalence_data();
    void goldenEquivalence();
    void shapes_data();
    void shapes();
    void hostileTexts_data();
    void hostileTexts();
    void commandLine();
};

void tst_PyExport::goldenEquivalence_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = goldenCaseNames(QStringLiteral(GOLDEN_CASES));
    // An empty list would leave nothing to compare and hide a wrong folder, so it counts as a
    // failure.
    QVERIFY2(!names.isEmpty(), "no golden cases found");
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void tst_PyExport::goldenEquivalence()
{
    QFETCH(QString, name);
    const QDir root(QStringLiteral(GOLDEN_CASES));
    const QString dir = root.absoluteFilePath(name);
    if (QFileInfo::exists(dir + QStringLiteral("/args")) || QFileInfo::exists(dir + QStringLiteral("/env")))
        QSKIP("the case needs runner options (command line or environment); not a chart run");
    const QByteArray expectedOut = readFile(dir + QStringLiteral("/expected.out"));
    const QByteArray expectedErr = readFile(dir + QStringLiteral("/expected.err"));
    // A missing or empty status file gives 0 here, because toInt() returns 0 for text that is not
    // a number.
    const int expectedStatus = readFile(dir + QStringLiteral("/expected.status")).trimmed().toInt();

    QString program;
    QString error;
    const bool exported = PythonExporter::exportChart(dir + QStringLiteral("/main.brv"), program, &error);
    if (expectedStatus == 2) {
        // The chart itself cannot be read: no program, the reader's message instead.
        QVERIFY(!exported);
        // The message may hold CRLF line ends and has no closing line break, while the expected
        // file has plain line feeds and ends with one. Both are evened out before the comparison.
        QCOMPARE(error.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QLatin1Char('\n'), QString::fromUtf8(expectedErr));
        return;
    }
    QVERIFY2(exported, qPrintable(error));
    if (python().isEmpty())
        QSKIP("python3 is not installed: the exported programs cannot be run here");

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString script = tmp.filePath(QStringLiteral("program.py"));
    {
        // The inner block closes the file before Python starts. Without it the last bytes could
        // still sit in the buffer while the script is being read.
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(program.toUtf8());
    }
    const RunResult r = runProgram(python(), {script}, root.absolutePath(), readFile(dir + QStringLiteral("/input.txt")));
    QVERIFY2(r.status >= 0, "python3 did not finish");
    QByteArray out = r.out;
    QByteArray err = r.err;
    // A program may name the case's folder as it was given or with symbolic links resolved. Both
    // forms become @DIR@, the placeholder in the expected files; when they are the same, the
    // second pass finds nothing.
    for (const QString &form : {dir, QFileInfo(dir).canonicalFilePath()}) {
        out.replace(form.toUtf8(), "@DIR@");
        err.replace(form.toUtf8(), "@DIR@");
    }

    if (kAllowedDifferences.contains(name)) {
        QCOMPARE(r.status, 1);
        // The program may stop early but may not print anything different: with an expected output
        // of "1\n2\n", the output "1\n" passes and "1\n3\n" fails.
        QVERIFY2(expectedOut.startsWith(out), out.constData());
        QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("δεν μπορεί να ακολουθήσει")), err.constData());
        return;
    }
    QString why;
    QVERIFY2(sameText("standard output", out, expectedOut, why), qPrintable(why));
    QVERIFY2(sameText("standard error", err, expectedErr, why), qPrintable(why));
    QCOMPARE(r.status, expectedStatus);
}

void tst_PyExport::shapes_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : kPinnedShapes)
        QTest::newRow(qPrintable(name)) << name;
}

// Only the text is compared here, so this test also runs where python3 is not installed.
void tst_PyExport::shapes()
{
    QFETCH(QString, name);
    QString program;
    QString error;
    QVERIFY2(PythonExporter::exportChart(QStringLiteral(GOLDEN_CASES "/") + name + QStringLiteral("/main.brv"), program, &error),
             qPrintable(error));
    const QString actual = shapeOf(program);
    const QString path = QStringLiteral(EXPECTED_EXPORTS "/") + name + QStringLiteral(".py");
    // In update mode the file is written and then compared like any other, so the row passes with
    // the new text. The inner scope matters: f is closed, and so flushed, before readFile opens
    // the same path.
    if (qEnvironmentVariableIsSet("BRENVO_UPDATE_EXPECTED")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(actual.toUtf8());
    }
    QString why;
    QVERIFY2(sameText(qPrintable(name), actual.toUtf8(), readFile(path), why),
             qPrintable(why + QStringLiteral("\n(BRENVO_UPDATE_EXPECTED=1 rewrites the expected files)")));
}

// Names and texts that must come out as valid Python: quotes, backslashes, line breaks, control
// characters, Greek letters, Python keywords and the exported program's own names.
void tst_PyExport::hostileTexts_data()
{
    QTest::addColumn<QString>("text");
    // The "tab and controls" literal is cut after \x01 and \x7f because a hex escape takes every
    // hex digit that follows: "\x01c" would be the single character 0x1C, not 0x01 and a "c". The
    // "backslashes" row ends in a backslash, which would escape the closing quote of a carelessly
    // written Python string.
    const QList<QPair<const char *, QString>> rows = {
        {"double quotes", QStringLiteral("a\"b\"\"c")},
        {"triple quotes", QStringLiteral("\"\"\"x'''")},
        {"backslashes", QStringLiteral("C:\\dir\\n\\")},
        {"line break", QStringLiteral("one\r\ntwo")},
        {"tab and controls", QStringLiteral("a\tb\x01" "c\x7f" "d")},
        {"greek", QStringLiteral("Όνομα μαθητή ΆΛΦΑ ς")},
        {"keyword", QStringLiteral("class")},
        {"keyword None", QStringLiteral("None")},
        {"builtin", QStringLiteral("print")},
        {"runtime name", QStringLiteral("show")},
        {"dictionary name", QStringLiteral("V")},
        {"chart function name", QStringLiteral("chart_main")},
        {"dispatch name", QStringLiteral("_block")},
        {"dunder", QStringLiteral("__name__")},
        {"digits", QStringLiteral("12")},
        {"blanks", QStringLiteral("  a b  ")},
        {"empty", QString()},
        {"comment sign", QStringLiteral("# x")},
        {"euro and guillemets", QStringLiteral("€ «x»")},
    };
    for (const auto &row : rows)
        QTest::newRow(row.first) << row.second;
}

void tst_PyExport::hostileTexts()
{
    QFETCH(QString, text);
    // The text as a chart name, a variable name, a value, an output text and a decision operand.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    Document doc;
    doc.setLoadGUI(false);
    // Blocks get the tags id1, id2 and so on, so the loop that joins them can build both ends of a
    // line from the number alone.
    auto block = [&doc](int n, const char *action, const QString &p1 = QString(), const QString &p2 = QString(),
                        const QString &p3 = QString()) {
        cBlock *b = doc.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(n), 0, 0);
        b->zAction = QString::fromLatin1(action);
        b->zParam1 = p1;
        b->zParam2 = p2;
        b->zParam3 = p3;
    };
    // Quotes inside the text are not escaped: the text a"b""c becomes "a"b""c". The exporter has
    // to read such a parameter just as the runner does.
    const QString quoted = QLatin1Char('"') + text + QLatin1Char('"');
    block(1, "START", text);
    block(2, "JOIN", quoted, QStringLiteral("\"!\""), text);
    block(3, "OUTPUT", text, text);
    block(4, "IF_EQUAL", text, quoted);
    block(5, "OUTPUT", text);
    block(6, "FUNCTION", QStringLiteral("sub"), text, text);
    block(7, "STOP");
    // This joins id1 to id7 in one chain, and only the line from id4 to id5 is captioned Ναι. The
    // Όχι line added after the loop goes from id4 straight to id6, so a decision that fails skips
    // the output in id5.
    for (int n = 1; n < 7; ++n)
        doc.theLineCollection.AddLine(QStringLiteral("id%1").arg(n), QStringLiteral("id%1").arg(n + 1),
                                      n == 4 ? QStringLiteral("Ναι") : QString());
    doc.theLineCollection.AddLine(QStringLiteral("id4"), QStringLiteral("id6"), QStringLiteral("Όχι"));
    const QString chart = tmp.filePath(QStringLiteral("main.brv"));
    QVERIFY(ProjectFile::save_FILE(doc, chart));
    // This is the chart that the FUNCTION block calls by the name "sub". It gives RETURN the
    // hostile text as its value, and it is saved beside main.brv before the export starts.
    Document sub;
    sub.setLoadGUI(false);
    cBlock *s1 = sub.theBlockCollection.AddShape(0, QStringLiteral("id1"), 0, 0);
    s1->zAction = QStringLiteral("START");
    cBlock *s2 = sub.theBlockCollection.AddShape(0, QStringLiteral("id2"), 0, 0);
    s2->zAction = QStringLiteral("DEFINITION");
    s2->zParam1 = QStringLiteral("RETURN");
    s2->zParam2 = text;
    cBlock *s3 = sub.theBlockCollection.AddShape(0, QStringLiteral("id3"), 0, 0);
    s3->zAction = QStringLiteral("STOP");
    sub.theLineCollection.AddLine(QStringLiteral("id1"), QStringLiteral("id2"), QString());
    sub.theLineCollection.AddLine(QStringLiteral("id2"), QStringLiteral("id3"), QString());
    QVERIFY(ProjectFile::save_FILE(sub, tmp.filePath(QStringLiteral("sub.brv"))));

    const QString script = tmp.filePath(QStringLiteral("program.py"));
    QString error;
    QVERIFY2(PythonExporter::exportToFile(chart, script, &error), qPrintable(error));
    if (python().isEmpty())
        QSKIP("python3 is not installed: the exported programs cannot be compiled here");
    // Compiling comes first so that invalid Python is reported with the compiler's own message and
    // not as a difference in output.
    const RunResult compiled = runProgram(python(), {QStringLiteral("-m"), QStringLiteral("py_compile"), script}, tmp.path(), QByteArray());
    QVERIFY2(compiled.status == 0, compiled.err.constData());

    // The expectation is a run of the same chart by brenvo-run, not a stored text. A hostile text
    // may therefore make the chart fail, as long as the exported program fails with the same
    // output, messages and status.
    const RunResult expected = runProgram(QStringLiteral(BRENVO_RUN), {chart}, tmp.path(), QByteArray());
    const RunResult actual = runProgram(python(), {script}, tmp.path(), QByteArray());
    QString why;
    QVERIFY2(sameText("standard output", actual.out, expected.out, why), qPrintable(why));
    QVERIFY2(sameText("standard error", actual.err, expected.err, why), qPrintable(why));
    QCOMPARE(actual.status, expected.status);
}

void tst_PyExport::commandLine()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString chart = QStringLiteral(GOLDEN_CASES "/shape_while_loop/main.brv");
    const QString out = tmp.filePath(QStringLiteral("loop.py"));

    RunResult r = runProgram(QStringLiteral(BRENVO), {QStringLiteral("--export-code"), chart, out}, tmp.path(), QByteArray());
    QCOMPARE(r.status, 0);
    // A successful export leaves standard error empty, so a script that calls it can take any text
    // there as trouble.
    QVERIFY(r.err.isEmpty());
    QVERIFY(readFile(out).startsWith("#!/usr/bin/env python3\n"));

    // A chart that cannot be read: the reader's message and status 2, nothing written.
    const QString bad = QStringLiteral(GOLDEN_CASES "/chart_not_a_project_file/main.brv");
    const QString none = tmp.filePath(QStringLiteral("none.py"));
    r = runProgram(QStringLiteral(BRENVO), {QStringLiteral("--export-code"), bad, none}, tmp.path(), QByteArray());
    QCOMPARE(r.status, 2);
    QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("Δεν είναι αρχείο του συγκεκριμένου προγράμματος!")), r.err.constData());
    // The failed export must not leave even an empty file behind. The same output path serves the
    // next call, whose input chart does not exist.
    QVERIFY(!QFileInfo::exists(none));
    r = runProgram(QStringLiteral(BRENVO), {QStringLiteral("--export-code"), tmp.filePath(QStringLiteral("nosuch.brv")), none},
                   tmp.path(), QByteArray());
    QCOMPARE(r.status, 2);
    QVERIFY(!r.err.isEmpty());

    // An output that cannot be written: status 2 with a message.
    r = runProgram(QStringLiteral(BRENVO), {QStringLiteral("--export-code"), chart, tmp.filePath(QStringLiteral("no/such/dir/x.py"))},
                   tmp.path(), QByteArray());
    QCOMPARE(r.status, 2);
    QVERIFY(!r.err.isEmpty());

    // A wrong command line.
    r = runProgram(QStringLiteral(BRENVO), {QStringLiteral("--export-code"), chart}, tmp.path(), QByteArray());
    // The output path is left out here; a wrong call ends with the same status 2 as an unreadable
    // chart or an output that cannot be written.
    QCOMPARE(r.status, 2);
}

// The guiless main creates only a core application, so these tests need no display.
QTEST_GUILESS_MAIN(tst_PyExport)
#include "tst_pyexport.moc"
