/*
 * Reads numbers from text and converts them the classic way. Val drops blanks, tabs and line
 * feeds, then reads either an &H or &O whole number or the longest decimal prefix, and answers 0
 * when there is none. CInt and CLng round halves to even and raise Overflow outside their range.
 * plainDecimal writes a double without an exponent.
 */
#include "platform/vb/Conversion.h"

#include "platform/vb/VbError.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace vb {

namespace {

bool ignored(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// The text without the characters the numeric reading skips, as Latin-1
// (anything beyond it ends a number anyway).
std::string compact(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text)
        if (!ignored(c))
            out.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7f');
    return out;
}

// Value of a hexadecimal digit; 99 for any other character.
int digitOf(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (lower >= 'a' && lower <= 'f') ? lower - 'a' + 10 : 99;
}

// "&H1F" / "&O17": whole numbers up to &HFFFF read as 16-bit and up to
// &HFFFFFFFF as 32-bit signed values, as the classic runtime does.
double radixValue(const std::string& s, int base)
{
    quint64 value = 0;
    size_t i = 2;
    for (; i < s.size(); ++i) {
        const int digit = digitOf(s[i]);
        // Stops at the first non-digit; the 2^56 check keeps value times base from wrapping.
        if (digit >= base || value > (quint64(1) << 56))
            break;
        value = value * static_cast<quint64>(base) + static_cast<quint64>(digit);
    }
    // &HFFFF reads -1 and &H8000 reads -32768, as 16-bit values; &H10000 reads 65536.
    if (value <= 0xFFFF)
        return static_cast<qint16>(value);
    if (value <= 0xFFFFFFFFu)
        return static_cast<qint32>(value);
    return static_cast<double>(value);
}

size_t digitsFrom(const std::string& s, size_t i)
{
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// Length of the decimal number at the start of `s` (0 when none).
size_t decimalPrefix(const std::string& s)
{
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    const size_t intStart = i;
    i = digitsFrom(s, i);
    bool anyDigit = i > intStart;
    if (i < s.size() && s[i] == '.') {
        const size_t fracStart = i + 1;
        i = digitsFrom(s, fracStart);
        anyDigit = anyDigit || i > fracStart;
    }
    if (!anyDigit)
        return 0;
    // "1.5e3x" reads 1500; "2e" reads 2, since an exponent without digits is left out.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const size_t expEnd = digitsFrom(s, j);
        if (expEnd > j)
            i = expEnd;
    }
    return i;
}

double decimalValue(const std::string& s)
{
    const size_t length = decimalPrefix(s);
    if (length == 0)
        return 0.0;
    std::string number = s.substr(0, length);
    // from_chars accepts neither a D exponent nor a leading plus, so D becomes e and the plus is
    // skipped.
    for (char& c : number)
        if (c == 'd' || c == 'D')
            c = 'e';
    const char* begin = number.data() + (number[0] == '+' ? 1 : 0);
    double value = 0.0;
    std::from_chars(begin, number.data() + number.size(), value);
    return value;
}

double roundedInRange(double value, double low, double high)
{
    const double r = std::nearbyint(value); // default rounding mode: halves to even
    // Written as a negated test so a NaN also raises Overflow; 32767.5 rounds to 32768 and
    // overflows CInt, while 2.5 rounds to 2.
    if (!(r >= low && r <= high))
        throw VbError(errnum::Overflow);
    return r;
}

} // namespace

double Val(const QString& text)
{
    const std::string s = compact(text);
    // Blanks are already gone, so "& H1F" reads 31, as "&H1F" does.
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        if (kind == 'H')
            return radixValue(s, 16);
        if (kind == 'O')
            return radixValue(s, 8);
    }
    return decimalValue(s);
}

int CInt(double value)
{
    return static_cast<int>(roundedInRange(value, -32768.0, 32767.0));
}

qint32 CLng(double value)
{
    return static_cast<qint32>(roundedInRange(value, -2147483648.0, 2147483647.0));
}

QString plainDecimal(double value)
{
    if (!std::isfinite(value))
        throw VbError(errnum::Overflow);
    if (value == 0)
        return QStringLiteral("0");
    // Keeps 15 significant digits: 0.1 has magnitude -1, so it gets 15 decimals, prints as
    // "0.100000000000000" and is trimmed to "0.1"; 1e20 gets no decimals.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(14 - magnitude, 0, 340);
    QString text = QString::number(value, 'f', decimals);
    // Zeros are trimmed only after a point, so 100 keeps its zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace vb
