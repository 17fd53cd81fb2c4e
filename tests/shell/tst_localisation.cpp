// Language files: a window translated from its section, the error boxes, the message lists, and
// the Greek texts of Qt's dialogs.
#include "editor/frmmain.h"
#include "shell/clang.h"
#include "dialogs/frmmakeexecutable.h"
#include "services/localisation.h"
#include "services/windowtranslator.h"
#include "text/codepage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace brenvo;

namespace {

// A window with one control of every kind, and two elements of a control array.
struct Window {
    // The window is the owner: the constructor puts the controls under a central widget, which
    // setCentralWidget() gives to w. The pointers below are only for reading the results and must
    // not be deleted; they end with w.
    QMainWindow w;
    QLabel *label = new QLabel(QStringLiteral("Ετικέτα"));
    QPushButton *button = new QPushButton(QStringLiteral("Κουμπί"));
    QLineEdit *line = new QLineEdit(QStringLiteral("γραμμή"));
    QPlainTextEdit *text = new QPlainTextEdit(QStringLiteral("κείμενο"));
    QComboBox *combo = new QComboBox;
    QListWidget *list = new QListWidget;
    QWidget *plain = new QWidget;
    QPushButton *element0 = new QPushButton(QStringLiteral("0"));
    QPushButton *element1 = new QPushButton(QStringLiteral("1"));
    QMenu *menu = nullptr;
    QAction *action = nullptr;

    Window()
    {
        w.setObjectName(QStringLiteral("frmTest"));
        w.setWindowTitle(QStringLiteral("Δοκιμή"));
        auto *central = new QWidget;
        // Gives the control its parent and its object name together. The name is what an entry in
        // the language file refers to, so it has to match the name the tests write there.
        auto named = [central](QWidget *c, const char *name) {
            c->setParent(central);
            c->setObjectName(QLatin1String(name));
        };
        named(label, "lblName");
        named(button, "cmdOK");
        named(line, "txtName");
        named(text, "txtNotes");
        named(combo, "cboxKind");
        named(list, "lstItems");
        named(plain, "picArea");
        // The two elements are marked in different ways: the first carries its number in its
        // object name, the second has the plain name and an "index" property. The entries
        // "objBUTTON(0)" and "objBUTTON( 1 )" have to find both.
        named(element0, "objBUTTON(0)");
        named(element1, "objBUTTON");
        element1->setProperty("index", 1);
        combo->addItems({QStringLiteral("α"), QStringLiteral("β")});
        // Three items, so that a translation of two lines shows what happens to the one left over.
        list->addItems({QStringLiteral("ένα"), QStringLiteral("δύο"), QStringLiteral("τρία")});
        w.setCentralWidget(central);
        menu = w.menuBar()->addMenu(QStringLiteral("Αρχείο"));
        menu->setObjectName(QStringLiteral("mnuFile"));
        action = menu->addAction(QStringLiteral("Έξοδος"));
        // An action is not a widget, so finding it by this name tests another path than the
        // buttons and labels do.
        action->setObjectName(QStringLiteral("mnuExit"));
    }
};

QByteArray section(const QByteArray &body, const QByteArray &name = "frmTest")
{
    // The window's name stands on the line after the start marker. The body must bring its own
    // line ends, as the end marker follows it directly.
    return "[---START FORM---] >>>\r\n" + name + "\r\n" + body + "[---END FORM---]\r\n";
}

// Values are whole lines, each with its CR LF, while the tip comes without one. Both blocks are
// written even when they are empty. With a tip the text is followed by one closing line; without
// it the first part is empty and the last part adds that closing line, so there is exactly one in
// either case.
QByteArray entry(const QByteArray &control, const QByteArray &values, const QByteArray &tip = QByteArray())
{
    return control + "\r\n[START PROPERTY] >>>\r\n" + values + "[END PROPERTY]\r\n[START TOOLTIP] >>>\r\n"
        + (tip.isEmpty() ? QByteArray() : tip + "\r\n[END TOOLTIP]\r\n") + (tip.isEmpty() ? "[END TOOLTIP]\r\n" : "");
}

} // namespace

class TestLocalisation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_boxes;

    // Bytes are written as given, so a test controls the code page and the line ends. The file
    // must be there before setUp() reads the folder. A QVERIFY in a helper leaves only the helper:
    // the failure is recorded, but the calling test goes on.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir->filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Reads the folder as it is now, so the test writes its files first. The callback holds the
    // test object and not the CLang, which is why the result can be returned by value.
    CLang setUp()
    {
        CLang lang([this](const QString &text) { m_boxes << text; });
        lang.setUp(m_dir->path());
        return lang;
    }

private slots:
    // Qt Test runs this before each test function and before each data row, so files and boxes of
    // one row do not reach the next. Replacing m_dir deletes the former folder.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_boxes.clear();
    }

    void withoutLanguageFileNothingChanges()
    {
        Window win;
        // A message file alone is not enough: without _lang.dat its one line is not offered as a
        // source message either, as the last check shows.
        writeFile(QStringLiteral("_msg.dat"), "one\r\n");
        CLang lang = setUp();
        QVERIFY(!lang.languageFileExists());
        WindowTranslator target(&win.w);
        lang.translateWindow(target);
        QCOMPARE(win.w.windowTitle(), QStringLiteral("Δοκιμή"));
        QCOMPARE(win.label->text(), QStringLiteral("Ετικέτα"));
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(lang.sourceMessages().isEmpty());
    }

    void captionOnlyAndOtherWindowsPassedOver()
    {
        Window win;
        // Four sections, of which just the third may act. The first is for another window, the
        // second differs in upper and lower case, and the fourth repeats a name already used. The
        // first two would change the button if they were taken.
        writeFile(QStringLiteral("_lang.dat"),
                  section(entry("cmdOK", "Other\r\n"), "frmOther") + section(entry("cmdOK", "Case\r\n"), "FRMTEST")
                      + section("[START FORM CAPTION] >>>\r\n  Test window \r\n[END FORM CAPTION]\r\n")
                      + section("[START FORM CAPTION] >>>\r\nsecond section unused\r\n[END FORM CAPTION]\r\n"));
        CLang lang = setUp();
        WindowTranslator target(&win.w);
        lang.translateWindow(target);
        // The caption keeps its blanks at both ends; the line is taken as it stands.
        QCOMPARE(win.w.windowTitle(), QStringLiteral("  Test window "));
        QCOMPARE(win.button->text(), QStringLiteral("Κουμπί"));
        QVERIFY(m_boxes.isEmpty());
    }

    void everyKindOfControl()
    {
        Window win;
        // The marker is indented by three blanks here and must still be recognised.
        QByteArray body = "   [START FORM CAPTION] >>>\r\nTest\r\n[END FORM CAPTION]\r\n";
        // Blanks around a control's name do not count, so this entry has to reach lblName.
        body += entry("  lblName  ", "Name:\r\n", "The name");
        body += "[END TOOLTIP]\r\n   [END PROPERTY]\r\n"; // stray closing lines are passed over
        body += entry("cmdOK", "OK\r\n");
        body += entry("txtName", "line\r\n");
        // A text box of several lines takes all the value lines as one text, joined by a plain
        // line feed, whereas the list controls below take one line for each item.
        body += entry("txtNotes", "first\r\nsecond\r\n");
        body += entry("cboxKind", "a\r\nb\r\n");
        body += entry("lstItems", "one\r\ntwo\r\n"); // fewer lines leave the rest
        body += entry("picArea", "", "Drawing area");
        body += entry("objBUTTON(0)", "zero\r\n");
        // Blanks inside the brackets must not matter: this is element 1, found through its "index"
        // property.
        body += entry("objBUTTON( 1 )", "one\r\n", "second element");
        body += entry("mnuFile", "&File\r\n");
        body += entry("mnuExit", "E&xit\r\n", "Leaves the program");
        body += entry("txtName", "", "kept text"); // no value: the text stays, the tooltip is set
        // Greek in the file's code page.
        body += entry("cmdOK", CodePage::encode1253(QStringLiteral("Εντάξει")) + "\r\n");
        writeFile(QStringLiteral("_lang.dat"), section(body));
        CLang lang = setUp();
        WindowTranslator target(&win.w);
        lang.translateWindow(target);
        // Checked first and with the collected texts as the message, because an error ends the
        // section and would make the comparisons below fail without telling why.
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
        QCOMPARE(win.w.windowTitle(), QStringLiteral("Test"));
        QCOMPARE(win.label->text(), QStringLiteral("Name:"));
        QCOMPARE(win.label->toolTip(), QStringLiteral("The name"));
        // The file has two entries for cmdOK. They are applied in order, so the later one replaces
        // "OK", and its bytes are read as code page 1253.
        QCOMPARE(win.button->text(), QStringLiteral("Εντάξει"));
        QCOMPARE(win.line->text(), QStringLiteral("line"));
        QCOMPARE(win.line->toolTip(), QStringLiteral("kept text"));
        QCOMPARE(win.text->toPlainText(), QStringLiteral("first\nsecond"));
        QCOMPARE(win.combo->itemText(0), QStringLiteral("a"));
        QCOMPARE(win.combo->itemText(1), QStringLiteral("b"));
        QCOMPARE(win.list->item(0)->text(), QStringLiteral("one"));
        // The entry has two lines for three items, so the third keeps its Greek text and no error
        // is reported.
        QCOMPARE(win.list->item(2)->text(), QStringLiteral("τρία"));
        QCOMPARE(win.plain->toolTip(), QStringLiteral("Drawing area"));
        QCOMPARE(win.element0->text(), QStringLiteral("zero"));
        QCOMPARE(win.element1->text(), QStringLiteral("one"));
        QCOMPARE(win.element1->toolTip(), QStringLiteral("second element"));
        QCOMPARE(win.menu->title(), QStringLiteral("&File"));
        QCOMPARE(win.action->text(), QStringLiteral("E&xit"));
        QCOMPARE(win.action->toolTip(), QStringLiteral("Leaves the program"));
    }

    void errorsStopTheSectionAndKeepWhatWasDone_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        // Each description is the part of the error text that follows the window's name. The whole
        // box is put together in the test itself.
        QTest::newRow("unknown control") << entry("lblMissing", "x\r\n")
                                         << QStringLiteral("Δεν υπάρχει στοιχείο ελέγχου με το όνομα lblMissing");
        QTest::newRow("missing array element") << entry("objBUTTON(7)", "x\r\n")
                                               << QStringLiteral("Δεν υπάρχει στοιχείο ελέγχου με το όνομα objBUTTON(7)");
        QTest::newRow("bad element number") << entry("objBUTTON(x)", "x\r\n")
                                            << QStringLiteral("Δεν υπάρχει στοιχείο ελέγχου με το όνομα objBUTTON(x)");
        QTest::newRow("text for a control without one") << entry("picArea", "x\r\n")
                                                        << QStringLiteral("Το στοιχείο ελέγχου picArea δεν έχει κείμενο");
        // Items are counted from 0. The list has two, numbers 0 and 1, so the third line asks for
        // item 2 and the box names that number.
        QTest::newRow("list too short") << entry("cboxKind", "a\r\nb\r\nc\r\n")
                                        << QStringLiteral("Η λίστα cboxKind δεν έχει στοιχείο 2");
        // The value block is never closed, so reading runs into the end of the file in the middle
        // of an entry.
        QTest::newRow("ends inside an entry") << QByteArray("lblName\r\n[START PROPERTY] >>>\r\nX\r\n")
                                              << QStringLiteral("Ανάγνωση πέρα από το τέλος του αρχείου");
    }

    void errorsStopTheSectionAndKeepWhatWasDone()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        Window win;
        // entry() writes this closing line each time, so only the row that breaks off lacks it.
        const bool truncated = !body.contains("[END TOOLTIP]");
        // The broken-off body has to be the last thing in the file; anything after it would give
        // the reader more lines to read. The other rows are followed by a valid entry for lblName,
        // which must no longer be applied once the error has occurred.
        const QByteArray file = truncated ? "[---START FORM---] >>>\r\nfrmTest\r\n" + entry("cmdOK", "OK\r\n") + body
                                          : section(entry("cmdOK", "OK\r\n") + body + entry("lblName", "after\r\n"));
        writeFile(QStringLiteral("_lang.dat"), file);
        CLang lang = setUp();
        WindowTranslator target(&win.w);
        lang.translateWindow(target);
        // Compares the whole list, so a second box for the same section would fail as well.
        QCOMPARE(m_boxes, QStringList{QStringLiteral("Load_from_Lang_File:frmTest - ") + description});
        // The entry before the faulty one stays in effect: an error stops the work but does not
        // undo it.
        QCOMPARE(win.button->text(), QStringLiteral("OK"));
        QVERIFY(win.label->text() != QStringLiteral("after"));
    }

    void fileEndingAfterAnEntryIsNoError()
    {
        Window win;
        // The end line of the section is missing, but the last entry is complete. That is the
        // difference from the row that ends inside an entry, and here no box may appear.
        writeFile(QStringLiteral("_lang.dat"), "[---START FORM---] >>>\r\nfrmTest\r\n" + entry("cmdOK", "OK\r\n"));
        CLang lang = setUp();
        WindowTranslator target(&win.w);
        lang.translateWindow(target);
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(win.button->text(), QStringLiteral("OK"));
    }

    void messages_data()
    {
        QTest::addColumn<QByteArray>("msg");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<int>("sources");
        QTest::addColumn<int>("translations");
        QTest::addColumn<bool>("unequal");
        const QByteArray two = "[---START MESSAGES---] >>>\r\nOne\r\nTwo\r\n[---END MESSAGES---]\r\n";
        // Without a start marker, each line of the message file counts, which gives three sources
        // against two translations. Both lists are kept at their sizes and the box reports the
        // difference.
        QTest::newRow("three against two") << QByteArray("ένα\r\nδύο\r\nτρία\r\n") << two << 3 << 2 << true;
        // Once a marker is present, the lines before it do not count: "header" is dropped, and a
        // and b remain.
        QTest::newRow("marker skips a header")
            << QByteArray("header\r\n[START MESSAGES]\r\na\r\nb\r\n") << two << 2 << 2 << false;
        QTest::newRow("several sections, last one unended")
            << QByteArray("a\r\nb\r\nc\r\n")
            << QByteArray(two + section(entry("cmdOK", "OK\r\n")) + "  [---START MESSAGES---] >>>  \r\nThree\r\n")
            << 3 << 3 << false;
    }

    void messages()
    {
        QFETCH(QByteArray, msg);
        QFETCH(QByteArray, lang);
        QFETCH(int, sources);
        QFETCH(int, translations);
        QFETCH(bool, unequal);
        writeFile(QStringLiteral("_msg.dat"), msg);
        writeFile(QStringLiteral("_lang.dat"), lang);
        CLang l = setUp();
        QCOMPARE(l.sourceMessages().size(), sources);
        QCOMPARE(l.translatedMessages().size(), translations);
        // The box appears once for unequal lists and not at all for equal ones.
        QCOMPARE(m_boxes, unequal ? QStringList{QStringLiteral("_msg.dat or _lang.dat have unequal number of messages!")}
                                  : QStringList());
    }

    void windowsAreTranslatedWhenFirstShownAndQtTextsStayEnglish()
    {
        writeFile(QStringLiteral("_lang.dat"), section(entry("cmdOK", "Done\r\n")));
        Localisation here;
        here.setUp(m_dir->path());
        // With a language file present the Greek texts for Qt's own dialogs are not loaded, so
        // those dialogs stay in English like the rest of the interface.
        QVERIFY(!here.qtTranslationInstalled());
        Window win;
        // Building the window changes nothing yet. The text turns English during show(), so it can
        // be compared right after that call.
        QCOMPARE(win.button->text(), QStringLiteral("Κουμπί"));
        win.w.show();
        QCOMPARE(win.button->text(), QStringLiteral("Done"));
        // Once per window: a text changed later by the program stays.
        win.button->setText(QStringLiteral("changed"));
        win.w.hide();
        win.w.show();
        QCOMPARE(win.button->text(), QStringLiteral("changed"));
    }

    void shippedEnglishFilesTranslateWithoutErrors()
    {
        for (const char *name : {"_lang.dat", "_msg.dat"})
            QVERIFY(QFile::copy(QStringLiteral(BRENVO_DATA_DIR "/lang/en/") + QLatin1String(name), m_dir->filePath(QLatin1String(name))));
        CLang lang = setUp();
        QVERIFY(lang.languageFileExists());
        QCOMPARE(lang.sourceMessages().size(), lang.translatedMessages().size());
        frmMain main;
        WindowTranslator mainTarget(&main);
        // Translated directly, without showing the window, so that errors end up in this test's
        // own list of boxes.
        lang.translateWindow(mainTarget);
        frmMakeExecutable make(&main);
        WindowTranslator makeTarget(&make);
        lang.translateWindow(makeTarget);
        // Covers both windows, since the boxes of the two calls are collected in the same list.
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
        // The English title gets its Alt letter as the Greek one did.
        QCOMPARE(main.mnuFile()->title(), QStringLiteral("&File"));
        QCOMPARE(main.findChild<QPushButton *>(QStringLiteral("cmdConnect"))->text(), QStringLiteral("Connect"));
        QCOMPARE(make.windowTitle(), QStringLiteral("Make executable"));
        QCOMPARE(make.cmdMake()->text(), QStringLiteral("Make"));
    }

    void qtDialogTextsInGreekWithoutLanguageFile()
    {
        Localisation localisation;
        // This folder stands for a program without a language file, the case in which Qt's own
        // texts are to be Greek.
        localisation.setUp(QStringLiteral(BRENVO_BIN_DIR));
        QVERIFY(localisation.qtTranslationInstalled());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Ακύρωση"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Αναζήτηση σε:"));
        // Built after setUp(), because the standard buttons look up their texts when the box
        // creates them.
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ναι"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Ακύρωση"));
    }

    // The print dialog and the print preview, as the File menu opens them: every text a user
    // reads on them is Greek (numbers, units and paper names such as "A4" aside).
    void printDialogsInGreekWithoutLanguageFile()
    {
        Localisation localisation;
        localisation.setUp(QStringLiteral(BRENVO_BIN_DIR));
        // Both dialogs work with this printer through a pointer, so it is declared before them and
        // destroyed after them.
        QPrinter printer;
        QPrintPreviewDialog preview(&printer);
        QCOMPARE(preview.windowTitle(), QStringLiteral("Προεπισκόπηση εκτύπωσης"));
        // Collects the offending texts of both dialogs, so that one run lists them all instead of
        // ending at the first.
        QStringList english;
        for (const QAction *action : preview.findChildren<QAction *>())
            if (!action->text().isEmpty() && !isGreekOrNoWords(action->text()))
                english << action->text();
        QPrintDialog dialog(&printer);
        // Shown before the texts are read; the isVisibleTo() tests then leave out the controls
        // that the dialog itself keeps hidden and that a user would not see.
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Εκτύπωση"));
        for (const QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
            if (b->isVisibleTo(&dialog) && !isGreekOrNoWords(b->text()))
                english << b->text();
        for (const QLabel *l : dialog.findChildren<QLabel *>())
            if (l->isVisibleTo(&dialog) && !isGreekOrNoWords(l->text()))
                english << l->text();
        for (const QGroupBox *g : dialog.findChildren<QGroupBox *>())
            if (g->isVisibleTo(&dialog) && !isGreekOrNoWords(g->title()))
                english << g->title();
        // Tab captions are not widgets with a text of their own, so they are asked for by number.
        for (const QTabWidget *t : dialog.findChildren<QTabWidget *>())
            for (int i = 0; i < t->count(); ++i)
                if (!isGreekOrNoWords(t->tabText(i)))
                    english << t->tabText(i);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
    }

private:
    // Greek letters, or no word of Latin letters longer than a unit's or a paper size's name.
    static bool isGreekOrNoWords(const QString &text)
    {
        // One Greek letter is enough, so a mixed text such as "Μέγεθος A4" passes. Without Greek,
        // a run of four or more Latin letters counts as a word: "A4" and "mm" pass, "Copies" does
        // not. An empty text passes too.
        for (const QChar c : text)
            if (c.script() == QChar::Script_Greek)
                return true;
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{4,}"));
        return !word.match(text).hasMatch();
    }
};

QTEST_MAIN(TestLocalisation)
#include "tst_localisation.moc"
