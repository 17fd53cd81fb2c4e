// The shipped English language files: every window of the program, shown the way the program
// shows it, passes through the language layer without an error box and keeps no Greek text on
// its controls (caption, labels, buttons, frames, menus and their entries, tool bars, tabs,
// lists, grid titles, tooltips).
#include "dialogs/blockdialogs.h"
#include "dialogs/blockkindchooser.h"
#include "dialogs/frmdlgaction.h"
#include "dialogs/frmdlgfunction.h"
#include "dialogs/frmdlggeneral.h"
#include "dialogs/frmdlgif.h"
#include "dialogs/frmdlginput.h"
#include "dialogs/frmdlgoutput.h"
#include "dialogs/frmlists.h"
#include "editor/codepane.h"
#include "editor/frmmain.h"
#include "editor/frmsize.h"
#include "engine/engine.h"
#include "engine/variablestore.h"
#include "exercise/exercisecommands.h"
#include "exercise/frmexercise.h"
#include "run/frmscreen.h"
#include "run/frmstack.h"
#include "run/frmvars.h"
#include "run/runcontroller.h"
#include "run/frmtrace.h"
#include "run/runtrace.h"
#include "run/runcontrols.h"
#include "services/frm_mbox.h"
#include "services/frmabout.h"
#include "dialogs/frmmakeexecutable.h"
#include "shell/standalonecopy.h"
#include "services/localisation.h"
#include "userwindows/frmdlgwindow.h"
#include "userwindows/frmjavatest.h"
#include "userwindows/frmwindow.h"
#include "editor/blocktoolbar.h"
#include "project/fileerrortext.h"
#include "services/helpsystem.h"
#include "services/imageerrortext.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <cerrno>
#include <QtTest>
#include <functional>
#include <memory>

using namespace brenvo;

namespace {

// Opens one window of the program the way the program does, owned by the main window (or by
// the returned holder); returns the window.
using Opener = std::function<QWidget *(frmMain &main, std::unique_ptr<QObject> &holder)>;

// Hands the new window to the holder and returns it as a plain pointer, which the caller must not
// delete. reset() destroys whatever the holder had before, so a holder serves one window at a
// time.
template<typename T, typename... Args>
QWidget *own(std::unique_ptr<QObject> &holder, Args &&...args)
{
    auto *w = new T(std::forward<Args>(args)...);
    holder.reset(w);
    return w;
}

// Looks at single UTF-16 units and stops at the first one in the Greek block or the Greek Extended
// block (accented forms). The Greek capital Alpha, U+0391, counts, while the Latin A that looks
// the same, U+0041, does not. An empty text has no Greek, so callers need no check for missing
// tooltips or captions.
bool hasGreek(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x0370 && u <= 0x03FF) || (u >= 0x1F00 && u <= 0x1FFF))
            return true;
    }
    return false;
}

// The window a control shows in: menus pop up as windows of their own but belong to the window
// whose menu bar or button opens them.
QWidget *shownIn(QWidget *w)
{
    // Climbs to the nearest window that is not a menu. A menu in the main window's menu bar is a
    // window itself, so the loop steps past it and ends at the main window. A menu without a
    // parent ends the loop with null, which matches no window under test.
    while (w && !(w->isWindow() && !qobject_cast<QMenu *>(w)))
        w = w->parentWidget();
    return w;
}

// Every Greek text left on the window's controls, as "control: text".
QStringList greekTexts(QWidget *window)
{
    QStringList found;
    // Adds a line only when Greek is found, for example "cmdOK(QPushButton) text: Εντάξει". The
    // class name is there because a control may have no object name, and the word after it tells
    // which of the control's texts is meant.
    auto check = [&found](const QObject *where, const char *what, const QString &text) {
        if (hasGreek(text))
            found << where->objectName() + QLatin1Char('(') + QLatin1String(where->metaObject()->className())
                         + QStringLiteral(") ") + QLatin1String(what) + QStringLiteral(": ") + text;
    };
    check(window, "caption", window->windowTitle());
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren() returns descendants only. Without this line the window's own tooltip and its
    // own actions would not be looked at.
    widgets.prepend(window);
    for (QWidget *w : std::as_const(widgets)) {
        // The search also reaches dialogs that are children of the main window. They are
        // translated when they are first shown, so before that they still hold Greek and would be
        // blamed on the main window. They have data rows of their own.
        if (shownIn(w) != window)
            continue;
        check(w, "tooltip", w->toolTip());
        if (auto *l = qobject_cast<QLabel *>(w))
            check(w, "text", l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            check(w, "text", b->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            check(w, "title", g->title());
        if (auto *m = qobject_cast<QMenu *>(w))
            check(w, "title", m->title());
        // A tool bar has no title property of its own; its name is the window title, which Qt
        // shows in the menu that switches tool bars on and off.
        if (auto *t = qobject_cast<QToolBar *>(w))
            check(w, "title", t->windowTitle());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            check(w, "text", e->text());
        // (The code pane's text is the chart written as code, not a text of the program.)
        if (auto *e = qobject_cast<QPlainTextEdit *>(w); e && e->objectName() != QLatin1String("txtCode"))
            check(w, "text", e->toPlainText());
        // Reads each entry and not just the current one, since the user sees the others as soon as
        // the list drops down.
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < c->count(); ++i)
                check(w, "item", c->itemText(i));
        }
        if (auto *l = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < l->count(); ++i)
                check(w, "item", l->item(i)->text());
        }
        if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                check(w, "tab", t->tabText(i));
        }
        // Column titles live in the model, not in a widget, so they are asked for by column
        // number. A grid may have no model yet, hence the null test before columnCount(), and
        // titles under a hidden header are left out because the user cannot read them.
        if (auto *g = qobject_cast<QTableView *>(w); g && g->model() && !g->horizontalHeader()->isHidden()) {
            for (int i = 0; i < g->model()->columnCount(); ++i)
                check(w, "column title", g->model()->headerData(i, Qt::Horizontal).toString());
        }
        // Actions are not widgets, so findChildren() above misses them; they are reached through
        // the menus, tool bars and other widgets that list them. An action listed in two places is
        // reported twice. Without a tooltip of its own, an action returns its text as the tooltip,
        // so one untranslated entry can give two lines.
        const QList<QAction *> actions = w->actions();
        for (const QAction *a : actions) {
            check(a, "text", a->text());
            check(a, "tooltip", a->toolTip());
        }
    }
    return found;
}

} // namespace

// Lets a test row carry an Opener, which addColumn and QFETCH need. The macro specialises a Qt
// template, so it has to stand at global scope, after the anonymous namespace is closed.
Q_DECLARE_METATYPE(Opener)

class TestEnglishFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir; // a program folder holding the English files
    // Filled by the callback that english() passes on, and emptied at the start of each english()
    // call, so a test sees just the boxes of its own language layer.
    QStringList m_boxes;                  // error boxes of the language layer

    // The language layer of a program whose folder holds the shipped English files.
    std::unique_ptr<Localisation> english()
    {
        // A new folder for each call: QFile::copy() does not overwrite, so the names must be free.
        // The folder is a member because it has to outlive this method, while the caller owns the
        // returned object and ends the English texts by letting it go. A failed copy returns null,
        // which callers must test before they use the result.
        m_dir = std::make_unique<QTemporaryDir>();
        m_boxes.clear();
        for (const char *name : {"_lang.dat", "_msg.dat"}) {
            if (!QFile::copy(QStringLiteral(BRENVO_DATA_DIR "/lang/en/") + QLatin1String(name),
                             m_dir->filePath(QLatin1String(name))))
                return nullptr;
        }
        // The callback collects the error texts instead of opening a box, so a test can run to its
        // end and then compare or print them. It captures this, so the language layer must not
        // outlive the test object.
        auto l = std::make_unique<Localisation>(nullptr, [this](const QString &text) { m_boxes << text; });
        l->setUp(m_dir->path());
        return l;
    }

private slots:
    void windowsLeaveNoGreek_data()
    {
        // The row name is more than a label: windowsLeaveNoGreek() compares it with the object
        // name of the window that the opener returns. A new row must therefore be named exactly as
        // its window is.
        QTest::addColumn<Opener>("open");
        const auto row = [](const char *name, Opener open) { QTest::newRow(name) << std::move(open); };
        row("frmMain", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * { return &main; });
        // The dialog belongs to the block dialogs of the main window, so the holder stays empty
        // here and in the other rows that ask the main window for one of its own windows.
        row("frmDlgAction", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            return &main.blockDialogs()->loadAction();
        });
        row("frmDlgIf", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            return &main.blockDialogs()->loadCondition();
        });
        row("frmDlgInput", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            return &main.blockDialogs()->loadInput();
        });
        row("frmDlgOutput", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            return &main.blockDialogs()->loadOutput();
        });
        row("frmDlgFunction", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            return &main.blockDialogs()->loadFunction();
        });
        row("frmDlgGeneral", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            return &main.blockDialogs()->loadStart();
        });
        row("frmLists", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            return &main.blockDialogs()->lists();
        });
        row("frmSize", [](frmMain &main, std::unique_ptr<QObject> &holder) -> QWidget * {
            return own<frmSize>(holder, &main);
        });
        row("frmScreen", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * { return main.run()->screen(); });
        row("frmVars", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            QWidget *w = main.run()->varsWindow();
            main.run()->engine().store().clearVars(); // a run writes the column titles
            return w;
        });
        row("frmStack", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            return main.run()->stackWindow();
        });
        row("frmTrace", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            return main.run()->trace().window();
        });
        row("frm_mBox", [](frmMain &main, std::unique_ptr<QObject> &holder) -> QWidget * {
            return own<frm_mBox>(holder, &main);
        });
        row("frmWindow", [](frmMain &main, std::unique_ptr<QObject> &holder) -> QWidget * {
            return own<frmWindow>(holder, main.run()->engine(), *main.run(), &main);
        });
        row("frmDlgWindow", [](frmMain &main, std::unique_ptr<QObject> &holder) -> QWidget * {
            return own<frmDlgWindow>(holder, &main, 15.0);
        });
        row("frmJavaTest", [](frmMain &main, std::unique_ptr<QObject> &holder) -> QWidget * {
            return own<frmJavaTest>(holder, &main, main.document());
        });
        row("frmMakeExecutable", [](frmMain &main, std::unique_ptr<QObject> &holder) -> QWidget * {
            return own<frmMakeExecutable>(holder, &main);
        });
        row("frmExercise", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            return main.exerciseCommands()->exerciseWindow();
        });
        // The code pane, floated off the main window so that it shows as a window of its own.
        row("dockCode", [](frmMain &main, std::unique_ptr<QObject> &) -> QWidget * {
            // While docked, the pane is no window, so shownIn() would answer with the main window
            // for each of its controls. greekTexts() would then skip them all and the row would
            // pass without having checked anything.
            main.codePane()->setFloating(true);
            return main.codePane();
        });
        row("frmAbout", [](frmMain &main, std::unique_ptr<QObject> &holder) -> QWidget * {
            return own<frmAbout>(holder, &main);
        });
        row("frmNewBlock", [](frmMain &main, std::unique_ptr<QObject> &holder) -> QWidget * {
            // The chooser gets its labels from the caller, so the row hands it Greek ones and
            // expects them to come out in English. The kind is the same for each choice and the
            // icons are empty, since only the labels are examined.
            std::vector<BlockKindChooser::Choice> choices;
            for (const char *label : {"Αρχή", "Ενέργεια", "Είσοδος", "Έξοδος", "Έλεγχος συνθήκης", "Ένωση γραμμών", "Τέλος"})
                choices.push_back({QStringLiteral("ACTION"), QString::fromUtf8(label), QIcon()});
            return own<BlockKindChooser>(holder, choices, QStringLiteral("ACTION"), &main);
        });
    }

    void windowsLeaveNoGreek()
    {
        QFETCH(Opener, open);
        // Set up before the main window exists and destroyed after it, so the language layer is
        // there for each first show in this test.
        const std::unique_ptr<Localisation> localisation = english();
        QVERIFY(localisation && localisation->lang().languageFileExists());

        frmMain main;
        // For the frmMain row this is the first show, the one that translates; the later
        // window->show() then finds the window already visible.
        main.show();
        // Declared after main so that it is destroyed first. A held window that has main as its
        // parent then leaves main's list of children in time; in the other order main would delete
        // it and the holder would delete it again.
        std::unique_ptr<QObject> holder;
        QWidget *window = open(main, holder);
        // Makes sure that the opener returned the window the row is named after, before its texts
        // are judged.
        QCOMPARE(window->objectName(), QString::fromLatin1(QTest::currentDataTag()));
        window->show(); // translated as it is first shown, as in the program
        // Comes after both shows, so it also catches errors from translating the main window.
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
        const QStringList greek = greekTexts(window);
        // Prints the texts one by one, because the check below ends the test with a single fixed
        // message.
        for (const QString &text : greek)
            qWarning("Greek left: %s", qPrintable(text));
        QVERIFY2(greek.isEmpty(), "Greek texts are left on the window (listed above)");
        window->hide();
    }

    void delayCaptionKeepsTheTranslatedWord()
    {
        const std::unique_ptr<Localisation> localisation = english();
        QVERIFY(localisation);
        frmMain main;
        main.show();
        // Set after the window has been shown, so the caption is already translated. The label
        // must then combine the translated word with the new number: 300 gives "Delay:300". A
        // caption rebuilt from the Greek word would fail here.
        main.run()->setDelay(300);
        QCOMPARE(main.runControls()->lblDelay()->text(), QStringLiteral("Delay:300"));
    }

    void everyMessageHasItsTranslation()
    {
        const std::unique_ptr<Localisation> localisation = english();
        QVERIFY(localisation);
        const QStringList &sources = localisation->lang().sourceMessages();
        // With an empty list the loop below would run zero times and the test would pass without
        // comparing a single message.
        QVERIFY(!sources.isEmpty());
        QCOMPARE(localisation->lang().translatedMessages().size(), sources.size());
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
        for (const QString &source : sources) {
            // A text that has no translation comes back as it was given, so a missing entry shows
            // up as Greek and fails the check. translate() expects UTF-8, hence toUtf8().
            const QString shown = QCoreApplication::translate("frmMain", source.toUtf8().constData());
            QVERIFY2(!hasGreek(shown), qPrintable(source + QStringLiteral(" -> ") + shown));
        }
    }

    void composedMessagesInEnglish()
    {
        const std::unique_ptr<Localisation> localisation = english();
        QVERIFY(localisation);
        // The inserted parts (a path, a control name, "a|b") hold no Greek, so any Greek found
        // comes from the program's own wording.
        for (const QString &shown : {StandAloneCopy::doneMessage(QStringLiteral("/tmp/Program1")),
                                     frmDlgWindow::duplicateNamesMessage(2, QStringLiteral("cmdOK")),
                                     frmDlgWindow::barMessage(QStringLiteral("a|b"))})
            QVERIFY2(!hasGreek(shown), qPrintable(shown));
    }

    // The error details that Qt gives in English are the interface's: English here, Greek
    // without language files.
    void errorDetailsInTheInterfaceLanguage()
    {
        // A function and not a stored list, because the texts are made in the language in force at
        // the moment of the call. It is called once under the English files and once after they
        // are gone.
        const auto details = [] {
            return QStringList{FileErrorText::forErrno(ENOSPC), FileErrorText::forErrno(EACCES),
                               FileErrorText::forKind(QFileDevice::WriteError),
                               ImageErrorText::describe(QImageReader::UnsupportedFormatError),
                               HelpSystem::failureText(QStringLiteral("/x/help.html"), QStringLiteral("/x/"))};
        };
        {
            // The inner block ends the language layer at its closing brace, and the Greek check
            // after it depends on that.
            const std::unique_ptr<Localisation> localisation = english();
            QVERIFY(localisation);
            for (const QString &shown : details())
                QVERIFY2(!hasGreek(shown), qPrintable(shown));
            // An empty text would also pass the check for Greek, so one detail is compared word
            // for word.
            QCOMPARE(ImageErrorText::describe(QImageReader::UnsupportedFormatError), QStringLiteral("unsupported image format"));
        }
        for (const QString &shown : details())
            QVERIFY2(hasGreek(shown), qPrintable(shown));
    }

    // The block tool bar's pictures carry the buttons' captions, which the language files change.
    void blockToolbarPicturesInEnglish()
    {
        QImage greekPicture;
        {
            frmMain main;
            main.show();
            // Copied to an image because the window and its button are gone before the comparison.
            // Both pictures are taken at 84 by 39, so a difference comes from what is drawn and
            // not from the size.
            greekPicture = main.fraToolBar1()->button(QStringLiteral("START"))->icon().pixmap(QSize(84, 39)).toImage();
        }
        const std::unique_ptr<Localisation> localisation = english();
        QVERIFY(localisation);
        frmMain main;
        main.show();
        QToolButton *start = main.fraToolBar1()->button(QStringLiteral("START"));
        QCOMPARE(start->text(), QStringLiteral("Start"));
        QCOMPARE(start->toolTip(), QStringLiteral("Start"));
        // The button's text and its picture are separate: the text could be English while the icon
        // still showed the Greek caption. This line covers the picture.
        QVERIFY(start->icon().pixmap(QSize(84, 39)).toImage() != greekPicture);
    }

    void messagesAsTheProgramShowsThem_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line breaks inside") << QStringLiteral(" δεν έχει αποθηκευτεί!\n\nΑποθήκευση αλλαγών;")
                                            << QStringLiteral(" has not been saved!\n\nSave changes?");
        QTest::newRow("CR LF breaks")
            << QStringLiteral("Ο χαρακτήρας | δεν επιτρέπεται σε ονόματα, κείμενα και ονόματα διαγραμμάτων:\r\n")
            << QStringLiteral("The character | is not allowed in names, texts and chart names:\r\n");
        QTest::newRow("starts with a break") << QStringLiteral("\nΔεν υπάρχει.") << QStringLiteral("\nDoes not exist.");
        QTest::newRow("trailing blank kept") << QStringLiteral("Το αρχείο: ") << QStringLiteral("File: ");
        // The source ends in two blanks and so must the result, although the table's entry does
        // not have them.
        QTest::newRow("blank lost in the table") << QStringLiteral("Σταματήστε πρώτα την τρέχουσα ροή!  ")
                                                 << QStringLiteral("Stop the current run first!  ");
        QTest::newRow("not in the table") << QStringLiteral("Άγνωστο μήνυμα") << QStringLiteral("Άγνωστο μήνυμα");
        // The first line has a translation ("Save changes?" in the first row), the second has
        // none. The whole text must then stay Greek, so the user is not shown a message in two
        // languages.
        QTest::newRow("one line not in the table") << QStringLiteral("Αποθήκευση αλλαγών;\nΆγνωστο")
                                                   << QStringLiteral("Αποθήκευση αλλαγών;\nΆγνωστο");
    }

    void messagesAsTheProgramShowsThem()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        {
            // The block removes the English layer before the Greek one below is set up; otherwise
            // the second comparison could still find English texts.
            const std::unique_ptr<Localisation> localisation = english();
            QVERIFY(localisation);
            QCOMPARE(QCoreApplication::translate("FileCommands", source.toUtf8().constData()), expected);
        }
        // Without language files the Greek stands.
        QTemporaryDir empty;
        Localisation greek(nullptr, [this](const QString &text) { m_boxes << text; });
        // The folder is empty, so there is no table to look in and each source must come back
        // unchanged.
        greek.setUp(empty.path());
        QCOMPARE(QCoreApplication::translate("FileCommands", source.toUtf8().constData()), source);
    }
};

// Supplies main() with the application object that the windows need. The include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestEnglishFiles)
#include "tst_englishfiles.moc"
