// The variable store: lookups ignoring case, the reserved names, creation order, the signals
// the variables window follows, and the overflow of the 16-bit row counter.
#include "engine/variablestore.h"

#include <QSignalSpy>
#include <QtTest>

using namespace brenvo;

// Checks the variable store through its names, values, errors and signals, with a new store in
// each test. Rows count from 1 in creation order, and a name is matched to its row ignoring letter
// case. Writing a known name changes only that row's value, while a new row or a clear also
// changes revision(), by which callers can tell that rows they remember are out of date. A value
// may be written as text or as an exact integer, and both ways must read back alike. The slots
// ending in _data supply the rows that Qt Test feeds, one by one, to the slot of the same name.
class tst_VariableStore : public QObject
{
    Q_OBJECT
private slots:
    void emptyStore();
    void namesIgnoreCase_data();
    void namesIgnoreCase();
    void reservedNames_data();
    void reservedNames();
    void creationOrderAndSignals();
    void valueChangedFollowsItsListeners();
    void lookupOverflow();
    void integerTexts_data();
    void integerTexts();
    void integerValues_data();
    void integerValues();
};

// For a name that does not exist getVar gives "0", while ifVarGetValue hands its argument back
// untouched, quotes and blanks included, so literals pass through it unchanged.
void tst_VariableStore::emptyStore()
{
    VariableStore s;
    s.setVar(QStringLiteral("x"), QStringLiteral("1"));
    s.clearVars();
    QCOMPARE(s.count(), 0);
    QCOMPARE(s.getVar(QStringLiteral("x")), QStringLiteral("0"));
    QCOMPARE(s.ifVarGetValue(QStringLiteral("x")), QStringLiteral("x"));
    QCOMPARE(s.ifVarGetValue(QStringLiteral("\"q\"")), QStringLiteral("\"q\""));
    QCOMPARE(s.ifVarGetValue(QStringLiteral(" 5 ")), QStringLiteral(" 5 "));
    QCOMPARE(s.findVarRow(QString()), -1);
    QCOMPARE(VariableStore::nameTitle(), QStringLiteral("Μεταβλητή"));
    QCOMPARE(VariableStore::valueTitle(), QStringLiteral("Τιμή"));
}

void tst_VariableStore::namesIgnoreCase_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<bool>("same");
    QTest::newRow("latin") << "x" << "X" << "x" << true;
    QTest::newRow("greek") << "όνομα" << "ΌΝΟΜΑ" << "Όνομα" << true;
    // Lower-casing letter by letter turns Σ into σ but leaves ς as it is, so the comparison must
    // also treat the two small sigmas as one letter.
    QTest::newRow("final sigma") << "ΑΣ" << "ας" << "Ας" << true;
    QTest::newRow("accent matters") << "ονομα" << "όνομα" << "ονομα" << false;
    QTest::newRow("blank matters") << "x" << "x " << "x" << false;
    // The empty string can be created as a variable like other names; findVarRow gives -1 for it
    // only while no such row exists.
    QTest::newRow("empty name") << "" << "" << "" << true;
    // The column title must not be taken for an existing variable: the first write creates row 1
    // and the second, in capitals, updates it.
    QTest::newRow("title text is a name") << "Μεταβλητή" << "ΜΕΤΑΒΛΗΤΉ" << "μεταβλητή" << true;
}

void tst_VariableStore::namesIgnoreCase()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, reader);
    QFETCH(bool, same);
    VariableStore s;
    s.setVar(first, QStringLiteral("1"));
    s.setVar(second, QStringLiteral("2"));
    QCOMPARE(s.count(), same ? 1 : 2);
    QCOMPARE(s.name(1), first); // the name keeps the letter case of its creation
    if (same) {
        QCOMPARE(s.value(1), QStringLiteral("2"));
        QCOMPARE(s.getVar(reader), QStringLiteral("2"));
    } else {
        QCOMPARE(s.getVar(first), QStringLiteral("1"));
        QCOMPARE(s.getVar(second), QStringLiteral("2"));
    }
}

// Only the exact spellings PARAM and RET-OS are reserved. Writing one creates no row, so with no
// earlier variable the count stays 0 and getVar gives "0". If a variable matching it apart from
// letter case exists, the write updates that one, which keeps its own spelling.
void tst_VariableStore::reservedNames_data()
{
    QTest::addColumn<QString>("existing"); // created before, empty for none
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("getVar");
    QTest::addColumn<QString>("ifVarGetValue");
    QTest::newRow("PARAM never created") << "" << "PARAM" << 0 << "0" << "PARAM";
    QTest::newRow("RET-OS never created") << "" << "RET-OS" << 0 << "0" << "RET-OS";
    QTest::newRow("Param is ordinary") << "" << "Param" << 1 << "v" << "v";
    QTest::newRow("PARAM updates Param") << "Param" << "PARAM" << 1 << "v" << "v";
    QTest::newRow("RET-OS updates ret-os") << "ret-os" << "RET-OS" << 1 << "v" << "v";
    QTest::newRow("PARAMS is ordinary") << "" << "PARAMS" << 1 << "v" << "v";
}

void tst_VariableStore::reservedNames()
{
    QFETCH(QString, existing);
    QFETCH(QString, written);
    QFETCH(int, count);
    QFETCH(QString, getVar);
    QFETCH(QString, ifVarGetValue);
    VariableStore s;
    if (!existing.isEmpty())
        s.setVar(existing, QStringLiteral("old"));
    s.setVar(written, QStringLiteral("v"));
    QCOMPARE(s.count(), count);
    QCOMPARE(s.getVar(written), getVar);
    QCOMPARE(s.ifVarGetValue(written), ifVarGetValue);
    if (!existing.isEmpty())
        QCOMPARE(s.name(1), existing);
}

void tst_VariableStore::creationOrderAndSignals()
{
    VariableStore s;
    QSignalSpy added(&s, &VariableStore::rowAdded);
    QSignalSpy changed(&s, &VariableStore::valueChanged);
    QSignalSpy cleared(&s, &VariableStore::cleared);
    const quint64 r0 = s.revision();
    s.setVar(QStringLiteral("zeta"), QStringLiteral("1"));
    s.setVar(QStringLiteral("alpha"), QStringLiteral("2"));
    s.setVar(QStringLiteral("ZETA"), QStringLiteral("3"));
    const quint64 r1 = s.revision();
    QVERIFY(r1 != r0);
    QCOMPARE(s.name(1), QStringLiteral("zeta"));
    QCOMPARE(s.name(2), QStringLiteral("alpha"));
    QCOMPARE(s.findVarRow(QStringLiteral("ALPHA")), 2);
    // Three writes make two rows: "ZETA" finds row 1, so it counts as a change of value and not as
    // an addition.
    QCOMPARE(added.count(), 2);
    QCOMPARE(added.at(1).at(0).toInt(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    // Updating a value is no structural change; cached rows stay valid.
    QCOMPARE(s.revision(), r1);
    s.setVar(QStringLiteral("PARAM"), QStringLiteral("x"));
    // The reserved name created no row, so rows remembered by callers still hold and the revision
    // must not move.
    QCOMPARE(s.revision(), r1);
    s.clearVars();
    QCOMPARE(cleared.count(), 1);
    // After a clear the remembered rows point at variables that are gone, so the revision has to
    // differ.
    QVERIFY(s.revision() != r1);
}

void tst_VariableStore::valueChangedFollowsItsListeners()
{
    // The store emits valueChanged only while someone listens: listeners that come late, stay
    // after others left, or come back after everything was disconnected must all hear it.
    VariableStore s;
    s.setVar(QStringLiteral("x"), QStringLiteral("0"));
    int first = 0;
    int second = 0;
    const auto c1 = connect(&s, &VariableStore::valueChanged, [&first] { ++first; });
    const auto c2 = connect(&s, &VariableStore::valueChanged, [&second] { ++second; });
    s.setIntegerAt(1, 1);
    disconnect(c1);
    s.setValueAt(1, QStringLiteral("2"));
    disconnect(c2);
    const quint64 changes = s.changeCount();
    s.setIntegerAt(1, 3);
    QCOMPARE(s.changeCount(), changes + 1); // views that poll still see every write
    // The first write reached both listeners, the second only the one still connected and the
    // third neither, which gives 1 and 2.
    QCOMPARE(first, 1);
    QCOMPARE(second, 2);
    {
        // The spy's connection ends with this block, so the store is again without listeners
        // afterwards.
        QSignalSpy spy(&s, &VariableStore::valueChanged);
        s.setIntegerAt(1, 4);
        QCOMPARE(spy.count(), 1);
    }
    connect(&s, &VariableStore::valueChanged, [&first] { ++first; });
    // Drops every connection of the store at once without naming a signal, unlike the disconnects
    // by handle above. The count stays at 1, and the spy made next must still be heard.
    s.disconnect();
    s.setIntegerAt(1, 5);
    QCOMPARE(first, 1);
    QSignalSpy again(&s, &VariableStore::valueChanged);
    s.setIntegerAt(1, 6);
    QCOMPARE(again.count(), 1);
    QCOMPARE(s.value(1), QStringLiteral("6"));
}

void tst_VariableStore::lookupOverflow()
{
    VariableStore s;
    // Fills rows 1 to 32767, so "v0" is in row 1 and "v32766" in row 32767, the last row at which
    // lookups still work.
    for (int i = 0; i < VariableStore::kMaxRows; ++i)
        s.addVar(QStringLiteral("v%1").arg(i), QString::number(i));
    RunError e;
    // 32767 rows: still found, and one more can be added.
    QCOMPARE(s.getVar(QStringLiteral("V32766"), &e), QStringLiteral("32766"));
    QVERIFY(!e.isSet());
    QVERIFY(s.setVar(QStringLiteral("last"), QStringLiteral("x"), &e));
    QCOMPARE(s.count(), VariableStore::kMaxRows + 1);
    // Beyond the 16-bit row counter every lookup fails with the overflow error.
    QCOMPARE(s.findVarRow(QStringLiteral("v1"), &e), VariableStore::kLookupFailed);
    QCOMPARE(e.number, RunError::kOverflow);
    // Cleared so that the error checked next can only come from setVar.
    e.clear();
    // setVar has to look the name up first, so it fails along with the lookup and adds no row.
    QVERIFY(!s.setVar(QStringLiteral("new"), QStringLiteral("1"), &e));
    QCOMPARE(e.number, 6);
    QCOMPARE(s.count(), VariableStore::kMaxRows + 1);
    s.clearVars();
    e.clear();
    // Clearing the rows is enough to make lookups work again.
    QVERIFY(s.setVar(QStringLiteral("new"), QStringLiteral("1"), &e));
    QVERIFY(!e.isSet());
}

// Which texts count as the writing of an exact integer (read as numbers without parsing).
void tst_VariableStore::integerTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<double>("number");
    QTest::newRow("zero") << "0" << true << 0.0;
    QTest::newRow("negative") << "-42" << true << -42.0;
    // A double holds every whole number up to 2^53, which has 16 digits, so 15 digits always fit
    // exactly. Longer texts are refused by length, even 1000000000000000, which a double could
    // hold.
    QTest::newRow("15 digits") << "999999999999999" << true << 999999999999999.0;
    QTest::newRow("16 digits") << "1000000000000000" << false << 0.0;
    // Text such as "07" would come back from a number as "7", so only the spelling that a number
    // itself would produce counts. The same rule excludes "-0" and "+7".
    QTest::newRow("leading zero") << "07" << false << 0.0;
    QTest::newRow("minus zero") << "-0" << false << 0.0;
    QTest::newRow("plus sign") << "+7" << false << 0.0;
    QTest::newRow("blank") << " 7" << false << 0.0;
    QTest::newRow("fraction") << "1.5" << false << 0.0;
    QTest::newRow("minus alone") << "-" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    // Unicode classes this character as a digit too, so a general digit test would let it in; only
    // 0 to 9 count.
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << false << 0.0;
}

void tst_VariableStore::integerTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, integer);
    QFETCH(double, number);
    VariableStore s;
    s.setVar(QStringLiteral("x"), text);
    double v = -1;
    QCOMPARE(s.integerAt(1, v), integer);
    if (integer)
        QCOMPARE(v, number);
    // If the number outlived the text, integerAt would go on answering with the old value.
    s.setValueAt(1, QStringLiteral("word")); // a new text forgets the number
    QVERIFY(!s.integerAt(1, v));
}

// An integer stored without its text reads back as the number writing would have made it.
void tst_VariableStore::integerValues_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("positive") << 3000000.0 << "3000000";
    QTest::newRow("negative") << -15.0 << "-15";
    // The sign of minus zero must not reach the text, since "-0" is not accepted as the writing of
    // an integer.
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("largest") << 999999999999999.0 << "999999999999999";
}

void tst_VariableStore::integerValues()
{
    QFETCH(double, number);
    QFETCH(QString, text);
    VariableStore s;
    s.setVar(QStringLiteral("x"), QStringLiteral("old"));
    QSignalSpy changed(&s, &VariableStore::valueChanged);
    QVERIFY(VariableStore::isExactInteger(number));
    s.setIntegerAt(1, number);
    // Counted before the text is first read, so the signal has to come with the write and not with
    // the later making of the text.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.value(1), text);
    QCOMPARE(s.getVar(QStringLiteral("X")), text);
    double v = -1;
    // Reading the value as text must not cost the row its number.
    QVERIFY(s.integerAt(1, v));
    QCOMPARE(v, number == 0 ? 0.0 : number);
}

QTEST_GUILESS_MAIN(tst_VariableStore)
#include "tst_variablestore.moc"
