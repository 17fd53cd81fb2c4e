// The step history under the engine: every step of a run with recursive calls taken back
// gives exactly the state before it (variables, the whole stack, the chart and its file), the
// store finds its names again after variables were taken back, and the budget holds.
#include "recordinghost.h"

#include "engine/chunkring.h"
#include "engine/engine.h"
#include "engine/stephistory.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <deque>

using namespace brenvo;

namespace {

struct B {
    const char *action;
    QString p1 = QString();
    QString p2 = QString();
    QString p3 = QString();
};

void writeChart(const QString &path, const QList<B> &blocks, const QList<std::pair<int, int>> &lines,
                const QList<QString> &captions = {})
{
    Document d;
    d.setLoadGUI(false);
    for (int i = 0; i < blocks.size(); ++i) {
        cBlock *b = d.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(i + 1), 100, 50.0f * i);
        b->zAction = QString::fromLatin1(blocks[i].action);
        b->zParam1 = blocks[i].p1;
        b->zParam2 = blocks[i].p2;
        b->zParam3 = blocks[i].p3;
    }
    for (int i = 0; i < lines.size(); ++i)
        d.theLineCollection.AddLine(QStringLiteral("id%1").arg(lines[i].first), QStringLiteral("id%1").arg(lines[i].second),
                                    i < captions.size() ? captions[i] : QString());
    QVERIFY(ProjectFile::save_FILE(d, path));
}

struct Rig {
    QTemporaryDir dir;
    Document doc;
    RecordingHost host;
    Engine engine{doc, host};
    StepHistory history;

    // With the canvas on (the editor's case), every block has a canvas element and steps name
    // it; with it off, steps name their block by tag.
    explicit Rig(bool canvas = false)
    {
        doc.setLoadGUI(canvas);
        engine.setHistory(&history);
    }
    ~Rig() { engine.setHistory(nullptr); }

    // The whole state a step back must restore.
    QString state() const
    {
        QStringList parts;
        const VariableStore &s = engine.store();
        for (int r = 1; r <= s.count(); ++r)
            parts << s.name(r) + QLatin1Char('=') + s.value(r);
        const ValueStack &st = engine.stack();
        for (int r = 0; r < ValueStack::kRows; ++r)
            parts << st.value(r);
        parts << QString::number(st.SP()) << QString::number(st.markRow());
        parts << (engine.currentBlock() ? engine.currentBlock()->TagID() : QStringLiteral("-"));
        parts << doc.sCurrentFile() << doc.sBaseFolder() << doc.windowCaption() << ProjectFile::serialize(doc);
        return parts.join(QLatin1Char('\n'));
    }
};

} // namespace

class tst_StepHistory : public QObject
{
    Q_OBJECT
    static void canvasColumn()
    {
        QTest::addColumn<bool>("canvas");
        QTest::newRow("without canvas") << false;
        QTest::newRow("with canvas") << true;
    }

private slots:
    // main: Param = 0, n = 3, r = down(n), print r. down: local n, n = Param; n > 0: m = n - 1,
    // r2 = down(m), RETURN = r2 + 1; else RETURN = 0.
    void everyStepTakenBackExactly_data() { canvasColumn(); }
    void everyStepTakenBackExactly()
    {
        QFETCH(bool, canvas);
        Rig rig(canvas);
        const QString main = rig.dir.filePath(QStringLiteral("main.brv"));
        writeChart(main,
                   {{"START"},
                    {"DEFINITION", QStringLiteral("Param"), QStringLiteral("0")},
                    {"DEFINITION", QStringLiteral("n"), QStringLiteral("3")},
                    {"FUNCTION", QStringLiteral("down"), QStringLiteral("n"), QStringLiteral("r")},
                    {"OUTPUT", QStringLiteral("r"), QStringLiteral("r")},
                    {"STOP"}},
                   {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
        writeChart(rig.dir.filePath(QStringLiteral("down.brv")),
                   {{"START", QStringLiteral("n")},
                    {"DEFINITION", QStringLiteral("n"), QStringLiteral("Param")},
                    {"IF_GREATER", QStringLiteral("n"), QStringLiteral("0")},
                    {"SUBTRACT", QStringLiteral("n"), QStringLiteral("1"), QStringLiteral("m")},
                    {"FUNCTION", QStringLiteral("down"), QStringLiteral("m"), QStringLiteral("r2")},
                    {"ADD", QStringLiteral("r2"), QStringLiteral("1"), QStringLiteral("RETURN")},
                    {"STOP"},
                    {"DEFINITION", QStringLiteral("RETURN"), QStringLiteral("0")}},
                   {{1, 2}, {2, 3}, {3, 4}, {3, 8}, {4, 5}, {5, 6}, {6, 7}, {8, 7}},
                   {QString(), QString(), QStringLiteral("Ναι"), QStringLiteral("Όχι")});
        QVERIFY(ProjectFile::load_FILE(rig.doc, main));
        rig.engine.startRun();
        QStringList before;
        while (rig.engine.isRunActive()
               && !(rig.engine.currentBlock()->zAction == QLatin1String("OUTPUT"))) {
            before << rig.state();
            rig.engine.step();
        }
        QVERIFY(rig.engine.isRunActive());
        QCOMPARE(rig.engine.store().getVar(QStringLiteral("r")), QStringLiteral("3"));
        QCOMPARE(rig.history.stepCount(), size_t(before.size()));
        for (int i = int(before.size()) - 1; i >= 0; --i) {
            QVERIFY(rig.engine.canStepBack());
            QVERIFY(rig.engine.stepBack());
            QCOMPARE(rig.state(), before.at(i));
        }
        QVERIFY(!rig.engine.canStepBack());
        QCOMPARE(rig.history.bytes(), size_t(0));
        // Forward again: the same run.
        while (rig.engine.isRunActive() && rig.engine.currentBlock()->zAction != QLatin1String("OUTPUT"))
            rig.engine.step();
        QCOMPARE(rig.engine.store().getVar(QStringLiteral("r")), QStringLiteral("3"));
    }

    // Texts grown in place by appending to their own variable (a copy of one beside them, a
    // text appended to itself, a counter turned text) come back exactly, step by step.
    void appendsTakenBackExactly()
    {
        Rig rig;
        const QString path = rig.dir.filePath(QStringLiteral("append.brv"));
        writeChart(path,
                   {{"START"},
                    {"DEFINITION", QStringLiteral("s"), QStringLiteral("ab")},
                    {"DEFINITION", QStringLiteral("t"), QStringLiteral("s")},
                    {"DEFINITION", QStringLiteral("i"), QStringLiteral("0")},
                    {"JOIN", QStringLiteral("s"), QStringLiteral("c"), QStringLiteral("s")},
                    {"JOIN", QStringLiteral("s"), QStringLiteral("s"), QStringLiteral("s")},
                    {"ADD", QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i")},
                    {"JOIN", QStringLiteral("i"), QStringLiteral("t"), QStringLiteral("i")},
                    {"IF_LESS", QStringLiteral("i"), QStringLiteral("0")},
                    {"STOP"}},
                   {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {9, 4}},
                   {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                    QStringLiteral("Όχι"), QStringLiteral("Ναι")});
        QVERIFY(ProjectFile::load_FILE(rig.doc, path));
        rig.engine.startRun();
        QStringList before;
        for (int k = 0; k < 8; ++k) {
            before << rig.state();
            rig.engine.step();
        }
        QCOMPARE(rig.engine.store().getVar(QStringLiteral("s")), QStringLiteral("abcabc"));
        QCOMPARE(rig.engine.store().getVar(QStringLiteral("t")), QStringLiteral("ab"));
        QCOMPARE(rig.engine.store().getVar(QStringLiteral("i")), QStringLiteral("1ab"));
        for (int i = int(before.size()) - 1; i >= 0; --i) {
            QVERIFY(rig.engine.stepBack());
            QCOMPARE(rig.state(), before.at(i));
        }
    }

    // A variable taken back is gone from the name index too: a later write under the same name
    // in other letter case creates it afresh.
    void variableTakenBackIsForgottenByName()
    {
        Rig rig;
        const QString path = rig.dir.filePath(QStringLiteral("v.brv"));
        writeChart(path,
                   {{"START"},
                    {"DEFINITION", QStringLiteral("Ab"), QStringLiteral("1")},
                    {"DEFINITION", QStringLiteral("aB"), QStringLiteral("2")},
                    {"STOP"}},
                   {{1, 2}, {2, 3}, {3, 4}});
        QVERIFY(ProjectFile::load_FILE(rig.doc, path));
        rig.engine.startRun();
        rig.engine.step();
        rig.engine.step();
        QCOMPARE(rig.engine.store().count(), 1);
        QVERIFY(rig.engine.stepBack());
        QCOMPARE(rig.engine.store().count(), 0);
        QCOMPARE(rig.engine.store().findVarRow(QStringLiteral("ab")), -1);
        QCOMPARE(rig.engine.currentBlock()->TagID(), QStringLiteral("id2"));
        rig.doc.theBlockCollection.item(QStringLiteral("id2"))->zParam1 = QStringLiteral("aB");
        rig.engine.invalidateCaches();
        rig.engine.step();
        rig.engine.step();
        QCOMPARE(rig.engine.store().count(), 1);
        QCOMPARE(rig.engine.store().name(1), QStringLiteral("aB"));
        QCOMPARE(rig.engine.store().value(1), QStringLiteral("2"));
    }

    // The budget holds after every step; the oldest steps go first, the newest stay exact.
    void budgetKeepsNewestSteps_data() { canvasColumn(); }
    void budgetKeepsNewestSteps()
    {
        QFETCH(bool, canvas);
        Rig rig(canvas);
        const QString path = rig.dir.filePath(QStringLiteral("loop.brv"));
        writeChart(path,
                   {{"START"},
                    {"DEFINITION", QStringLiteral("i"), QStringLiteral("0")},
                    {"ADD", QStringLiteral("i"), QStringLiteral("1"), QStringLiteral("i")},
                    {"JOIN", QStringLiteral("s"), QStringLiteral("i"), QStringLiteral("s")}},
                   {{1, 2}, {2, 3}, {3, 4}, {4, 3}});
        QVERIFY(ProjectFile::load_FILE(rig.doc, path));
        rig.history.setBudget(16 * 1024);
        rig.engine.startRun();
        for (int k = 0; k < 2000; ++k) {
            rig.engine.step();
            QVERIFY(rig.history.bytes() <= rig.history.budget());
        }
        QVERIFY(rig.history.droppedSteps() > 0);
        QCOMPARE(rig.history.droppedSteps() + rig.history.stepCount(), quint64(2000));
        const QString i = rig.engine.store().getVar(QStringLiteral("i"));
        QVERIFY(rig.engine.stepBack()); // the JOIN of the last round
        QCOMPARE(rig.engine.currentBlock()->TagID(), QStringLiteral("id4"));
        QVERIFY(rig.engine.stepBack()); // its ADD
        QCOMPARE(rig.engine.currentBlock()->TagID(), QStringLiteral("id3"));
        QCOMPARE(rig.engine.store().getVar(QStringLiteral("i")).toInt(), i.toInt() - 1);
        while (rig.engine.stepBack()) {
        }
        QCOMPARE(rig.history.barrier(), StepHistory::Barrier::Budget);
        QVERIFY(rig.engine.isRunActive());
    }

    // A long recursive run under a small budget: the oldest steps (their records, kept texts and
    // charts, and the tags of steps whose chart was replaced) go while new ones come, in storage
    // that wraps around many times, and the memory held stays within the budget; every kept step
    // still goes back exactly, the newest first.
    void budgetWithCallsKeepsNewestExact_data() { canvasColumn(); }
    void budgetWithCallsKeepsNewestExact()
    {
        QFETCH(bool, canvas);
        Rig rig(canvas);
        const QString main = rig.dir.filePath(QStringLiteral("main.brv"));
        writeChart(main,
                   {{"START"},
                    {"DEFINITION", QStringLiteral("Param"), QStringLiteral("0")},
                    {"DEFINITION", QStringLiteral("k"), QStringLiteral("0")},
                    {"FUNCTION", QStringLiteral("down"), QStringLiteral("9"), QStringLiteral("r")},
                    {"JOIN", QStringLiteral("r"), QStringLiteral("x"), QStringLiteral("t")},
                    {"ADD", QStringLiteral("k"), QStringLiteral("1"), QStringLiteral("k")}},
                   {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 4}});
        writeChart(rig.dir.filePath(QStringLiteral("down.brv")),
                   {{"START", QStringLiteral("n")},
                    {"DEFINITION", QStringLiteral("n"), QStringLiteral("Param")},
                    {"IF_GREATER", QStringLiteral("n"), QStringLiteral("3")},
                    {"DEFINITION", QStringLiteral("RETURN"), QStringLiteral("n")},
                    {"STOP"},
                    {"SUBTRACT", QStringLiteral("n"), QStringLiteral("4"), QStringLiteral("m")},
                    {"FUNCTION", QStringLiteral("down"), QStringLiteral("m"), QStringLiteral("RETURN")}},
                   {{1, 2}, {2, 3}, {3, 6}, {3, 4}, {4, 5}, {6, 7}, {7, 5}},
                   {QString(), QString(), QStringLiteral("Ναι"), QStringLiteral("Όχι")});
        QVERIFY(ProjectFile::load_FILE(rig.doc, main));
        rig.history.setBudget(2 * 1024 * 1024);
        rig.engine.startRun();
        QStringList before;
        for (int k = 0; k < 5000 && rig.engine.isRunActive(); ++k) {
            before << rig.state();
            rig.engine.step();
            // Everything it holds, its chunks' free slots and the chunks it keeps for reuse too.
            QVERIFY(rig.history.memoryHeld() <= rig.history.budget());
        }
        QVERIFY(rig.engine.isRunActive());
        QVERIFY(rig.history.droppedSteps() > 0);
        QVERIFY(rig.history.stepCount() > 600); // more than a storage chunk of steps is kept
        QCOMPARE(rig.history.droppedSteps() + rig.history.stepCount(), quint64(before.size()));
        int back = 0;
        while (rig.engine.stepBack()) {
            ++back;
            QCOMPARE(rig.state(), before.at(before.size() - back));
        }
        QCOMPARE(size_t(back), size_t(before.size()) - size_t(rig.history.droppedSteps()));
        QCOMPARE(rig.history.bytes(), size_t(0));
        QCOMPARE(rig.history.barrier(), StepHistory::Barrier::Budget);
    }

    // The history's storage: items taken from both ends across chunk boundaries, many times
    // round, come out in order, and what a taken item held is let go at once.
    void chunkRingWrapsAround_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("fromBack");
        QTest::newRow("one item") << 1 << 0;
        QTest::newRow("less than a chunk") << 5 << 2;
        QTest::newRow("a chunk exactly") << 8 << 8;
        QTest::newRow("several chunks") << 27 << 13;
    }
    void chunkRingWrapsAround()
    {
        QFETCH(int, keep);
        QFETCH(int, fromBack);
        ChunkRing<QString, 8> ring;
        std::deque<QString> model;
        const QString shared = QStringLiteral("kept text");
        int next = 0;
        for (int round = 0; round < 40; ++round) {
            while (int(model.size()) < keep + fromBack) {
                const QString item = round % 2 ? QString::number(next) : shared + QString::number(next);
                ++next;
                ring.push_back(item);
                model.push_back(item);
            }
            for (int k = 0; k < fromBack; ++k) {
                QCOMPARE(ring.back(), model.back());
                ring.pop_back();
                model.pop_back();
            }
            QCOMPARE(ring.size(), model.size());
            for (size_t i = 0; i < model.size(); ++i)
                QCOMPARE(ring[i], model[i]);
            if (!model.empty()) {
                ChunkRing<QString, 8>::Reader reader(ring);
                for (size_t i = 0; i < model.size(); ++i) {
                    QCOMPARE(*reader, model[i]);
                    if (i + 1 < model.size())
                        reader.next();
                }
            }
            // Forget the oldest, as the budget does: one at a time, or a batch at once (every
            // item, now and then).
            if (round % 3 == 0) {
                while (int(model.size()) > keep / 2) {
                    QCOMPARE(ring.front(), model.front());
                    ring.pop_front();
                    model.pop_front();
                }
            } else {
                const size_t n = round % 7 == 0 ? model.size() + 1 : model.size() - size_t(keep / 2);
                ring.drop_front(n);
                model.erase(model.begin(), model.begin() + std::ptrdiff_t(std::min(n, model.size())));
                QCOMPARE(ring.size(), model.size());
                if (!model.empty())
                    QCOMPARE(ring.front(), model.front());
            }
        }
        QString probe = QStringLiteral("released");
        probe.detach();
        ring.push_back(probe);
        QVERIFY(!probe.isDetached()); // shared with the ring
        ring.pop_back();
        QVERIFY(probe.isDetached()); // the ring let it go
        ring.clear();
        QVERIFY(ring.empty());
        ring.push_back(QStringLiteral("again"));
        QCOMPARE(ring.front(), QStringLiteral("again"));
        QCOMPARE(ring.size(), size_t(1));
    }
};

QTEST_MAIN(tst_StepHistory)
#include "tst_stephistory.moc"
