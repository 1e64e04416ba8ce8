#include "vouchers/loading/TextosDeNumeros.h"

#include "platform/vb/Format.h"
#include "platform/vb/NumberText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every number reads back as vb::CStr writes it, however many other numbers
// took its place in between; zero and minus zero are one number.
TEST(TextosDeNumeros, GiveWhatCStrWrites)
{
    const vb::FormatSymbols antes = vb::setFormatSymbols({QLatin1Char(','), QLatin1Char('.')});
    vouchers::TextosDeNumeros textos;
    std::vector<double> numeros{0.0, -0.0, 2, 2.5, -0.25, 1e15, 1.0 / 3, 123456789012345, 1e-5};
    for (int i = 1; i <= 2000; ++i) // many more than the table holds
        numeros.push_back(i * 1.5);
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const double numero : numeros)
            EXPECT_EQ(textos.de(numero), vb::CStr(numero)) << numero;
    EXPECT_EQ(textos.de(-0.0), QStringLiteral("0"));
    vb::setFormatSymbols(antes);
}

} // namespace
