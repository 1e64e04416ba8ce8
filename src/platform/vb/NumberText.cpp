#include "platform/vb/NumberText.h"

#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>

namespace vb {

namespace {

[[noreturn]] void typeMismatch()
{
    throw VbError(errnum::TypeMismatch);
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Appends the digits at `i` to `out`, skipping group separators when allowed;
// returns how many digits were read.
int readDigits(const QString& text, qsizetype& i, QString& out, QChar group, bool grouping)
{
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            out += c;
            ++digits;
        } else if (!(grouping && c == group && digits > 0)) {
            break;
        }
    }
    return digits;
}

void readSign(const QString& text, qsizetype& i, QString& out)
{
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        out += text.at(i++);
}

// Binary digits after the point of a finite `value`.
int fractionalBits(double value)
{
    const quint64 bits = std::bit_cast<quint64>(value);
    const int biased = int((bits >> 52) & 0x7ff);
    const quint64 fraction = bits & ((quint64(1) << 52) - 1);
    // value = mantissa * 2^(exponent - 1075); a subnormal has no leading 1.
    const quint64 mantissa = biased ? fraction | quint64(1) << 52 : fraction;
    const int exponent = std::max(biased, 1);
    return mantissa ? std::max(0, 1075 - exponent - std::countr_zero(mantissa)) : 0;
}

// Whether `value` lies exactly halfway between two texts of fifteen digits:
// the general conversion rounds it away from zero, to_chars to even. Such a
// value is a decimal of sixteen significant digits ending in 5, exact in
// binary: at most 22 binary digits after the point (5^22 < 10^16 < 5^23),
// and no smaller than 10^(15 - those digits).
bool halfwayAtFifteenDigits(double value)
{
    static constexpr double kSmallest[] = {1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9, 1e8, 1e7, 1e6, 1e5, 1e4,
                                           1e3,  1e2,  1e1,  1e0,  1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
    const int bits = fractionalBits(value);
    // Halved: the powers below 1 are not exact in the table.
    if (bits > 22 || 2 * std::fabs(value) < kSmallest[bits])
        return false;
    // With as many decimals as binary digits after the point the text is exact.
    std::array<char, 340> exact;
    const char* const end =
        std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(value), std::chars_format::fixed, bits).ptr;
    int significant = 0;
    char sixteenth = 0;
    for (const char* c = exact.data(); c != end; ++c) {
        if (*c == '.' || (significant == 0 && *c == '0'))
            continue;
        if (++significant == 16)
            sixteenth = *c;
        else if (significant > 16 && *c != '0')
            return false;
    }
    return significant >= 16 && sixteenth == '5';
}

} // namespace

QString CStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // Room for a sign, fifteen digits, the point and a three-digit exponent.
    std::array<char, 32> text;
    char* const end = text.data() + text.size();
    // A whole number under 10^15 is written as its digits, as 'g' with 15
    // digits writes it.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
        return QString::fromLatin1(text.data(), std::to_chars(text.data(), end, qint64(value)).ptr - text.data());
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Fixed or exponent form at 15 digits, as printf's %.15g; just past a
    // halfway value rounds it up as the general conversion does.
    const double written = halfwayAtFifteenDigits(value) ? std::nextafter(value, 2 * value) : value;
    const char* const last = std::to_chars(text.data(), end, written, std::chars_format::general, 15).ptr;
    const QChar decimal = formatSymbols().decimal;
    const bool latin1 = decimal.unicode() <= 0xff;
    for (char* c = text.data(); c != last; ++c) {
        if (*c == 'e')
            *c = 'E';
        else if (*c == '.' && latin1)
            *c = static_cast<char>(decimal.unicode());
    }
    QString result = QString::fromLatin1(text.data(), last - text.data());
    if (!latin1)
        result.replace(QLatin1Char('.'), decimal);
    return result;
}

double CDbl(const QString& text)
{
    const FormatSymbols& symbols = formatSymbols();
    const QString bare = Trim(text);
    QString plain;
    qsizetype i = 0;
    readSign(bare, i, plain);
    int digits = readDigits(bare, i, plain, symbols.group, symbols.group != symbols.decimal);
    if (i < bare.size() && bare.at(i) == symbols.decimal) {
        ++i;
        plain += QLatin1Char('.');
        digits += readDigits(bare, i, plain, symbols.group, false);
    }
    if (digits == 0)
        typeMismatch();
    if (i < bare.size() && (bare.at(i) == QLatin1Char('E') || bare.at(i) == QLatin1Char('e'))) {
        ++i;
        plain += QLatin1Char('E');
        readSign(bare, i, plain);
        if (readDigits(bare, i, plain, symbols.group, false) == 0)
            typeMismatch();
    }
    if (i != bare.size())
        typeMismatch();
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw VbError(errnum::Overflow);
    return value;
}

} // namespace vb
