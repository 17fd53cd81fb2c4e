// The value stack: 250 slots, the pointer and its mark, "?" cells, 249 entries, overflow and
// empty pops, and peeking below the top.
#include "engine/valuestack.h"

#include <QSignalSpy>
#include <QtTest>

using namespace brenvo;

// Drives a ValueStack only from outside, through its pointer SP, its mark row and the slot texts,
// with a new stack in each test so that none depends on another. The stack grows downwards: a push
// lowers SP and writes there, so the first entry lands in slot 248 and slot 249 keeps its "?". The
// depth is therefore 249 minus SP until the stack overflows.
class tst_ValueStack : public QObject
{
    Q_OBJECT
private slots:
    void cleared();
    void fillAndOverflow();
    void popLeavesValuesVisible();
    void popEmptyAndUnusable();
    void peek_data();
    void peek();
};

void tst_ValueStack::cleared()
{
    ValueStack s;
    s.push(QStringLiteral("a"));
    QSignalSpy spy(&s, &ValueStack::cleared);
    s.clearStack();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(s.SP(), 249);
    QCOMPARE(s.depth(), 0);
    QCOMPARE(s.markRow(), 249);
    // The loop covers slot 248 as well, which held "a", so clearing has to wipe the texts and not
    // just move the pointer.
    for (int r = 0; r < ValueStack::kRows; ++r)
        QCOMPARE(s.value(r), QStringLiteral("?"));
}

void tst_ValueStack::fillAndOverflow()
{
    ValueStack s;
    for (int i = 0; i < ValueStack::kCapacity; ++i)
        QVERIFY(s.push(QString::number(i)));
    QCOMPARE(s.SP(), 0);
    QCOMPARE(s.value(0), QStringLiteral("248"));
    QCOMPARE(s.value(248), QStringLiteral("0"));
    QCOMPARE(s.value(249), QStringLiteral("?"));
    QCOMPARE(s.markRow(), 0);
    // The 250th push overflows: dropped, SP below 0, the mark stays in slot 0.
    QVERIFY(!s.push(QStringLiteral("lost")));
    // SP goes on counting refused pushes, -1 and then -2, and only clearStack brings it back.
    QCOMPARE(s.SP(), -1);
    QCOMPARE(s.markRow(), 0);
    QCOMPARE(s.value(0), QStringLiteral("248"));
    QVERIFY(!s.push(QStringLiteral("lost again")));
    QCOMPARE(s.SP(), -2);
    s.clearStack();
    QCOMPARE(s.SP(), 249);
    QCOMPARE(s.markRow(), 249);
}

void tst_ValueStack::popLeavesValuesVisible()
{
    ValueStack s;
    QSignalSpy rows(&s, &ValueStack::rowChanged);
    s.push(QStringLiteral("a"));
    s.push(QStringLiteral("b"));
    QString v;
    QCOMPARE(s.pop(v), ValueStack::PopResult::Ok);
    QCOMPARE(v, QStringLiteral("b"));
    QCOMPARE(s.SP(), 248);
    QCOMPARE(s.markRow(), 248);
    QCOMPARE(s.value(248), QStringLiteral("a"));
    QCOMPARE(s.value(247), QStringLiteral("b")); // stays visible above the mark
    // Every slot whose value or mark changed was reported.
    QList<int> changed;
    for (const QList<QVariant> &args : rows)
        changed << args.at(0).toInt();
    // Pushing "a" moves the mark from 249 to 248 and pushing "b" moves it to 247, so all three
    // slots must be reported.
    QVERIFY(changed.contains(249) && changed.contains(248) && changed.contains(247));
}

void tst_ValueStack::popEmptyAndUnusable()
{
    ValueStack s;
    QString v = QStringLiteral("unchanged");
    QCOMPARE(s.pop(v), ValueStack::PopResult::Empty);
    QCOMPARE(v, QStringLiteral("unchanged"));
    QCOMPARE(s.SP(), 249);
    for (int i = 0; i < ValueStack::kRows; ++i)
        s.push(QStringLiteral("x"));
    // 249 of the 250 pushes fit and the last leaves SP at -1. The pop then gives Unusable rather
    // than Empty and does not repair SP.
    QCOMPARE(s.pop(v), ValueStack::PopResult::Unusable);
    QCOMPARE(s.SP(), -1);
}

void tst_ValueStack::peek_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << 0 << false << "";
    QTest::newRow("two entries") << 2 << false << "";
    // peekValue(3) reads slot SP + 3. Two entries give 247 + 3 = 250, past the end; three give
    // 249, the "?" slot; five give 247, which holds "e1".
    QTest::newRow("three entries: the unused slot 249") << 3 << true << "?";
    QTest::newRow("five entries") << 5 << true << "e1";
    QTest::newRow("full") << 249 << true << "e245";
}

void tst_ValueStack::peek()
{
    QFETCH(int, entries);
    QFETCH(bool, exists);
    QFETCH(QString, value);
    ValueStack s;
    for (int i = 0; i < entries; ++i)
        s.push(QStringLiteral("e%1").arg(i));
    QString v;
    QCOMPARE(s.peekValue(3, v), exists);
    if (exists)
        QCOMPARE(v, value);
    QCOMPARE(s.depth(), entries);
}

QTEST_GUILESS_MAIN(tst_ValueStack)
#include "tst_valuestack.moc"
