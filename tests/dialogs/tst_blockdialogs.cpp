// The block dialogs through real clicks and typing: placing blocks through them, the recent
// lists, the life cycle that decides what a dialog shows next, focus and keys, the resize rule,
// the edit command with its log lines and messages, and hostile texts kept through a file.
#include "dialogs/blockdialogs.h"
#include "dialogs/frmdlgaction.h"
#include "dialogs/frmdlgfunction.h"
#include "dialogs/frmdlggeneral.h"
#include "dialogs/frmdlgif.h"
#include "dialogs/frmdlginput.h"
#include "dialogs/frmdlgoutput.h"
#include "dialogs/frmlists.h"
#include "editor/selectoritem.h"
#include "editor/chartscene.h"
#include "editorwindow.h"
#include "project/projectfile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

using namespace brenvo;

namespace {

// Every expected line for the edit command starts with this text, and the four trailing blanks
// belong to it. Log lines are compared whole, so a changed blank here breaks all the rows built on
// it.
const QString kEdit = QStringLiteral("Τροποποίηση αντικειμένου:    ");

// A block as a loaded file would hold it; nothing selected afterwards.
cBlock *addBlock(EditorWindow &e, int shape, float x, float y, const QString &action, const QString &p1 = QString(),
                 const QString &p2 = QString(), const QString &p3 = QString())
{
    // The block goes straight into the collection, so no dialog opens and no modal handler has to
    // be waiting.
    Block_Collection &blocks = e.doc().theBlockCollection;
    cBlock *b = blocks.AddShape(shape, blocks.getFreeTagID(), x, y);
    b->setShapeWidth(90);
    b->setShapeHeight(40);
    b->zAction = action;
    b->zParam1 = p1;
    b->zParam2 = p2;
    b->zParam3 = p3;
    // The caption is derived from the action and the parameters, so it is set only after those
    // four fields are filled.
    b->setCaptionToAction();
    // Selection and changed flag are cleared last, as a fresh load would leave them. Tests that
    // check bModified() afterwards rely on it: what they see must come from their own steps, not
    // from this setup.
    e.doc().setSelected(-1);
    e.doc().setPrevSelected(-1);
    e.doc().setModified(false);
    return b;
}

// Casts the modal widget to the dialog type a test expects. It gives null, with a warning naming
// the widget that did come up, when the type is another one or there is no widget. Callers check
// the result with QVERIFY, which leaves only the handler lambda it stands in, while the test
// function itself goes on.
template <class T>
T *as(QWidget *w)
{
    T *d = qobject_cast<T *>(w);
    if (!d)
        qWarning("unexpected modal widget %s", w ? qPrintable(w->objectName()) : "none");
    return d;
}

// Takes the base class, so one helper serves every block dialog. The press is a real mouse event
// on the button rather than a call of its slot.
void clickOk(BlockDialog *d)
{
    QTest::mouseClick(d->cmdOK(), Qt::LeftButton);
}

// Chooses `text` in a choose-only list with the keyboard, as a user would.
void chooseWithKeys(QComboBox *list, const QString &text)
{
    // The focus stays on the list afterwards, so a Tab sent next moves on from here to the
    // following field.
    list->setFocus();
    // Home gives a known start whatever entry was current before. For "*" in the list "+", "-",
    // "*", "/" it lands on "+", and two Down keys then reach "*".
    QTest::keyClick(list, Qt::Key_Home);
    // The count bounds the loop: a text that is not in the list ends the search on the last entry
    // and fails the comparison below, instead of looping for ever.
    for (int i = 0; i < list->count() && list->currentText() != text; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), text);
}

} // namespace

// Each test builds its own EditorWindow, so charts, dialogs and recent lists start fresh. A dialog
// opened by placing or editing is modal: the handler given to onNextModal must be queued before
// the click that opens it, because control comes back to the test only after the handler has
// closed the dialog. That is why handlers may capture local variables by reference and why the
// block is checked after the click.
class TestBlockDialogs : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and removes its folder when destroyed, so files saved by a
    // test need no clean-up of their own.
    QTemporaryDir m_tmp;

private slots:
    // Qt Test runs this slot once before all the others, and a failure here keeps the tests from
    // running at all.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // On Unix Qt takes its temporary path from TMPDIR, so files made there from now on land in
        // the folder that goes away with the test object.
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    // Looks at the dialogs as they are right after loading. The load functions return a dialog
    // without running it modally, so no handler is queued in this test.
    void captionsFieldsAndSizes()
    {
        EditorWindow e;
        BlockDialogs &d = *e.window.blockDialogs();
        QCOMPARE(d.loadAction().windowTitle(), QStringLiteral("Ενέργεια"));
        QCOMPARE(d.loadCondition().windowTitle(), QStringLiteral("Συνθήκη Ελέγχου"));
        QCOMPARE(d.loadInput().windowTitle(), QStringLiteral("Διάβασε"));
        QCOMPARE(d.loadOutput().windowTitle(), QStringLiteral("Εμφάνισε"));
        QCOMPARE(d.loadFunction().windowTitle(), QStringLiteral("Συνάρτηση"));
        QCOMPARE(d.loadStart().windowTitle(), QStringLiteral("Γενικές επιλογές"));
        QCOMPARE(d.lists().windowTitle(), QStringLiteral("Λίστα"));
        QVERIFY(!d.lists().isVisible());

        frmDlgAction &a = d.loadAction();
        // Three tabs, but there are four pages: the fourth, for SQL blocks, has no tab and is
        // reached only by editing such a block.
        QCOMPARE(a.TabStrip1()->count(), 3);
        QCOMPARE(a.TabStrip1()->tabText(0), QStringLiteral("Ορισμός"));
        QCOMPARE(a.TabStrip1()->tabText(1), QStringLiteral("Αριθμητική έκφραση"));
        QCOMPARE(a.TabStrip1()->tabText(2), QStringLiteral("Αλφαριθμητικές πράξεις"));
        QCOMPARE(a.TabStrip1()->tabData(1).toString(), QStringLiteral("ARITHMETIC"));
        // Pages count from 1 and tab indexes from 0, so page 1 is tab 0, and the tab holding
        // "ARITHMETIC" at index 1 belongs to page 2.
        QCOMPARE(a.page(), 1);
        auto items = [](QComboBox *c) {
            QStringList l;
            for (int i = 0; i < c->count(); ++i)
                l << c->itemText(i);
            return l;
        };
        // The order matters as well as the content: chooseWithKeys walks these lists downwards,
        // and the first entry is what a user gets without choosing.
        QCOMPARE(items(a.cboxOperation()), QStringList({"+", "-", "*", "/"}));
        QCOMPARE(items(a.cboxStringOperation()), QStringList({"&", "COMP"}));
        QVERIFY(!a.cboxOperation()->isEditable());
        QCOMPARE(items(a.cboxDatabase()), QStringList({"Project1.mdb"}));
        QCOMPARE(a.txtSQL()->toPlainText(), QStringLiteral("SELECT ....\n"));
        QCOMPARE(items(d.loadCondition().cboxOperation()), QStringList({"=", "<", ">", ">=", "<=", "<>"}));
        QCOMPARE(d.loadCondition().cboxOperation()->currentText(), QStringLiteral("="));
        QCOMPARE(d.lists().functionNames(), QStringList({"Fix", "FileDialog", "Clear", "ExtractFileName"}));
        QVERIFY(d.lists().recentValues().isEmpty());

        // Every label shows its whole text, and every dialog is at least as large as it was drawn.
        const QList<QPair<BlockDialog *, QSize>> drawn = {
            {&d.loadAction(), {5385, 2925}}, {&d.loadCondition(), {4635, 1185}}, {&d.loadInput(), {3600, 1665}},
            {&d.loadOutput(), {4005, 1680}}, {&d.loadFunction(), {3885, 2490}}, {&d.loadStart(), {4680, 2175}}};
        // The sizes are in twips, 15 to a pixel, and a small allowance is taken off each side. The
        // action dialog, 5385 by 2925, comes to 359 by 195 pixels, so it must be at least 351 wide
        // and 168 high.
        for (const auto &[dialog, twips] : drawn) {
            QVERIFY2(dialog->width() >= twips.width() / 15 - 8, qPrintable(dialog->objectName()));
            QVERIFY2(dialog->height() >= twips.height() / 15 - 27, qPrintable(dialog->objectName()));
            for (QLabel *l : dialog->findChildren<QLabel *>()) {
                // A label that wraps may be narrower than its size hint and still show everything,
                // so only the single-line ones are measured.
                if (!l->wordWrap())
                    QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
            }
        }
    }

    // Goes through two placements in one window, since the second depends on what the first left
    // behind: the hidden dialog with its values and the recent list.
    void placeActionBlockAndConfirmDefinition()
    {
        EditorWindow e;
        QString focused;
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgAction>(w);
            QVERIFY(d);
            // Only the name is kept here and compared after the placement, so a wrong first focus
            // does not cut the handler short before it has confirmed the dialog.
            focused = EditorWindow::focusIn(d)->objectName();
            EditorWindow::type(d, QStringLiteral("x"));
            // Relies on the tab order: the value field must follow the name field directly, or the
            // "5" would go elsewhere.
            EditorWindow::key(d, Qt::Key_Tab);
            EditorWindow::type(d, QStringLiteral("5"));
            EditorWindow::key(d, Qt::Key_Return); // Enter is OK
        });
        e.place("ACTION", QPoint(200, 100));
        QCOMPARE(focused, QStringLiteral("cboxVarName"));
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        // The collection counts from 1, so item(1) is the first block placed and item(2) the next.
        cBlock *b = e.doc().theBlockCollection.item(1);
        QCOMPARE(b->zAction, QStringLiteral("DEFINITION"));
        QCOMPARE(b->zParam1, QStringLiteral("x"));
        QCOMPARE(b->zParam2, QStringLiteral("5"));
        QCOMPARE(b->sCaption(), QStringLiteral("x<-5"));
        QVERIFY(e.doc().bModified());
        QVERIFY(e.window.scene()->selector()->isVisible());
        BlockDialogs &dialogs = *e.window.blockDialogs();
        QCOMPARE(dialogs.lists().recentValues(), QStringList({"x", "5"}));
        // OK hid the dialog; it stays loaded with its values.
        QVERIFY(dialogs.actionDialog());
        QVERIFY(!dialogs.actionDialog()->isVisible());

        // The next action block opens with x and 5 already there; switching to the arithmetic page
        // with a click on its tab and choosing "*" gives a multiplication.
        QString shownName, shownValue;
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgAction>(w);
            QVERIFY(d);
            shownName = d->cboxVarName()->currentText();
            shownValue = d->txtVarValue()->text();
            // tabRect() is in the tab bar's own coordinates, which is why the bar and not the
            // dialog is the target of the click.
            QTest::mouseClick(d->TabStrip1(), Qt::LeftButton, {}, d->TabStrip1()->tabRect(1).center());
            QCOMPARE(d->page(), 2);
            QVERIFY(d->frame(2)->isVisible());
            QVERIFY(!d->frame(1)->isVisible());
            // Set explicitly, so the typing starts at the first operand wherever the click on the
            // tab left the focus.
            d->cboxOperand1()->setFocus();
            EditorWindow::type(d, QStringLiteral("a"));
            EditorWindow::key(d, Qt::Key_Tab);
            QCOMPARE(EditorWindow::focusIn(d), d->cboxOperation());
            chooseWithKeys(d->cboxOperation(), QStringLiteral("*"));
            EditorWindow::key(d, Qt::Key_Tab);
            EditorWindow::type(d, QStringLiteral("b"));
            EditorWindow::key(d, Qt::Key_Tab);
            EditorWindow::type(d, QStringLiteral("c"));
            clickOk(d);
        });
        e.place("ACTION", QPoint(200, 200));
        QCOMPARE(shownName, QStringLiteral("x"));
        QCOMPARE(shownValue, QStringLiteral("5"));
        // The result is the third parameter although the caption shows it first: a, b, c with
        // MULTIPLY reads "c <- a * b". The operator is not stored as text, it is in the action
        // code.
        cBlock *m = e.doc().theBlockCollection.item(2);
        QCOMPARE(m->zAction, QStringLiteral("MULTIPLY"));
        QCOMPARE(m->zParam1, QStringLiteral("a"));
        QCOMPARE(m->zParam2, QStringLiteral("b"));
        QCOMPARE(m->zParam3, QStringLiteral("c"));
        QCOMPARE(m->sCaption(), QStringLiteral("c <- a * b"));
        // Each text once, in the order first confirmed.
        QCOMPARE(dialogs.lists().recentValues(), QStringList({"x", "5", "a", "b", "c"}));
        // The dialog remembers its page.
        QCOMPARE(dialogs.actionDialog()->page(), 2);
    }

    // Two steps are told apart here: a placement together with its dialog, and a later edit.
    // Undoing the first must take the block away entirely, while undoing the second must leave the
    // block with its former value and caption.
    void dialogOkIsOneUndoStep()
    {
        EditorWindow e;
        EditorWindow::onNextModal([&](QWidget *w) {
            EditorWindow::type(w, QStringLiteral("x"));
            EditorWindow::key(w, Qt::Key_Tab);
            EditorWindow::type(w, QStringLiteral("5"));
            EditorWindow::key(w, Qt::Key_Return);
        });
        e.place("ACTION", QPoint(200, 100));
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        // The placement and what the dialog wrote go back together, and come again together.
        e.doc().undo();
        // A count of 1 here would mean that placing and filling had been recorded separately,
        // leaving a block without its definition after one undo.
        QCOMPARE(e.doc().theBlockCollection.Count(), 0);
        e.doc().redo();
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        QCOMPARE(e.doc().theBlockCollection.item(1)->sCaption(), QStringLiteral("x<-5"));

        // An edit confirmed with OK is one step of its own.
        e.select(e.doc().theBlockCollection.item(1));
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgAction>(w);
            QVERIFY(d);
            // The dialog opens filled with the block's "5", so the field is emptied before typing.
            // The new value has to be exactly "7".
            d->txtVarValue()->clear();
            d->txtVarValue()->setFocus();
            EditorWindow::type(d, QStringLiteral("7"));
            clickOk(d);
        });
        e.doubleClick(e.doc().theBlockCollection.item(1));
        QCOMPARE(e.doc().theBlockCollection.item(1)->zParam2, QStringLiteral("7"));
        e.doc().undo();
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        // The block is fetched from the collection again after each undo or redo, so the test
        // holds no pointer across a step that may rebuild the blocks.
        QCOMPARE(e.doc().theBlockCollection.item(1)->zParam2, QStringLiteral("5"));
        QCOMPARE(e.doc().theBlockCollection.item(1)->sCaption(), QStringLiteral("x<-5"));
    }

    // The page is the dialog's own number, 2 for arithmetic and 3 for strings. "*" has no row
    // because the placement test above already covers it.
    void stringPageAndOperators_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::newRow("+") << 2 << "+" << "ADD" << "r <- p + q";
        QTest::newRow("-") << 2 << "-" << "SUBTRACT" << "r <- p - q";
        QTest::newRow("/") << 2 << "/" << "DIVIDE" << "r <- p / q";
        QTest::newRow("&") << 3 << "&" << "JOIN" << "r <- p & q";
        QTest::newRow("COMP") << 3 << "COMP" << "COMP" << "r <- p COMP q";
    }

    // Fills a whole page with the keyboard alone and so checks the tab order of both: first
    // operand, operator, second operand, result, OK.
    void stringPageAndOperators()
    {
        QFETCH(int, page);
        QFETCH(QString, op);
        QFETCH(QString, action);
        QFETCH(QString, caption);
        EditorWindow e;
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgAction>(w);
            QVERIFY(d);
            // Page 2 is tab 1 and page 3 is tab 2, hence the minus one.
            QTest::mouseClick(d->TabStrip1(), Qt::LeftButton, {}, d->TabStrip1()->tabRect(page - 1).center());
            // The first field of the page shown takes the keys.
            QComboBox *first = page == 2 ? d->cboxOperand1() : d->cboxString1();
            first->setFocus();
            EditorWindow::type(d, QStringLiteral("p"));
            EditorWindow::key(d, Qt::Key_Tab);
            // The two pages have separate operator lists, so the list must match the page. For
            // "COMP" that is one Down key from "&", for "/" three from "+".
            chooseWithKeys(page == 2 ? d->cboxOperation() : d->cboxStringOperation(), op);
            EditorWindow::key(d, Qt::Key_Tab);
            EditorWindow::type(d, QStringLiteral("q"));
            EditorWindow::key(d, Qt::Key_Tab);
            EditorWindow::type(d, QStringLiteral("r"));
            EditorWindow::key(d, Qt::Key_Tab);
            // OK comes right after the result field in the tab order. Space then presses it as the
            // focused button, a different way in than Enter from a field.
            QCOMPARE(EditorWindow::focusIn(d), d->cmdOK());
            EditorWindow::key(d, Qt::Key_Space);
        });
        e.place("ACTION", QPoint(200, 100));
        cBlock *b = e.doc().theBlockCollection.item(1);
        QVERIFY(b);
        QCOMPARE(b->zAction, action);
        QCOMPARE(b->sCaption(), caption);
    }

    void conditionDialog()
    {
        EditorWindow e;
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgIf>(w);
            QVERIFY(d);
            QCOMPARE(EditorWindow::focusIn(d), d->cboxOperand1());
            EditorWindow::type(d, QStringLiteral("n"));
            EditorWindow::key(d, Qt::Key_Tab);
            // "<>" is the last of six entries, five Down keys from "=". It is stored as the code
            // IF_DIFFERENT and turned back into the sign only for the caption.
            chooseWithKeys(d->cboxOperation(), QStringLiteral("<>"));
            EditorWindow::key(d, Qt::Key_Tab);
            EditorWindow::type(d, QStringLiteral("0"));
            // The Enter key of the keypad has a key code of its own, apart from Key_Return, and
            // must confirm the dialog too.
            EditorWindow::key(d, Qt::Key_Enter);
        });
        e.place("JUNCTION", QPoint(200, 100));
        cBlock *b = e.doc().theBlockCollection.item(1);
        QVERIFY(b);
        QCOMPARE(b->zAction, QStringLiteral("IF_DIFFERENT"));
        QCOMPARE(b->sCaption(), QStringLiteral("n <> 0"));
        // Decision operands do not join the recent values.
        QVERIFY(e.window.blockDialogs()->lists().recentValues().isEmpty());
    }

    // One window serves all three kinds, and the order counts: the input block puts "n" on the
    // recent list, the output dialog must then offer just that, and the function blocks must add
    // nothing to it.
    void inputOutputAndFunctionDialogs()
    {
        EditorWindow e;
        BlockDialogs &dialogs = *e.window.blockDialogs();
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgInput>(w);
            QVERIFY(d);
            QCOMPARE(EditorWindow::focusIn(d), d->txtText());
            EditorWindow::type(d, QStringLiteral("Δώσε n"));
            EditorWindow::key(d, Qt::Key_Tab);
            EditorWindow::type(d, QStringLiteral("n"));
            EditorWindow::key(d, Qt::Key_Return);
        });
        e.place("INPUT", QPoint(200, 50));
        cBlock *in = e.doc().theBlockCollection.item(1);
        QCOMPARE(in->zAction, QStringLiteral("INPUT"));
        QCOMPARE(in->sCaption(), QStringLiteral("\"Δώσε n\", n"));
        QCOMPARE(in->sCaptionUp(), QStringLiteral("Διάβασε"));

        // The output dialog offers the recent values in its combo box.
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgOutput>(w);
            QVERIFY(d);
            // The prompt "Δώσε n" is not offered, only the variable: of the two texts confirmed in
            // the input dialog a single one joined the list.
            QCOMPARE(d->cboxVarName()->count(), 1);
            QCOMPARE(d->cboxVarName()->itemText(0), QStringLiteral("n"));
            EditorWindow::type(d, QStringLiteral("Hello"));
            clickOk(d);
        });
        e.place("OUTPUT", QPoint(200, 150));
        cBlock *out = e.doc().theBlockCollection.item(2);
        QCOMPARE(out->zAction, QStringLiteral("OUTPUT"));
        // No variable was chosen, so the caption is the quoted text alone, without the comma that
        // follows it in the input block's caption.
        QCOMPARE(out->sCaption(), QStringLiteral("\"Hello\""));

        // Function names: built-ins first, a confirmed name once at the end.
        for (int round = 0; round < 2; ++round) {
            QStringList offered;
            EditorWindow::onNextModal([&](QWidget *w) {
                auto *d = as<frmDlgFunction>(w);
                QVERIFY(d);
                for (int i = 0; i < d->cboxFunctionName()->count(); ++i)
                    offered << d->cboxFunctionName()->itemText(i);
                // In the second round the dialog is still loaded with the values confirmed in the
                // first, so each field is emptied before typing, or the new text would not stand
                // alone.
                d->cboxFunctionName()->setEditText(QString());
                EditorWindow::type(d, QStringLiteral("fact"));
                EditorWindow::key(d, Qt::Key_Tab);
                d->cboxParam1()->setEditText(QString());
                EditorWindow::type(d, QStringLiteral("n"));
                EditorWindow::key(d, Qt::Key_Tab);
                d->cboxResult()->setEditText(QString());
                EditorWindow::type(d, QStringLiteral("f"));
                EditorWindow::key(d, Qt::Key_Return);
            });
            // The kind is chosen directly and the click below does the placing. The second round
            // clicks 60 pixels further down, at 310 instead of 250, to have a spot of its own.
            e.window.choosePendingKind(QStringLiteral("FUNCTION")); // its button is hidden
            e.click(QPoint(200, 250 + 60 * round));
            const QStringList builtIns = {"Fix", "FileDialog", "Clear", "ExtractFileName"};
            // The names are gathered before anything is typed, so round 0 sees the four built-ins
            // and round 1 sees "fact" after them. Confirming "fact" again in round 1 must not add
            // it twice, which the check after the loop shows.
            QCOMPARE(offered, round == 0 ? builtIns : builtIns + QStringList{"fact"});
        }
        QCOMPARE(dialogs.lists().functionNames(), QStringList({"Fix", "FileDialog", "Clear", "ExtractFileName", "fact"}));
        // The input and output blocks are items 1 and 2, so item 3 is the function block of round
        // 0.
        cBlock *f = e.doc().theBlockCollection.item(3);
        QCOMPARE(f->zAction, QStringLiteral("FUNCTION"));
        QCOMPARE(f->sCaption(), QStringLiteral("f <- fact(n)"));
        // Only the function name goes to a recent list.
        QCOMPARE(dialogs.lists().recentValues(), QStringList({"n"}));
    }

    // Both ways of leaving without OK are covered, with dialogs whose first field is a line edit
    // and others where it is a combo box.
    void closingWithoutOkLeavesNoBlockAndUnloads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("escape");
        QTest::newRow("output, close box") << "OUTPUT" << false;
        QTest::newRow("output, Escape") << "OUTPUT" << true;
        QTest::newRow("action, Escape") << "ACTION" << true;
        QTest::newRow("decision, close box") << "JUNCTION" << false;
    }

    // Places the same kind three times: confirmed, abandoned, and opened once more. OK only hides
    // a dialog, so the second showing still has its text, while closing without OK unloads it, so
    // the third starts empty.
    void closingWithoutOkLeavesNoBlockAndUnloads()
    {
        QFETCH(QString, kind);
        QFETCH(bool, escape);
        EditorWindow e;
        // Works for each kind in the table because the typing goes to the first field, which has
        // the focus when the dialog opens, and OK is reached through the base class.
        auto fillFirstAndOk = [](QWidget *w) {
            EditorWindow::type(w, QStringLiteral("kept"));
            QTest::mouseClick(static_cast<BlockDialog *>(w)->cmdOK(), Qt::LeftButton);
        };
        EditorWindow::onNextModal(fillFirstAndOk);
        // The byte array from toLatin1() is a temporary that lives until the end of this
        // statement, long enough for the whole placement, dialog included.
        e.place(kind.toLatin1().constData(), QPoint(200, 50));
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);

        // Shown again it still holds the text; closed without OK it leaves no block.
        QString shown;
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = static_cast<BlockDialog *>(w);
            QWidget *first = d->firstField();
            // A first field that is not a line edit is taken to be a combo box without a further
            // check. A dialog kind with another sort of first field needs its own branch here
            // before it joins the table.
            shown = qobject_cast<QLineEdit *>(first) ? static_cast<QLineEdit *>(first)->text()
                                                     : static_cast<QComboBox *>(first)->currentText();
            EditorWindow::type(d, QStringLiteral("dropped"));
            if (escape)
                EditorWindow::key(d, Qt::Key_Escape);
            else
                d->close();
        });
        e.place(kind.toLatin1().constData(), QPoint(200, 150));
        QCOMPARE(shown, QStringLiteral("kept"));
        // Still the one confirmed block: the block of the abandoned placement is gone, and nothing
        // is left selected in its place.
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        QCOMPARE(e.doc().iSelected(), -1);
        // The prefix is exactly 30 characters long, 26 up to the colon and four blanks, so only
        // the kind of the last log line is compared and not the object named after it.
        QCOMPARE(e.lastLog().left(30), QStringLiteral("Προσθήκη του αντικειμένου:    "));

        // It was unloaded: the next one starts empty.
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = static_cast<BlockDialog *>(w);
            QWidget *first = d->firstField();
            shown = qobject_cast<QLineEdit *>(first) ? static_cast<QLineEdit *>(first)->text()
                                                     : static_cast<QComboBox *>(first)->currentText();
            d->close();
        });
        e.place(kind.toLatin1().constData(), QPoint(200, 250));
        QCOMPARE(shown, QString());
    }

    // Checks the rules of the recent list first: empty texts and exact repeats are dropped, so
    // "a", "", "a", "A" leave two entries. Those two then serve to show that filling a combo box
    // does not wipe a text typed into it.
    void typedTextNotInListIsKeptWhenShownAgain()
    {
        EditorWindow e;
        BlockDialogs &dialogs = *e.window.blockDialogs();
        dialogs.lists().addRecentVarVal(QStringLiteral("a"));
        dialogs.lists().addRecentVarVal(QStringLiteral(""));
        dialogs.lists().addRecentVarVal(QStringLiteral("a"));
        dialogs.lists().addRecentVarVal(QStringLiteral("A")); // case counts
        QCOMPARE(dialogs.lists().recentValues(), QStringList({"a", "A"}));
        frmDlgAction &d = dialogs.loadAction();
        // Typed before the dialog is shown and not among the recent values, so it could be lost
        // when the list is filled on showing.
        d.cboxResult()->setEditText(QStringLiteral("typed"));
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *a = as<frmDlgAction>(w);
            QVERIFY(a);
            QCOMPARE(a->cboxResult()->currentText(), QStringLiteral("typed"));
            // The combo box holds the two recent values, and the typed text has not become a third
            // entry.
            QCOMPARE(a->cboxResult()->count(), 2);
            a->close();
        });
        e.place("ACTION", QPoint(200, 50));
    }

    // Compares distances before and after growing each dialog by 100 by 40 pixels: OK keeps its
    // distance from the right and bottom edges, while the first field takes some of the added
    // width.
    void resizeKeepsOkAtItsCornerAndStretchesFields()
    {
        EditorWindow e;
        BlockDialogs &dialogs = *e.window.blockDialogs();
        for (BlockDialog *d : std::initializer_list<BlockDialog *>{&dialogs.loadInput(), &dialogs.loadFunction(),
                                                                   &dialogs.loadCondition(), &dialogs.loadAction()}) {
            d->show();
            // Shown without being modal, so the test goes on at once and has to wait for the
            // window before its geometry can be measured.
            QVERIFY(QTest::qWaitForWindowExposed(d));
            // geometry().right() is the last pixel inside the button, one less than x plus width.
            // The same offset is in both measurements, so it cancels out.
            const int right = d->width() - d->cmdOK()->geometry().right();
            const int bottom = d->height() - d->cmdOK()->geometry().bottom();
            const int fieldWidth = d->firstField()->width();
            d->resize(d->width() + 100, d->height() + 40);
            // The resize may reach the layout only through the event loop, so this comparison is
            // retried for a while. Once it holds the button has been moved, and the bottom
            // distance can be compared directly.
            QTRY_COMPARE(d->width() - d->cmdOK()->geometry().right(), right);
            QCOMPARE(d->height() - d->cmdOK()->geometry().bottom(), bottom);
            QVERIFY2(d->firstField()->width() > fieldWidth, qPrintable(d->objectName()));
            // Too small to lay out: nothing breaks.
            d->resize(20, 20);
            // Lets the tiny size be handled while the dialog is still visible, so the layout code
            // really runs for it before the dialog is hidden.
            QCoreApplication::processEvents();
            d->hide();
        }
        // The condition row: equal operands, the operator between them.
        frmDlgIf &c = dialogs.loadCondition();
        QCOMPARE(c.cboxOperand1()->width(), c.cboxOperand2()->width());
        // Strictly greater than the last pixel of the left neighbour means that the two do not
        // overlap.
        QVERIFY(c.cboxOperation()->x() > c.cboxOperand1()->geometry().right());
        QVERIFY(c.cboxOperand2()->x() > c.cboxOperation()->geometry().right());
    }

    // The parameters are joined with underscores, and some kinds add the action code at the end.
    // The column logBefore says whether the line is written before the dialog opens, as for ADD
    // and IF_LESS here, or only after it has closed.
    void editCommandLogLines_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<bool>("logBefore");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("start") << "START" << QStringList{"a,b", "", ""} << false << kEdit + "Αρχή a,b";
        QTest::newRow("definition") << "DEFINITION" << QStringList{"x", "5", ""} << false << kEdit + "Ενέργεια x_5";
        QTest::newRow("addition") << "ADD" << QStringList{"a", "b", "c"} << true << kEdit + "Ενέργεια a_b_c_ADD";
        QTest::newRow("join") << "JOIN" << QStringList{"a", "b", "c"} << false << kEdit + "Ενέργεια a_b_c_JOIN";
        QTest::newRow("input") << "INPUT" << QStringList{"Δώσε", "n", ""} << false << kEdit + "Διάβασε Δώσε_n";
        // The empty second parameter still gets its underscore, so the line ends in "Τέλος_".
        QTest::newRow("output") << "OUTPUT" << QStringList{"Τέλος", "", ""} << false << kEdit + "Γράψε Τέλος_";
        QTest::newRow("less") << "IF_LESS" << QStringList{"n", "1", ""} << true << kEdit + "Δομή επιλογής n_1_IF_LESS";
        QTest::newRow("function") << "FUNCTION" << QStringList{"fact", "n", "f"} << false
                                  << kEdit + "Συνάρτηση fact_n_f";
    }

    // Opens the edit command on a ready-made block and leaves by the close box, so the log line is
    // the only trace the command may leave: the block, the count and the changed flag must stay as
    // they were.
    void editCommandLogLines()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, params);
        QFETCH(bool, logBefore);
        QFETCH(QString, logLine);
        EditorWindow e;
        // Shape 0 is used for all rows, START and IF_LESS included, because the log line expected
        // depends on the action and not on the shape.
        cBlock *b = addBlock(e, 0, 100, 100, action, params[0], params[1], params[2]);
        e.select(b);
        QStringList logWhileShown;
        QString firstField;
        EditorWindow::onNextModal([&](QWidget *w) {
            // A copy taken while the dialog is open. Comparing it with the log after closing shows
            // when the line was written.
            logWhileShown = e.log();
            firstField = EditorWindow::focusIn(w)->objectName();
            // Closed with the close box: the block stays as it was, the log line is written all the same.
            w->close();
        });
        e.doubleClick(b);
        QCOMPARE(logWhileShown.contains(logLine), logBefore);
        // Whole lines are counted, so a line written both before and after the dialog would be
        // found twice and fail.
        QCOMPARE(e.log().count(logLine), 1);
        QCOMPARE(b->zAction, action);
        QCOMPARE(b->zParam1, params[0]);
        QVERIFY(!firstField.isEmpty());
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        // Meaningful because addBlock cleared the flag, so a true value here could come only from
        // the edit.
        QVERIFY(!e.doc().bModified());
        QVERIFY(e.window.scene()->selector()->isVisible());
    }

    // The reverse of the placement tests: a stored action code has to choose the right dialog,
    // page and operator entry, such as ADD giving page 2 and "+", and COMP giving page 3.
    void editFillsTheDialogAndUnloadsIt()
    {
        EditorWindow e;
        BlockDialogs &dialogs = *e.window.blockDialogs();
        cBlock *add = addBlock(e, 0, 100, 100, QStringLiteral("ADD"), "a", "b", "c");
        cBlock *less = addBlock(e, 92, 100, 200, QStringLiteral("IF_LESS"), "n", "1");
        cBlock *comp = addBlock(e, 0, 100, 300, QStringLiteral("COMP"), "s", "t", "u");
        e.select(add);
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgAction>(w);
            QVERIFY(d);
            QCOMPARE(d->page(), 2);
            QCOMPARE(EditorWindow::focusIn(d), d->cboxOperand1());
            QCOMPARE(d->cboxOperand1()->currentText(), QStringLiteral("a"));
            QCOMPARE(d->cboxOperation()->currentText(), QStringLiteral("+"));
            QCOMPARE(d->cboxOperand2()->currentText(), QStringLiteral("b"));
            QCOMPARE(d->cboxResult()->currentText(), QStringLiteral("c"));
            clickOk(d);
        });
        // Uses the edit button with the block selected beforehand. The other two edits in this
        // test start with a double click, so both ways to the command are taken.
        QTest::mouseClick(e.window.findChild<QPushButton *>(QStringLiteral("cmdEdit")), Qt::LeftButton);
        // After placing a block OK only hides the dialog and its values stay for the next one.
        // After an edit it must be gone, so that the edited block's values do not turn up in the
        // next new block.
        QVERIFY(!dialogs.actionDialog()); // the edit command unloads the dialog
        QVERIFY(e.doc().bModified());     // every OK is a change

        e.select(less);
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgIf>(w);
            QVERIFY(d);
            QCOMPARE(d->cboxOperation()->currentText(), QStringLiteral("<"));
            QCOMPARE(d->cboxOperand1()->currentText(), QStringLiteral("n"));
            w->close();
        });
        e.doubleClick(less);

        e.select(comp);
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgAction>(w);
            QVERIFY(d);
            QCOMPARE(d->page(), 3);
            QCOMPARE(d->cboxStringOperation()->currentText(), QStringLiteral("COMP"));
            w->close();
        });
        e.doubleClick(comp);
    }

    // Editing may change the kind of a block, not just its values: a definition confirmed on the
    // string page becomes a JOIN, with a new caption and a new width.
    void editTurnsDefinitionIntoJoinAndWidensIt()
    {
        EditorWindow e;
        cBlock *start = addBlock(e, 2, 100, 20, QStringLiteral("START"));
        cBlock *def = addBlock(e, 0, 100, 100, QStringLiteral("DEFINITION"), "x", "5");
        // Narrower than the 90 that addBlock gives, so the long caption has to force the block
        // wider.
        def->setShapeWidth(70);
        // Lines refer to blocks by their tag IDs, not by their positions in the collection.
        e.doc().theLineCollection.AddLine(start->TagID(), def->TagID(), QString());
        e.select(def);
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgAction>(w);
            QVERIFY(d);
            QCOMPARE(d->page(), 1);
            QCOMPARE(d->cboxVarName()->currentText(), QStringLiteral("x"));
            QCOMPARE(d->txtVarValue()->text(), QStringLiteral("5"));
            QTest::mouseClick(d->TabStrip1(), Qt::LeftButton, {}, d->TabStrip1()->tabRect(2).center());
            d->cboxString1()->setFocus();
            EditorWindow::type(d, QStringLiteral("\"a long greeting text\""));
            EditorWindow::key(d, Qt::Key_Tab);
            // The first Tab goes to the operator list and this one passes over it. The list keeps
            // its first entry "&", which is what makes the block a JOIN.
            EditorWindow::key(d, Qt::Key_Tab);
            EditorWindow::type(d, QStringLiteral("name"));
            EditorWindow::key(d, Qt::Key_Tab);
            EditorWindow::type(d, QStringLiteral("greeting"));
            EditorWindow::key(d, Qt::Key_Return);
        });
        e.doubleClick(def);
        QCOMPARE(def->zAction, QStringLiteral("JOIN"));
        QCOMPARE(def->sCaption(), QStringLiteral("greeting <- \"a long greeting text\" & name"));
        QVERIFY(def->shapeWidth() > 70);
        // The log line is chosen by the code the block had, with the parameters it has now.
        QCOMPARE(e.lastLog(), kEdit + QStringLiteral("Ενέργεια \"a long greeting text\"_name"));
    }

    // Covers an edit with nothing selected and three actions that have no dialog. Only a message
    // comes up in these cases, so no modal handler is queued.
    void editRefusals()
    {
        EditorWindow e;
        e.window.cmdEdit_Click();
        QCOMPARE(EditorWindow::takeMessages(), QStringLiteral("Δεν έχετε επιλέξει αντικείμενο!"));
        cBlock *stop = addBlock(e, 2, 100, 100, QStringLiteral("STOP"));
        cBlock *junction = addBlock(e, 3, 100, 200, QStringLiteral("INTERSECTION"));
        // An action without a rule of its own. STOP and INTERSECTION get a message that begins
        // with the code, while others fall to a general message that ends with it.
        cBlock *odd = addBlock(e, 0, 100, 300, QStringLiteral("PRINT"));
        const QList<QPair<cBlock *, QString>> cases = {
            {stop, QStringLiteral("STOP δεν μπορεί να τροποποιηθεί!")},
            {junction, QStringLiteral("INTERSECTION δεν μπορεί να τροποποιηθεί!")},
            {odd, QStringLiteral("Δεν επιτρέπεται η τροποποίηση ιδιοτήτων για αυτό το αντικείμενο: PRINT.")}};
        for (const auto &[block, message] : cases) {
            // No separate selection is needed: the double click selects the block itself, as the
            // visible selector below confirms even though the edit is refused.
            e.doubleClick(block);
            // Taking the messages also empties them, so each round compares just its own text.
            QCOMPARE(EditorWindow::takeMessages(), message);
            QVERIFY(e.window.scene()->selector()->isVisible());
        }
    }

    // Follows the line breaks both ways. The block holds CR LF, the text field holds plain LF, and
    // OK must write CR LF again, for the old break and for the newly typed one.
    void sqlBlockEditedOnItsHiddenPage()
    {
        EditorWindow e;
        cBlock *b = addBlock(e, 0, 100, 100, QStringLiteral("SQL"), "old.mdb", "SELECT a\r\nFROM t");
        e.select(b);
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgAction>(w);
            QVERIFY(d);
            QCOMPARE(d->page(), 4);
            QVERIFY(d->frame(4)->isVisible());
            QCOMPARE(d->cboxDatabase()->currentText(), QStringLiteral("old.mdb"));
            QCOMPARE(d->txtSQL()->toPlainText(), QStringLiteral("SELECT a\nFROM t"));
            d->txtSQL()->setFocus();
            d->txtSQL()->moveCursor(QTextCursor::End);
            // Sent to the text field itself. In the other dialogs' fields Return confirms, but
            // here it must stay in the text, or "WHERE x" would have nowhere to go.
            QTest::keyClick(d->txtSQL(), Qt::Key_Return); // a line break, not OK
            QTest::keyClicks(d->txtSQL(), QStringLiteral("WHERE x"));
            clickOk(d);
        });
        e.doubleClick(b);
        QCOMPARE(b->zAction, QStringLiteral("SQL"));
        QCOMPARE(b->zParam2, QStringLiteral("SELECT a\r\nFROM t\r\nWHERE x"));
        // Editing an SQL block writes no edit line at all, unlike the kinds in the log line table.
        QVERIFY(e.log().filter(kEdit).isEmpty());
    }

    void startDialogWritesOnlyStartBlocks()
    {
        EditorWindow e;
        cBlock *start = addBlock(e, 2, 100, 100, QStringLiteral("START"));
        e.select(start);
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgGeneral>(w);
            QVERIFY(d);
            QCOMPARE(EditorWindow::focusIn(d), d->txtLocalVars());
            EditorWindow::type(d, QStringLiteral("a,b"));
            EditorWindow::key(d, Qt::Key_Return);
        });
        e.doubleClick(start);
        QCOMPARE(start->zAction, QStringLiteral("START"));
        QCOMPARE(start->zParam1, QStringLiteral("a,b"));
        // The local variables are kept in the first parameter and shown in the log line, but the
        // caption stays the plain word.
        QCOMPARE(start->sCaption(), QStringLiteral("Αρχή"));
        QCOMPARE(e.lastLog(), kEdit + QStringLiteral("Αρχή a,b"));

        // Confirmed for another block, it writes nothing but still marks the chart changed.
        cBlock *def = addBlock(e, 0, 100, 200, QStringLiteral("DEFINITION"), "x", "5");
        e.select(def);
        // Loaded and shown by hand, since editing a definition would open the action dialog
        // instead. With show() the call returns at once, so the steps follow directly and need no
        // handler.
        frmDlgGeneral &g = e.window.blockDialogs()->loadStart();
        g.show();
        g.txtLocalVars()->setText(QStringLiteral("zz"));
        clickOk(&g);
        QCOMPARE(def->zParam1, QStringLiteral("x"));
        QCOMPARE(def->zAction, QStringLiteral("DEFINITION"));
        // addBlock cleared the flag after the first edit, so the change seen here comes from this
        // OK alone.
        QVERIFY(e.doc().bModified());
    }

    // Each text must come back character for character, including leading and trailing blanks, CR
    // LF inside a value, and the emoji, which takes two QChars.
    void hostileTextsSurviveSaveAndLoad_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("bar") << "a|b|";
        QTest::newRow("tab") << "a\tb";
        QTest::newRow("line break") << "first\r\nsecond";
        QTest::newRow("greek") << "Όνομα ΐΰ";
        QTest::newRow("outside the code page") << "naïve 漢字 😀";
        QTest::newRow("separator look-alike") << "5       \t <--SHAPES";
        QTest::newRow("comma and blanks") << " ,a, ";
    }

    // Sends one text through the dialog into both parameters of an output block, then through a
    // saved file and back.
    void hostileTextsSurviveSaveAndLoad()
    {
        QFETCH(QString, text);
        EditorWindow e;
        EditorWindow::onNextModal([&](QWidget *w) {
            auto *d = as<frmDlgOutput>(w);
            QVERIFY(d);
            // Typed where the keyboard can type it, set as a paste would otherwise.
            if (text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')))
                d->txtText()->setText(text);
            else
                EditorWindow::type(d, text);
            d->cboxVarName()->setEditText(text);
            clickOk(d);
        });
        e.place("OUTPUT", QPoint(200, 100));
        cBlock *b = e.doc().theBlockCollection.item(1);
        QVERIFY(b);
        // Compared before saving as well, so a text changed by the dialog is not mistaken for one
        // changed by the file.
        QCOMPARE(b->zParam1, text);
        QCOMPARE(b->zParam2, text);
        const QString path = m_tmp.filePath(QStringLiteral("hostile.brv"));
        QVERIFY(e.window.save_FILE(path));
        QVERIFY(e.window.load_FILE(path));
        // Loading replaces the chart's blocks, so the pointer from before must not be used again.
        // The count of 1 shows that the loaded block did not join the old one.
        b = e.doc().theBlockCollection.item(1);
        QVERIFY(b);
        QCOMPARE(e.doc().theBlockCollection.Count(), 1);
        QCOMPARE(b->zParam1, text);
        QCOMPARE(b->zParam2, text);
        QCOMPARE(b->zAction, QStringLiteral("OUTPUT"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestBlockDialogs)
#include "tst_blockdialogs.moc"
