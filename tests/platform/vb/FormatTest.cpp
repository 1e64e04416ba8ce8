/*
 * Checks vb::Format on dates and numbers with classic patterns. The fixture installs a default
 * separator set in SetUp and puts the earlier one back in TearDown, so tests that install their
 * own set do not affect later ones. The symbols are given as decimal, grouping, date and time
 * separators, in that order.
 */
#include "platform/vb/Format.h"

#include <gtest/gtest.h>

namespace {

// Formats under fixed separators, restoring the ones in force.
class FormatTest : public ::testing::Test {
protected:
    // setFormatSymbols returns the set it replaces. The default set writes '.' for decimals, ','
    // for groups, '/' for dates and ':' for times.
    void SetUp() override { m_saved = vb::setFormatSymbols({}); }
    void TearDown() override { vb::setFormatSymbols(m_saved); }
    vb::FormatSymbols m_saved;
};

TEST_F(FormatTest, DatePatterns)
{
    // mm means minutes only right after an hour and a month elsewhere, while nn always means
    // minutes. Capital codes work like small ones. A backslash or double quotes write letters as
    // they are.
    const QDateTime at(QDate(2024, 3, 7), QTime(9, 5, 4));
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"dd/mm/yy hh:mm", "07/03/24 09:05"},
        {"dd/mm/yy", "07/03/24"},
        {"hh:mm", "09:05"},
        {"mm-dd-yyyy hh:nn:ss", "03-07-2024 09:05:04"},
        {"d/m/yyyy h:n:s", "7/3/2024 9:5:4"},
        {"DD/MM/YYYY", "07/03/2024"},
        {"hh:mm dd/mm", "09:05 07/03"}, // mm after the hour is minutes, then a month again
        {"yyyymmdd", "20240307"},
        {"\\d \"dd\" dd", "d dd 07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(at, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text)) << c.pattern;
}

TEST_F(FormatTest, DateSeparatorsAreRegional)
{
    vb::setFormatSymbols({QLatin1Char(','), QLatin1Char('.'), QLatin1Char('.'), QLatin1Char('h')});
    const QDateTime at(QDate(2024, 12, 31), QTime(23, 59));
    // '/' and ':' in the pattern become the regional date and time separators, while '-' is
    // written as it is.
    EXPECT_EQ(vb::Format(at, QStringLiteral("dd/mm/yy hh:mm")), QStringLiteral("31.12.24 23h59"));
    EXPECT_EQ(vb::Format(at, QStringLiteral("mm-dd-yyyy")), QStringLiteral("12-31-2024"));
}

TEST_F(FormatTest, NumberPatterns)
{
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {5, "00000000", "00000005"},      {123456789, "00000000", "123456789"},
        {42, "0000", "0042"},             {1, "#####00", "01"},
        {0, "#####00", "00"},             {1234567, "#####00", "1234567"},
        {0.5, "#####.00", ".50"},         {1.5, "#####.00", "1.50"},
        {2.5, "0", "3"},                  {-2.5, "0", "-3"},
        {1.005, "0.00", "1.01"},          {1234.5, "###,###,###,###0.00", "1,234.50"},
        {1234, "############0.", "1234."}, {1234567.891, "#,##0.00", "1,234,567.89"},
        {-0.001, "0.00", "0.00"},         {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},           {7, "$0 kg", "$7 kg"},
        {0, "#", ""},                     {-12, "0000", "-0012"},
        {123, "#,##0", "123"},            {123456, "#,##0", "123,456"},
        {-123456.5, "#,##0.0", "-123,456.5"}, {999999.996, "#,##0.00", "1,000,000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
}

TEST_F(FormatTest, NumberSeparatorsAreRegional)
{
    vb::setFormatSymbols({QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(':')});
    // With ',' as decimal and '.' as grouping, the two swap in the output.
    EXPECT_EQ(vb::Format(1234.5, QStringLiteral("###,###,###,###0.00")), QStringLiteral("1.234,50"));
    EXPECT_EQ(vb::Format(0.5, QStringLiteral("#####.00")), QStringLiteral(",50"));
    // Currency values follow the same regional separators.
    EXPECT_EQ(vb::Format(vb::Currency::fromScaled(12345000), QStringLiteral("#,##0.00")),
              QStringLiteral("1.234,50"));
}

TEST_F(FormatTest, WholeNumbersKeepEveryDigit)
{
    // 9007199254740993 is 2^53 + 1, which no double holds exactly, so the whole-number path must
    // keep every digit. 90 / 60 is integer division, giving 1.
    EXPECT_EQ(vb::Format(qint64(9007199254740993), QStringLiteral("0")), QStringLiteral("9007199254740993"));
    EXPECT_EQ(vb::Format(90 / 60, QStringLiteral("#####00")), QStringLiteral("01"));
}

} // namespace
