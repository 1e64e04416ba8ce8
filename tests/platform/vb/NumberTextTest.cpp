#include "platform/vb/Format.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace {

class NumberTextTest : public ::testing::Test {
protected:
    // Decimal comma, grouping point.
    void SetUp() override { m_saved = vb::setFormatSymbols({QLatin1Char(','), QLatin1Char('.')}); }
    void TearDown() override { vb::setFormatSymbols(m_saved); }

    vb::FormatSymbols m_saved;
};

// The writer as first written, through Qt's general conversion: what the
// writer must still give for every value.
QString referenceCStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    const QChar decimal = vb::formatSymbols().decimal;
    if (decimal != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimal);
    return text;
}

long errorOf(const QString& text)
{
    try {
        vb::CDbl(text);
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

TEST_F(NumberTextTest, WriterUsesTheRegionalSeparatorWithoutGrouping)
{
    const std::pair<double, const char*> casos[] = {
        {2.5, "2,5"},           {-0.25, "-0,25"},      {3, "3"},
        {0, "0"},               {-0.0, "0"},           {1234567.5, "1234567,5"},
        {10.0 / 3, "3,33333333333333"},                {0.0001, "0,0001"},
        {0.00001, "1E-05"},     {1e15, "1E+15"},       {123456789012345, "123456789012345"},
        {-1e6, "-1000000"},     {1e14, "100000000000000"},                     {-999999999999999, "-999999999999999"},
        {-1e15, "-1E+15"},      {1e15 - 0.5, "1E+15"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(vb::CStr(valor), QString::fromLatin1(texto)) << valor;

    vb::setFormatSymbols({});
    EXPECT_EQ(vb::CStr(2.5), QStringLiteral("2.5"));
}

TEST_F(NumberTextTest, WriterGivesTheTextOfTheGeneralConversionForAMillionRandomValues)
{
    // Half of the values are any bit pattern (every exponent, subnormals,
    // infinities and NaNs); the other half amounts and quantities of a few
    // decimals across the sizes a list shows, where rounding at the fifteenth
    // digit and the change to exponent form happen.
    std::mt19937_64 random(20241001);
    std::uniform_int_distribution<int> exponent(-8, 17);
    std::uniform_int_distribution<int> decimals(0, 6);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    int mismatches = 0;
    for (int i = 0; i < 1000000; ++i) {
        double value = std::bit_cast<double>(random());
        if (i % 2) {
            const double scale = std::pow(10.0, decimals(random));
            value = std::round(mantissa(random) * std::pow(10.0, exponent(random)) * scale) / scale;
        }
        const QString expected = referenceCStr(value);
        if (vb::CStr(value) != expected && ++mismatches <= 5)
            ADD_FAILURE() << "bits " << std::bit_cast<quint64>(value) << ": " << vb::CStr(value).toStdString()
                          << " instead of " << expected.toStdString();
    }
    EXPECT_EQ(mismatches, 0);

    vb::setFormatSymbols({QChar(0x066B), QLatin1Char('.')});   // a separator outside Latin-1
    for (double value : {2.5, -1.25e-7, 1e300})
        EXPECT_EQ(vb::CStr(value), referenceCStr(value)) << value;
}

TEST_F(NumberTextTest, StrictReaderTakesRegionalNumbersOnly)
{
    const std::pair<const char*, double> casos[] = {
        {"2,5", 2.5},     {" 1.234,5 ", 1234.5}, {"-0,25", -0.25}, {"+7", 7},
        {"2.5", 25},      {",5", 0.5},           {"1E3", 1000},    {"1,5E-02", 0.015},
    };
    for (const auto& [texto, valor] : casos)
        EXPECT_DOUBLE_EQ(vb::CDbl(QString::fromLatin1(texto)), valor) << texto;

    for (const char* malo : {"", " ", "abc", "2,5x", ",", "-", "1E", "2,5,1", "1 2", ".5"})
        EXPECT_EQ(errorOf(QString::fromLatin1(malo)), vb::errnum::TypeMismatch) << malo;
    EXPECT_EQ(errorOf(QStringLiteral("1E999")), vb::errnum::Overflow);
}

TEST_F(NumberTextTest, WhatTheWriterWritesTheReaderReadsBack)
{
    // Fifteen digits: a quantity as typed or stored comes back as it was.
    for (double valor : {2.5, -0.25, 1234567.125, 0.1 + 0.2, 1e-7, 98765.4321})
        EXPECT_DOUBLE_EQ(vb::CDbl(vb::CStr(valor)), valor) << valor;
}

} // namespace
