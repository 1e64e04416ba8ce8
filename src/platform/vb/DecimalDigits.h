#pragma once

#include <QtGlobal>

#include <string>

namespace vb {

// A number as its decimal digits, so that rounding to a number of decimals
// follows the digits as written (1.005 -> 1.01), not the binary value.
struct DecimalDigits {
    bool negative = false;
    std::string digits; // significant digits, no sign
    int point = 0;      // how many of them (or more) come before the decimal point

    // The shortest digits that read back as `value`.
    static DecimalDigits of(double value);
    // `value` / 10^scale.
    static DecimalDigits ofScaled(qint64 value, int scale);

    // Keeps `decimals` digits after the point; halves go to the even digit or
    // away from zero.
    void roundTo(int decimals, bool halfEven);

    bool isZero() const;
    // The whole part without leading zeros ("" for zero).
    std::string integerPart() const;
    // Exactly `count` digits after the point.
    std::string fractionPart(int count) const;
};

} // namespace vb
