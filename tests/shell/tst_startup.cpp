// Start-up as a whole: the program's start run as a child process (offscreen, in a temporary
// program folder) for a table of command lines and settings files. The child is startup_probe,
// the program's start with a watcher that prints the message boxes and the main window it sees
// and answers them (see startup_probe.cpp).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the whole program as a child process, once per table row, and judges it by its printed
// lines, its exit code and the files it leaves. Each row gets a new temporary folder with a
// program folder, a separate folder the child is started in, and a private data folder. The start
// folder differs from the program folder, so the output shows where a chart was found. The
// placeholders %P and %E stand for these two folders, because their paths are known only once the
// row runs.
const QByteArray kDefaults = "ASSOCIATE_IF_REQUIRED=YES\r\nENGLISH\r\n\r\n";

// START joined to an end block: a run that prints nothing and ends by itself.
QByteArray silentChart()
{
    QByteArray b;
    // Appends one shape record to b, which it holds by reference; only the tag, the top and the
    // action differ between the two shapes.
    auto block = [&b](const char *tag, int top, const char *action) {
        b += QByteArray(tag) + "\r\n2       \t <--TYPE\r\n100       \t <--LEFT\r\n" + QByteArray::number(top)
            + "       \t <--TOP\r\n70       \t <--WIDTH\r\n30       \t <--HEIGHT\r\n16777215       \t <--BACKCOLOR\r\n"
              "0       \t <--BORDERCOLOR\r\n0       \t <--BORDERCOLOR\r\n-reserved 1-\r\n-reserved 2-\r\n"
            + action + "\r\n\r\n\r\n\r\n";
    };
    // These counts must agree with what follows: two block calls and one connecting line.
    b += "2       \t <--SHAPES\r\n1       \t <--LINES\r\n";
    // At 30 high, the first block ends at 80, which leaves a gap of 30 before the second at 110.
    block("id1", 50, "START");
    block("id2", 110, "STOP");
    // The line names its ends by tag, so id1 and id2 must be the tags used above.
    b += "  \r\n---- LINES ---- from,to ----\r\nid1,id2\r\nreserved 1\r\n\r\n";
    return b;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // The marker keeps a missing file apart from an empty one, so a settings file that was never
    // written can't pass as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void start_data()
    {
        QTest::addColumn<QByteArray>("ini");         // settings file; "<none>" for none
        QTest::addColumn<QStringList>("arguments");  // %P = the program folder, %E = elsewhere
        QTest::addColumn<QString>("answers");        // PROBE_ANSWERS
        QTest::addColumn<QStringList>("expected");   // lines of the child's output, in order
        QTest::addColumn<QByteArray>("iniAfter");    // the settings file afterwards
        QTest::addColumn<bool>("associated");        // the association files were written

        const QByteArray none("<none>");
        const QByteArray copy("ASSOCIATE_IF_REQUIRED=NO\r\nENGLISH\r\nsilent.brv\r\n");
        const QByteArray noAssoc("ASSOCIATE_IF_REQUIRED=NO\r\nENGLISH\r\n\r\n");
        const QString untitled = QStringLiteral("SHOWN Brenvo ");
        const QString plainEnd = QStringLiteral("END standalone=0 file=");

        // With no settings file, the defaults are written and, as they allow association, the
        // association files are written too.
        QTest::newRow("first start") << none << QStringList() << QString() << QStringList{untitled, plainEnd}
                                     << kDefaults << true;
        QTest::newRow("association switched off") << noAssoc << QStringList() << QString()
                                                   << QStringList{untitled, plainEnd} << noAssoc << false;
        // The file says NO, but with only two lines it is discarded as a whole. The defaults say
        // YES, so the association files do get written.
        QTest::newRow("two-line settings") << QByteArray("ASSOCIATE_IF_REQUIRED=NO\r\nGREEK\r\n") << QStringList()
                                           << QString() << QStringList{untitled, plainEnd} << kDefaults << true;
        // The explicit length keeps the NULs: 4 + 3 + 6 = 13 bytes. There are three line ends, yet
        // the file is still refused.
        QTest::newRow("binary settings") << QByteArray("\x7f" "ELF\0\0\0\r\n\r\n\r\n", 13) << QStringList() << QString()
                                         << QStringList{untitled, plainEnd} << kDefaults << true;
        // a.brv exists only in the program folder, so finding it there shows the second place
        // searched.
        QTest::newRow("relative name from the program folder")
            << noAssoc << QStringList{QStringLiteral("a.brv")} << QString()
            << QStringList{QStringLiteral("SHOWN a.brv - Brenvo "), QStringLiteral("END standalone=0 file=%P/a.brv")}
            << noAssoc << false;
        // A name typed in a terminal is looked for in the folder the command was started from
        // (the child starts in %E) before the program folder; a settings' start-up chart is not.
        QTest::newRow("relative name from the current folder")
            << noAssoc << QStringList{QStringLiteral("b"), QStringLiteral("c.brv")} << QString()
            << QStringList{QStringLiteral("SHOWN b c.brv - Brenvo "), QStringLiteral("END standalone=0 file=%E/b c.brv")}
            << noAssoc << false;
        // both.brv lies in both folders and the start folder wins. The path is also tidied:
        // ./sub/../both.brv is reported as %E/both.brv.
        QTest::newRow("current folder before the program folder")
            << noAssoc << QStringList{QStringLiteral("./sub/../both.brv")} << QString()
            << QStringList{QStringLiteral("SHOWN both.brv - Brenvo "), QStringLiteral("END standalone=0 file=%E/both.brv")}
            << noAssoc << false;
        // The quotes are part of the argument itself, as no shell is involved to strip them; the
        // program has to take them off.
        QTest::newRow("quoted absolute path")
            << noAssoc << QStringList{QStringLiteral("\"%E/b c.brv\"")} << QString()
            << QStringList{QStringLiteral("SHOWN b c.brv - Brenvo "), QStringLiteral("END standalone=0 file=%E/b c.brv")}
            << noAssoc << false;
        // Arguments are joined with a blank, so "%E/b" and "c.brv" give the one path "%E/b c.brv".
        QTest::newRow("path in several arguments")
            << noAssoc << QStringList{QStringLiteral("%E/b"), QStringLiteral("c.brv")} << QString()
            << QStringList{QStringLiteral("SHOWN b c.brv - Brenvo ")} << noAssoc << false;
        // The message's line break is printed as a backslash and an n, which keeps each box on one
        // line of output. The program ends here without showing the editor.
        QTest::newRow("missing file")
            << noAssoc << QStringList{QStringLiteral("nope.brv")} << QString()
            << QStringList{QStringLiteral("BOX Brenvo|Το αρχείο: nope.brv\\nΔεν υπάρχει.")} << noAssoc << false;
        // A leading quote costs the name its first and its last character, so "a.brv with no
        // closing quote is looked up as a.br.
        QTest::newRow("stray quote")
            << noAssoc << QStringList{QStringLiteral("\"a.brv")} << QString()
            << QStringList{QStringLiteral("BOX Brenvo|Το αρχείο: a.br\\nΔεν υπάρχει.")} << noAssoc << false;
        // A file on the command line comes before the chart named in the settings: the editor
        // opens and standalone is 0.
        QTest::newRow("stand-alone copy given a file opens the editor")
            << copy << QStringList{QStringLiteral("a.brv")} << QString()
            << QStringList{QStringLiteral("SHOWN a.brv - Brenvo "), QStringLiteral("END standalone=0 file=%P/a.brv")}
            << copy << false;
        // No SHOWN line is listed, which makes start() check that none was printed.
        QTest::newRow("stand-alone copy runs its chart and ends")
            << copy << QStringList() << QString()
            << QStringList{QStringLiteral("END standalone=1 file=%P/silent.brv")} << copy << false;
        // The missing chart is reported, but the settings file that names it is well formed and so
        // stays as it was.
        QTest::newRow("stand-alone chart missing")
            << QByteArray("ASSOCIATE_IF_REQUIRED=NO\r\nENGLISH\r\ngone.brv\r\n") << QStringList() << QString()
            << QStringList{QStringLiteral("BOX Brenvo|Το αρχείο: gone.brv\\nΔεν υπάρχει.")}
            << QByteArray("ASSOCIATE_IF_REQUIRED=NO\r\nENGLISH\r\ngone.brv\r\n") << false;
    }

    void start()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, arguments);
        QFETCH(QString, answers);
        QFETCH(QStringList, expected);
        QFETCH(QByteArray, iniAfter);
        QFETCH(bool, associated);

        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString program = tmp.filePath(QStringLiteral("prog"));
        const QString elsewhere = tmp.filePath(QStringLiteral("elsewhere"));
        const QString xdg = tmp.filePath(QStringLiteral("xdg"));
        QVERIFY(QDir().mkpath(program) && QDir().mkpath(elsewhere) && QDir().mkpath(xdg));
        // The probe is copied under the program's name, so this row's folder serves as the program
        // folder and nothing is written beside the built binary.
        QVERIFY(QFile::copy(QStringLiteral(STARTUP_PROBE), program + QStringLiteral("/brenvo")));
        QVERIFY(QFile::copy(QStringLiteral(BRENVO_DATA_DIR "/brenvo.png"), program + QStringLiteral("/brenvo.png")));
        writeFile(program + QStringLiteral("/a.brv"), silentChart());
        writeFile(program + QStringLiteral("/silent.brv"), silentChart());
        writeFile(elsewhere + QStringLiteral("/b c.brv"), silentChart());
        writeFile(elsewhere + QStringLiteral("/both.brv"), silentChart());
        writeFile(program + QStringLiteral("/both.brv"), silentChart());
        // The stand-alone copy's chart also in the current folder: the copy still runs its own.
        writeFile(elsewhere + QStringLiteral("/silent.brv"), silentChart());
        // The path ./sub/../both.brv can only be followed if sub exists.
        QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/sub")));
        const QString iniPath = program + QStringLiteral("/brenvo.ini");
        if (ini != "<none>")
            writeFile(iniPath, ini);

        QStringList args;
        // Taken by value because replace() changes the string in place, and the row's own list
        // should stay as it is.
        for (QString a : arguments)
            args << a.replace(QStringLiteral("%E"), elsewhere).replace(QStringLiteral("%P"), program);
        QProcess child;
        // The child keeps the normal environment apart from four entries. They let it run without
        // a display and keep its association files and temporary files inside this row's folder,
        // away from the user's own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), xdg);
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        env.insert(QStringLiteral("PROBE_ANSWERS"), answers);
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(elsewhere);
        // The list is passed without a shell, so blanks and quotes in the arguments reach the
        // child unchanged.
        child.start(program + QStringLiteral("/brenvo"), args);
        QVERIFY(child.waitForStarted());
        // A box that nobody answers would keep the child running for good, so after 60 seconds it
        // is stopped and its output so far is reported.
        if (!child.waitForFinished(60000)) {
            child.kill();
            // Waits for the killed child to be gone before its QProcess is destroyed.
            child.waitForFinished();
            QFAIL(qPrintable(QStringLiteral("the program did not end; it said: ") + QString::fromUtf8(child.readAllStandardOutput())));
        }
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        // Checked before the exit code, which means nothing after a crash. Rows that end with an
        // error box must also exit with 0.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        int at = 0;
        // The wanted lines must appear in this order, but other lines may stand between them,
        // since at only moves forward. For output X, SHOWN, END and wanted SHOWN, END, it stops at
        // 1 and then at 2. Reaching the end of the list means the line is missing.
        for (QString want : expected) {
            want.replace(QStringLiteral("%E"), elsewhere).replace(QStringLiteral("%P"), program);
            while (at < lines.size() && lines.at(at) != want)
                ++at;
            QVERIFY2(at < lines.size(), qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(want, out)));
        }
        // A stand-alone copy never shows the editor; an ended start shows nothing.
        if (!expected.join(QLatin1Char('\n')).contains(QStringLiteral("SHOWN")))
            QVERIFY2(!out.contains(QStringLiteral("SHOWN")), qPrintable(out));
        QCOMPARE(readFile(iniPath), iniAfter);
        // Compared with the flag, not just tested, so rows with association off also prove that
        // neither file was written.
        QCOMPARE(QFile::exists(xdg + QStringLiteral("/applications/brenvo.desktop")), associated);
        QCOMPARE(QFile::exists(xdg + QStringLiteral("/mime/packages/brenvo.xml")), associated);
        if (associated) {
            const QString desktop = QString::fromUtf8(readFile(xdg + QStringLiteral("/applications/brenvo.desktop")));
            // The program's path is expected without quotes, which holds as long as the temporary
            // folder's path has no blank or other character that needs them.
            QVERIFY(desktop.contains(QStringLiteral("\nExec=") + program + QStringLiteral("/brenvo %f\n")));
            QVERIFY(desktop.contains(QStringLiteral("\nIcon=") + program + QStringLiteral("/brenvo.png\n")));
        }
    }
};

// The widgets live in the child process, so the test itself needs no GUI application.
QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_startup.moc"
