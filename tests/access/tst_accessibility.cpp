// What a screen reader finds in the main window: the canvas's blocks as children in chart
// order with their names, descriptions, places and states; the focus event when the selection
// moves and while a run steps; updates when blocks and lines change; names for every tool bar
// button; the console as text and the variables window as a table.
#include "consoleinput.h"
#include "editorwindow.h"
#include "smallchart.h"

#include "commands/deletelines.h"
#include "commands/setblockcontent.h"
#include "editor/blockaccessible.h"
#include "editor/canvasaccessibility.h"
#include "editor/groupeditcommands.h"
#include "engine/engine.h"
#include "editor/canvaskeyboard.h"
#include "model/block_collection.h"
#include "model/line_collection.h"
#include "project/projectfile.h"
#include "run/consoleaccessible.h"
#include "run/frmscreen.h"
#include "run/frmvars.h"
#include "run/runcontroller.h"
#include "run/runcontrols.h"
#include "services/announcer.h"
#include "services/menumnemonics.h"
#include "dialogs/blockdialogs.h"
#include "dialogs/frmdlgaction.h"
#include "dialogs/frmdlgfunction.h"
#include "dialogs/frmdlggeneral.h"
#include "dialogs/frmdlgif.h"
#include "dialogs/frmdlginput.h"
#include "dialogs/frmdlgoutput.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <algorithm>
#include <QFrame>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>

using namespace brenvo;

namespace {

struct Heard {
    QAccessible::Event type;
    QString name; // the object's name, for focus and change events
};
std::vector<Heard> g_heard; // what the update handler was told, in order

void hear(QAccessibleEvent *event)
{
    const QAccessible::Event t = event->type();
    QString name;
    if (t == QAccessible::Focus || t == QAccessible::NameChanged || t == QAccessible::DescriptionChanged) {
        if (QAccessibleInterface *iface = event->accessibleInterface())
            name = iface->text(QAccessible::Name);
    }
    g_heard.push_back({t, name});
}

// The names of the objects that got `type`, in order.
QStringList heard(QAccessible::Event type)
{
    QStringList names;
    for (const Heard &h : g_heard)
        if (h.type == type)
            names << h.name;
    return names;
}

// The first interface of `role` in the tree under `root`, depth first.
QAccessibleInterface *findRole(QAccessibleInterface *root, QAccessible::Role role, int depth = 0)
{
    if (!root || depth > 30)
        return nullptr;
    if (root->role() == role)
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface *found = findRole(root->child(i), role, depth + 1))
            return found;
    return nullptr;
}

// The text of the label a screen reader reads for `field` (the label related to it).
QString labelOf(QWidget *field)
{
    const auto relations = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
    return relations.isEmpty() ? QString() : relations.first().first->text(QAccessible::Name);
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

    // Hears what the canvas sends. Qt hands events to an update handler only while an
    // assistive tool is active, which the offscreen platform never is, so the canvas's own
    // observer stands in for the handler here.
    static void listen(EditorWindow &e)
    {
        CanvasAccessibility *a = CanvasAccessibility::of(e.window.canvas());
        QVERIFY(a);
        a->setObserver(&hear);
    }

private slots:
    void init() { g_heard.clear(); }

    void canvasChildrenNamesAndDescriptions()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        listen(e);
        SmallChart c(e.doc());

        // From the main window down to the canvas.
        QAccessibleInterface *canvas = findRole(QAccessible::queryAccessibleInterface(&e.window), QAccessible::Canvas);
        QVERIFY(canvas);
        QCOMPARE(canvas->object(), static_cast<QObject *>(e.window.canvas()));

        struct Expected {
            QString tag;
            QString name;
            QString description;
        };
        const std::vector<Expected> expected{
            {c.s, "Αρχή", "Επόμενο: x < 3"},
            {c.d, "Συνθήκη: x < 3", "Ναι: Εμφάνισε x· Όχι: Τέλος"},
            {c.o, "Έξοδος: Εμφάνισε x", "Επόμενο: Τέλος"},
            {c.e, "Τέλος", ""},
            {c.a, "Ενέργεια: y ← 1", "Χωρίς επόμενο"},
        };
        QCOMPARE(canvas->childCount(), int(expected.size()));
        const QRect canvasArea = canvas->rect();
        for (int i = 0; i < canvas->childCount(); ++i) {
            QAccessibleInterface *child = canvas->child(i);
            QVERIFY(child && child->isValid());
            QCOMPARE(child->text(QAccessible::Name), expected[size_t(i)].name);
            QCOMPARE(child->text(QAccessible::Description), expected[size_t(i)].description);
            QCOMPARE(child->role(), QAccessible::ListItem);
            QCOMPARE(child->parent(), canvas);
            QCOMPARE(canvas->indexOfChild(child), i);
            // Its place: the block's own rectangle on the screen, inside the canvas.
            const cBlock *b = SmallChart::block(e.doc(), expected[size_t(i)].tag);
            QCOMPARE(child->rect().size(), QSize(b->shapeWidth(), b->shapeHeight()));
            QVERIFY(canvasArea.contains(child->rect()));
            QCOMPARE(canvas->childAt(child->rect().center().x(), child->rect().center().y()), child);
            QVERIFY(child->state().focusable && child->state().selectable && !child->state().selected);
        }
    }

    void focusFollowsTheSelection()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        listen(e);
        SmallChart c(e.doc());
        QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(e.window.canvas());
        QCOMPARE(canvas->childCount(), 5);
        QCoreApplication::processEvents(); // the focus the window's activation announces (a queued call)
        g_heard.clear();

        QTest::keyClick(e.window.canvas(), Qt::Key_Tab);
        QTest::keyClick(e.window.canvas(), Qt::Key_Tab);
        QCOMPARE(heard(QAccessible::Focus), QStringList({"Αρχή", "Συνθήκη: x < 3"}));
        QAccessibleInterface *decision = canvas->child(1);
        QVERIFY(decision->state().selected && decision->state().focused);
        QVERIFY(!canvas->child(0)->state().selected && !canvas->child(0)->state().focused);
        QCOMPARE(canvas->focusChild(), decision);

        // Ctrl+K says on the canvas what it waits for.
        QTest::keyClick(e.window.canvas(), Qt::Key_K, Qt::ControlModifier);
        QVERIFY(canvas->text(QAccessible::Description).contains(QStringLiteral("Συνθήκη: x < 3")));
        QTest::keyClick(e.window.canvas(), Qt::Key_Escape);
        QVERIFY(canvas->text(QAccessible::Description).isEmpty());
    }

    void changesAreAnnounced()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        listen(e);
        SmallChart c(e.doc());
        Document &doc = e.doc();
        QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(e.window.canvas());
        for (int i = 0; i < canvas->childCount(); ++i)
            canvas->child(i); // a reader that has met every block
        g_heard.clear();

        // A block's new content: its name changes, and the decision that leads to it says so.
        doc.apply(std::make_unique<SetBlockContent>(c.o, BlockContent{QStringLiteral("OUTPUT"), QString(), QStringLiteral("y"), {}}));
        QVERIFY(heard(QAccessible::NameChanged).contains(QStringLiteral("Έξοδος: Εμφάνισε y")));
        QVERIFY(heard(QAccessible::DescriptionChanged).contains(QStringLiteral("Συνθήκη: x < 3")));
        QCOMPARE(canvas->child(1)->text(QAccessible::Description), QStringLiteral("Ναι: Εμφάνισε y· Όχι: Τέλος"));

        // A line removed: its source's description changes, the children are reordered.
        g_heard.clear();
        doc.apply(std::make_unique<DeleteLines>(c.s, c.d));
        QVERIFY(heard(QAccessible::DescriptionChanged).contains(QStringLiteral("Αρχή")));
        QVERIFY(!heard(QAccessible::ObjectReorder).isEmpty());
        QCOMPARE(canvas->child(0)->text(QAccessible::Description), QStringLiteral("Χωρίς επόμενο"));
        QCOMPARE(canvas->child(1)->text(QAccessible::Name), QStringLiteral("Ενέργεια: y ← 1")); // file order now

        // A block removed and one added.
        g_heard.clear();
        doc.undo();
        doc.undo();
        doc.undo(); // the last connection, O -> E
        QVERIFY(!heard(QAccessible::ObjectReorder).isEmpty());
        const int before = canvas->childCount();
        doc.apply(std::make_unique<PlaceBlock>(QStringLiteral("END"), doc.theBlockCollection.getFreeTagID(), 500, 500));
        QVERIFY(!heard(QAccessible::ObjectCreated).isEmpty());
        QCOMPARE(canvas->childCount(), before + 1);
        doc.undo();
        QVERIFY(!heard(QAccessible::ObjectDestroyed).isEmpty());
        QCOMPARE(canvas->childCount(), before);
    }

    void runStepsAreFocused()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        listen(e);
        Document &doc = e.doc();
        SmallChart::chain(doc, {{"START", std::nullopt},
                                {"ACTION", BlockContent{QStringLiteral("DEFINITION"), QStringLiteral("x"), QStringLiteral("5"), {}}},
                                {"OUTPUT", BlockContent{QStringLiteral("OUTPUT"), QString(), QStringLiteral("x"), {}}},
                                {"END", std::nullopt}});
        QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(e.window.canvas());
        QCOMPARE(canvas->childCount(), 4);
        canvas->child(0);
        g_heard.clear();

        e.window.run()->runCommand(RunController::Source::Menu);
        QTRY_VERIFY_WITH_TIMEOUT(!e.window.run()->isRunActive(), 10000);
        QStringList focused = heard(QAccessible::Focus);
        focused.removeAll(QString()); // the console's window taking the focus
        focused.removeDuplicates();
        QCOMPARE(focused.mid(0, 4), QStringList({"Αρχή", "Ενέργεια: x ← 5", "Έξοδος: Εμφάνισε x", "Τέλος"}));

        // The console reads as text; the variables window as a table.
        frmScreen *screen = e.window.run()->existingScreen();
        QVERIFY(screen);
        QAccessibleInterface *console = QAccessible::queryAccessibleInterface(screen);
        QCOMPARE(console->role(), QAccessible::Terminal);
        QVERIFY(console->textInterface());
        QCOMPARE(console->textInterface()->text(0, console->textInterface()->characterCount()), QStringLiteral("5"));
        e.window.run()->showVarsCommand(false);
        frmVars *vars = e.window.run()->existingVarsWindow();
        QVERIFY(vars);
        vars->refresh();
        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(vars->grid());
        QVERIFY(grid && grid->tableInterface());
        QAccessibleTableInterface *table = grid->tableInterface();
        QVERIFY(table->rowCount() >= 1);
        QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("x"));
        QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("5"));
    }

    // Block objects come and go with the events a screen reader needs, whatever replaces the
    // chart: opening another chart, a run's calls and returns, a paste. Every interface met is
    // announced destroyed before it goes, no event names an interface that is gone, and the
    // canvas's children are always blocks of the chart shown.
    void blockObjectsComeAndGoWithTheirEvents()
    {
        QTemporaryDir dir;
        {
            Document d;
            SmallChart::chain(d, {{"START", std::nullopt},
                                  {"ACTION", BlockContent{QStringLiteral("FUNCTION"), QStringLiteral("f"), {}, {}}},
                                  {"END", std::nullopt}});
            QVERIFY(ProjectFile::save_FILE(d, dir.filePath(QStringLiteral("main.brv"))));
        }
        {
            Document d;
            SmallChart::chain(d, {{"START", std::nullopt},
                                  {"ACTION", BlockContent{QStringLiteral("DEFINITION"), QStringLiteral("x"), QStringLiteral("5"), {}}},
                                  {"END", std::nullopt}});
            QVERIFY(ProjectFile::save_FILE(d, dir.filePath(QStringLiteral("f.brv"))));
        }
        // What the observers hear outlives the window, whose end announces its blocks gone too.
        QSet<QAccessible::Id> destroyed; // ids announced destroyed
        QStringList faults;
        std::vector<QAccessible::Event> types;
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        CanvasAccessibility::of(e.window.canvas())->setObserver([&](QAccessibleEvent *event) {
            QAccessibleInterface *iface = event->accessibleInterface();
            if (!iface || !iface->isValid()) {
                faults << QStringLiteral("event %1 names no valid object").arg(int(event->type()));
                return;
            }
            if (event->type() == QAccessible::ObjectDestroyed)
                destroyed.insert(QAccessible::uniqueId(iface));
        });
        QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(e.window.canvas());
        // Meets every block as a reader walking the canvas does; their ids.
        const auto meetAll = [&] {
            QList<QAccessible::Id> ids;
            for (int i = 0; i < canvas->childCount(); ++i) {
                QAccessibleInterface *child = canvas->child(i);
                const auto &blocks = e.doc().theBlockCollection.blocks();
                if (!child || !child->isValid()
                    || std::find(blocks.begin(), blocks.end(), static_cast<BlockAccessible *>(child)->block()) == blocks.end())
                    faults << QStringLiteral("child %1 is no block of the chart shown").arg(i);
                else
                    ids << QAccessible::uniqueId(child);
            }
            return ids;
        };
        // Each id met before is gone now, announced first.
        const auto allGone = [&](const QList<QAccessible::Id> &ids, const char *after) {
            for (const QAccessible::Id id : ids)
                if (QAccessible::accessibleInterface(id) || !destroyed.contains(id))
                    faults << QStringLiteral("%1: object %2 kept or gone unannounced").arg(QLatin1String(after)).arg(id);
        };

        SmallChart chart(e.doc());
        QList<QAccessible::Id> met = meetAll();
        QCOMPARE(met.size(), 5);
        QVERIFY(e.window.load_FILE(dir.filePath(QStringLiteral("main.brv"))));
        allGone(met, "open");
        met = meetAll();
        QCOMPARE(met.size(), 3);

        // A run through a call and back (at a delay, so that every chart is drawn).
        e.window.run()->setDelay(1);
        QSignalSpy ended(e.window.run(), &RunController::runEnded);
        e.window.run()->runCommand(RunController::Source::Menu);
        QVERIFY(ended.wait(10000));
        QCOMPARE(e.window.run()->engine().store().getVar(QStringLiteral("x")), QStringLiteral("5"));
        allGone(met, "run");
        met = meetAll();
        QCOMPARE(met.size(), 3);

        // A paste adds blocks, each announced, and keeps the others.
        destroyed.clear();
        CanvasAccessibility::of(e.window.canvas())->setObserver([&](QAccessibleEvent *event) {
            types.push_back(event->type());
            if (event->type() == QAccessible::ObjectDestroyed)
                destroyed.insert(QAccessible::uniqueId(event->accessibleInterface()));
        });
        e.window.groupEdit()->selectAll();
        QVERIFY(e.window.groupEdit()->copy());
        const int before = e.doc().theBlockCollection.Count();
        e.window.groupEdit()->paste();
        const int added = e.doc().theBlockCollection.Count() - before;
        QVERIFY(added > 0);
        QCOMPARE(int(std::count(types.begin(), types.end(), QAccessible::ObjectCreated)), added);
        QVERIFY(destroyed.isEmpty());
        for (const QAccessible::Id id : met)
            QVERIFY(QAccessible::accessibleInterface(id) && QAccessible::accessibleInterface(id)->isValid());
        QCOMPARE(meetAll().size(), before + added);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // After a chart is opened the focus is announced again (the canvas, or the block selected),
    // and Tab announces the block it moves to at once.
    void openedChartIsAnnounced()
    {
        QTemporaryDir dir;
        {
            Document d;
            SmallChart::chain(d, {{"START", std::nullopt}, {"END", std::nullopt}});
            QVERIFY(ProjectFile::save_FILE(d, dir.filePath(QStringLiteral("two.brv"))));
        }
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        listen(e);
        SmallChart c(e.doc());
        e.window.canvas()->setFocus();
        QTest::keyClick(e.window.canvas(), Qt::Key_Tab);
        QCOMPARE(heard(QAccessible::Focus).last(), QStringLiteral("Αρχή"));
        g_heard.clear();
        QVERIFY(e.window.load_FILE(dir.filePath(QStringLiteral("two.brv"))));
        QTRY_VERIFY(!heard(QAccessible::Focus).isEmpty());
        QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(e.window.canvas());
        for (int tab = 0; tab < 2; ++tab) {
            g_heard.clear();
            QTest::keyClick(e.window.canvas(), Qt::Key_Tab);
            QVERIFY(canvas->focusChild());
            QVERIFY(!heard(QAccessible::Focus).isEmpty());
            QCOMPARE(heard(QAccessible::Focus).last(), canvas->focusChild()->text(QAccessible::Name));
        }
    }

    // A block's description says when it holds a breakpoint; F9 announces the change, and a
    // paused run holds the focus on the block it is at.
    void breakpointsAreSpoken()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        listen(e);
        const QStringList tags = SmallChart::chain(
            e.doc(), {{"START", std::nullopt},
                      {"ACTION", BlockContent{QStringLiteral("DEFINITION"), QStringLiteral("x"), QStringLiteral("5"), {}}},
                      {"END", std::nullopt}});
        QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(e.window.canvas());
        QAccessibleInterface *action = canvas->child(1);
        QCOMPARE(action->text(QAccessible::Description), QStringLiteral("Επόμενο: Τέλος"));
        e.window.canvas()->setFocus();
        QTest::keyClick(e.window.canvas(), Qt::Key_Tab);
        QTest::keyClick(e.window.canvas(), Qt::Key_Tab);
        g_heard.clear();
        // Announced too: Orca reads neither the description change nor a focus given again.
        QStringList said;
        Announcer::of(&e.window)->setObserver([&said](QAccessibleEvent *event) {
            if (event->type() == QAccessible::ObjectShow)
                said << event->accessibleInterface()->text(QAccessible::Name);
        });
        QTest::keyClick(e.window.canvas(), Qt::Key_F9);
        QTRY_COMPARE(said, QStringList({"Σημείο διακοπής"}));
        QTest::keyClick(e.window.canvas(), Qt::Key_F9);
        QTRY_COMPARE(said, QStringList({"Σημείο διακοπής", "Χωρίς σημείο διακοπής"}));
        QTest::keyClick(e.window.canvas(), Qt::Key_F9);
        said.clear();
        QCOMPARE(action->text(QAccessible::Description), QStringLiteral("Επόμενο: Τέλος· Σημείο διακοπής"));
        QVERIFY(heard(QAccessible::DescriptionChanged).contains(QStringLiteral("Ενέργεια: x ← 5")));
        QVERIFY(heard(QAccessible::Focus).contains(QStringLiteral("Ενέργεια: x ← 5")));
        // The run pauses there: the block holds the focus, announced.
        g_heard.clear();
        e.window.run()->setDelay(0);
        e.window.run()->runCommand(RunController::Source::Menu);
        QTRY_VERIFY(e.window.run()->pauseChecked());
        QCOMPARE(canvas->focusChild(), action);
        QVERIFY(action->state().focused);
        QCOMPARE(heard(QAccessible::Focus).last(), QStringLiteral("Ενέργεια: x ← 5"));
        QTRY_VERIFY(said.contains(QStringLiteral("Παύση: Ενέργεια: x ← 5")));
        e.window.run()->stopCommand(RunController::Source::Menu);
        Announcer::of(&e.window)->setObserver(nullptr);
    }

    // The console's lines can be reviewed with Up and Down: the caret a screen reader reads at
    // goes from line to line; new output brings it back to the end.
    void consoleLinesAreReviewed()
    {
        EditorWindow e;
        frmScreen *screen = e.window.run()->screen();
        for (const char *line : {"πρώτη", "δεύτερη", "τρίτη"})
            screen->printLine(QString::fromUtf8(line), false);
        QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(screen)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->cursorPosition(), text->characterCount());
        const auto lineAtCaret = [text] {
            int start = 0;
            int end = 0;
            return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed();
        };
        const struct {
            Qt::Key key;
            const char *line;
        } moves[] = {{Qt::Key_Up, "δεύτερη"}, {Qt::Key_Up, "πρώτη"}, {Qt::Key_Up, "πρώτη"}, {Qt::Key_Down, "δεύτερη"},
                     {Qt::Key_Down, "τρίτη"}};
        for (const auto &move : moves) {
            QTest::keyClick(screen, move.key);
            QCOMPARE(lineAtCaret(), QString::fromUtf8(move.line));
        }
        QTest::keyClick(screen, Qt::Key_Up);
        screen->printLine(QStringLiteral("τέταρτη"), false);
        QCOMPARE(text->cursorPosition(), text->characterCount());
    }

    // What the console tells screen readers as it changes: each change as the text inserted
    // or removed where it happened (a line printed, a typed character), and no moment without
    // the line just answered when Enter ends an input.
    void consoleChangesAreTold()
    {
        EditorWindow e;
        frmScreen *screen = e.window.run()->screen();
        struct Told {
            QAccessible::Event type;
            int offset;
            QString text;
        };
        std::vector<Told> told;
        ConsoleAccessible::setObserver(screen, [&told](QAccessibleEvent *event) {
            if (event->type() == QAccessible::TextInserted) {
                auto *insert = static_cast<QAccessibleTextInsertEvent *>(event);
                told.push_back({event->type(), insert->changePosition(), insert->textInserted()});
            } else if (event->type() == QAccessible::TextRemoved) {
                auto *remove = static_cast<QAccessibleTextRemoveEvent *>(event);
                told.push_back({event->type(), remove->changePosition(), remove->textRemoved()});
            } else if (event->type() == QAccessible::TextUpdated) {
                auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
                told.push_back({event->type(), update->changePosition(), update->textInserted()});
            }
        });
        const auto expect = [&told](const std::vector<Told> &wanted) {
            QCOMPARE(int(told.size()), int(wanted.size()));
            for (size_t i = 0; i < wanted.size(); ++i) {
                QCOMPARE(told[i].type, wanted[i].type);
                QCOMPARE(told[i].offset, wanted[i].offset);
                QCOMPARE(told[i].text, wanted[i].text);
            }
            told.clear();
        };
        screen->printLine(QStringLiteral("πρώτη"), false);
        expect({{QAccessible::TextInserted, 0, QStringLiteral("πρώτη")}});
        screen->printLine(QStringLiteral("x = "), true);
        screen->printLine(QStringLiteral("5"), false);
        expect({{QAccessible::TextInserted, 5, QStringLiteral("\nx = ")}, {QAccessible::TextInserted, 10, QStringLiteral("5")}});

        // An input: the question, each typed character, then Enter keeps the line as it was.
        QString answer;
        QTimer::singleShot(0, screen, [screen] {
            QTest::keyClicks(screen, QStringLiteral("42"));
            QTest::keyClick(screen, Qt::Key_Return);
        });
        answer = readConsoleLine(screen, QStringLiteral("Πόσα;"));
        QCOMPARE(answer, QStringLiteral("42"));
        expect({{QAccessible::TextInserted, 11, QStringLiteral("\nΠόσα; >")},
                {QAccessible::TextInserted, 19, QStringLiteral("4")},
                {QAccessible::TextInserted, 20, QStringLiteral("2")}});
        screen->printLine(QStringLiteral("τέλος"), false);
        expect({{QAccessible::TextInserted, 21, QStringLiteral("\nτέλος")}});
        ConsoleAccessible::setObserver(screen, nullptr);
    }

    // Lines the console shows and blocks a run reaches in another window than the active one
    // are announced: a notification in the status bar, shown once, with the text as its name.
    void linesAndBlocksAreAnnounced()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        Announcer *announcer = Announcer::of(&e.window);
        QVERIFY(announcer);
        frmScreen *screen = e.window.run()->screen();
        QCOMPARE(Announcer::of(screen), announcer);
        QStringList said;
        QList<QAccessible::Id> gone;
        announcer->setObserver([&said, &gone, &e](QAccessibleEvent *event) {
            QAccessibleInterface *iface = event->accessibleInterface();
            QVERIFY(iface && iface->isValid());
            if (event->type() == QAccessible::ObjectDestroyed) {
                gone << QAccessible::uniqueId(iface);
                return;
            }
            QCOMPARE(event->type(), QAccessible::ObjectShow);
            QCOMPARE(iface->role(), QAccessible::Notification);
            QCOMPARE(iface->parent()->object(), static_cast<QObject *>(e.window.statusBar()));
            QCOMPARE(iface->parent()->role(), QAccessible::StatusBar);
            said << iface->text(QAccessible::Name);
        });
        ConsoleAccessible::announceChanges(screen);

        // Lines printed before the event loop turns are said together; a question only where
        // the console is active (taking the focus for the answer reads it out otherwise).
        screen->printLine(QStringLiteral("πρώτη"), false);
        screen->printLine(QStringLiteral("δεύτερη"), false);
        screen->printLine(QStringLiteral("   "), false);
        QTRY_COMPARE(said, QStringList({"πρώτη\nδεύτερη"}));
        said.clear();
        QTimer::singleShot(0, screen, [screen] { QTest::keyClick(screen, Qt::Key_Return); });
        readConsoleLine(screen, QStringLiteral("Όνομα;"));
        QCoreApplication::processEvents();
        QCOMPARE(said, QStringList());

        // A run at a delay while the console is the active window: each block is announced
        // as it is reached; with the editor active its focus change says it.
        SmallChart::chain(e.doc(), {{"START", std::nullopt},
                                    {"ACTION", BlockContent{QStringLiteral("DEFINITION"), QStringLiteral("x"), QStringLiteral("5"), {}}},
                                    {"OUTPUT", BlockContent{QStringLiteral("OUTPUT"), QString(), QStringLiteral("x"), {}}},
                                    {"END", std::nullopt}});
        QAccessible::queryAccessibleInterface(e.window.canvas())->child(0);
        e.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        e.window.run()->runCommand(RunController::Source::Menu);
        QTRY_VERIFY_WITH_TIMEOUT(!e.window.run()->isRunActive(), 10000);
        QTRY_VERIFY(!said.isEmpty());
        QVERIFY(said.contains(QStringLiteral("5")));
        QVERIFY(!said.contains(QStringLiteral("Ενέργεια: x ← 5")));
        said.clear();
        screen->show();
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        e.window.run()->runCommand(RunController::Source::Menu);
        QTRY_VERIFY_WITH_TIMEOUT(!e.window.run()->isRunActive(), 10000);
        QTRY_VERIFY(said.contains(QStringLiteral("Τέλος")));
        QCOMPARE(said.mid(0, 2), QStringList({"Αρχή", "Ενέργεια: x ← 5"}));
        // With the console active already, its question is announced.
        QVERIFY(QTest::qWaitForWindowActive(screen));
        said.clear();
        QTimer::singleShot(0, screen, [screen] { QTest::keyClick(screen, Qt::Key_Return); });
        readConsoleLine(screen, QStringLiteral("Ξανά;"));
        QTRY_COMPARE(said, QStringList({"Ξανά; >"}));

        // The latest announcements stay readable; older ones go, each told as destroyed.
        said.clear();
        gone.clear();
        for (int i = 0; i < Announcer::kKept + 3; ++i) {
            announcer->announce(QString::number(i));
            QCoreApplication::processEvents();
        }
        QCOMPARE(said.size(), Announcer::kKept + 3);
        QVERIFY(gone.size() >= 3);
        announcer->setObserver(nullptr);
    }

    void everyToolBarButtonHasAName()
    {
        EditorWindow e;
        for (QFrame *bar : {static_cast<QFrame *>(e.window.fraToolBar1()), e.window.fraDebug()}) {
            const QList<QAbstractButton *> buttons = bar->findChildren<QAbstractButton *>();
            QVERIFY(!buttons.isEmpty());
            for (QAbstractButton *b : buttons) {
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(b);
                QVERIFY(iface);
                const QString name = iface->text(QAccessible::Name);
                QVERIFY2(!name.trimmed().isEmpty(), qPrintable(b->objectName()));
                if (b->text().isEmpty() && !b->toolTip().isEmpty())
                    QCOMPARE(name, b->toolTip());
            }
        }
        // Greek, as the rest of the interface: the hidden function and window buttons too, and
        // the auto-connect switch's tool tip, which screen readers give as its description.
        auto greek = [](const QString &text) {
            return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Greek; });
        };
        for (QAbstractButton *b : e.window.fraToolBar1()->findChildren<QAbstractButton *>()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(b);
            for (const QAccessible::Text what : {QAccessible::Name, QAccessible::Description}) {
                const QString text = iface->text(what);
                QVERIFY2(what == QAccessible::Description ? text.isEmpty() || greek(text) : greek(text),
                         qPrintable(b->objectName() + QStringLiteral(": ") + text));
            }
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(e.window.fraToolBar1()->autoConnect())->text(QAccessible::Description),
                 QStringLiteral("Σύνδεση κάθε νέου αντικειμένου με το προηγούμενο"));
        // A tool tip changed later (the language files do that) renames the button.
        QToolButton *start = e.window.fraToolBar1()->button(QStringLiteral("START"));
        start->setToolTip(QStringLiteral("Start"));
        QCOMPARE(QAccessible::queryAccessibleInterface(start)->text(QAccessible::Name), QStringLiteral("Start"));
    }

    void dialogFieldsAreNamedByTheirLabels()
    {
        EditorWindow e;
        BlockDialogs &dialogs = *e.window.blockDialogs();
        const QList<QDialog *> all{&dialogs.loadAction(), &dialogs.loadCondition(), &dialogs.loadInput(),
                                   &dialogs.loadOutput(), &dialogs.loadFunction(), &dialogs.loadStart()};
        for (QDialog *d : all) {
            // Every label but the start dialog's two notes names a field.
            for (QLabel *l : d->findChildren<QLabel *>()) {
                if (l->objectName() == QLatin1String("lblExample") || l->objectName() == QLatin1String("lblNote"))
                    continue;
                QVERIFY2(l->buddy(), qPrintable(d->objectName() + QLatin1Char(' ') + l->objectName()));
                QCOMPARE(labelOf(l->buddy()), l->text());
            }
            // And every field has a name, labelled or not (the condition's row has no labels).
            QList<QWidget *> fields;
            for (QComboBox *c : d->findChildren<QComboBox *>())
                fields << c;
            for (QLineEdit *t : d->findChildren<QLineEdit *>())
                if (!qobject_cast<QComboBox *>(t->parentWidget()))
                    fields << t;
            for (QPlainTextEdit *t : d->findChildren<QPlainTextEdit *>())
                fields << t;
            QVERIFY(!fields.isEmpty());
            for (QWidget *f : fields)
                QVERIFY2(!labelOf(f).isEmpty() || !f->accessibleName().isEmpty(),
                         qPrintable(d->objectName() + QLatin1Char(' ') + f->objectName()));
        }
        QCOMPARE(labelOf(dialogs.loadInput().cboxVarName()), QStringLiteral("Όνομα μεταβλητής:"));
    }

    void theTopBarIsReachedByTab()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        RunControls *run = e.window.runControls();
        QCOMPARE(QAccessible::queryAccessibleInterface(run->scroll_ExecutionDelay())->text(QAccessible::Name),
                 QStringLiteral("Καθυστέρηση εκτέλεσης"));
        // Ctrl+Tab leaves the canvas for the bar; Tab walks it in order and comes back.
        e.window.canvas()->setFocus();
        QTest::keyClick(e.window.canvas(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdConnect"));
        QStringList reached;
        for (int i = 0; i < 40 && QApplication::focusWidget() != e.window.canvas(); ++i) {
            reached << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QVERIFY2(QApplication::focusWidget() == e.window.canvas(), qPrintable(reached.join(QLatin1Char(' '))));
        // (Pause and step are disabled while nothing runs, and Tab passes them by.)
        for (const char *name : {"cmdStart", "cmdRun", "cmdStop", "scroll_ExecutionDelay", "cmdScreen",
                                 "cmdVars", "cmdStack", "cmdHelp", "chkCONTINUED_CONNECTION"})
            QVERIFY2(reached.contains(QLatin1String(name)), qPrintable(reached.join(QLatin1Char(' '))));
        QVERIFY(reached.indexOf(QStringLiteral("cmdRun")) < reached.indexOf(QStringLiteral("cmdStop")));
        // A click leaves the focus on the canvas.
        QTest::mouseClick(run->cmdScreen(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.window.canvas()));
        if (QWidget *screen = e.window.run()->existingScreen())
            screen->hide();
    }

    void everyMenuEntryHasItsOwnAltLetter()
    {
        EditorWindow e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        const QString titlesBefore = QStringLiteral("Αρχείο Τροποποίηση Διαγραφή Εκτέλεση Επισκόπηση Βοήθεια");
        QStringList titles;
        QList<QMenu *> menus;
        for (QAction *a : e.window.menuBar()->actions())
            if (a->menu()) {
                titles << MenuMnemonics::stripped(a->text());
                menus << a->menu();
            }
        QCOMPARE(titles.join(QLatin1Char(' ')), titlesBefore);
        QList<QAction *> lists{e.window.menuBar()->actions()};
        // Each menu marks its entries as it opens; submenus too.
        for (int i = 0; i < menus.size(); ++i) {
            QMenu *menu = menus[i];
            emit menu->aboutToShow();
            for (QAction *a : menu->actions())
                if (a->menu() && !menus.contains(a->menu()))
                    menus << a->menu();
        }
        auto check = [](const QList<QAction *> &entries, const QString &where) {
            QSet<QChar> letters;
            for (QAction *a : entries) {
                if (a->isSeparator() || a->text().isEmpty())
                    continue;
                const QKeySequence key = QKeySequence::mnemonic(a->text());
                QVERIFY2(!key.isEmpty(), qPrintable(where + QLatin1String(": ") + a->text()));
                const QChar letter(char16_t(key[0].key()));
                QVERIFY2(!letters.contains(letter), qPrintable(where + QLatin1String(": ") + a->text()));
                letters.insert(letter);
                QVERIFY2(letter.decomposition().isEmpty(), qPrintable(a->text())); // Alt reaches it
            }
            // Greek where the text has a Greek letter that no other entry took.
            for (QAction *a : entries) {
                if (a->isSeparator() || a->text().isEmpty())
                    continue;
                const QChar letter(char16_t(QKeySequence::mnemonic(a->text())[0].key()));
                if (letter.script() == QChar::Script_Greek)
                    continue;
                const QString plain = MenuMnemonics::stripped(a->text());
                for (QChar c : plain)
                    if (c.script() == QChar::Script_Greek && c.decomposition().isEmpty())
                        QVERIFY2(letters.contains(c.toUpper()), qPrintable(where + QLatin1String(": ") + a->text()));
            }
        };
        check(e.window.menuBar()->actions(), QStringLiteral("menu bar"));
        for (QMenu *m : menus)
            check(m->actions(), m->objectName());
        // Texts keep every letter: only the marker is added.
        QCOMPARE(MenuMnemonics::stripped(e.window.findChild<QAction *>(QStringLiteral("mnuUndo"))->text()),
                 QStringLiteral("Αναίρεση"));
        QCOMPARE(MenuMnemonics::stripped(e.window.findChild<QAction *>(QStringLiteral("mnuDeleteBlock"))->text()),
                 QStringLiteral("Διαγραφή Αντικειμένου"));

        // F10 opens the first menu; Esc closes it.
        QTest::keyClick(&e.window, Qt::Key_F10);
        QTRY_VERIFY(e.window.mnuFile()->isVisible());
        QCOMPARE(e.window.menuBar()->activeAction(), e.window.mnuFile()->menuAction());
        QTest::keyClick(e.window.mnuFile(), Qt::Key_Escape);
        QTRY_VERIFY(!e.window.mnuFile()->isVisible());
    }

    void marksKeepTheirLettersAndSkipAccents_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("first letters") << QStringList{QStringLiteral("Αρχείο"), QStringLiteral("Τροποποίηση")}
                                       << QStringList{QStringLiteral("&Αρχείο"), QStringLiteral("&Τροποποίηση")};
        QTest::newRow("a taken letter goes to the next word")
            << QStringList{QStringLiteral("Διαγραφή Αντικειμένου"), QStringLiteral("Διαγραφή Γραμμής")}
            << QStringList{QStringLiteral("&Διαγραφή Αντικειμένου"), QStringLiteral("Διαγραφή &Γραμμής")};
        QTest::newRow("accents passed over") << QStringList{QStringLiteral("Έξοδος"), QStringLiteral("Άνοιγμα")}
                                             << QStringList{QStringLiteral("Έ&ξοδος"), QStringLiteral("Ά&νοιγμα")};
        QTest::newRow("Greek before Latin") << QStringList{QStringLiteral("Εξαγωγή κώδικα Python..."), QStringLiteral("Εξαγωγή σε PDF...")}
                                            << QStringList{QStringLiteral("&Εξαγωγή κώδικα Python..."), QStringLiteral("Εξαγωγή &σε PDF...")};
        QTest::newRow("a marker kept, a clash moved")
            << QStringList{QStringLiteral("&1 a.brv"), QStringLiteral("&2 b.brv"), QStringLiteral("&Save"), QStringLiteral("&Save as...")}
            << QStringList{QStringLiteral("&1 a.brv"), QStringLiteral("&2 b.brv"), QStringLiteral("&Save"), QStringLiteral("Save &as...")};
    }

    void marksKeepTheirLettersAndSkipAccents()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, marked);
        QMenu menu;
        for (const QString &t : texts)
            menu.addAction(t);
        MenuMnemonics::markAll(menu.actions());
        QStringList out;
        for (QAction *a : menu.actions())
            out << a->text();
        QCOMPARE(out, marked);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
