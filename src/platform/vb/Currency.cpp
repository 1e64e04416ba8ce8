/*
 * Builds and combines Currency amounts as 64-bit counts of ten-thousandths. Doubles and texts go
 * through DecimalDigits and are rounded to four decimals with halves to even. Every result,
 * arithmetic included, is formed exactly in __int128 and passes through checked, which raises
 * Overflow outside the qint64 range.
 */
#include "platform/vb/Currency.h"

#include "platform/vb/DecimalDigits.h"
#include "platform/vb/VbError.h"

#include <cmath>
#include <limits>

namespace vb {

namespace {

// The digits rounded to four decimals, as ten-thousandths.
__int128 scaledOf(DecimalDigits digits)
{
    // For 1.23455 the digits "123455" keep "12345", and the exact half after an odd 5 rounds up to
    // "12346", read back as 12346 ten-thousandths.
    digits.roundTo(4, true);
    const std::string whole = digits.integerPart() + digits.fractionPart(4);
    // More than 24 digits could never fit in qint64; stopping here also keeps the __int128
    // accumulation below from overflowing before checked can reject it.
    if (whole.size() > 24)
        throw VbError(errnum::Overflow);
    __int128 value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    return digits.negative ? -value : value;
}

} // namespace

Currency Currency::checked(__int128 value)
{
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
        throw VbError(errnum::Overflow);
    return Currency(static_cast<qint64>(value));
}

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw VbError(errnum::Overflow);
    // A whole number well inside the range needs no digits written out.
    constexpr double kSafeWhole = 9e14;
    // 9e14 times Scale is 9e18, under the qint64 maximum of about 9.22e18, so this product cannot
    // overflow.
    if (std::fabs(value) < kSafeWhole && std::trunc(value) == value)
        return Currency(static_cast<qint64>(value) * Scale);
    return checked(scaledOf(DecimalDigits::of(value)));
}

std::optional<Currency> Currency::fromText(const QString& text, QChar decimalSeparator)
{
    const QString s = text.trimmed();
    DecimalDigits digits;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        digits.negative = s[i++] == QLatin1Char('-');
    bool seenSeparator = false;
    // point counts the digits before the separator: "12.5" gives digits "125" with point 2, which
    // scaledOf turns into 125000.
    digits.point = 0;
    for (; i < s.size(); ++i) {
        // A second separator is neither this case nor a digit, so it falls to the else branch and
        // refuses the text.
        if (s[i] == decimalSeparator && !seenSeparator) {
            seenSeparator = true;
        } else if (s[i].unicode() >= '0' && s[i].unicode() <= '9') {
            digits.digits.push_back(static_cast<char>(s[i].unicode()));
            digits.point += seenSeparator ? 0 : 1;
        } else {
            return std::nullopt;
        }
    }
    // A lone sign, a lone separator or an empty text ends here.
    if (digits.digits.empty())
        return std::nullopt;
    return checked(scaledOf(digits));
}

QString Currency::toString(QChar decimalSeparator) const
{
    if (m_value % Scale == 0)
        return QString::number(m_value / Scale);
    // For a scaled value of -1 the digits are "1" with point -3, so the empty whole part is
    // written as "0" and the fraction "0001" gives "-0.0001".
    const DecimalDigits d = DecimalDigits::ofScaled(m_value, 4);
    std::string fraction = d.fractionPart(4);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    const std::string whole = d.integerPart();
    QString out = d.negative ? QStringLiteral("-") : QString();
    out += whole.empty() ? QStringLiteral("0") : QString::fromStdString(whole);
    if (!fraction.empty())
        out += decimalSeparator + QString::fromStdString(fraction);
    return out;
}

Currency Currency::operator+(Currency other) const
{
    return checked(static_cast<__int128>(m_value) + other.m_value);
}

Currency Currency::operator-(Currency other) const
{
    return checked(static_cast<__int128>(m_value) - other.m_value);
}

Currency Currency::operator-() const
{
    return checked(-static_cast<__int128>(m_value));
}

// The product has eight decimals; back to four with halves to even.
Currency Currency::operator*(Currency other) const
{
    const __int128 product = static_cast<__int128>(m_value) * other.m_value;
    // Division truncates toward zero and the remainder keeps the product's sign, so the magnitude
    // is compared and a step goes away from zero: 0.0003 * 0.5 is 15000 / 10000, quotient 1,
    // remainder 5000, an exact half on an odd quotient, giving 2.
    __int128 quotient = product / Scale;
    const __int128 remainder = product % Scale;
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    if (twice > Scale || (twice == Scale && quotient % 2 != 0))
        quotient += product < 0 ? -1 : 1;
    return checked(quotient);
}

} // namespace vb
