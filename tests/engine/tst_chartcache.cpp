// Chart calls through the document's chart cache: a run sees every change of a chart file made
// between its loads (rewritten in place within the same second and with the same size, replaced,
// removed, written too recently to tell two writes apart), and loads of unchanged files are
// served without reading.
#include "engine/engine.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/chartcache.h"
#include "project/document.h"
#include "project/projectfile.h"
#include "recordinghost.h"
#include "text/codepage.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using namespace brenvo;

namespace {

// One block of a chart written for a case: its number (tag "id" + number), action, parameters.
struct BlockSpec {
    BlockSpec(int number, const char *code, const QString &a = QString(), const QString &b = QString(),
              const QString &c = QString())
        : n(number), action(code), p1(a), p2(b), p3(c)
    {
    }
    int n;
    const char *action;
    QString p1;
    QString p2;
    QString p3;
};

// A line: the numbers of its blocks and its caption.
struct LineSpec {
    LineSpec(int a, int b, const QString &text = QString())
        : from(a), to(b), caption(text)
    {
    }
    int from;
    int to;
    QString caption;
};

struct ChartSpec {
    QList<BlockSpec> blocks;
    QList<LineSpec> lines;
};

QByteArray chartBytes(const ChartSpec &shape)
{
    Document doc;
    doc.setLoadGUI(false);
    for (const BlockSpec &b : shape.blocks) {
        cBlock *block = doc.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(b.n), 0, 0);
        block->zAction = QString::fromLatin1(b.action);
        block->zParam1 = b.p1;
        block->zParam2 = b.p2;
        block->zParam3 = b.p3;
    }
    for (const LineSpec &l : shape.lines)
        doc.theLineCollection.AddLine(QStringLiteral("id%1").arg(l.from), QStringLiteral("id%1").arg(l.to), l.caption);
    return CodePage::encodeFile(ProjectFile::serialize(doc));
}

// START, OUTPUT text, STOP.
ChartSpec printing(const QString &text)
{
    return {{{1, "START"}, {2, "OUTPUT", text}, {3, "STOP"}}, {{1, 2}, {2, 3}}};
}

// START, the calls of f with an input block (the moment of the file operation) between them,
// OUTPUT "end", STOP.
ChartSpec callingTwice()
{
    return {{{1, "START"}, {2, "FUNCTION", QStringLiteral("f")}, {3, "INPUT", QString(), QStringLiteral("x")},
             {4, "FUNCTION", QStringLiteral("f")}, {5, "OUTPUT", QStringLiteral("end")}, {6, "STOP"}},
            {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}};
}

// START, a call of f, then OUTPUT text as block id3, STOP.
ChartSpec callingOnce(const QString &text, bool withReturnBlock = true)
{
    if (!withReturnBlock)
        return {{{1, "START"}, {2, "FUNCTION", QStringLiteral("f")}, {4, "STOP"}}, {{1, 2}, {2, 4}}};
    return {{{1, "START"}, {2, "FUNCTION", QStringLiteral("f")}, {3, "OUTPUT", text}, {4, "STOP"}},
            {{1, 2}, {2, 3}, {3, 4}}};
}

// START, an input block (the moment of the file operation), OUTPUT "f", STOP.
ChartSpec waitingCallee()
{
    return {{{1, "START"}, {2, "INPUT", QString(), QStringLiteral("x")}, {3, "OUTPUT", QStringLiteral("f")}, {4, "STOP"}},
            {{1, 2}, {2, 3}, {3, 4}}};
}

qint64 mtimeNs(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool setMtimeNs(const QString &path, qint64 ns)
{
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(ns / 1000000000);
    times[1].tv_nsec = long(ns % 1000000000);
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// How a file is written again during the run.
enum class Write {
    InPlace,  // the same inode, truncated and written
    Replaced  // a new file renamed over the old one (as the editor saves)
};

void writeFile(const QString &path, const QByteArray &bytes, Write how)
{
    if (how == Write::Replaced) {
        QSaveFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        QVERIFY(f.commit());
        return;
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A folder of charts and a run of main.brv in it.
struct Rig {
    QTemporaryDir dir;
    Document doc;
    RecordingHost host;
    // Long enough ago that the cache trusts the files' times.
    const qint64 past = nowNs() - qint64(60) * 1000000000;

    Rig()
    {
        doc.setLoadGUI(false);
        QObject::connect(&doc, &Document::messageRaised, [this](const QString &t) { host.showMessage(t); });
    }
    QString path(const QString &name) const { return dir.filePath(name + QStringLiteral(".brv")); }
    // Writes a chart file and dates it `past` plus offsetNs.
    void write(const QString &name, const ChartSpec &shape, Write how = Write::Replaced, qint64 offsetNs = 0)
    {
        writeFile(path(name), chartBytes(shape), how);
        QVERIFY(setMtimeNs(path(name), past + offsetNs));
    }
    void run()
    {
        QVERIFY(doc.chartCache().load(path(QStringLiteral("main"))));
        Engine engine(doc, host);
        host.inputs = QStringList(QStringLiteral("1"));
        engine.startRun();
        for (int n = 0; engine.isTimerEnabled() && n < 1000; ++n)
            engine.step();
        QVERIFY(!engine.isTimerEnabled());
    }
};

const QString kCannotOpen = QStringLiteral("Δεν είναι δυνατό το άνοιγμα της συνάρτησης: f");

} // namespace

class tst_ChartCache : public QObject
{
    Q_OBJECT
private slots:
    void calleeChangesBetweenCalls_data();
    void calleeChangesBetweenCalls();
    void callerChangesWhileCalleeRuns_data();
    void callerChangesWhileCalleeRuns();
    void unchangedFilesAreNotReadAgain();
    void editedChartIsNotKept();
    void heldDocumentRunsTheEditorsChart();
};

using Change = std::function<void(Rig &)>;
Q_DECLARE_METATYPE(Change)

void tst_ChartCache::calleeChangesBetweenCalls_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("messages");

    const QStringList both{QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("end")};
    // Same size, same inode, a time 1 ms later in the same second: only the nanoseconds tell.
    QTest::newRow("rewritten in place, same size, 1 ms later")
        << Change([](Rig &r) { r.write(QStringLiteral("f"), printing(QStringLiteral("v2")), Write::InPlace, 1000000); })
        << both << QStringList();
    QTest::newRow("rewritten in place, same size, 1 ns later")
        << Change([](Rig &r) { r.write(QStringLiteral("f"), printing(QStringLiteral("v2")), Write::InPlace, 1); })
        << both << QStringList();
    // Same size and the very same time, but another file put in its place.
    QTest::newRow("replaced, same size, same time")
        << Change([](Rig &r) { r.write(QStringLiteral("f"), printing(QStringLiteral("v2")), Write::Replaced, 0); })
        << both << QStringList();
    QTest::newRow("rewritten in place, other size, same time")
        << Change([](Rig &r) { r.write(QStringLiteral("f"), printing(QStringLiteral("v22")), Write::InPlace, 0); })
        << QStringList{QStringLiteral("v1"), QStringLiteral("v22"), QStringLiteral("end")} << QStringList();
    QTest::newRow("removed")
        << Change([](Rig &r) { QVERIFY(QFile::remove(r.path(QStringLiteral("f")))); })
        << QStringList{QStringLiteral("v1")} << QStringList{kCannotOpen};
    QTest::newRow("replaced by a folder")
        << Change([](Rig &r) {
               QVERIFY(QFile::remove(r.path(QStringLiteral("f"))));
               QVERIFY(QDir(r.dir.path()).mkdir(QStringLiteral("f.brv")));
           })
        << QStringList{QStringLiteral("v1")}
        << QStringList{QStringLiteral("Πρόβλημα στο άνοιγμα: ") + QStringLiteral("%1/f.brv\r\nΗ διαδρομή δεν είναι κανονικό αρχείο."),
                       kCannotOpen};
    QTest::newRow("unchanged") << Change([](Rig &) {})
                               << QStringList{QStringLiteral("v1"), QStringLiteral("v1"), QStringLiteral("end")}
                               << QStringList();
}

void tst_ChartCache::calleeChangesBetweenCalls()
{
    QFETCH(Change, change);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, messages);
    Rig r;
    r.write(QStringLiteral("main"), callingTwice());
    r.write(QStringLiteral("f"), printing(QStringLiteral("v1")));
    r.host.duringInput = [&r, change] { change(r); };
    r.run();
    QCOMPARE(r.host.printed, printed);
    for (QString &m : messages)
        m.replace(QStringLiteral("%1"), r.dir.path());
    QCOMPARE(r.host.messages, messages);
}

void tst_ChartCache::callerChangesWhileCalleeRuns_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("rewritten in place, same size")
        << Change([](Rig &r) { r.write(QStringLiteral("main"), callingOnce(QStringLiteral("m2")), Write::InPlace, 1000); })
        << QStringList{QStringLiteral("f"), QStringLiteral("m2")} << QStringList();
    QTest::newRow("replaced")
        << Change([](Rig &r) { r.write(QStringLiteral("main"), callingOnce(QStringLiteral("m2"))); })
        << QStringList{QStringLiteral("f"), QStringLiteral("m2")} << QStringList();
    QTest::newRow("return block gone")
        << Change([](Rig &r) { r.write(QStringLiteral("main"), callingOnce(QString(), false), Write::InPlace, 1000); })
        << QStringList{QStringLiteral("f")}
        << QStringList{QStringLiteral("Αδύνατη η επιστροφή στη συνάρτηση κλήσης.\r\n"
                                      "Η στοίβα περιέχει λανθασμένη διεύθυνση επιστροφής IP: id3")};
    QTest::newRow("removed")
        << Change([](Rig &r) { QVERIFY(QFile::remove(r.path(QStringLiteral("main")))); })
        << QStringList{QStringLiteral("f")}
        << QStringList{QStringLiteral("Αδύνατη η επιστροφή στη συνάρτηση κλήσης\r\n"
                                      "Η στοίβα περιέχει λάθος δεδομένα για επιστροφή CS: main.brv")};
    QTest::newRow("unchanged") << Change([](Rig &) {}) << QStringList{QStringLiteral("f"), QStringLiteral("m1")}
                               << QStringList();
}

void tst_ChartCache::callerChangesWhileCalleeRuns()
{
    QFETCH(Change, change);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, messages);
    Rig r;
    r.write(QStringLiteral("main"), callingOnce(QStringLiteral("m1")));
    r.write(QStringLiteral("f"), waitingCallee());
    r.host.duringInput = [&r, change] { change(r); };
    r.run();
    QCOMPARE(r.host.printed, printed);
    QCOMPARE(r.host.messages, messages);
}

void tst_ChartCache::unchangedFilesAreNotReadAgain()
{
    // main calls f twice: the loads after the first of each file are served from the cache, and
    // a file dated too close to its reading is read at every load, even when rewritten with the
    // same size and given the same time again.
    {
        Rig r;
        r.write(QStringLiteral("main"), callingTwice());
        r.write(QStringLiteral("f"), printing(QStringLiteral("v1")));
        r.run();
        // main (start), f, main, f, main: the last three are served.
        QCOMPARE(r.doc.chartCache().hits(), quint64(3));
        QCOMPARE(r.host.printed, (QStringList{QStringLiteral("v1"), QStringLiteral("v1"), QStringLiteral("end")}));
    }
    {
        Rig r;
        r.write(QStringLiteral("main"), callingTwice());
        const QString f = r.path(QStringLiteral("f"));
        writeFile(f, chartBytes(printing(QStringLiteral("v1"))), Write::InPlace);
        // A time that is not 10 ms before any reading of this run.
        const qint64 fresh = nowNs() + qint64(3600) * 1000000000;
        QVERIFY(setMtimeNs(f, fresh));
        r.host.duringInput = [&] {
            writeFile(f, chartBytes(printing(QStringLiteral("v2"))), Write::InPlace);
            QVERIFY(setMtimeNs(f, fresh));
            QCOMPARE(mtimeNs(f), fresh);
        };
        r.run();
        QCOMPARE(r.host.printed, (QStringList{QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("end")}));
        // Only main's returns: f is read at both calls.
        QCOMPARE(r.doc.chartCache().hits(), quint64(2));
    }
}

void tst_ChartCache::editedChartIsNotKept()
{
    // A chart edited after it was loaded no longer matches its file: the next load reads it.
    Rig r;
    r.write(QStringLiteral("f"), printing(QStringLiteral("v1")));
    r.write(QStringLiteral("main"), callingTwice());
    ChartCache &cache = r.doc.chartCache();
    QVERIFY(cache.load(r.path(QStringLiteral("f"))));
    r.doc.theBlockCollection.item(QStringLiteral("id2"))->zParam1 = QStringLiteral("edited");
    cache.chartEdited();
    QVERIFY(cache.load(r.path(QStringLiteral("main"))));
    QCOMPARE(cache.keptCount(), 0);
    QVERIFY(cache.load(r.path(QStringLiteral("f"))));
    QCOMPARE(cache.hits(), quint64(0));
    QCOMPARE(r.doc.theBlockCollection.item(QStringLiteral("id2"))->zParam1, QStringLiteral("v1"));
    // main was kept aside unedited and comes back without a reading; f is kept in its place.
    QVERIFY(cache.load(r.path(QStringLiteral("main"))));
    QCOMPARE(cache.hits(), quint64(1));
    QCOMPARE(cache.keptCount(), 1);
    QCOMPARE(r.doc.theBlockCollection.Count(), 6);
}

void tst_ChartCache::heldDocumentRunsTheEditorsChart()
{
    // While a run holds the document, the chart it had is served for every load of its file
    // (as edited, never read again), kept aside during the calls and put back at the end: the
    // very blocks, with the document's file state and dirty flag, and no step of its history
    // lost. The file on disk changing meanwhile changes nothing of it.
    Rig r;
    r.write(QStringLiteral("main"), callingOnce(QStringLiteral("saved")));
    r.write(QStringLiteral("f"), printing(QStringLiteral("f")));
    ChartCache &cache = r.doc.chartCache();
    QVERIFY(ProjectFile::load_FILE(r.doc, r.path(QStringLiteral("main"))));
    cBlock *output = r.doc.theBlockCollection.item(QStringLiteral("id3"));
    output->zParam1 = QStringLiteral("edited");
    r.doc.setModified(true);
    const QString caption = r.doc.windowCaption();
    r.doc.holdForRun();
    QVERIFY(r.doc.isHeldByRun());
    r.host.duringInput = nullptr;
    r.write(QStringLiteral("main"), callingOnce(QStringLiteral("changed on disk")));
    Engine engine(r.doc, r.host);
    engine.startRun();
    for (int n = 0; engine.isTimerEnabled() && n < 100; ++n)
        engine.step();
    QVERIFY(engine.endedAtEnd());
    QCOMPARE(r.host.printed, (QStringList{QStringLiteral("f"), QStringLiteral("edited")}));
    // The run ended in main; a stop inside f must put main back too.
    engine.startRun();
    engine.step(); // START
    engine.step(); // the call: f is shown
    QCOMPARE(r.doc.theBlockCollection.Count(), 3);
    engine.TerminateExecution();
    r.doc.releaseFromRun();
    QVERIFY(!r.doc.isHeldByRun());
    QCOMPARE(r.doc.theBlockCollection.item(QStringLiteral("id3")), output);
    QCOMPARE(output->zParam1, QStringLiteral("edited"));
    QVERIFY(r.doc.bModified());
    QCOMPARE(r.doc.windowCaption(), caption);
    QCOMPARE(r.doc.sCurrentFile(), r.path(QStringLiteral("main")));
    // Outside a run the file is read as it is.
    QVERIFY(cache.load(r.path(QStringLiteral("main"))));
    QCOMPARE(r.doc.theBlockCollection.item(QStringLiteral("id3"))->zParam1, QStringLiteral("changed on disk"));
}

QTEST_GUILESS_MAIN(tst_ChartCache)
#include "tst_chartcache.moc"
