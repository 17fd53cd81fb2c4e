// Lines read from standard input by brenvo-run's host: exact texts whatever the size of the
// pieces they are read in, and a line beyond the text limit cut to one character more than it.
#include "engine/stdiohost.h"
#include "engine/textlimit.h"

#include <QtTest>

#include <cstdio>

using namespace brenvo;

class tst_StdioHost : public QObject
{
    Q_OBJECT
private slots:
    void readLines_data();
    void readLines();
};

void tst_StdioHost::readLines_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("expected"); // the lines read until the end of input

    const QString euro(20000, QChar(0x20AC)); // three bytes each: the pieces read cut characters
    const QString limit(TextLimit::kMaxLength, QLatin1Char('x'));
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // four bytes, two UTF-16 units
    QTest::newRow("line ends") << QByteArray("a\r\nb\n\nc") << QStringList{"a", "b", "", "c"};
    QTest::newRow("empty input") << QByteArray() << QStringList{};
    QTest::newRow("invalid byte") << QByteArray("x\xFFy\n") << QStringList{QString::fromUtf8("x\xFFy")};
    QTest::newRow("three-byte characters") << euro.toUtf8() + "\nnext\n" << QStringList{euro, "next"};
    QTest::newRow("at the limit") << limit.toUtf8() + "\n" << QStringList{limit};
    QTest::newRow("surrogate pairs") << clef.repeated(20000).toUtf8() + "\n"
                                     << QStringList{clef.repeated(20000)};
    QTest::newRow("beyond the limit")
        << QByteArray(TextLimit::kMaxLength + 1000, 'x') + "\r\nnext"
        << QStringList{QString(TextLimit::kMaxLength + 1, QLatin1Char('x')), "next"};
}

void tst_StdioHost::readLines()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);
    std::FILE *in = std::tmpfile();
    std::FILE *out = std::tmpfile();
    QVERIFY(in && out);
    QCOMPARE(std::fwrite(input.constData(), 1, size_t(input.size()), in), size_t(input.size()));
    std::rewind(in);
    StdioHost host(in, out, out, true);
    QStringList lines;
    QString line;
    while (host.inputLine(QString(), line))
        lines << line;
    std::fclose(in);
    std::fclose(out);
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i) == expected.at(i), qPrintable(QStringLiteral("line %1 differs").arg(i + 1)));
}

QTEST_GUILESS_MAIN(tst_StdioHost)
#include "tst_stdiohost.moc"
