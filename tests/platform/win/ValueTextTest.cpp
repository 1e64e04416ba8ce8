#include "platform/win/Regional.h"
#include "support/RegionalProfile.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The value writer shows any number with decimals, of double or of single
// precision, with the regional decimal separator; texts stay as they are.
TEST(Regional, ValueTextWritesEveryNumberWithTheRegionalDecimalSeparator)
{
    const testkit::SpanishRegional espanol;
    const struct {
        QVariant valor;
        const char* texto;
    } casos[] = {
        {QVariant(1234.5), "1234,5"},
        {QVariant(2.5F), "2,5"},
        {QVariant(-0.75F), "-0,75"},
        {QVariant(3.0F), "3"},
        {QVariant(7), "7"},
        {QVariant(QDate(2024, 3, 5)), "05/03/2024"},
        {QVariant(QStringLiteral("1.5")), "1.5"},
        {QVariant(), ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(win::valueText(c.valor), QString::fromLatin1(c.texto)) << c.valor.typeName();
}

} // namespace
