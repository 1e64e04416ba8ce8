/*
 * Checks vb::ValueText in its List and Sql forms for numbers, dates, times, booleans, strings and
 * null, under two symbol sets installed with setFormatSymbols.
 */
#include "platform/vb/Format.h"
#include "platform/vb/ValueText.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using vb::TextForm;

// Each form under a Spanish profile (decimal comma) and under a month-first
// one with other separators.
TEST(ValueText, EveryFormWritesNumbersAsCStrAndDatesInTheRegionalOrder)
{
    // Field order is decimal, group, date and time separators, then the day-month-year order.
    const vb::FormatSymbols espanol{QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(':'),
                                    QStringLiteral("dmy")};
    const vb::FormatSymbols otro{QLatin1Char('.'), QLatin1Char(','), QLatin1Char('-'), QLatin1Char('.'),
                                 QStringLiteral("mdy")};
    const QDateTime conHora(QDate(2024, 3, 5), QTime(14, 5, 9));
    // Sql differs from List only for booleans, which it writes as 1 and 0. A qint64 keeps all
    // nineteen digits, while a double switches to exponent form past fifteen. A midnight QDateTime
    // is written as a date alone, milliseconds are dropped, and a string passes through untouched,
    // spaces and point included.
    const struct {
        QVariant valor;
        const char* lista;
        const char* sql;
        const char* otro; // the list form under the month-first profile
    } casos[] = {
        {0.00005, "5E-05", "5E-05", "5E-05"},
        {-1.5e-7, "-1,5E-07", "-1,5E-07", "-1.5E-07"},
        {1234567.25, "1234567,25", "1234567,25", "1234567.25"},
        {1.5e15, "1,5E+15", "1,5E+15", "1.5E+15"},
        {123456789012345.0, "123456789012345", "123456789012345", "123456789012345"},
        {2.5F, "2,5", "2,5", "2.5"},
        {qint64(1234567890123456789), "1234567890123456789", "1234567890123456789", "1234567890123456789"},
        {QDate(2024, 3, 5), "05/03/2024", "05/03/2024", "03-05-2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "05/03/2024", "05/03/2024", "03-05-2024"},
        {conHora, "05/03/2024 14:05:09", "05/03/2024 14:05:09", "03-05-2024 14.05.09"},
        {QTime(14, 5, 9, 250), "14:05:09", "14:05:09", "14.05.09"},
        {true, "True", "1", "True"},
        {false, "False", "0", "False"},
        {QVariant(), "", "", ""},
        {QStringLiteral(" 1.5 "), " 1.5 ", " 1.5 ", " 1.5 "},
    };
    // setFormatSymbols hands back the symbols it replaced; they are restored at the end so later
    // tests see them.
    const vb::FormatSymbols guardados = vb::setFormatSymbols(espanol);
    for (const auto& c : casos) {
        EXPECT_EQ(vb::ValueText(c.valor, TextForm::List), QString::fromLatin1(c.lista)) << c.lista;
        EXPECT_EQ(vb::ValueText(c.valor, TextForm::Sql), QString::fromLatin1(c.sql)) << c.sql;
    }
    vb::setFormatSymbols(otro);
    for (const auto& c : casos)
        EXPECT_EQ(vb::ValueText(c.valor, TextForm::List), QString::fromLatin1(c.otro)) << c.otro;
    vb::setFormatSymbols(guardados);
}

} // namespace
