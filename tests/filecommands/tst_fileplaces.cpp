// Where charts come from and go to: charts dropped on the drawing area, the recent charts kept
// in the user's settings folder, Save and Save As where a folder cannot be written, the reasons
// a save names when it fails, and F1 when no program can show the help file.
#include "editor/canvasview.h"
#include "editor/filecommands.h"
#include "editorwindow.h"
#include "filecommandkit.h"
#include "project/fileerrortext.h"
#include "project/projectfile.h"
#include "project/recentfiles.h"
#include "project/savelocation.h"
#include "services/helpsystem.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>

using namespace brenvo;

namespace {

struct Files : EditorWindow {
    FileCommands &commands() { return *window.fileCommands(); }
};

// The text of the next message box, which is then closed.
void readNextBox(QString *text)
{
    EditorWindow::onNextModal([=](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        *text = box->text();
        box->accept();
    }, "QMessageBox");
}

// The folder named "readonly" counts as one that cannot be written.
bool notReadOnly(const QString &folder)
{
    return !folder.endsWith(QStringLiteral("/readonly")) && SaveLocation::isWritableFolder(folder);
}

} // namespace

class TestFilePlaces : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

    QString writeChart(const QString &name, const QString &p1)
    {
        const QString path = m_tmp.filePath(name);
        writeSmallChart(path, p1);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
        // The user's settings folder of a test run, not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(RecentFiles::defaultListFile());
    }

    void chartDroppedOnTheCanvasOpens()
    {
        Files f;
        const QString chart = writeChart(QStringLiteral("dropped.brv"), QStringLiteral("dropped"));
        QWidget *area = f.window.canvas()->viewport();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(chart)});
        const QPoint at = area->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QVERIFY(move.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(f.doc().sCurrentFile(), chart);
    }

    void recentCharts()
    {
        // Kept in the user's settings folder, never beside the program.
        const QString defaultList = RecentFiles::defaultListFile();
        QVERIFY(defaultList.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
        QVERIFY(!defaultList.startsWith(QCoreApplication::applicationDirPath() + QLatin1Char('/')));

        const QString list = m_tmp.filePath(QStringLiteral("settings/recent-files.txt"));
        QStringList charts;
        for (int i = 0; i < 10; ++i)
            charts << writeChart(QStringLiteral("recent/c%1.brv").arg(i), QStringLiteral("c%1").arg(i));
        {
            Files f;
            f.commands().setRecentFilesList(list);
            QMenu *recent = f.commands().mnuRecent();
            QCOMPARE(recent->menuAction()->text(), QStringLiteral("Πρόσφατα αρχεία"));
            QVERIFY(!recent->menuAction()->isEnabled()); // nothing yet

            answerFileDialog(charts.at(0));
            f.commands().mnuOpen_Click();
            answerFileDialog(charts.at(1));
            f.commands().mnuOpen_Click();
            QVERIFY(recent->menuAction()->isEnabled());
            QCOMPARE(recent->actions().size(), 2);
            QCOMPARE(recent->actions().at(0)->text(), QStringLiteral("&1 ") + charts.at(1));
            QCOMPARE(recent->actions().at(1)->text(), QStringLiteral("&2 ") + charts.at(0));

            // An entry opens its chart and comes to the top.
            recent->actions().at(1)->trigger();
            QTRY_COMPARE(f.doc().sCurrentFile(), charts.at(0));
            QCOMPARE(f.commands().recentFiles().files(), QStringList({charts.at(0), charts.at(1)}));

            // Save As puts the new name on the list; the list keeps the last eight.
            answerFileDialog(m_tmp.filePath(QStringLiteral("recent/saved.brv")));
            QVERIFY(f.commands().mnuSaveAs_Click());
            QCOMPARE(f.commands().recentFiles().files().first(), m_tmp.filePath(QStringLiteral("recent/saved.brv")));
            for (int i = 2; i < 10; ++i)
                f.commands().dropFiles({QUrl::fromLocalFile(charts.at(i))});
            QCOMPARE(recent->actions().size(), RecentFiles::kMaxFiles);
            QCOMPARE(f.commands().recentFiles().files().first(), charts.at(9));
            QCOMPARE(f.commands().recentFiles().files().last(), charts.at(2));
        }
        // The next start reads the same list.
        RecentFiles again(list);
        QCOMPARE(again.files().size(), RecentFiles::kMaxFiles);
        QCOMPARE(again.files().first(), charts.at(9));

        // A chart that is gone leaves the list with a message.
        Files f;
        f.commands().setRecentFilesList(list);
        QFile::remove(charts.at(9));
        f.commands().mnuRecent()->actions().at(0)->trigger();
        QTRY_VERIFY(!f.commands().recentFiles().files().contains(charts.at(9)));
        QVERIFY(EditorWindow::takeMessages().contains(charts.at(9)));
        QVERIFY(!f.commands().recentFiles().files().contains(charts.at(9)));
        QCOMPARE(f.commands().mnuRecent()->actions().size(), RecentFiles::kMaxFiles - 1);
        QVERIFY(!RecentFiles(list).files().contains(charts.at(9)));
    }

    void readOnlyFoldersSaveIntoDocuments()
    {
        Files f;
        const QString documents = m_tmp.filePath(QStringLiteral("documents"));
        QDir().mkpath(documents);
        QDir().mkpath(m_tmp.filePath(QStringLiteral("readonly")));
        f.commands().setFolderCheck(&notReadOnly);
        f.commands().setDocumentsFolder(documents);

        // A new chart of a program installed read-only: Save As proposes the documents folder.
        f.commands().setProgramFolder(m_tmp.filePath(QStringLiteral("readonly")));
        QString proposed;
        answerFileDialog(QString(), &proposed);
        QVERIFY(!f.commands().mnuSave_Click());
        QCOMPARE(proposed, documents + QStringLiteral("/MyProject.brv"));

        // An example opened from the installed package: Save becomes Save As, same name.
        const QString example = writeChart(QStringLiteral("readonly/example.brv"), QStringLiteral("ex"));
        QVERIFY(f.window.load_FILE(example));
        answerFileDialog(QString(), &proposed);
        QVERIFY(!f.commands().mnuSave_Click());
        QCOMPARE(proposed, documents + QStringLiteral("/example.brv"));

        // A writable folder is saved in place, without a dialog.
        const QString own = writeChart(QStringLiteral("own.brv"), QStringLiteral("own"));
        QVERIFY(f.window.load_FILE(own));
        QVERIFY(f.commands().mnuSave_Click());
        QVERIFY(!QFileInfo::exists(documents + QStringLiteral("/own.brv")));
    }

    void saveFailuresNameTheirReason_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("throughSaveAs");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder is a file") << QStringLiteral("plain.brv/inside.brv") << true
                                          << QStringLiteral("μέρος της διαδρομής δεν είναι φάκελος");
        // The file dialog refuses a folder that does not exist; the window's own save does not.
        QTest::newRow("missing folder") << QStringLiteral("missing/inside.brv") << false
                                        << QStringLiteral("το αρχείο ή ο φάκελος δεν υπάρχει");
        QTest::newRow("path is a folder") << QStringLiteral("recent") << false
                                          << QStringLiteral("η διαδρομή είναι φάκελος");
    }
    void saveFailuresNameTheirReason()
    {
        QFETCH(QString, target);
        QFETCH(bool, throughSaveAs);
        QFETCH(QString, reason);
        writeChart(QStringLiteral("plain.brv"), QStringLiteral("plain"));
        QDir().mkpath(m_tmp.filePath(QStringLiteral("recent")));
        Files f;
        QString warning;
        readNextBox(&warning);
        if (throughSaveAs) {
            answerFileDialog(m_tmp.filePath(target));
            QVERIFY(!f.commands().mnuSaveAs_Click());
        } else {
            QVERIFY(!f.window.save_FILE(m_tmp.filePath(target)));
        }
        QCOMPARE(warning, QStringLiteral("Σφάλμα στην αποθήκευση αρχείου: ") + reason);
        EditorWindow::dismissMessages();
    }

    void errorNumbersInGreek_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("δεν υπάρχει ελεύθερος χώρος στο δίσκο");
        QTest::newRow("EDQUOT") << EDQUOT << QStringLiteral("δεν υπάρχει ελεύθερος χώρος στο δίσκο");
        QTest::newRow("EACCES") << EACCES << QStringLiteral("δεν υπάρχει άδεια πρόσβασης");
        QTest::newRow("EPERM") << EPERM << QStringLiteral("δεν υπάρχει άδεια πρόσβασης");
        QTest::newRow("EROFS") << EROFS << QStringLiteral("δεν υπάρχει άδεια πρόσβασης");
        QTest::newRow("EIO") << EIO << QStringLiteral("σφάλμα του δίσκου κατά την ανάγνωση ή την εγγραφή");
        QTest::newRow("unknown") << 0 << QString();
    }
    void errorNumbersInGreek()
    {
        QFETCH(int, number);
        QFETCH(QString, reason);
        QCOMPARE(FileErrorText::forErrno(number), reason);
        // Without a number the system's text is recognised in Qt's, and nothing is left English.
        QFile device;
        const QString described = FileErrorText::describe(device, number);
        QVERIFY(!described.isEmpty());
        QVERIFY(!described.contains(QStringLiteral("Unknown error")));
    }

    void helpWithoutABrowserNamesTheFile()
    {
        Files f;
        // No help document beside the test program: the message names the folder searched.
        const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        const bool ownHelp = !QFileInfo::exists(folder + QStringLiteral("help.html"));
        if (ownHelp)
            QVERIFY(QFile::copy(QStringLiteral(BRENVO_DATA "/help.html"), folder + QStringLiteral("help.html")));
        QString text;
        readNextBox(&text);
        // The offscreen platform has no program to show documents with.
        QTest::keyClick(&f.window, Qt::Key_F1);
        if (ownHelp)
            QFile::remove(folder + QStringLiteral("help.html"));
        QVERIFY2(text.contains(QDir::toNativeSeparators(folder + QStringLiteral("help.html"))), qPrintable(text));
        QCOMPARE(text, HelpSystem::failureText(folder + QStringLiteral("help.html"), folder));
        QCOMPARE(HelpSystem::failureText(QString(), folder),
                 QStringLiteral("Το αρχείο βοήθειας δεν βρέθηκε στο φάκελο: ") + QDir::toNativeSeparators(folder));
    }

public slots:
    // Stands for a browser in the test below.
    void showUrl(const QUrl &url) { m_shown << url; }

private slots:
    void helpShownWithABrowserSaysNothing()
    {
        Files f;
        const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        const bool ownHelp = !QFileInfo::exists(folder + QStringLiteral("help.html"));
        if (ownHelp)
            QVERIFY(QFile::copy(QStringLiteral(BRENVO_DATA "/help.html"), folder + QStringLiteral("help.html")));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "showUrl");
        bool boxShown = false;
        QPointer<QTimer> watch = EditorWindow::onNextModal([&](QWidget *w) {
            boxShown = true;
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
        });
        QTest::keyClick(&f.window, Qt::Key_F1);
        QTest::qWait(50);
        delete watch.data();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        if (ownHelp)
            QFile::remove(folder + QStringLiteral("help.html"));
        QVERIFY(!boxShown);
        QCOMPARE(m_shown.size(), 1);
    }

private:
    QList<QUrl> m_shown;
};

QTEST_MAIN(TestFilePlaces)
#include "tst_fileplaces.moc"
