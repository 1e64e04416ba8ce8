#include "purchase_requests/ListText.h"

#include "support/RegionalProfile.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// A list writes a number as CStr does: the regional comma, no grouping, and
// the exponent form in capitals outside 1E-04 .. 1E+15.
TEST(ListText, NumbersAsCStrWritesThemAndDatesInTheShortOrder)
{
    testkit::SpanishRegional regional;
    const std::pair<QVariant, const char*> casos[] = {
        {QVariant(1.5), "1,5"},
        {QVariant(1234567.25), "1234567,25"},
        {QVariant(-3.0), "-3"},
        {QVariant(1.5e15), "1,5E+15"},
        {QVariant(0.00005), "5E-05"},
        {QVariant(QDate(2024, 3, 5)), "05/03/2024"},
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))), "05/03/2024 14:30:15"},
        {QVariant(QStringLiteral("abc")), "abc"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(purchase_requests::listText(valor), QString::fromUtf8(texto)) << texto;
}

} // namespace
