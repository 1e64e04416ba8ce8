/*
 * Turns doubles and scaled integers into a digit string plus a decimal point position, then
 * rounds, tests and splits that form. point may be negative or larger than the digit count; the
 * missing places read as zeros in integerPart and fractionPart. roundTo may empty the digits,
 * which isZero then reports as zero.
 */
#include "platform/vb/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vb {

DecimalDigits DecimalDigits::of(double value)
{
    DecimalDigits d;
    d.negative = std::signbit(value);
    if (!std::isfinite(value)) { // callers that care reject these first
        d.digits.push_back('0');
        d.point = 1;
        return d;
    }
    char buffer[64];
    // "d.ddde+XX": mantissa digits and the exponent of the first one.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    // For 1e-05 the text is "1e-05": digits "1" and point -5 + 1 = -4.
    d.point = std::atoi(text.c_str() + e + 1) + 1;
    return d;
}

DecimalDigits DecimalDigits::ofScaled(qint64 value, int scale)
{
    DecimalDigits d;
    d.negative = value < 0;
    // Negated in unsigned arithmetic so the qint64 minimum keeps its full magnitude.
    const quint64 magnitude = d.negative ? quint64(0) - quint64(value) : quint64(value);
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size()) - scale;
    return d;
}

void DecimalDigits::roundTo(int decimals, bool halfEven)
{
    const int keep = point + decimals;
    if (keep >= static_cast<int>(digits.size()))
        return;
    // The first digit lies at least two places below the last kept one, so the value is under half
    // a unit and rounds to nothing.
    if (keep < 0) {
        digits.clear();
        return;
    }
    const std::string dropped = digits.substr(static_cast<size_t>(keep));
    std::string kept = digits.substr(0, static_cast<size_t>(keep));
    bool up = dropped[0] > '5';
    if (dropped[0] == '5') {
        const bool exactHalf = dropped.find_first_not_of('0', 1) == std::string::npos;
        const bool lastOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
        up = !exactHalf || !halfEven || lastOdd;
    }
    if (up) {
        // The carry runs through trailing nines; when all of them are nines a leading 1 is added
        // and the point moves right, so 9.9995 to three decimals becomes "10000" with point 2,
        // that is 10.000.
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9')
            kept[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++kept[static_cast<size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++point;
        }
    }
    digits = kept;
}

bool DecimalDigits::isZero() const
{
    return digits.find_first_not_of('0') == std::string::npos;
}

std::string DecimalDigits::integerPart() const
{
    std::string whole;
    for (int i = 0; i < point; ++i)
        whole.push_back(i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0');
    const size_t first = whole.find_first_not_of('0');
    return first == std::string::npos ? std::string() : whole.substr(first);
}

std::string DecimalDigits::fractionPart(int count) const
{
    std::string fraction;
    for (int i = 0; i < count; ++i) {
        const int at = point + i;
        fraction.push_back(at >= 0 && at < static_cast<int>(digits.size())
                               ? digits[static_cast<size_t>(at)] : '0');
    }
    return fraction;
}

} // namespace vb
