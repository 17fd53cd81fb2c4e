// Τακτοποίηση: a table of charts (a chain, a decision, nested loops, a tangled chart) laid out
// by `brenvo --layout` keep every block's size, put no block over another, put a decision's
// branches side by side and run as before; in the editor's document the layout is one undo step
// and can move the selected blocks only.
#include "../common/editorwindow.h"
#include "../common/testchart.h"
#include "commands/layoutblocks.h"
#include "editor/selectionset.h"
#include "layout/chartlayout.h"
#include "editor/fonttextmeasurer.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/cline.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

namespace {

using testchart::B;
using testchart::fill;
using testchart::tag;

struct Case {
    const char *name;
    std::vector<B> blocks;
    const char *input;
    // Decisions whose branches both go forward: (decision, "Ναι" target, "Όχι" target).
    std::vector<std::array<int, 3>> sideBySide;
    // The main flow, which stands in one column.
    std::vector<int> column;
};

const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"chain",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "x", "5", "", 3},
          {3, "ADD", "x", "1", "x", 4},
          {4, "OUTPUT", "Αποτέλεσμα", "x", "", 5},
          {5, "STOP"}},
         "",
         {},
         {1, 2, 3, 4, 5}},
        {"decision joining below",
         {{1, "START", "", "", "", 2},
          {2, "INPUT", "Αριθμός;", "x", "", 3},
          {3, "IF_GREATER", "x", "0", "", 0, 4, 5},
          {4, "OUTPUT", "θετικός", "", "", 6},
          {5, "OUTPUT", "όχι θετικός", "", "", 6},
          {6, "INTERSECTION", "", "", "", 7},
          {7, "STOP"}},
         "-3\n",
         {{3, 4, 5}},
         {1, 2, 3}},
        {"nested loops",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "i", "1", "", 3},
          {3, "IF_LESS_EQUAL", "i", "3", "", 0, 4, 9},
          {4, "DEFINITION", "j", "1", "", 5},
          {5, "IF_LESS_EQUAL", "j", "i", "", 0, 6, 8},
          {6, "OUTPUT", "", "j", "", 7},
          {7, "ADD", "j", "1", "j", 5},
          {8, "ADD", "i", "1", "i", 3},
          {9, "STOP"}},
         "",
         {},
         {1, 2, 3, 9}},
        // Every block at one point and the lines crossing one another once they are pulled
        // apart in the order of their tags.
        {"crossing lines",
         {{1, "START", "", "", "", 5, 0, 0, 300, 0},
          {5, "INPUT", "", "a", "", 3, 0, 0, 0, 200},
          {3, "IF_LESS", "a", "10", "", 0, 2, 4, 300, 300},
          {2, "OUTPUT", "μικρό", "", "", 6, 0, 0, 300, 100},
          {4, "OUTPUT", "μεγάλο", "", "", 6, 0, 0, 0, 100},
          {6, "STOP", "", "", "", 0, 0, 0, 150, 150}},
         "12\n",
         {{3, 2, 4}},
         {1, 5, 3}},
    };
    return all;
}

struct Run {
    QByteArray out; // standard output, then standard error
    int status = -1;
};

Run run(const QString &program, const QStringList &args, const QByteArray &input = QByteArray())
{
    const testchart::Run r = testchart::runWith(program, args, input);
    return Run{(r.out + r.err).toUtf8(), r.status};
}

QRectF rectOf(const cBlock *b)
{
    return QRectF(b->shapeLeft(), b->shapeTop(), b->shapeWidth(), b->shapeHeight());
}

double centreX(const Document &doc, int n)
{
    return rectOf(doc.theBlockCollection.item(tag(n))).center().x();
}

} // namespace

class tst_Layout : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void oneUndoStep();
    void selectedOnly();
    void refusals();
    void editorMenu();
};

void tst_Layout::commandLine_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(cases().size()); ++i)
        QTest::newRow(cases()[size_t(i)].name) << i;
}

void tst_Layout::commandLine()
{
    QFETCH(int, index);
    const Case &c = cases()[size_t(index)];
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString chart = tmp.filePath(QStringLiteral("chart.brv"));
    const QString laid = tmp.filePath(QStringLiteral("laid.brv"));
    FontTextMeasurer measurer;
    {
        Document doc;
        doc.setMeasurer(&measurer);
        fill(doc, c.blocks);
        QVERIFY(ProjectFile::save_FILE(doc, chart));
        doc.setMeasurer(nullptr);
    }
    const Run layout = run(QStringLiteral(BRENVO), {QStringLiteral("--layout"), chart, laid});
    QVERIFY2(layout.status == 0, layout.out.constData());

    Document before;
    before.setMeasurer(&measurer);
    QVERIFY(ProjectFile::load_FILE(before, chart));
    Document after;
    after.setMeasurer(&measurer);
    QVERIFY(ProjectFile::load_FILE(after, laid));
    QCOMPARE(after.theBlockCollection.Count(), before.theBlockCollection.Count());
    QCOMPARE(after.theLineCollection.Count(), before.theLineCollection.Count());

    const int count = after.theBlockCollection.Count();
    for (int i = 1; i <= count; ++i) {
        const cBlock *b = after.theBlockCollection.item(i);
        const cBlock *old = before.theBlockCollection.item(b->TagID());
        QCOMPARE(b->shapeWidth(), old->shapeWidth());
        QCOMPARE(b->shapeHeight(), old->shapeHeight());
        QVERIFY(b->shapeLeft() >= 0 && b->shapeTop() >= 0);
        for (int j = i + 1; j <= count; ++j) {
            const cBlock *o = after.theBlockCollection.item(j);
            QVERIFY2(!rectOf(b).intersects(rectOf(o)), qPrintable(b->TagID() + QLatin1Char('/') + o->TagID()));
        }
    }
    // Below its start block: the flow runs down from the first block.
    const float startTop = after.theBlockCollection.item(tag(1))->shapeTop();
    for (int i = 1; i <= count; ++i)
        QVERIFY(after.theBlockCollection.item(i)->shapeTop() >= startTop);
    // A decision's "Όχι" branch left of its "Ναι" branch, both on one row below it.
    for (const auto &d : c.sideBySide) {
        QVERIFY(centreX(after, d[2]) < centreX(after, d[1]));
        const cBlock *yes = after.theBlockCollection.item(tag(d[1]));
        const cBlock *no = after.theBlockCollection.item(tag(d[2]));
        QCOMPARE(rectOf(yes).center().y(), rectOf(no).center().y());
        QVERIFY(yes->shapeTop() > after.theBlockCollection.item(tag(d[0]))->shapeTop());
    }
    // (Blocks stand on whole pixels: an odd width puts the centre half a pixel off.)
    for (int n : c.column)
        QVERIFY2(qAbs(centreX(after, n) - centreX(after, c.column.front())) <= 0.5, qPrintable(tag(n)));

    const Run was = run(QStringLiteral(BRENVO_RUN), {chart}, c.input);
    const Run is = run(QStringLiteral(BRENVO_RUN), {laid}, c.input);
    QCOMPARE(was.status, 0);
    QCOMPARE(is.out, was.out);
    QCOMPARE(is.status, was.status);
    before.setMeasurer(nullptr);
    after.setMeasurer(nullptr);
}

// The layout is one step: undo puts every block back where it stood, redo where the layout put it.
void tst_Layout::oneUndoStep()
{
    FontTextMeasurer measurer;
    Document doc;
    doc.setMeasurer(&measurer);
    fill(doc, cases()[3].blocks);
    auto positions = [&doc] {
        QList<QPointF> at;
        for (int i = 1; i <= doc.theBlockCollection.Count(); ++i)
            at << QPointF(doc.theBlockCollection.item(i)->shapeLeft(), doc.theBlockCollection.item(i)->shapeTop());
        return at;
    };
    const QList<QPointF> was = positions();
    QVERIFY(doc.apply(std::make_unique<LayoutBlocks>()));
    const QList<QPointF> laid = positions();
    QVERIFY(laid != was);
    // A second layout finds nothing to move and records nothing.
    QVERIFY(!doc.apply(std::make_unique<LayoutBlocks>()));
    doc.undo();
    QCOMPARE(positions(), was);
    QVERIFY(!doc.canUndo());
    doc.redo();
    QCOMPARE(positions(), laid);
    doc.setMeasurer(nullptr);
}

// Only the blocks asked for move; they stay at their corner, laid out among themselves.
void tst_Layout::selectedOnly()
{
    FontTextMeasurer measurer;
    Document doc;
    doc.setMeasurer(&measurer);
    fill(doc, {{1, "START", "", "", "", 2, 0, 0, 500, 500},
               {2, "DEFINITION", "x", "1", "", 3, 0, 0, 100, 100},
               {3, "OUTPUT", "", "x", "", 4, 0, 0, 105, 105},
               {4, "STOP", "", "", "", 0, 0, 0, 800, 20}});
    QVERIFY(doc.apply(std::make_unique<LayoutBlocks>(QStringList{tag(2), tag(3)})));
    const cBlock *start = doc.theBlockCollection.item(tag(1));
    const cBlock *stop = doc.theBlockCollection.item(tag(4));
    QCOMPARE(QPointF(start->shapeLeft(), start->shapeTop()), QPointF(500, 500));
    QCOMPARE(QPointF(stop->shapeLeft(), stop->shapeTop()), QPointF(800, 20));
    const QRectF a = rectOf(doc.theBlockCollection.item(tag(2)));
    const QRectF b = rectOf(doc.theBlockCollection.item(tag(3)));
    QVERIFY(!a.intersects(b));
    QCOMPARE(a.center().x(), b.center().x());
    QVERIFY(a.top() < b.top());
    QVERIFY(a.left() >= 100 && a.top() >= 100 && a.left() < 110 && a.top() < 110);
    doc.setMeasurer(nullptr);
}

// Writing over the chart itself is refused, however the path is spelt, and nothing is written.
void tst_Layout::refusals()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString chart = tmp.filePath(QStringLiteral("c.brv"));
    {
        Document doc;
        doc.setLoadGUI(false);
        fill(doc, cases()[0].blocks);
        QVERIFY(ProjectFile::save_FILE(doc, chart));
    }
    QFile f(chart);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("sub")));
    const QString samePath = tmp.filePath(QStringLiteral("sub/../c.brv"));
    QCOMPARE(run(QStringLiteral(BRENVO), {QStringLiteral("--layout"), chart, samePath}).status, 2);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
    f.close();
    // A missing chart, a folder as the output.
    QCOMPARE(run(QStringLiteral(BRENVO), {QStringLiteral("--layout"), tmp.filePath(QStringLiteral("none.brv")),
                                          tmp.filePath(QStringLiteral("x.brv"))}).status, 2);
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("x.brv"))));
    QCOMPARE(run(QStringLiteral(BRENVO), {QStringLiteral("--layout"), chart, tmp.filePath(QStringLiteral("sub"))}).status, 2);
    QCOMPARE(run(QStringLiteral(BRENVO), {QStringLiteral("--layout"), chart}).status, 2);

    // A chart too large to lay out while the editor waits: refused with a message, nothing moved.
    Document big;
    std::vector<B> chain;
    for (int i = 1; i <= ChartLayout::kMaxBlocks + 1; ++i)
        chain.push_back(B{i, "DEFINITION", "x", "1", "", i + 1 <= ChartLayout::kMaxBlocks + 1 ? i + 1 : 0});
    fill(big, chain, false);
    QString said;
    connect(&big, &Document::messageRaised, this, [&said](const QString &text) { said = text; });
    QVERIFY(!big.apply(std::make_unique<LayoutBlocks>()));
    QVERIFY(said.contains(QStringLiteral("πάρα πολλά")));
    QCOMPARE(big.theBlockCollection.item(tag(7))->shapeTop(), 0.0f);
}

// In the editor: Ctrl+Shift+L lays out the whole chart as one step; with blocks selected
// together (Ctrl+click) only those.
void tst_Layout::editorMenu()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString chart = tmp.filePath(QStringLiteral("c.brv"));
    {
        FontTextMeasurer measurer;
        Document doc;
        doc.setMeasurer(&measurer);
        fill(doc, cases()[3].blocks);
        QVERIFY(ProjectFile::save_FILE(doc, chart));
        doc.setMeasurer(nullptr);
    }
    EditorWindow w;
    QVERIFY(w.window.load_FILE(chart));
    QAction *layout = w.window.findChild<QAction *>(QStringLiteral("mnuLayout"));
    QVERIFY(layout);
    QCOMPARE(layout->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    const Block_Collection &blocks = w.doc().theBlockCollection;
    auto at = [&blocks](int n) {
        const cBlock *b = blocks.item(tag(n));
        return QPointF(b->shapeLeft(), b->shapeTop());
    };
    QTest::keyClick(&w.window, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.doc().history().undoText(), QStringLiteral("Τακτοποίηση διαγράμματος"));
    for (int i = 1; i <= blocks.Count(); ++i)
        for (int j = i + 1; j <= blocks.Count(); ++j)
            QVERIFY(!rectOf(blocks.item(i)).intersects(rectOf(blocks.item(j))));
    w.doc().undo();
    QCOMPARE(at(1), QPointF(300, 0));
    QCOMPARE(at(6), QPointF(150, 150));

    // Two blocks selected together: the others stay where they are.
    const QPointF start = at(1);
    w.select(blocks.item(tag(2)));
    QTest::mouseClick(w.canvas(), Qt::LeftButton, Qt::ControlModifier, EditorWindow::middleOf(blocks.item(tag(4))));
    QCOMPARE(w.window.selection()->count(), 2);
    layout->trigger();
    QCOMPARE(at(1), start);
    QCOMPARE(at(6), QPointF(150, 150));
    QVERIFY(!rectOf(blocks.item(tag(2))).intersects(rectOf(blocks.item(tag(4)))));
}

QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
