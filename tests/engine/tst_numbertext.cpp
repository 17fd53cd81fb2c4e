// The lenient and strict number readings and the number writing, as tables.
#include "engine/numbertext.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace brenvo;

// Four functions are checked by table: readLenient always gives a number, readStrict gives an
// error code, write turns a number into text, and truncate cuts the fraction off a leniently read
// text. A new case needs only a row, with its values in the order and types of the columns.
class tst_NumberText : public QObject
{
    Q_OBJECT
private slots:
    void lenient_data();
    void lenient();
    void strict_data();
    void strict();
    void write_data();
    void write();
    void truncate_data();
    void truncate();
};

void tst_NumberText::lenient_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("word") << "apple" << 0.0;
    QTest::newRow("integer") << "42" << 42.0;
    QTest::newRow("leading number") << "12abc" << 12.0;
    // Spaces, tabs and line feeds are skipped even between digits, so the four digits join into
    // 1234. A carriage return is not skipped: "1\r2" further down gives 1.
    QTest::newRow("blanks anywhere") << " 1 2\t3\n4 " << 1234.0;
    QTest::newRow("sign") << "-7" << -7.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("blank after sign") << "- 7" << -7.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("fraction") << "3.25" << 3.25;
    QTest::newRow("no integer part") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("second point stops") << "1.5.3" << 1.5;
    QTest::newRow("comma stops") << "12,5" << 12.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // D works as an exponent letter just like E, so 2D2 is 2 * 100.
    QTest::newRow("exponent D") << "2D2" << 200.0;
    QTest::newRow("negative exponent") << "25E-1" << 2.5;
    // An exponent mark with no digits after it, signed or not, is dropped and the number before it
    // is kept.
    QTest::newRow("exponent without digits") << "7e" << 7.0;
    QTest::newRow("exponent sign only") << "7e+" << 7.0;
    QTest::newRow("exponent alone") << "e5" << 0.0;
    QTest::newRow("carriage return stops") << "1\r2" << 1.0;
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("hex lower case") << "&hff" << 255.0;
    // Hex values that fit in 16 bits are read as signed 16-bit numbers: FFFF is 65535 - 65536 =
    // -1, and 8000 is 32768 - 65536 = -32768.
    QTest::newRow("hex 16-bit wraps") << "&HFFFF" << -1.0;
    QTest::newRow("hex 8000") << "&H8000" << -32768.0;
    // From 17 bits on the value is read as signed 32-bit, so 10000 stays 65536 while FFFFFFFF
    // becomes -1. Beyond 32 bits nothing wraps.
    QTest::newRow("hex 17 bits") << "&H10000" << 65536.0;
    QTest::newRow("hex 32-bit wraps") << "&HFFFFFFFF" << -1.0;
    QTest::newRow("hex beyond 32 bits") << "&H100000000" << 4294967296.0;
    QTest::newRow("hex stops at non-digit") << "&H1G" << 1.0;
    QTest::newRow("hex without digits") << "&H" << 0.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("octal stops at 8") << "&O78" << 7.0;
    QTest::newRow("ampersand alone") << "&X1" << 0.0;
    QTest::newRow("sixteen digits") << "1234567890123456" << 1234567890123456.0;
    QTest::newRow("many digits") << "123456789012345678901234567890" << 1.2345678901234568e29;
    // Too large a number becomes an infinity with its sign, and too small a one becomes 0; neither
    // is an error in the lenient reading.
    QTest::newRow("huge") << "1e400" << inf;
    QTest::newRow("huge negative") << "-1e400" << -inf;
    QTest::newRow("tiny") << "1e-400" << 0.0;
    // The exponent itself is larger than a 32-bit integer holds, so it must not wrap round while
    // its digits are gathered.
    QTest::newRow("huge exponent digits") << "1e99999999999" << inf;
    QTest::newRow("other scripts' digits") << "٣" << 0.0;
}

void tst_NumberText::lenient()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows doubles a relative difference of about 1e-12, so the rows with many digits
    // check the size of the result and not its last bit. A value expected to be 0 must be exactly
    // 0.
    QCOMPARE(NumberText::readLenient(text), value);
}

void tst_NumberText::strict_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    // The code is 0 for a number, 13 for text that is not wholly a number and 6 for a number too
    // large for a double.
    QTest::addColumn<int>("error");
    QTest::addColumn<double>("value");
    const QChar dot(QLatin1Char('.'));
    const QChar comma(QLatin1Char(','));
    QTest::newRow("integer") << "42" << dot << 0 << 42.0;
    QTest::newRow("blanks around") << "  -42  " << dot << 0 << -42.0;
    // Only spaces are allowed around the number; a tab is refused on either side, even between
    // spaces.
    QTest::newRow("tab before") << "\t5" << dot << 13 << 0.0;
    QTest::newRow("tab after") << "5\t" << dot << 13 << 0.0;
    QTest::newRow("tab between blanks") << " \t 5" << dot << 13 << 0.0;
    QTest::newRow("plus") << "+3" << dot << 0 << 3.0;
    QTest::newRow("fraction") << "2.5" << dot << 0 << 2.5;
    QTest::newRow("leading point") << ".5" << dot << 0 << 0.5;
    QTest::newRow("trailing point") << "5." << dot << 0 << 5.0;
    QTest::newRow("exponent") << "1.5e3" << dot << 0 << 1500.0;
    QTest::newRow("exponent sign") << "15E-1" << dot << 0 << 1.5;
    QTest::newRow("comma separator") << "3,5" << comma << 0 << 3.5;
    QTest::newRow("long integer") << "12345678901234567" << dot << 0 << 12345678901234567.0;
    // A number too small for a double is accepted as 0, unlike one too large, which gives 6.
    QTest::newRow("tiny") << "1e-400" << dot << 0 << 0.0;
    QTest::newRow("empty") << "" << dot << 13 << 0.0;
    QTest::newRow("blanks only") << "   " << dot << 13 << 0.0;
    QTest::newRow("word") << "apple" << dot << 13 << 0.0;
    QTest::newRow("trailing text") << "12abc" << dot << 13 << 0.0;
    QTest::newRow("inner blank") << "1 000" << dot << 13 << 0.0;
    // Only the given separator counts as the decimal mark, so a point is refused with a comma
    // separator and a comma with a point.
    QTest::newRow("other separator") << "3.5" << comma << 13 << 0.0;
    QTest::newRow("comma with dot locale") << "3,5" << dot << 13 << 0.0;
    QTest::newRow("two points") << "1.2.3" << dot << 13 << 0.0;
    QTest::newRow("point alone") << "." << dot << 13 << 0.0;
    QTest::newRow("sign alone") << "-" << dot << 13 << 0.0;
    QTest::newRow("exponent without digits") << "1e" << dot << 13 << 0.0;
    QTest::newRow("D exponent") << "1D2" << dot << 13 << 0.0;
    QTest::newRow("hex") << "&HFF" << dot << 13 << 0.0;
    QTest::newRow("quoted") << "\"5\"" << dot << 13 << 0.0;
    QTest::newRow("line break") << "5\r\n" << dot << 13 << 0.0;
    QTest::newRow("beyond double") << "1e400" << dot << 6 << 0.0;
    // Four hundred nines are about 1e400, past the largest double of about 1.8e308, so the size is
    // tested without an exponent.
    QTest::newRow("beyond double, many digits") << QString(400, QLatin1Char('9')) << dot << 6 << 0.0;
}

void tst_NumberText::strict()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(int, error);
    QFETCH(double, value);
    // No row expects this value, so a reading that returns 0 without setting v fails the
    // comparison. After an error v is not checked, and the 0.0 in those rows only fills the
    // column.
    double v = -12345;
    QCOMPARE(NumberText::readStrict(text, separator, v), error);
    if (error == 0)
        QCOMPARE(v, value);
}

void tst_NumberText::write_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    const QChar dot(QLatin1Char('.'));
    const QChar comma(QLatin1Char(','));
    QTest::newRow("zero") << 0.0 << dot << "0";
    // Negative zero is written without its sign.
    QTest::newRow("negative zero") << -0.0 << dot << "0";
    QTest::newRow("integer") << 5.0 << dot << "5";
    QTest::newRow("negative") << -3.0 << dot << "-3";
    QTest::newRow("half") << 3.5 << dot << "3.5";
    QTest::newRow("half, comma") << 3.5 << comma << "3,5";
    // At most 15 significant digits are written and trailing zeros are dropped. That is why 0.1 +
    // 0.2, held as 0.30000000000000004, comes out as 0.3.
    QTest::newRow("third") << 1.0 / 3 << dot << "0.333333333333333";
    QTest::newRow("two thirds") << 2.0 / 3 << dot << "0.666666666666667";
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << dot << "0.3";
    QTest::newRow("15 digits") << 999999999999999.0 << dot << "999999999999999";
    // A whole number of more than 15 digits switches to exponent form: 999999999999999 is still
    // plain, while one more gives 1E+15.
    QTest::newRow("1e15") << 1e15 << dot << "1E+15";
    QTest::newRow("16 digits rounded") << 1234567890123456.0 << dot << "1.23456789012346E+15";
    QTest::newRow("large") << 1e300 << dot << "1E+300";
    QTest::newRow("large, comma") << 1.5e300 << comma << "1,5E+300";
    QTest::newRow("0.0001") << 0.0001 << dot << "0.0001";
    // Small numbers switch to exponent form between 0.0001 and 0.00001, and the exponent has at
    // least two digits.
    QTest::newRow("1e-5") << 0.00001 << dot << "1E-05";
    QTest::newRow("small negative") << -2.5e-7 << dot << "-2.5E-07";
    // Doubles this small are about 4.9e-324 apart, too coarse for 15 exact digits at 1e-310, so
    // the text shows the value held and not the one typed.
    QTest::newRow("denormal, fewer digits held") << 1e-310 << dot << "9.99999999999997E-311";
}

void tst_NumberText::write()
{
    QFETCH(double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QCOMPARE(NumberText::write(value, separator), text);
}

void tst_NumberText::truncate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("positive") << "3.7" << true << 3.0;
    // The cut goes towards zero: -3.7 gives -3, where rounding down would give -4.
    QTest::newRow("negative") << "-3.7" << true << -3.0;
    QTest::newRow("comma stops") << "12,5" << true << 12.0;
    QTest::newRow("word") << "word" << true << 0.0;
    // The lenient reading gives infinity here, which has no whole part to return, so truncate
    // answers false. Text without a number is no failure and gives 0.
    QTest::newRow("huge") << "1e400" << false << 0.0;
}

void tst_NumberText::truncate()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    double v = 0;
    QCOMPARE(NumberText::truncate(text, v), ok);
    if (ok)
        QCOMPARE(v, value);
}

QTEST_GUILESS_MAIN(tst_NumberText)
#include "tst_numbertext.moc"
