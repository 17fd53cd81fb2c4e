// The file commands through their menu items, toolbar buttons and dialogs: New from the template,
// Open, the examples, Save and Save As with the file dialog driven through its widgets, the
// unsaved-changes question answered each way, dropped files, failed saves and closing.
#include "editor/chartscene.h"
#include "editor/filecommands.h"
#include "editor/selectoritem.h"
#include "editorwindow.h"
#include "filecommandkit.h"
#include "project/projectfile.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolBar>

using namespace brenvo;

namespace {

// Expected both when opening a file over unsaved changes and when closing the window, so one
// changed title breaks two tests.
const QString kQuestionTitle = QStringLiteral("Αποθήκευση αλλαγών;");

// A program folder of its own: the template and an Examples folder with one example.
struct ProgramFolder {
    QTemporaryDir dir;
    ProgramFolder()
    {
        // The tests work on copies, which lets newFromTemplate delete the template without
        // touching the data in BRENVO_DATA.
        QFile::copy(QStringLiteral(BRENVO_DATA "/NEW_TEMPLATE.brv"), dir.filePath(QStringLiteral("NEW_TEMPLATE.brv")));
        QDir(dir.path()).mkdir(QStringLiteral("Examples"));
        // Just this example exists here. The examples() test relies on that: entry 6 opens, while
        // entry 3 has no file and must be reported.
        QFile::copy(QStringLiteral(BRENVO_DATA "/Examples/test00_hello.brv"),
                    dir.filePath(QStringLiteral("Examples/test00_hello.brv")));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
};

// An editor window whose commands look in a private program folder. The base is built first, then
// the folder, and the constructor body joins them; a test may therefore use the commands as soon
// as it has a Files object.
struct Files : EditorWindow {
    ProgramFolder program;
    Files() { commands().setProgramFolder(program.dir.path()); }
    FileCommands &commands() { return *window.fileCommands(); }

    // A chart with one unsaved change.
    void makeChange()
    {
        Block_Collection &blocks = doc().theBlockCollection;
        cBlock *b = blocks.AddShape(0, blocks.getFreeTagID(), 300, 300);
        // The text "changed" is a marker: hasBlockNamed() finds it later to tell whether the
        // edited chart is still loaded or was replaced.
        b->zAction = QStringLiteral("DEFINITION");
        b->zParam1 = QStringLiteral("changed");
        b->setCaptionToAction();
        // Raised by hand because the tests need the unsaved state itself, whatever the direct
        // edits to the collection above do to the flag.
        doc().setModified(true);
    }
    // Tells charts apart by an exact match on zParam1. Each test chart carries its own marker
    // there, such as "own", "other" or "kept", so finding the marker shows which chart is loaded.
    bool hasBlockNamed(const QString &p1)
    {
        for (const cBlock *b : doc().theBlockCollection.blocks())
            if (b->zParam1 == p1)
                return true;
        return false;
    }
};

// Answers the unsaved-changes question with `button`, remembering its title and text.
void answerQuestion(QMessageBox::StandardButton button, QString *title = nullptr, QString *text = nullptr,
                    std::function<void()> then = {})
{
    // Call this before the action that asks, because the action does not return until its box is
    // closed. The lambda copies its captures since it outlives this function; the strings behind
    // title and text must stay alive until the box has been answered.
    EditorWindow::onNextModal([=](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            qWarning("expected the question, got %s", qPrintable(w->objectName()));
            return;
        }
        if (title)
            *title = box->windowTitle();
        if (text)
            *text = box->text();
        if (then)
            then();
        // A real click on the button, so the box closes the way it does for a user. The box must
        // offer the requested button, as button() returns null for one it lacks.
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    }, "QMessageBox");
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class and kept between them, so file names must not clash by
    // accident. Tests that need a known file write it again, as questionAnsweredEachWay does with
    // own.brv for each row.
    QTemporaryDir m_tmp;

    // Writes a chart holding p1 as the marker that hasBlockNamed() looks for, and returns its full
    // path for use in dialogs, drops and comparisons.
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
        // On Unix, QTemporaryDir takes its place from TMPDIR. Set before the first Files object
        // exists, this puts every program folder inside m_tmp, to be removed along with it.
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    void menuAndToolbar()
    {
        Files f;
        QStringList texts;
        for (QAction *a : f.window.mnuFile()->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // "Δημιουργία εκτελέσιμου..." in a group of its own before Save; the exports after Save As.
        const QStringList order = {"Νέο", "-", "Άνοιγμα...", "Πρόσφατα αρχεία", "-", "Παραδείγματα...", "Άνοιγμα άσκησης...", "-",
                                   "Δημιουργία εκτελέσιμου...", "-", "Αποθήκευση", "Αποθήκευση ως...", "Εκτύπωση...", "Προεπισκόπηση εκτύπωσης...", "Εξαγωγή σε PDF...", "Φύλλο πίνακα τιμών...",
                                   "Εξαγωγή εικόνας...", "Εξαγωγή κώδικα Python...", "Εξαγωγή κώδικα ΓΛΩΣΣΑ...", "Εξαγωγή ψευδοκώδικα...", "Εισαγωγή από ΓΛΩΣΣΑ...",
                                   "-", "Έξοδος"};
        // The whole list is compared, separators included, so adding, moving or renaming a File
        // menu entry means changing the expected order too.
        QCOMPARE(texts, order);
        QCOMPARE(f.commands().mnuNew()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(f.commands().mnuOpen()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(f.commands().mnuSave()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        const QList<QAction *> examples = f.commands().mnuExamples()->actions();
        // Checked before the entries are indexed: a failing QCOMPARE returns from the test, so
        // at() is never asked for an entry beyond the end.
        QCOMPARE(examples.size(), 15);
        QCOMPARE(examples.at(0)->text(), QStringLiteral("Παραγοντικός Υπολογισμός (Επαναληπτικός)"));
        QCOMPARE(examples.at(6)->text(), QStringLiteral("Hello World"));
        // The last entry, index 14, is still in the menu's list but hidden, which is why the count
        // is 15 while 14 are visible.
        for (int i = 0; i < 15; ++i)
            QCOMPARE(examples.at(i)->isVisible(), i != 14);
        QCOMPARE(examples.at(14)->text(), QStringLiteral("Απλή SQL"));
        QStringList tips;
        for (QAction *a : f.commands().toolBar()->actions())
            tips << a->text() + QLatin1Char('|') + a->toolTip();
        QCOMPARE(tips, QStringList({"Νέο|Νέο αρχείο", "Άνοιγμα..|Άνοιγμα αρχείου", "Σώσιμο|Σώσιμο Αρχείου"}));
    }

    void newFromTemplate()
    {
        Files f;
        f.commands().mnuNew()->trigger(); // nothing unsaved: no question
        QCOMPARE(f.doc().theBlockCollection.Count(), 1);
        // Blocks are numbered from 1 here: with a count of 1, item(1) is the block the template
        // brought.
        const cBlock *start = f.doc().theBlockCollection.item(1);
        QCOMPARE(start->zAction, QStringLiteral("START"));
        // The document counts the start block as selected although the selector on the scene stays
        // hidden. A chart that is opened differs: iSelected() is then -1.
        QCOMPARE(f.doc().iSelected(), start->elementIndex());
        QCOMPARE(f.doc().iPrevSelected(), -1);
        QVERIFY(!f.window.scene()->selector()->isVisible());
        QVERIFY(f.doc().sCurrentFile().isEmpty());
        QCOMPARE(f.doc().sBaseFolder(), f.program.dir.path() + QLatin1Char('/'));
        QCOMPARE(f.window.windowTitle(), f.doc().sTitle());
        QVERIFY(!f.doc().bModified());
        // The menu item must not write this log line; it belongs to the toolbar button triggered
        // below.
        QVERIFY(!f.log().contains(QStringLiteral("Επιλογή Νέου Διαγράμματος")));

        // The toolbar button logs, even when the question is cancelled.
        f.makeChange();
        answerQuestion(QMessageBox::Cancel);
        f.commands().toolBar()->actions().at(0)->trigger();
        QCOMPARE(f.lastLog(), QStringLiteral("Επιλογή Νέου Διαγράμματος"));
        QVERIFY(f.hasBlockNamed(QStringLiteral("changed")));

        // Without a template the chart stays, untitled.
        QFile::remove(f.program.path(QStringLiteral("NEW_TEMPLATE.brv")));
        const QString path = writeChart(QStringLiteral("kept.brv"), QStringLiteral("kept"));
        // No answer is prepared from here on, so neither this load nor the New after it may ask,
        // even though the chart being replaced has unsaved changes. The loaded chart must
        // therefore count as unmodified.
        QVERIFY(f.window.load_FILE(path));
        f.commands().mnuNew_Click();
        QVERIFY(f.hasBlockNamed(QStringLiteral("kept")));
        QVERIFY(f.doc().sCurrentFile().isEmpty());
        QCOMPARE(f.window.windowTitle(), f.doc().sTitle());
    }

    void questionAnsweredEachWay_data()
    {
        // The button is carried as an int, which test data can hold without registering a type,
        // and cast back when used. Yes on an untitled chart has no row, since it leads to Save As;
        // yesWithCancelledSaveAsKeepsTheChart covers that.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("cancel, untitled") << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("cancel, titled") << int(QMessageBox::Cancel) << true << false;
        QTest::newRow("no") << int(QMessageBox::No) << true << true;
        QTest::newRow("yes, saved to its file") << int(QMessageBox::Yes) << true << true;
    }

    void questionAnsweredEachWay()
    {
        QFETCH(int, answer);
        QFETCH(bool, titled);
        QFETCH(bool, replaced);
        Files f;
        const QString own = writeChart(QStringLiteral("own.brv"), QStringLiteral("own"));
        const QString other = writeChart(QStringLiteral("other.brv"), QStringLiteral("other"));
        if (titled)
            QVERIFY(f.window.load_FILE(own));
        // Comes after the load, which would otherwise replace the change. The caption is taken
        // after both, so the Cancel rows can show that nothing altered it.
        f.makeChange();
        const QString caption = f.window.windowTitle();
        QString title, text;
        answerQuestion(QMessageBox::StandardButton(answer), &title, &text);
        // The file dialog appears only once the question lets the command go on. Cancel must end
        // it before that, so no answer is prepared for those rows.
        if (replaced)
            answerFileDialog(other);
        f.commands().mnuOpen_Click();
        QCOMPARE(title, kQuestionTitle);
        // An untitled chart puts an empty name into the sentence, so the expected text then has
        // two spaces in a row between "αρχείο" and "δεν".
        const QString name = titled ? QStringLiteral("own.brv") : QString();
        QCOMPARE(text, QStringLiteral("Το αρχείο ") + name + QStringLiteral(" δεν έχει αποθηκευτεί!\n\nΑποθήκευση αλλαγών;"));
        if (!replaced) {
            QVERIFY(f.hasBlockNamed(QStringLiteral("changed")));
            QVERIFY(f.doc().bModified());
            QCOMPARE(f.window.windowTitle(), caption);
            return;
        }
        QVERIFY(f.hasBlockNamed(QStringLiteral("other")));
        QCOMPARE(f.doc().sCurrentFile(), other);
        QCOMPARE(f.doc().iSelected(), -1);
        QCOMPARE(f.doc().iPrevSelected(), -1);
        QCOMPARE(f.lastLog(), QStringLiteral("Ανοιγμα αρχείου: ") + other);
        // Yes wrote the changes to the file first.
        QCOMPARE(f.window.load_FILE(own) && f.hasBlockNamed(QStringLiteral("changed")),
                 answer == QMessageBox::Yes);
    }

    void yesWithCancelledSaveAsKeepsTheChart()
    {
        Files f;
        f.makeChange();
        // Two modals follow one another: Yes on an untitled chart opens Save As, and cancelling
        // that must also cancel New.
        answerQuestion(QMessageBox::Yes);
        answerFileDialog(QString()); // Save As cancelled
        f.commands().mnuNew_Click();
        QVERIFY(f.hasBlockNamed(QStringLiteral("changed")));
        QVERIFY(f.doc().bModified());
        // The count alone proves little, because the template has one block as well; together with
        // the marker above it shows that nothing was replaced or added.
        QCOMPARE(f.doc().theBlockCollection.Count(), 1);
    }

    void saveAsUntitledAndSave()
    {
        Files f;
        f.makeChange();
        QString proposed;
        const QString target = m_tmp.filePath(QStringLiteral("sub/y"));
        // The folder has to exist before the dialog is accepted. The name then goes from sub/y to
        // sub/y.brv, giving the title "y.brv - ..." and the base folder ending in "sub/".
        QDir(m_tmp.path()).mkpath(QStringLiteral("sub"));
        answerFileDialog(target, &proposed);
        QVERIFY(f.commands().mnuSave_Click()); // untitled: Save becomes Save As
        QCOMPARE(proposed, f.program.path(QStringLiteral("MyProject.brv")));
        const QString saved = target + QStringLiteral(".brv"); // the default extension
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(f.doc().sCurrentFile(), saved);
        QCOMPARE(f.window.windowTitle(), QStringLiteral("y.brv - ") + f.doc().sTitle());
        QCOMPARE(f.doc().sBaseFolder(), m_tmp.filePath(QStringLiteral("sub")) + QLatin1Char('/'));
        QVERIFY(!f.doc().bModified());
        QVERIFY(f.log().contains(QStringLiteral("Αποθήκευση αρχείου με όνομα: ") + saved));
        QVERIFY(f.log().contains(QStringLiteral("Καταγραφή στιγμιοτύπου")));
        EditorWindow::dismissMessages(); // a platform without screen capture says so

        // Save writes to the same file without asking; Save As proposes its name.
        f.makeChange();
        f.commands().mnuSave()->trigger();
        QVERIFY(!f.doc().bModified());
        EditorWindow::dismissMessages();
        // An empty answer cancels the dialog but still records the proposed path, so the proposal
        // can be checked without writing anything.
        answerFileDialog(QString(), &proposed);
        QVERIFY(!f.commands().mnuSaveAs_Click());
        QCOMPARE(proposed, saved);
        EditorWindow::dismissMessages();

        // Saving over an existing file asks first; No keeps the dialog, Escape ends it.
        f.makeChange();
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *fd = qobject_cast<QFileDialog *>(w);
            QVERIFY(fd);
            // Prepared before Return is pressed, since that key opens the overwrite question
            // inside the file dialog's own loop and keyClick does not come back until it is
            // answered.
            EditorWindow::onNextModal([fd](QWidget *box) {
                auto *mb = qobject_cast<QMessageBox *>(box);
                if (mb)
                    QTest::mouseClick(mb->button(QMessageBox::No), Qt::LeftButton);
                // The delay lets the question close and control return to the file dialog before
                // it is rejected. With fd as context, the timer does nothing if the dialog is
                // already gone.
                QTimer::singleShot(50, fd, [fd] { fd->reject(); });
            }, "QMessageBox");
            // This is the object name of the name field in Qt's own file dialog; a native dialog
            // has no such child widget.
            auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(saved);
            QTest::keyClick(name, Qt::Key_Return);
        }, "QFileDialog");
        QVERIFY(!f.commands().mnuSaveAs_Click());
        QVERIFY(f.doc().bModified());
        EditorWindow::dismissMessages();
    }

    void failedSaveKeepsOldFileAndDirtyFlag()
    {
        Files f;
        // A folder that is a file: the save fails whatever the user's rights.
        const QString notAFolder = writeChart(QStringLiteral("plain.brv"), QStringLiteral("plain"));
        f.makeChange();
        QString warning;
        answerFileDialog(notAFolder + QStringLiteral("/inside.brv"));
        EditorWindow::onNextModal([&](QWidget *w) {
            warning = static_cast<QMessageBox *>(w)->text();
            static_cast<QMessageBox *>(w)->accept();
        }, "QMessageBox");
        QVERIFY(!f.commands().mnuSaveAs_Click());
        QVERIFY(warning.startsWith(QStringLiteral("Σφάλμα στην αποθήκευση αρχείου: ")));
        QVERIFY(f.doc().bModified());
        EditorWindow::dismissMessages();

        QDir(m_tmp.path()).mkpath(QStringLiteral("locked"));
        const QString path = m_tmp.filePath(QStringLiteral("locked/chart.brv"));
        QFile::copy(writeChart(QStringLiteral("tmp.brv"), QStringLiteral("old")), path);
        QVERIFY(f.window.load_FILE(path));
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        // Read while the folder is still open to everything, to be compared byte for byte after
        // the refused save.
        const QByteArray before = old.readAll();
        old.close();
        // Without write permission on the folder no file can be created or replaced in it. The
        // chart's own permissions stay as they were, so it is the folder that must send Save to
        // Save As.
        QFile::setPermissions(m_tmp.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(m_tmp.filePath(QStringLiteral("locked"))).isWritable())
            QSKIP("running with rights that ignore folder permissions");
        // A folder that cannot be written turns Save into Save As, in the documents folder.
        f.makeChange();
        QDir(m_tmp.path()).mkpath(QStringLiteral("documents"));
        f.commands().setDocumentsFolder(m_tmp.filePath(QStringLiteral("documents")));
        QString proposed;
        answerFileDialog(QString(), &proposed);
        QVERIFY(!f.commands().mnuSave_Click());
        // Restored ahead of the remaining checks, because a failing one returns at once and m_tmp
        // could not delete the chart from a folder without write permission.
        QFile::setPermissions(m_tmp.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(proposed, m_tmp.filePath(QStringLiteral("documents/chart.brv")));
        QVERIFY(f.doc().bModified());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), before);
        EditorWindow::dismissMessages();
    }

    void examples()
    {
        Files f;
        int count = 0;
        const FileCommands::Example *list = FileCommands::examples(&count);
        // The table and the menu share their order: row 6 names the file that menu entry 6 opens
        // just below.
        QCOMPARE(QString::fromLatin1(list[6].file), QStringLiteral("test00_hello.brv"));
        f.commands().mnuExamples()->actions().at(6)->trigger();
        QCOMPARE(f.doc().sCurrentFile(), f.program.path(QStringLiteral("Examples/test00_hello.brv")));
        QCOMPARE(f.doc().sBaseFolder(), f.program.path(QStringLiteral("Examples")) + QLatin1Char('/'));
        QCOMPARE(f.doc().iSelected(), -1);
        QVERIFY(EditorWindow::takeMessages().isEmpty());

        // A missing example is reported with its path.
        f.commands().openExample(3);
        QCOMPARE(EditorWindow::takeMessages(), QStringLiteral("Πρόβλημα στο άνοιγμα του παραδείγματος: ")
                                                   + f.program.path(QStringLiteral("Examples/b.brv")));
    }

    void openDamagedFileLeavesUntitledChart()
    {
        Files f;
        const QString damaged = m_tmp.filePath(QStringLiteral("damaged.brv"));
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The header announces one shape, but its record breaks off after "id1" and "2", so the
        // file ends in the middle of a block.
        file.write("1       \t <--SHAPES\r\n0       \t <--LINES\r\nid1\r\n2\r\n");
        file.close();
        answerFileDialog(damaged);
        f.commands().mnuOpen_Click();
        QVERIFY(EditorWindow::takeMessages().startsWith(QStringLiteral("Πρόβλημα στο άνοιγμα: ") + damaged));
        QVERIFY(f.doc().sCurrentFile().isEmpty());
        QCOMPARE(f.window.windowTitle(), f.doc().sTitle());
        QCOMPARE(f.lastLog(), QStringLiteral("Ανοιγμα αρχείου: ") + damaged);
    }

    void droppedFiles()
    {
        Files f;
        const QString first = writeChart(QStringLiteral("first.brv"), QStringLiteral("first"));
        const QString second = writeChart(QStringLiteral("second.brv"), QStringLiteral("second"));
        // Sends the events straight to the window, with no real drag. sendEvent() returns only
        // after handling, so the local data outlives both. A QVERIFY failing in here marks the
        // test as failed but leaves only the lambda.
        auto drop = [&](const QList<QUrl> &urls) {
            QMimeData data;
            data.setUrls(urls);
            QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&f.window, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent dropEvent(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&f.window, &dropEvent);
        };
        // Of several dropped files just the first is opened.
        drop({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        QCOMPARE(f.doc().sCurrentFile(), first);
        QVERIFY(f.log().filter(QStringLiteral("first.brv")).isEmpty()); // nothing logged

        // With unsaved changes the question comes first; Cancel keeps the chart.
        f.makeChange();
        answerQuestion(QMessageBox::Cancel);
        drop({QUrl::fromLocalFile(second)});
        QCOMPARE(f.doc().sCurrentFile(), first);
        QVERIFY(f.hasBlockNamed(QStringLiteral("changed")));
        // The change survived the Cancel, so the next drop asks again without a new makeChange().
        answerQuestion(QMessageBox::No);
        drop({QUrl::fromLocalFile(second)});
        QCOMPARE(f.doc().sCurrentFile(), second);

        // While a chart runs the File menu is off and a drop is refused.
        f.window.setEditingEnabled(false);
        QString refusal;
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            refusal = box->text();
            box->accept();
        }, "QMessageBox");
        drop({QUrl::fromLocalFile(first)});
        f.window.setEditingEnabled(true);
        QCOMPARE(refusal, QStringLiteral("Σταματήστε πρώτα την τρέχουσα ροή!"));
        QCOMPARE(f.doc().sCurrentFile(), second);
    }

    void closingAsksAboutUnsavedChanges()
    {
        Files f;
        f.makeChange();
        QString title;
        answerQuestion(QMessageBox::Cancel, &title);
        // close() returns false when the window declines to close, which is what Cancel must
        // cause. The change is still unsaved afterwards, so the second close asks again, and No
        // lets it through.
        QVERIFY(!f.window.close());
        QCOMPARE(title, kQuestionTitle);
        QVERIFY(f.window.isVisible());
        answerQuestion(QMessageBox::No);
        QVERIFY(f.window.close());
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
