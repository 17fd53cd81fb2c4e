// Number readings and writing.
#include "engine/numbertext.h"

#include "engine/textwork.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace brenvo {

namespace {

// Largest count of decimal digits whose integer value a double holds exactly.
constexpr int kExactDigits = 15;
// Exponents are capped while accumulating; anything this large is out of range anyway.
constexpr int kExponentCap = 100000;

inline bool isLenientBlank(char16_t c)
{
    // The lenient reading skips these characters even between digits, so "1 2 3" reads as 123.
    return c == u' ' || c == u'\t' || c == u'\n';
}

inline bool isAsciiDigit(char16_t c)
{
    // Limiting this to ASCII keeps c - '0' within 0 to 9; other Unicode digits end a number.
    return c >= u'0' && c <= u'9';
}

// The double of a decimal significand (digits without point) times 10^exponent10. Leading zeros
// are ignored; a value beyond the double range gives +infinity (or the overflow flag), below it 0.
double composeDecimal(const std::string &digits, int exponent10, bool *overflow)
{
    // Zeros are skipped first so that the digit count below reflects magnitude; all zeros give 0
    // whatever the exponent.
    size_t first = 0;
    while (first < digits.size() && digits[first] == '0')
        ++first;
    if (first == digits.size())
        return 0.0;
    const int significant = int(digits.size() - first);
    // Plain integers of up to 15 digits are exact; no conversion routine needed.
    if (exponent10 == 0 && significant <= kExactDigits) {
        std::int64_t v = 0;
        for (size_t i = first; i < digits.size(); ++i)
            v = v * 10 + (digits[i] - '0');
        return double(v);
    }
    // Digits "00125" with exponent -2 become "125e-2", which converts to 1.25 with a single
    // rounding.
    std::string text(digits, first);
    text += 'e';
    text += std::to_string(exponent10);
    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The conversion reports too large and too small with the same code, so the position of the
    // leading digit decides. Digit "1" with exponent 400 gives 401 and overflows; with exponent
    // -400 it gives -399 and becomes 0.
    if (res.ec == std::errc::result_out_of_range) {
        // The value is about 0.ddd x 10^(significant + exponent10).
        if (significant + exponent10 > 0) {
            if (overflow)
                *overflow = true;
            return HUGE_VAL;
        }
        return 0.0;
    }
    return value;
}

// Accumulates an exponent digit without letting the int overflow.
inline void addExponentDigit(int &exponent, char16_t c)
{
    // Once the cap is reached further digits are ignored, so the result stays below 1000000 while
    // the caller still consumes them.
    if (exponent < kExponentCap)
        exponent = exponent * 10 + (c - u'0');
}

// "&H" / "&O" integers: the value typed as the smallest of 16 and 32 bits that holds it.
double radixValue(const QChar *p, int n, int i, int radix, TextWork *work, bool watch)
{
    std::uint64_t v = 0;
    double big = 0.0; // used once the value no longer fits 64 bits
    bool useBig = false;
    int count = 0;
    for (; i < n; ++i) {
        if (work && work->pollAt(i, watch))
            return 0.0;
        const char16_t c = p[i].unicode();
        if (isLenientBlank(c))
            continue;
        int d = -1;
        if (isAsciiDigit(c))
            d = c - u'0';
        else if (radix == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (radix == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0 || d >= radix)
            break;
        ++count;
        if (!useBig && v > (UINT64_MAX - std::uint64_t(d)) / std::uint64_t(radix)) {
            useBig = true;
            big = double(v);
        }
        if (useBig)
            big = big * radix + d;
        else
            v = v * std::uint64_t(radix) + std::uint64_t(d);
    }
    if (count == 0)
        return 0.0;
    if (useBig)
        return big;
    if (v <= 0xFFFFu)
        return double(std::int16_t(std::uint16_t(v)));
    if (v <= 0xFFFFFFFFu)
        return double(std::int32_t(std::uint32_t(v)));
    return double(v);
}

} // namespace

double NumberText::readLenient(const QString &text, TextWork *work)
{
    const QChar *p = text.constData();
    const int n = int(text.size());
    // Long texts are read in chunks, polling between them.
    const bool watch = work && n > TextWork::kChunk;
    const auto stop = [work, watch](int i) { return watch && work->pollAt(i, true); };
    int i = 0;
    while (i < n && isLenientBlank(p[i].unicode()) && !stop(i))
        ++i;
    if (i >= n)
        return 0.0;

    if (p[i] == u'&') {
        ++i;
        while (i < n && isLenientBlank(p[i].unicode()) && !stop(i))
            ++i;
        if (i >= n)
            return 0.0;
        const char16_t c = p[i].unicode();
        if (c == u'h' || c == u'H')
            return radixValue(p, n, i + 1, 16, work, watch);
        if (c == u'o' || c == u'O')
            return radixValue(p, n, i + 1, 8, work, watch);
        return 0.0;
    }

    bool negative = false;
    if (p[i] == u'+' || p[i] == u'-') {
        negative = p[i] == u'-';
        ++i;
    }

    // Fast path: a plain run of up to 15 digits and nothing numeric after it.
    {
        int j = i;
        std::int64_t v = 0;
        int count = 0;
        while (j < n && isAsciiDigit(p[j].unicode()) && count < kExactDigits) {
            v = v * 10 + (p[j].unicode() - u'0');
            ++j;
            ++count;
        }
        if (count > 0 && (j == n || !(isAsciiDigit(p[j].unicode()) || isLenientBlank(p[j].unicode())
                                      || p[j] == u'.' || p[j] == u'e' || p[j] == u'E' || p[j] == u'd'
                                      || p[j] == u'D'))) {
            const double d = double(v);
            return negative ? -d : d;
        }
    }

    std::string digits;
    int fractionDigits = 0;
    bool point = false;
    for (; i < n; ++i) {
        if (stop(i))
            return 0.0;
        const char16_t c = p[i].unicode();
        if (isLenientBlank(c))
            continue;
        if (isAsciiDigit(c)) {
            digits += char(c);
            if (point)
                ++fractionDigits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        return 0.0;

    int exponent = 0;
    if (i < n) {
        const char16_t c = p[i].unicode();
        if (c == u'e' || c == u'E' || c == u'd' || c == u'D') {
            int j = i + 1;
            while (j < n && isLenientBlank(p[j].unicode()) && !stop(j))
                ++j;
            bool expNegative = false;
            if (j < n && (p[j] == u'+' || p[j] == u'-')) {
                expNegative = p[j] == u'-';
                ++j;
            }
            int value = 0;
            for (; j < n; ++j) {
                if (stop(j))
                    return 0.0;
                const char16_t d = p[j].unicode();
                if (isLenientBlank(d))
                    continue;
                if (!isAsciiDigit(d))
                    break;
                addExponentDigit(value, d);
            }
            exponent = expNegative ? -value : value;
        }
    }
    const double v = composeDecimal(digits, exponent - fractionDigits, nullptr);
    return negative ? -v : v;
}

int NumberText::readStrict(const QString &text, QChar decimalSeparator, double &value, TextWork *work)
{
    const QChar *p = text.constData();
    int begin = 0;
    int end = int(text.size());
    const bool watch = work && end > TextWork::kChunk;
    const auto stop = [work, watch](int i) { return watch && work->pollAt(i, true); };
    // Only blanks are trimmed: a tab is text like any other and makes the reading fail.
    while (begin < end && p[begin] == u' ' && !stop(begin))
        ++begin;
    while (end > begin && p[end - 1] == u' ' && !stop(end))
        --end;
    if (watch && work->interrupted())
        return 13;
    if (begin == end)
        return 13;

    int i = begin;
    bool negative = false;
    if (p[i] == u'+' || p[i] == u'-') {
        negative = p[i] == u'-';
        ++i;
    }

    // Fast path: up to 15 digits and nothing else.
    if (end - i > 0 && end - i <= kExactDigits) {
        std::int64_t v = 0;
        int j = i;
        while (j < end && isAsciiDigit(p[j].unicode())) {
            v = v * 10 + (p[j].unicode() - u'0');
            ++j;
        }
        if (j == end) {
            value = negative ? -double(v) : double(v);
            return 0;
        }
    }

    std::string digits;
    int fractionDigits = 0;
    bool point = false;
    for (; i < end; ++i) {
        if (stop(i))
            return 13;
        const QChar c = p[i];
        if (isAsciiDigit(c.unicode())) {
            digits += char(c.unicode());
            if (point)
                ++fractionDigits;
        } else if (c == decimalSeparator && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        return 13;
    int exponent = 0;
    if (i < end && (p[i] == u'e' || p[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < end && (p[i] == u'+' || p[i] == u'-')) {
            expNegative = p[i] == u'-';
            ++i;
        }
        int count = 0;
        while (i < end && isAsciiDigit(p[i].unicode()) && !stop(i)) {
            addExponentDigit(exponent, p[i].unicode());
            ++i;
            ++count;
        }
        if (count == 0 || (watch && work->interrupted()))
            return 13;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != end)
        return 13;
    bool overflow = false;
    const double v = composeDecimal(digits, exponent - fractionDigits, &overflow);
    if (overflow)
        return 6;
    value = negative ? -v : v;
    return 0;
}

QString NumberText::write(double value, QChar decimalSeparator)
{
    // Negative zero compares equal too, so it is written without a sign.
    if (value == 0.0)
        return QStringLiteral("0");
    // Whole numbers below 10^15 are written digit for digit, as "%.15g" would.
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(std::int64_t(value));
    char buf[64];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3. From 10^15
    // upwards the exponent form appears, so 1e15 becomes "1E+15" after the replacement below.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString out;
    out.reserve(int(res.ptr - buf));
    for (const char *c = buf; c != res.ptr; ++c) {
        if (*c == '.')
            out += decimalSeparator;
        else if (*c == 'e')
            out += QLatin1Char('E');
        else
            out += QLatin1Char(*c);
    }
    return out;
}

bool NumberText::truncate(const QString &text, double &value, TextWork *work)
{
    const double v = std::trunc(readLenient(text, work));
    if (!std::isfinite(v))
        return false;
    value = v;
    return true;
}

QChar NumberText::systemDecimalSeparator()
{
    const QString dp = QLocale::system().decimalPoint();
    return dp.isEmpty() ? QLatin1Char('.') : dp.at(0);
}

} // namespace brenvo
