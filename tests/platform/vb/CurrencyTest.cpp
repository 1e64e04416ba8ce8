/*
 * Checks Currency, an amount held as a 64-bit integer scaled by 10000, that is, four decimal
 * digits. It is built from double, text or the scaled integer, then used in arithmetic, comparison
 * and text output. A fifth decimal digit is rounded half to even, and results outside the 64-bit
 * range raise VbError.
 */
#include "platform/vb/Currency.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using vb::Currency;

TEST(Currency, FromDoubleRoundsHalvesToEvenOnTheDecimalDigits)
{
    const struct {
        double in;
        qint64 scaled;
    } cases[] = {
        {1.00005, 10000},  {1.00015, 10002}, {-1.00005, -10000}, {-1.00015, -10002},
        {1.00006, 10001},  {0.1, 1000},      {1234.5678, 12345678}, {0, 0},
        {-922337203685477.0, -9223372036854770000},
        // Whole numbers on both sides of where they skip the digits.
        {-0.0, 0}, {7, 70000}, {-3, -30000}, {899999999999999.0, 8999999999999990000},
        {900000000000000.0, 9000000000000000000}, {922337203685477.0, 9223372036854770000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.in).scaled(), c.scaled) << c.in;
    // 922337203685478 x 10000 exceeds the int64 maximum of 9223372036854775807.
    EXPECT_THROW(Currency::fromDouble(1e16), vb::VbError);
    EXPECT_THROW(Currency::fromDouble(922337203685478.0), vb::VbError);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::infinity()), vb::VbError);
}

TEST(Currency, FromText)
{
    // Blanks around the number are allowed, and the separator is a parameter. 12.34565 rounds down
    // to the even 123456, and 12.34575 rounds up to 123458.
    EXPECT_EQ(Currency::fromText(QStringLiteral(" 12.34565 "))->scaled(), 123456);
    EXPECT_EQ(Currency::fromText(QStringLiteral("12.34575"))->scaled(), 123458);
    EXPECT_EQ(Currency::fromText(QStringLiteral("-0,00005"), QLatin1Char(','))->scaled(), 0);
    EXPECT_EQ(Currency::fromText(QStringLiteral("1234,5"), QLatin1Char(','))->scaled(), 12345000);
    EXPECT_EQ(Currency::fromText(QStringLiteral(".5"))->scaled(), 5000);
    // A grouping point, empty text, letters or a repeated separator give an empty result.
    EXPECT_FALSE(Currency::fromText(QStringLiteral("1.234,5"), QLatin1Char(',')));
    EXPECT_FALSE(Currency::fromText(QStringLiteral("")));
    EXPECT_FALSE(Currency::fromText(QStringLiteral("12a")));
    EXPECT_FALSE(Currency::fromText(QStringLiteral("1.2.3")));
    EXPECT_FALSE(Currency::fromText(QStringLiteral("1,2,3"), QLatin1Char(',')));
    EXPECT_FALSE(Currency::fromText(QStringLiteral("1.2."))); // a separator with no digits after a second one
    EXPECT_FALSE(Currency::fromText(QStringLiteral(".")));
    // Seventeen nines are well-formed but out of range, so this throws instead of returning empty.
    EXPECT_THROW(Currency::fromText(QStringLiteral("99999999999999999")), vb::VbError);
}

TEST(Currency, Arithmetic)
{
    const Currency a = Currency::fromScaled(15000);  // 1.5
    const Currency b = Currency::fromScaled(2);      // 0.0002
    EXPECT_EQ((a + b).scaled(), 15002);
    EXPECT_EQ((b - a).scaled(), -14998);
    // 1.5 * 0.0002 = 0.0003; 0.0001 * 0.5 = 0.00005 -> 0 (even); 0.0003 * 0.5 -> 0.0002
    EXPECT_EQ((a * b).scaled(), 3);
    EXPECT_EQ((Currency::fromScaled(1) * Currency::fromScaled(5000)).scaled(), 0);
    // 0.0003 x 0.5 = 0.00015, a half, which rounds to the even 0.0002. -3 gives -2 in the same
    // way.
    EXPECT_EQ((Currency::fromScaled(3) * Currency::fromScaled(5000)).scaled(), 2);
    EXPECT_EQ((Currency::fromScaled(-3) * Currency::fromScaled(5000)).scaled(), -2);
    EXPECT_LT(b, a);
    EXPECT_EQ(a, Currency::fromDouble(1.5));
    const Currency max = Currency::fromScaled(std::numeric_limits<qint64>::max());
    // A sum or product beyond the 64-bit range throws.
    EXPECT_THROW(max + b, vb::VbError);
    EXPECT_THROW(max * a, vb::VbError);
}

TEST(Currency, ToText)
{
    // Trailing fraction zeros and a bare separator are dropped (12, not 12.0000). The int64
    // minimum shows all four decimals.
    EXPECT_EQ(Currency::fromScaled(12345000).toString(), QStringLiteral("1234.5"));
    EXPECT_EQ(Currency::fromScaled(12345000).toString(QLatin1Char(',')), QStringLiteral("1234,5"));
    EXPECT_EQ(Currency::fromScaled(-1).toString(), QStringLiteral("-0.0001"));
    EXPECT_EQ(Currency::fromScaled(120000).toString(), QStringLiteral("12"));
    EXPECT_EQ(Currency::fromScaled(-120000).toString(QLatin1Char(',')), QStringLiteral("-12"));
    EXPECT_EQ(Currency::fromScaled(0).toString(), QStringLiteral("0"));
    EXPECT_EQ(Currency::fromScaled(9223372036854770000).toString(), QStringLiteral("922337203685477"));
    EXPECT_EQ(Currency::fromScaled(std::numeric_limits<qint64>::min()).toString(),
              QStringLiteral("-922337203685477.5808"));
    EXPECT_DOUBLE_EQ(Currency::fromScaled(-12345).toDouble(), -1.2345);
}

} // namespace
