// Message window, run log and the main window's file loading, through the real widgets.
#include "commands/placeblock.h"
#include "editor/frmmain.h"
#include "engine/runlog.h"
#include "services/frm_mbox.h"
#include "text/codepage.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace brenvo;

// Drives the real message window, run log and main window, and checks what a user would see or
// find on disk. The message window is reached through static functions and can outlast a single
// message, so tests dismiss it at the end or close a leftover at the start. OK and the close box
// differ: OK hides and empties the window for reuse, while closing destroys it. Where a modal box
// is expected, its answer is queued first, because the call that opens it doesn't return until the
// box is closed. Log tests pass in fixed times to get exact text.
class TestShell : public QObject
{
    Q_OBJECT

private:
    // Holds the charts the tests save and, through TMPDIR, the run logs as well.
    QTemporaryDir m_tmp;

    static void dismissMessageWindow()
    {
        // Does nothing when no window exists, so it can be called without knowing whether a
        // message was shown.
        if (frm_mBox *box = frm_mBox::current())
            QTest::mouseClick(box->cmdOK(), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // The run log goes to the temporary folder; keep it inside the test's own.
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    void messagesGatherUntilOk()
    {
        QWidget owner;
        frm_mBox::setMainWindow(&owner);
        frm_mBox::showMessage(QStringLiteral("πρώτο"));
        // Messages are joined by a line break, and a CR LF inside one is shown as a single break,
        // so these two messages give three lines.
        frm_mBox::showMessage(QStringLiteral("δεύτερο\r\nμε δύο γραμμές"));
        frm_mBox *box = frm_mBox::current();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowTitle(), QStringLiteral("Μήνυμα"));
        QCOMPARE(box->text(), QStringLiteral("πρώτο\nδεύτερο\nμε δύο γραμμές"));
        QVERIFY(frm_mBox::isOpen());

        QTest::mouseClick(box->cmdOK(), Qt::LeftButton);
        QVERIFY(!box->isVisible());
        QCOMPARE(box->text(), QString());
        QVERIFY(!frm_mBox::isOpen());

        frm_mBox::showMessage(QStringLiteral("τρίτο"));
        // The same window object comes back after OK, and it holds only the new message because
        // its text was cleared.
        QCOMPARE(frm_mBox::current(), box);
        QCOMPARE(box->text(), QStringLiteral("τρίτο"));

        // Return and Escape dismiss it from the keyboard too.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!box->isVisible());
        QCOMPARE(box->text(), QString());
    }

    void longMessagesWrapAndTheNewestStaysInView()
    {
        QWidget owner;
        frm_mBox::setMainWindow(&owner);
        // A window left from an earlier test would bring its own size and text, so this test
        // starts with a new one.
        if (frm_mBox *box = frm_mBox::current())
            box->close();
        const QString refused = QStringLiteral("Δεν είναι εφικτή η διαγραφή διασυνδεδεμένου αντικειμένου. ").repeated(3);
        frm_mBox::showMessage(refused);
        frm_mBox *box = frm_mBox::current();
        // Scroll bars and wrapping are only settled once the window is really on screen, so the
        // measurements must wait for it.
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QPlainTextEdit *text = box->txtMessage();
        QScrollBar *across = text->horizontalScrollBar();
        QScrollBar *down = text->verticalScrollBar();
        QVERIFY(down->isVisible());
        // Nothing to scroll sideways: the message is wrapped at the box's width.
        QCOMPARE(across->maximum(), 0);
        // A wrapped paragraph is still one text block, so wrapping shows only in its height: more
        // than two line heights means it runs over several lines.
        QVERIFY(text->document()->documentLayout()->blockBoundingRect(text->document()->firstBlock()).height()
                > 2 * text->fontMetrics().height());
        // A single long message is shown from its beginning; the first character is in the top
        // left corner.
        QCOMPARE(text->cursorForPosition(QPoint(2, 2)).position(), 0);

        for (int i = 1; i <= 30; ++i)
            frm_mBox::showMessage(refused + QString::number(i));
        QCOMPARE(across->maximum(), 0);
        QVERIFY(down->maximum() > 0);
        // With many messages the view is at the very bottom instead, so the newest one can be
        // read.
        QCOMPARE(down->value(), down->maximum());
        // A point 4 pixels above the lower edge falls on the last visible line, whose block must
        // be message 30.
        const QTextCursor bottom = text->cursorForPosition(QPoint(2, text->viewport()->height() - 4));
        QCOMPARE(bottom.block().text(), refused + QStringLiteral("30"));
        dismissMessageWindow();
    }

    void closeBoxDiscardsTheWindow()
    {
        QWidget owner;
        frm_mBox::setMainWindow(&owner);
        frm_mBox::showMessage(QStringLiteral("παλιό"));
        // The guarded pointer turns null when the window is deleted, where a plain pointer would
        // be left dangling.
        QPointer<frm_mBox> box = frm_mBox::current();
        box->close();
        // Deletion may only happen once the event loop runs, so this polls instead of checking at
        // once.
        QTRY_VERIFY(box.isNull());
        QVERIFY(!frm_mBox::isOpen());
        frm_mBox::showMessage(QStringLiteral("νέο"));
        QCOMPARE(frm_mBox::current()->text(), QStringLiteral("νέο"));
        dismissMessageWindow();
    }

    void modalDialogGetsAPlainMessageBox()
    {
        QWidget owner;
        frm_mBox::setMainWindow(&owner);
        if (frm_mBox *box = frm_mBox::current())
            box->close();
        QDialog modal;
        modal.setModal(true);
        modal.show();
        // The dialog must be the active modal widget before the message is sent, since that is
        // what selects the plain box.
        QTRY_COMPARE(QApplication::activeModalWidget(), &modal);

        QString seen;
        // showMessage blocks in the box's own event loop, so the answer is queued beforehand and
        // runs inside that loop. Without it the test would hang. If some other widget is active,
        // seen stays empty and the comparison below fails.
        QTimer::singleShot(0, [&seen] {
            auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (mb) {
                seen = mb->text();
                mb->accept();
            }
        });
        frm_mBox::showMessage(QStringLiteral("πάνω από διάλογο"));
        QCOMPARE(seen, QStringLiteral("πάνω από διάλογο"));
        // The message must not appear in the ordinary window too; that window may exist, but only
        // hidden.
        QVERIFY(!frm_mBox::current() || !frm_mBox::current()->isVisible());
    }

    void layoutFollowsTheWindowSize()
    {
        QWidget owner;
        frm_mBox::setMainWindow(&owner);
        frm_mBox::showMessage(QStringLiteral("μέγεθος"));
        frm_mBox *box = frm_mBox::current();
        box->resize(600, 400);
        // Lets the resize and the layout that follows it take effect before positions are read.
        QApplication::processEvents();
        const QPushButton *ok = box->cmdOK();
        const QPlainTextEdit *text = box->txtMessage();
        // The button sits 6 pixels above the lower edge and the text height follows from it. With
        // a button 30 high, y is 400 - 30 - 6 = 364 and the text is 358 high.
        QCOMPARE(ok->y(), 400 - ok->height() - 6);
        // Halving an odd width loses half a pixel, so the centre may be off by one.
        QVERIFY(qAbs(ok->x() + ok->width() / 2 - 300) <= 1);
        QCOMPARE(text->width(), 600 - 2 * text->x());
        QCOMPARE(text->height(), ok->y() - 6);
        dismissMessageWindow();
    }

    void runLogHasItsHeaderAndStampedLines()
    {
        RunLog log;
        const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
        QVERIFY(log.create(at));
        QVERIFY(log.logName().startsWith(QStringLiteral("BVXLOG_") + RunLog::GetComputerName() + QLatin1Char('_')));
        // Date and time forms may contain / and :, which must not get into the file name; a slash
        // would point to another folder.
        QVERIFY(!log.logName().contains(QLatin1Char('/')));
        QVERIFY(!log.logName().contains(QLatin1Char(':')));
        QCOMPARE(log.filePath(), m_tmp.path() + QLatin1Char('/') + log.logName() + QStringLiteral(".txt"));
        // Twenty hours after 05:06:07 is 01:06:07 the next day, so the stamp must carry the date
        // over as well.
        QVERIFY(log.writeLog(QStringLiteral("Επιλογή: Εκτέλεση μοντέλου"), at.addSecs(3600 * 20)));

        QFile file(log.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = CodePage::decode1253(file.readAll());
        // The lines use a fixed day-month-year form, unlike the log's name, and the file is code
        // page 1253 with CR LF.
        QCOMPARE(text, QStringLiteral("  \r\n"
                                      "      ********Εκκίνηση προγράμματος********\r\n"
                                      "04-03-2026 05:06:07-Άνοιγμα προγράμματος\r\n"
                                      "05-03-2026 01:06:07-Επιλογή: Εκτέλεση μοντέλου\r\n"));
    }

    // Date order and the AM/PM mark follow the locale, and separators become underscores: 3/4/26
    // and 5:06:07 AM give 3_4_26_5_06_07 AM. The blank before the mark stays.
    void logNameUsesTheUsersDateAndTimeForms_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("greek") << QLocale(QLocale::Greek, QLocale::Greece) << QStringLiteral("BVXLOG_pc_4_3_26_5_06_07 Π.Μ.");
        QTest::newRow("us") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("BVXLOG_pc_3_4_26_5_06_07 AM");
    }

    void logNameUsesTheUsersDateAndTimeForms()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
        QCOMPARE(RunLog::makeLogName(QStringLiteral("pc"), at, locale), expected);
    }

    void mainWindowLoadsFilesAndShowsFailures()
    {
        frmMain window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Brenvo "));
        const QString good = m_tmp.filePath(QStringLiteral("δοκιμή.brv"));
        {
            cBlock *b = window.document().theBlockCollection.AddShape(2, QStringLiteral("id1"), 10, 10);
            b->zAction = QStringLiteral("START");
            QVERIFY(window.save_FILE(good));
        }
        QVERIFY(window.load_FILE(good));
        QCOMPARE(window.windowTitle(), QStringLiteral("δοκιμή.brv - Brenvo "));
        // The document already held this block before loading, so a count of 1 shows that loading
        // replaces the content and doesn't add to it.
        QCOMPARE(window.document().theBlockCollection.Count(), 1);

        const QString bad = m_tmp.filePath(QStringLiteral("notes.txt"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("just some notes\r\n");
        // Closed before loading so that the buffered text is on disk when the window reads the
        // file.
        f.close();
        QVERIFY(!window.load_FILE(bad));
        // After a failed load the title no longer names the chart that was open before.
        QCOMPARE(window.windowTitle(), QStringLiteral("Brenvo "));
        QVERIFY(frm_mBox::current());
        QCOMPARE(frm_mBox::current()->text(), QStringLiteral("Δεν είναι αρχείο του συγκεκριμένου προγράμματος!"));
        QCOMPARE(frm_mBox::current()->parentWidget(), &window);
        dismissMessageWindow();

        // The run log of the window's start holds the opening lines.
        QFile log(window.runLog().filePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The time stamp ahead of the dash varies from run to run, so only the text from the dash
        // on is compared.
        QVERIFY(CodePage::decode1253(log.readAll()).contains(QStringLiteral("-Άνοιγμα προγράμματος\r\n")));
    }

    void failedSaveShowsTheMessageBox()
    {
        frmMain window;
        // Placing a block makes the document modified, which the last check relies on.
        QVERIFY(window.document().apply(std::make_unique<PlaceBlock>(QStringLiteral("END"), QStringLiteral("id1"), 0, 0)));
        QString seen;
        // Queued before the save, as the error box blocks save_FILE until it is accepted.
        QTimer::singleShot(0, [&seen] {
            if (auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen = mb->text();
                mb->accept();
            }
        });
        QVERIFY(!window.save_FILE(m_tmp.filePath(QStringLiteral("missing/folder/x.brv"))));
        QVERIFY(seen.startsWith(QStringLiteral("Σφάλμα στην αποθήκευση αρχείου: ")));
        // A failed save must keep the modified mark, or the unsaved work would count as saved.
        QVERIFY(window.document().bModified());
    }
};

// Real widgets need a full QApplication, so this test does need a display platform.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
