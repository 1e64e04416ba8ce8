/*
 * Checks the classic conversion and string helpers. Val reads the leading number of a text. CInt
 * and CLng round halves to even and raise an Overflow VbError when out of range. The Trim family
 * is checked over owned, moved, UTF-16 and UTF-8 texts, SameText against Qt's caseless comparison,
 * and plainDecimal for writing doubles without an exponent.
 */
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

struct ValCase {
    const char* text;
    double value;
};

TEST(Val, ReadsTheLeadingNumber)
{
    // Blanks, tabs and line feeds inside the number are skipped ("1 2 3" is 123), but a carriage
    // return ends it. &H and &O read hex and octal, and &HFFFF reads as -1, not 65535. D works as
    // an exponent like E. A comma is not a decimal point (",5" is 0). An exponent with no digits
    // is dropped ("-3e" is -3).
    const ValCase cases[] = {
        {"  12.5abc", 12.5}, {"1 2 3", 123}, {"1\t2\n3", 123}, {"&H1F", 31}, {"&h1f", 31},
        {"&O17", 15},        {"&HFFFF", -1}, {"-3e2", -300},  {"-3e", -3},  {"+ 4.", 4},
        {"abc", 0},          {",5", 0},      {"", 0},         {".5", 0.5},  {"1,5", 1},
        {"2.5.6", 2.5},      {"1D2", 100},   {"1\r2", 1},     {"-", 0},     {"7x1", 7},
    };
    for (const ValCase& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

struct RoundCase {
    double in;
    int out;
};

TEST(CInt, RoundsHalvesToEven)
{
    // Halves go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), and values off the half
    // round to the nearest. CLng gets the same table because every value fits both.
    const RoundCase cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0},
                               {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {32767.4, 32767}, {-32768, -32768}};
    for (const RoundCase& c : cases) {
        EXPECT_EQ(vb::CInt(c.in), c.out) << c.in;
        EXPECT_EQ(vb::CLng(c.in), c.out) << c.in;
    }
    // 2147483646.5 rounds down to the even 2147483646 and stays in range.
    EXPECT_EQ(vb::CLng(2147483646.5), 2147483646);
}

TEST(CInt, RaisesOverflowOutOfRange)
{
    // 32767.5 rounds to 32768 and -32768.6 to -32769, both outside the 16-bit range. NaN also
    // raises Overflow.
    for (double v : {32767.5, -32768.6, 40000.0, std::nan("")}) {
        try {
            vb::CInt(v);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "no overflow for " << v;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), vb::errnum::Overflow);
            EXPECT_EQ(e.description(), QStringLiteral("Overflow"));
        }
    }
    // 2147483647.5 rounds to the even 2147483648, one past the 32-bit maximum.
    EXPECT_THROW(vb::CLng(2147483647.5), vb::VbError);
    EXPECT_THROW(vb::CLng(-2147483649.0), vb::VbError);
    EXPECT_EQ(vb::CLng(40000.0), 40000);
}

// Trim gives the same whether the text is kept by the caller or given away,
// and its views the same over UTF-16 and UTF-8.
TEST(Trim, RemovesBlanksOnly)
{
    // intacto is what Trimmed must answer: true when Trim would leave the text as it is.
    const struct {
        QString texto, recortado;
        bool intacto; // Trimmed(texto)
    } casos[] = {
        {QStringLiteral("  a b  "), QStringLiteral("a b"), false},
        {QStringLiteral("\t a \r\n"), QStringLiteral("\t a \r\n"), true},
        {QStringLiteral(" \ta\r "), QStringLiteral("\ta\r"), false},
        {QStringLiteral("    "), QString(), false},
        {QStringLiteral("a  b"), QStringLiteral("a  b"), true},
        {QStringLiteral("a "), QStringLiteral("a"), false},
        {QStringLiteral(" "), QString(), false},
        {QString(), QString(), true},
    };
    for (const auto& caso : casos) {
        QString dado = caso.texto;
        EXPECT_EQ(vb::Trim(caso.texto), caso.recortado) << qPrintable(caso.texto);
        // Trimming a moved-in text must give the same result as trimming a copy.
        EXPECT_EQ(vb::Trim(std::move(dado)), caso.recortado) << qPrintable(caso.texto);
        EXPECT_EQ(vb::Trimmed(caso.texto), caso.intacto) << qPrintable(caso.texto);
        EXPECT_EQ(vb::TrimView(caso.texto).toString(), caso.recortado) << qPrintable(caso.texto);
        const QByteArray utf8 = caso.texto.toUtf8();
        EXPECT_EQ(vb::TrimView(QUtf8StringView(utf8)).toString(), caso.recortado) << qPrintable(caso.texto);
    }
    EXPECT_EQ(vb::LTrim(QStringLiteral("  a  ")), QStringLiteral("a  "));
    EXPECT_EQ(vb::RTrim(QStringLiteral("  a  ")), QStringLiteral("  a"));
    // ñ takes two bytes in UTF-8, and the right trim keeps them whole.
    EXPECT_EQ(vb::RTrimView(QStringLiteral(" \u00f1  ")).toString(), QStringLiteral(" \u00f1"));
    EXPECT_EQ(vb::RTrimView(QUtf8StringView(" \xc3\xb1  ")).toString(), QStringLiteral(" \u00f1"));
    // Trim keeps a null text null and an empty text non-null.
    const QString nulo;
    EXPECT_TRUE(vb::Trim(nulo).isNull());
    EXPECT_TRUE(vb::Trim(QString()).isNull());
    const QString vacio = QString::fromLatin1("");
    EXPECT_FALSE(vb::Trim(vacio).isNull());
    EXPECT_FALSE(vb::Trim(QString::fromLatin1("")).isNull());
}

// SameText answers as the caseless QString comparison does, also where a
// character outside ASCII folds to an ASCII letter (the Kelvin sign) and
// where two punctuation marks differ by the case bit alone.
TEST(SameText, AnswersAsTheCaselessComparison)
{
    // The expected answer for every pair is Qt's own caseless comparison. "@" and "`", and "[" and
    // "{", differ only by the bit that separates ASCII capitals from small letters.
    const std::pair<QString, QString> pares[] = {
        {QStringLiteral("IdArticulo"), QStringLiteral("IDARTICULO")},
        {QStringLiteral("exento"), QStringLiteral("exenta")},
        {QStringLiteral("a@"), QStringLiteral("a`")},
        {QStringLiteral("[x"), QStringLiteral("{X")},
        {QStringLiteral("Ab"), QStringLiteral("Abc")},
        {QString(), QStringLiteral("")},
        {QStringLiteral("\u212Ag"), QStringLiteral("kG")},
        {QStringLiteral("CAMI\u00D3N"), QStringLiteral("cami\u00F3n")},
        {QStringLiteral("CAMI\u00D3N"), QStringLiteral("camion")},
        {QStringLiteral("\u00DF"), QStringLiteral("ss")},
    };
    for (const auto& [a, b] : pares)
        EXPECT_EQ(vb::SameText(a, b), a.compare(b, Qt::CaseInsensitive) == 0) << a.toStdString() << " / " << b.toStdString();
    // The Kelvin sign is also checked against a fixed answer.
    EXPECT_TRUE(vb::SameText(QStringLiteral("\u212A"), QStringLiteral("k"))) << "the Kelvin sign folds to k";
}

// Every pair of ASCII characters, at every place of a text long enough to be
// read a few units at a time, and after a letter outside ASCII.
TEST(SameText, AnswersAsTheCaselessComparisonForEveryAsciiPair)
{
    // The text is nine characters long, so a difference can fall at every place of a text read
    // several units at a time. The second pass starts the text with Ñ.
    const QString base = QStringLiteral("aBcDeFgHi");
    for (const QString& prefijo : {QString(), QStringLiteral("\u00D1")}) {
        for (qsizetype at = 0; at < base.size(); ++at) {
            // 128 x 128 pairs at 9 places in 2 passes make 294,912 comparisons. ASSERT stops at
            // the first mismatch.
            for (char16_t x = 0; x < 0x80; ++x) {
                for (char16_t y = 0; y < 0x80; ++y) {
                    QString a = prefijo + base, b = prefijo + base.toUpper();
                    a[prefijo.size() + at] = QChar(x);
                    b[prefijo.size() + at] = QChar(y);
                    ASSERT_EQ(vb::SameText(a, b), a.compare(b, Qt::CaseInsensitive) == 0)
                        << int(x) << " / " << int(y) << " at " << at << (prefijo.isEmpty() ? "" : " after a non-ASCII letter");
                }
            }
        }
    }
}

TEST(PlainDecimal, WritesDigitsWithAPointAndNoExponent)
{
    // No exponent is written even for 1e21 or 1e-5. 0.1 + 0.2 prints as 0.3, 1/3 stops after
    // fifteen 3s, and -0 prints as 0.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1e-05, "0.00001"}, {-2.5e-7, "-0.00000025"}, {1e21, "1000000000000000000000"}, {0.1 + 0.2, "0.3"},
        {1234.5, "1234.5"}, {-0.0, "0"}, {0, "0"}, {100, "100"}, {123456789.125, "123456789.125"},
        {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::plainDecimal(c.value), QString::fromLatin1(c.text)) << c.text;
    // Infinity has no decimal form and raises VbError.
    EXPECT_THROW(vb::plainDecimal(std::numeric_limits<double>::infinity()), vb::VbError);
}

} // namespace
