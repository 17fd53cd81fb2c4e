// Stand-alone copies: what a copy consists of, the failures, and the dialog's messages.
#include "dialogs/frmmakeexecutable.h"
#include "shell/standalonecopy.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace brenvo;

namespace {

// Replaces any earlier content. As a QVERIFY2 in a helper leaves only the helper, the path is
// printed to show which file could not be opened.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

// The marker text keeps a file that cannot be opened apart from an empty one when contents are
// compared.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Answers the next modal message box and returns its text through *seen.
void answerNextBox(QString *seen)
{
    // Must be set up before the call that opens the box, because that call blocks until the box is
    // closed. The timer then fires inside the box's own event loop. The string behind seen has to
    // live until that moment; if no message box is active, it is left unchanged.
    QTimer::singleShot(0, [seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            *seen = box->text();
            box->accept();
        }
    });
}

} // namespace

// Most cases call StandAloneCopy directly with m_exe, a small dummy program; the last one drives
// the dialog. One temporary folder serves the whole run, so the cases keep apart by using
// subfolders of their own. QtTest runs the slots in the order they are declared, and failures()
// relies on that, as it writes into the "work" folder made by copyInAnotherFolder().
class TestMakeExecutable : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_exe; // stands for the program's executable

    // A folder that already exists is no problem for mkpath(), so data rows can ask for the same
    // one again.
    QString folder(const QString &name)
    {
        const QString path = m_tmp.filePath(name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_exe = m_tmp.filePath(QStringLiteral("brenvo"));
        // The literal is split because E is a hexadecimal digit: written in one piece, the escape
        // would take it in as part of the number.
        writeFile(m_exe, "\x7f" "ELF program bytes");
        // The copies are later checked for being executable, so their source gets that permission
        // here.
        QFile::setPermissions(m_exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void copyInAnotherFolder()
    {
        const QString work = folder(QStringLiteral("work"));
        const QString out = folder(QStringLiteral("out"));
        writeFile(work + QStringLiteral("/calc.brv"), "chart");
        // A file already stands at the target, and making the copy must replace it.
        writeFile(out + QStringLiteral("/Calc.exe"), "old copy");
        QString error;
        // One call must leave three files: the program under its new name, an .ini named after it
        // and the chart.
        QVERIFY(StandAloneCopy::make(m_exe, work + QStringLiteral("/calc.brv"), out + QStringLiteral("/Calc.exe"), &error));
        QCOMPARE(readFile(out + QStringLiteral("/Calc.exe")), readFile(m_exe));
        QVERIFY(QFileInfo(out + QStringLiteral("/Calc.exe")).isExecutable());
        // Calc.exe gives Calc.ini, with the extension replaced. The last line holds the chart's
        // file name without its folder, as the chart now lies beside the copy.
        QCOMPARE(readFile(out + QStringLiteral("/Calc.ini")), QByteArray("ASSOCIATE_IF_REQUIRED=NO\r\nENGLISH\r\ncalc.brv\r\n"));
        QCOMPARE(readFile(out + QStringLiteral("/calc.brv")), QByteArray("chart"));
        // The message takes just the file name from the full path and derives the .ini name from
        // it in the same way.
        QCOMPARE(StandAloneCopy::doneMessage(out + QStringLiteral("/Calc.exe")),
                 QStringLiteral("Προσοχή: \r\n\r\n  Όλα τα αρχεία τύπου \".brv\"  (συμπεριλαμβανομένων των συναρτήσεων) "
                                "που χρησιμοποιούνται στο διάγραμμα ροής\r\n  πρέπει να αντιγραφούν μαζί με τα αρχεία "
                                "\"Calc.exe\" and \"Calc.ini\".\r\n  "));
    }

    // With no extension to replace, .ini is added: Program1 gives Program1.ini. The message must
    // follow the same rule.
    void linuxNameWithoutExtension()
    {
        const QString out = folder(QStringLiteral("plain"));
        writeFile(out + QStringLiteral("/chart.brv"), "chart");
        QString error;
        QVERIFY(StandAloneCopy::make(m_exe, out + QStringLiteral("/chart.brv"), out + QStringLiteral("/Program1"), &error));
        QVERIFY(QFileInfo(out + QStringLiteral("/Program1")).isExecutable());
        QCOMPARE(readFile(out + QStringLiteral("/Program1.ini")), QByteArray("ASSOCIATE_IF_REQUIRED=NO\r\nENGLISH\r\nchart.brv\r\n"));
        QVERIFY(StandAloneCopy::doneMessage(out + QStringLiteral("/Program1")).contains(QStringLiteral("\"Program1\" and \"Program1.ini\".")));
    }

    // The chart's source and its place beside the copy are the same file here, so make() has to
    // succeed and leave it intact.
    void chartAlreadyBesideTheCopyIsNotCopied()
    {
        const QString out = folder(QStringLiteral("same"));
        writeFile(out + QStringLiteral("/Sum.brv"), "chart");
        QString error;
        QVERIFY(StandAloneCopy::make(m_exe, out + QStringLiteral("/Sum.brv"), out + QStringLiteral("/sum"), &error));
        // Files are told apart as the file system tells them: on Linux "SUM.brv" is another,
        // missing file, which cannot be copied; the chart beside the copy stays the only one.
        QVERIFY(!StandAloneCopy::make(m_exe, out + QStringLiteral("/SUM.brv"), out + QStringLiteral("/sum2"), &error));
        // Name filters in QDir ignore case unless told otherwise, so a second chart spelled
        // SUM.brv would be listed too.
        QCOMPARE(QDir(out).entryList({QStringLiteral("*.brv")}, QDir::Files, QDir::Name), QStringList{QStringLiteral("Sum.brv")});
        QCOMPARE(readFile(out + QStringLiteral("/Sum.brv")), QByteArray("chart"));
    }

    // Paths are relative to the temporary folder. The last column tells whether the program's copy
    // is left at the target after the failure.
    void failures_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("exeCopied");
        // The program is copied before the chart, so its copy is already there when the missing
        // chart stops the work.
        QTest::newRow("chart missing") << QStringLiteral("nowhere/none.brv") << QStringLiteral("fail1/Prog") << true;
        QTest::newRow("folder not writable") << QStringLiteral("work/calc.brv") << QStringLiteral("locked/Prog") << false;
        // The target is the file behind m_exe, which must be refused before anything is written to
        // it.
        QTest::newRow("onto the program itself") << QStringLiteral("work/calc.brv") << QStringLiteral("brenvo") << false;
    }

    void failures()
    {
        QFETCH(QString, chart);
        QFETCH(QString, target);
        QFETCH(bool, exeCopied);
        // The target folder exists, so in the first row the missing chart is the sole reason to
        // fail.
        folder(QStringLiteral("fail1"));
        const QString locked = folder(QStringLiteral("locked"));
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        // Root can write despite the permissions just set, and the expected failure would not
        // occur, so the row is skipped.
        if (target.startsWith(QLatin1String("locked")) && QFileInfo(locked).isWritable())
            QSKIP("permissions do not bind this user (root)");
        writeFile(m_tmp.filePath(QStringLiteral("work/calc.brv")), "chart");
        // Kept to prove that no failure alters the program, which matters above all when it is
        // also the target.
        const QByteArray before = readFile(m_exe);
        QString error;
        QVERIFY(!StandAloneCopy::make(m_exe, m_tmp.filePath(chart), m_tmp.filePath(target), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(m_exe), before);
        // That target is the program itself and exists in any case, so its presence would say
        // nothing.
        if (target != QLatin1String("brenvo"))
            QCOMPARE(QFile::exists(m_tmp.filePath(target)), exeCopied);
        // Gives the write permission back, so that later rows and the removal of the temporary
        // folder find an ordinary folder.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Takes one dialog through four clicks: no chart, name cancelled, failure, success. The order
    // counts, because the number of questions adds up and the successful click, which hides the
    // dialog, has to come last.
    void dialogMessages()
    {
        QWidget main;
        frmMakeExecutable dialog(&main);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Δημιουργία εκτελέσιμου"));
        QVERIFY(dialog.cmdMake()->isDefault());
        int asked = 0;
        QString answer;
        // Stands in for the dialog that asks for the file name, which would wait for a user. It
        // reads answer by reference, so each later assignment decides what the next click gets; an
        // empty string means cancelled.
        dialog.setNameAsker([&asked, &answer] {
            ++asked;
            return answer;
        });
        dialog.show();

        // An untitled chart: nothing to make.
        dialog.txtStartUpFlow()->setText(QStringLiteral("   "));
        QString seen;
        answerNextBox(&seen);
        dialog.cmdMake_Click();
        QCOMPARE(seen, QStringLiteral("Επιλέξτε ροή εκκίνησης!"));
        // The missing chart is noticed before a name is asked for.
        QCOMPARE(asked, 0);
        QVERIFY(dialog.isVisible());

        // The name dialog cancelled: nothing written, the dialog stays.
        const QString out = folder(QStringLiteral("dialog"));
        writeFile(out + QStringLiteral("/a.brv"), "chart");
        dialog.txtStartUpFlow()->setText(out + QStringLiteral("/a.brv"));
        // No answer is prepared here because cancelling must not bring up a box.
        dialog.cmdMake_Click();
        QCOMPARE(asked, 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("a.brv")});

        // A failure keeps the dialog open.
        answer = m_tmp.filePath(QStringLiteral("no/such/folder/P"));
        // Cleared so that the text of the earlier box cannot pass for the new one.
        seen.clear();
        answerNextBox(&seen);
        dialog.cmdMake_Click();
        QVERIFY2(seen.startsWith(QStringLiteral("Σφάλμα στη δημιουργία του εκτελέσιμου: \n")), qPrintable(seen));
        QVERIFY(dialog.isVisible());

        // Made: the final message, the dialog hidden.
        answer = out + QStringLiteral("/Prog");
        seen.clear();
        answerNextBox(&seen);
        dialog.cmdMake_Click();
        // The box has plain line feeds, while doneMessage() returns carriage return and line feed
        // pairs, as copyInAnotherFolder() shows.
        QVERIFY2(seen.startsWith(QStringLiteral("Προσοχή: \n\n")), qPrintable(seen));
        QVERIFY(seen.contains(QStringLiteral("\"Prog\" and \"Prog.ini\".")));
        QVERIFY(!dialog.isVisible());
        QVERIFY(QFileInfo(out + QStringLiteral("/Prog")).isExecutable());
        // The dialog copies the running program, which here is the test executable and not the
        // dummy in m_exe.
        QCOMPARE(readFile(out + QStringLiteral("/Prog")), readFile(QCoreApplication::applicationFilePath()));
    }
};

QTEST_MAIN(TestMakeExecutable)
#include "tst_makeexecutable.moc"
