// brenvo-grade's words: every command's --help, Greek usage and errors, and the same in English
// when the English language files lie beside the program (every text of the grader is in their
// message table, messages filled in with names are matched by their patterns).
#include <grading/gradetexts.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using brenvo::GradeTexts;

namespace {

// One code unit from the block U+0370 to U+03FF is enough for true. An empty text gives false, and
// so do accented letters from the separate Greek Extended block.
bool hasGreek(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0370 && c.unicode() <= 0x03FF)
            return true;
    return false;
}

// exit stays -1 for a program that did not start, did not finish in time or crashed, so the
// comparisons with 0, 2 and 3 below fail for it.
struct Result {
    int exit = -1;
    QString out;
    QString err;
};

Result grade(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    Result r;
    // A program that cannot be started also gives false here, not just one still running after 60
    // seconds. Leaving the function destroys the QProcess, which kills a process that still runs.
    if (!p.waitForFinished(60000))
        return r;
    r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Copies the shipped English language files into folder.
bool copyEnglishFiles(const QString &folder)
{
    // QFile::copy does not overwrite, so the folder must not hold these two names yet: a second
    // call for the same folder returns false.
    for (const char *name : {"_lang.dat", "_msg.dat"})
        if (!QFile::copy(QStringLiteral(BRENVO_DATA_DIR "/lang/en/") + QLatin1String(name), QDir(folder).filePath(QLatin1String(name))))
            return false;
    return true;
}

// Each name gives three rows in helpOfEachCommand_data, so a command added here needs a help text
// in GradeTexts that opens with its own usage line.
const QStringList kCommands{QStringLiteral("check"), QStringLiteral("run"), QStringLiteral("validate"),
                            QStringLiteral("student-pack"), QStringLiteral("merge"), QStringLiteral("gradescope-bundle"),
                            QStringLiteral("similar")};

} // namespace

// The tests compare two programs: BRENVO_GRADE, expected to speak Greek, and the copy in
// m_english, expected to speak English. Expected texts come from GradeTexts or stand in the rows.
// The slots share only the prepared folder and don't change it.
class TestGradeTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_english; // a program folder: brenvo-grade with the English files beside it
    QString m_englishGrade;

private slots:
    // QtTest calls this once before the other slots, and a failure here keeps them from running.
    // The order counts: the folder must exist before the files and the program are copied into it.
    void initTestCase()
    {
        QVERIFY(m_english.isValid());
        QVERIFY(copyEnglishFiles(m_english.path()));
        m_englishGrade = m_english.filePath(QStringLiteral("brenvo-grade"));
        QVERIFY(QFile::copy(QStringLiteral(BRENVO_GRADE), m_englishGrade));
        QVERIFY(QFile::setPermissions(m_englishGrade, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Every text the grader shows is in the English message table, and none of its lines stays Greek.
    void everyTextHasItsTranslation()
    {
        const GradeTexts english(m_english.path());
        for (const QString &source : GradeTexts::sources()) {
            // A source without Greek would pass the check on its translation even if it had none,
            // so the source itself must have some.
            QVERIFY(hasGreek(source));
            const QString shown = english.translate(source);
            QVERIFY2(!hasGreek(shown), qPrintable(source + QStringLiteral(" -> ") + shown));
            // Usage and help run over several lines. A translation with a line lost or added would
            // contain no Greek and still be wrong, so the line breaks are counted on both sides.
            QCOMPARE(shown.count(QLatin1Char('\n')), source.count(QLatin1Char('\n')));
        }
        // Without language files the Greek stands.
        const GradeTexts greek;
        for (const QString &source : GradeTexts::sources())
            QCOMPARE(greek.translate(source), source);
    }

    void filledInMessages_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("english");
        // The path has a blank in it and must come back whole, and the program's prefix must stay
        // in front of the translated part.
        QTest::newRow("prefix and a path") << QStringLiteral("brenvo-grade: δεν μπορεί να γραφτεί το /tmp/a b.csv")
                                           << QStringLiteral("brenvo-grade: cannot write /tmp/a b.csv");
        QTest::newRow("the pack writer's message")
            << QStringLiteral("brenvo-grade: Δεν μπορεί να γραφτεί το x.bpack.") << QStringLiteral("brenvo-grade: Cannot write x.bpack.");
        // The last value contains "%2" itself. It must come out as it went in: filling the English
        // pattern with one arg() after another could take it for a place still to be filled.
        QTest::newRow("three parts") << QStringLiteral("sample/a: η λύση δεν τελειώνει σωστά (error): %2 here")
                                     << QStringLiteral("sample/a: the solution does not end properly (error): %2 here");
        QTest::newRow("numbers") << QStringLiteral("brenvo-grade: βαθμολογήθηκαν 3 υποβολές (1 από προηγούμενη εκτέλεση).")
                                 << QStringLiteral("brenvo-grade: graded 3 submissions (1 from an earlier run).");
        // This is the whole text a wrong option puts on standard error: prefix, reason, line
        // break, usage. The expected usage is translated on its own, so the row tests that the
        // parts are told apart, not the wording of the usage.
        QTest::newRow("a filled-in message over lines")
            << (QStringLiteral("brenvo-grade: ") + GradeTexts::source(GradeTexts::Message::UnknownOption).arg(QStringLiteral("--x")) +
                QLatin1Char('\n') + GradeTexts::usage())
            << (QStringLiteral("brenvo-grade: unknown option --x\n") + GradeTexts(m_english.path()).translate(GradeTexts::usage()));
        // A message that matches no entry comes back unchanged, Greek and prefix included.
        QTest::newRow("not in the table") << QStringLiteral("brenvo-grade: Άγνωστο μήνυμα") << QStringLiteral("brenvo-grade: Άγνωστο μήνυμα");
    }

    void filledInMessages()
    {
        QFETCH(QString, shown);
        QFETCH(QString, english);
        QCOMPARE(GradeTexts(m_english.path()).translate(shown), english);
    }

    // "brenvo-grade COMMAND --help" (and "help COMMAND") print that command's help on standard
    // output with exit 0, in the interface's language.
    void helpOfEachCommand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("command");
        for (const QString &c : kCommands) {
            QTest::newRow(qPrintable(c + QStringLiteral(" --help"))) << QStringList{c, QStringLiteral("--help")} << c;
            // Help asked for after an argument still wins: "x" is not looked at as a file, and the
            // exit code is 0.
            QTest::newRow(qPrintable(c + QStringLiteral(" ARGS -h"))) << QStringList{c, QStringLiteral("x"), QStringLiteral("-h")} << c;
            QTest::newRow(qPrintable(QStringLiteral("help ") + c)) << QStringList{QStringLiteral("help"), c} << c;
        }
        // The empty command stands for the general usage, which helpOfEachCommand then expects in
        // place of one command's help.
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << QString();
    }

    void helpOfEachCommand()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, command);
        const QString expected = command.isEmpty() ? GradeTexts::usage() : GradeTexts::help(command);
        // An empty expected text would equal the output of a program that prints nothing.
        QVERIFY(!expected.isEmpty());
        const Result greek = grade(QStringLiteral(BRENVO_GRADE), args);
        QCOMPARE(greek.exit, 0);
        QCOMPARE(greek.out, expected);
        QVERIFY(greek.err.isEmpty());
        // The expected text comes from the same table as the program's, so two helps swapped there
        // would still be equal. The usage line with the command's name tells them apart, and the
        // blank after it ends the name.
        if (!command.isEmpty())
            QVERIFY(greek.out.startsWith(QStringLiteral("Χρήση: brenvo-grade ") + command + QLatin1Char(' ')));
        const Result english = grade(m_englishGrade, args);
        QCOMPARE(english.exit, 0);
        QCOMPARE(english.out, GradeTexts(m_english.path()).translate(expected));
        QVERIFY2(!hasGreek(english.out), qPrintable(english.out));
        if (!command.isEmpty())
            QVERIFY(english.out.startsWith(QStringLiteral("Usage: brenvo-grade ") + command + QLatin1Char(' ')));
    }

    // Wrong command lines: exit 2, the reason and the usage on standard error, Greek, and
    // English with the English files.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("greek");
        QTest::addColumn<QString>("english");
        QTest::newRow("nothing") << QStringList{} << QStringLiteral("δεν δόθηκε εντολή") << QStringLiteral("no command given");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")} << QStringLiteral("άγνωστη εντολή frobnicate")
                                         << QStringLiteral("unknown command frobnicate");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("run"), QStringLiteral("p"), QStringLiteral("s"), QStringLiteral("--fast")}
                                        << QStringLiteral("άγνωστη επιλογή --fast") << QStringLiteral("unknown option --fast");
        // --out is the last argument, so nothing follows that could be its value.
        QTest::newRow("needs a value") << QStringList{QStringLiteral("merge"), QStringLiteral("a.jsonl"), QStringLiteral("--out")}
                                       << QStringLiteral("η επιλογή --out θέλει τιμή") << QStringLiteral("--out needs a value");
        // 0 is the first number below the allowed range from 1 to 256.
        QTest::newRow("jobs") << QStringList{QStringLiteral("run"), QStringLiteral("p"), QStringLiteral("s"), QStringLiteral("--jobs=0")}
                              << QStringLiteral("το --jobs θέλει ακέραιο από 1 έως 256")
                              << QStringLiteral("--jobs needs a whole number from 1 to 256");
        QTest::newRow("check arguments") << QStringList{QStringLiteral("check"), QStringLiteral("p")}
                                         << QStringLiteral("η check θέλει ΠΑΚΕΤΟ και ΔΙΑΓΡΑΜΜΑ") << QStringLiteral("check needs PACK and CHART");
        QTest::newRow("format") << QStringList{QStringLiteral("merge"), QStringLiteral("a"), QStringLiteral("--format"), QStringLiteral("xml")}
                                << QStringLiteral("άγνωστη μορφή xml") << QStringLiteral("unknown format xml");
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, greek);
        QFETCH(QString, english);
        const Result g = grade(QStringLiteral(BRENVO_GRADE), args);
        QCOMPARE(g.exit, 2);
        QVERIFY(g.out.isEmpty());
        // The Greek text is compared whole. For the English one the first two lines are compared
        // and the rest is searched for Greek letters.
        QCOMPARE(g.err, QStringLiteral("brenvo-grade: ") + greek + QLatin1Char('\n') + GradeTexts::usage());
        const Result e = grade(m_englishGrade, args);
        QCOMPARE(e.exit, 2);
        QVERIFY2(e.err.startsWith(QStringLiteral("brenvo-grade: ") + english + QStringLiteral("\nUsage:\n")), qPrintable(e.err));
        QVERIFY2(!hasGreek(e.err), qPrintable(e.err));
    }

    // A refused pack keeps its reason (the pack's own words) but the grader's part is English.
    void refusedPackInEnglish()
    {
        // A folder made just now is empty, so "none" in it surely doesn't exist and the pack is
        // refused with 3, a code apart from the 2 of a wrong command line.
        QTemporaryDir dir;
        const Result e = grade(m_englishGrade, {QStringLiteral("validate"), dir.filePath(QStringLiteral("none"))});
        QCOMPARE(e.exit, 3);
        QVERIFY2(e.err.startsWith(QStringLiteral("brenvo-grade: the pack was refused: ")), qPrintable(e.err));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestGradeTexts)
#include "tst_gradetexts.moc"
