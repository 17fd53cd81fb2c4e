// The shared text functions: fields and list items, the dialog filter, unquoting, paths and
// built-in names.
#include "engine/builtins.h"

#include <QtTest>

using namespace brenvo;

// Qt Test runs the private slots in declaration order. A slot ending in _data fills a table first,
// and its namesake then runs once per row, so the two names must stay paired. paths() has no table
// and runs once. No state is shared between slots.
class tst_Builtins : public QObject
{
    Q_OBJECT
private slots:
    void getField_data();
    void getField();
    void getListItem_data();
    void getListItem();
    void buildFileFilter_data();
    void buildFileFilter();
    void unquote_data();
    void unquote();
    void paths();
    void builtinName_data();
    void builtinName();
};

void tst_Builtins::getField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("field");
    QTest::newRow("first") << "a|b|c" << 0 << "a";
    QTest::newRow("middle") << "a|b|c" << 1 << "b";
    QTest::newRow("last") << "a|b|c" << 2 << "c";
    // An index past the last field gives empty text, the same result as a field that is really
    // empty.
    QTest::newRow("past the end") << "a|b|c" << 3 << "";
    QTest::newRow("empty field") << "a||c" << 1 << "";
    QTest::newRow("after empty field") << "a||c" << 2 << "c";
    QTest::newRow("terminated") << "4365|3585|" << 1 << "3585";
    // A closing separator adds no visible field: "4365|3585|" holds 4365 at 0 and 3585 at 1, and
    // index 2 is empty.
    QTest::newRow("after terminator") << "4365|3585|" << 2 << "";
    QTest::newRow("empty text") << "" << 0 << "";
    QTest::newRow("no separator") << "abc" << 0 << "abc";
}

void tst_Builtins::getField()
{
    // QFETCH finds a column by name and type, so both must match the addColumn calls above.
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, field);
    QCOMPARE(Builtins::getField(text, n, QLatin1Char('|')), field);
}

void tst_Builtins::getListItem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("item");
    QTest::newRow("trimmed") << " a , b ,  c " << 1 << "b";
    QTest::newRow("first trimmed") << " a , b ,  c " << 0 << "a";
    QTest::newRow("past the end") << " a , b ,  c " << 3 << "";
    // The empty item keeps its index; skipping it would give "b" here.
    QTest::newRow("double comma") << "a,,b" << 1 << "";
    // Only blanks are trimmed. QString::trimmed() would also take the tabs and fail this row.
    QTest::newRow("tab kept") << "\ta\t,b" << 0 << "\ta\t";
    QTest::newRow("empty") << "" << 0 << "";
}

void tst_Builtins::getListItem()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, item);
    // The index comes before the text here, the reverse of getField.
    QCOMPARE(Builtins::getListItem(n, text), item);
}

void tst_Builtins::buildFileFilter_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("filter");
    QTest::newRow("two") << "gif,jpg" << "gif, jpg files|*.gif;*.jpg";
    QTest::newRow("one") << "bmp" << "bmp files|*.bmp";
    // Items are trimmed first, then joined with ", " in the label and with ";" in the patterns.
    QTest::newRow("blanks") << " png ,  gif " << "png, gif files|*.png;*.gif";
    // The first empty item ends the list, so "b" is dropped from both halves.
    QTest::newRow("ends at empty item") << "a,,b" << "a files|*.a";
    QTest::newRow("empty") << "" << "";
    // The list ends before any item is taken, so the whole filter is empty, label included.
    QTest::newRow("leading comma") << ",gif" << "";
}

void tst_Builtins::buildFileFilter()
{
    QFETCH(QString, list);
    QFETCH(QString, filter);
    QCOMPARE(Builtins::buildFileFilter(list), filter);
}

void tst_Builtins::unquote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("quoted") << "\"abc\"" << "abc";
    // One mark goes from each end per call; the inner pair survives.
    QTest::newRow("only one pair") << "\"\"abc\"\"" << "\"abc\"";
    QTest::newRow("inner quotes stay") << "\"a\"b\"" << "a\"b";
    QTest::newRow("opening only") << "\"abc" << "\"abc";
    QTest::newRow("closing only") << "abc\"" << "abc\"";
    QTest::newRow("pair alone") << "\"\"" << "";
    // A single mark counts as both opening and closing, so nothing is left of it.
    QTest::newRow("lone quotation mark") << "\"" << "";
    QTest::newRow("plain") << "abc" << "abc";
}

void tst_Builtins::unquote()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(Builtins::unquote(text), result);
}

void tst_Builtins::paths()
{
    QCOMPARE(Builtins::addTrailingSlash(QString()), QStringLiteral("/"));
    QCOMPARE(Builtins::addTrailingSlash(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
    QCOMPARE(Builtins::addTrailingSlash(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    // A closing backslash already counts as a separator, so no slash is added.
    QCOMPARE(Builtins::addTrailingSlash(QStringLiteral("C:\\a\\")), QStringLiteral("C:\\a\\"));
    QCOMPARE(Builtins::extractFileName(QStringLiteral("C:\\dir\\b.txt")), QStringLiteral("b.txt"));
    QCOMPARE(Builtins::extractFileName(QStringLiteral("/dir/sub/c.brv")), QStringLiteral("c.brv"));
    QCOMPARE(Builtins::extractFileName(QStringLiteral("plain")), QStringLiteral("plain"));
    // Nothing follows the last separator. QCOMPARE treats null and empty QStrings as equal, so
    // either passes.
    QCOMPARE(Builtins::extractFileName(QStringLiteral("/dir/")), QString());
}

void tst_Builtins::builtinName_data()
{
    QTest::addColumn<QString>("name");
    // The enum travels as an int, which needs no metatype declaration; a failure therefore shows
    // numbers.
    QTest::addColumn<int>("which");
    QTest::newRow("clear") << "clear" << int(Builtins::Name::Clear);
    QTest::newRow("CLEAR") << "CLEAR" << int(Builtins::Name::Clear);
    QTest::newRow("Fix") << "Fix" << int(Builtins::Name::Fix);
    QTest::newRow("filedialog") << "filedialog" << int(Builtins::Name::FileDialog);
    QTest::newRow("ExtractFileName") << "ExtractFileName" << int(Builtins::Name::ExtractFileName);
    // Empty text has a value of its own, distinct from None, which stands for chart names.
    QTest::newRow("empty") << "" << int(Builtins::Name::Empty);
    QTest::newRow("blank is a chart name") << " " << int(Builtins::Name::None);
    // Case is ignored but blanks are not trimmed, so "FIX " does not match Fix.
    QTest::newRow("padded") << "FIX " << int(Builtins::Name::None);
    QTest::newRow("chart") << "fact" << int(Builtins::Name::None);
}

void tst_Builtins::builtinName()
{
    QFETCH(QString, name);
    QFETCH(int, which);
    QCOMPARE(int(Builtins::builtinName(name)), which);
}

// Starts a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_Builtins)
#include "tst_builtins.moc"
