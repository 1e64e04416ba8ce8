/*
 * Checks that the ClsCmnCptes constructor reads the LenDescripcion, PIVA, PIVARec and
 * AsientosXStock settings into its members. It also checks the defaults and parsing rules for
 * missing or odd values. ajuste sets a setting, or removes it when given std::nullopt, before each
 * construction.
 */
#include "VoucherFixture.h"

#include "vouchers/common/ClsCmnCptes.h"

#include <optional>

using vouchers::ClsCmnCptes;

namespace {

class ClsCmnCptesTest : public VoucherTest {};

TEST_F(ClsCmnCptesTest, DescriptionLengthFromItsSetting)
{
    struct Caso {
        std::optional<QString> valor;
        short largo;
    };
    // Missing, zero or non-numeric values give 100, and -5 is kept as given. The leading number of
    // "40 caracteres" is used, .5 rounds to the even neighbour (12.5→12, 13.5→14), and 99999
    // overflows a short and falls back to 100.
    const Caso casos[] = {
        {std::nullopt, 100},
        {QStringLiteral("0"), 100},
        {QStringLiteral("abc"), 100},
        {QStringLiteral("50"), 50},
        {QStringLiteral("-5"), -5},
        {QStringLiteral("40 caracteres"), 40},
        {QStringLiteral("12.5"), 12},   // halves go to the even neighbour
        {QStringLiteral("13.5"), 14},
        {QStringLiteral("99999"), 100}, // beyond 16 bits
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.value_or(QStringLiteral("<missing>")).toStdString());
        ajuste(QStringLiteral("LenDescripcion"), c.valor);
        EXPECT_EQ(ClsCmnCptes().gLenDesc, c.largo);
    }
}

TEST_F(ClsCmnCptesTest, VatRatesAndStockEntriesFromSettings)
{
    struct Caso {
        std::optional<QString> piva, asientos;
        double tasa;
        bool conAsientos;
    };
    // The rate takes a comma decimal ("10,5"→10.5), and blank text gives 0. Stock entries are on
    // only for "si" in any case: "S" and "SI " with a trailing blank count as off.
    const Caso casos[] = {
        {std::nullopt, std::nullopt, 0, false},
        {QStringLiteral("21"), QStringLiteral("si"), 21, true},
        {QStringLiteral("10,5"), QStringLiteral("S"), 10.5, false},
        {QStringLiteral(" "), QStringLiteral("SI "), 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.piva.value_or(QStringLiteral("<missing>")).toStdString());
        ajuste(QStringLiteral("PIVA"), c.piva);
        ajuste(QStringLiteral("PIVARec"), c.piva);
        ajuste(QStringLiteral("AsientosXStock"), c.asientos);
        const ClsCmnCptes cmn;
        EXPECT_DOUBLE_EQ(cmn.piva(), c.tasa);
        EXPECT_DOUBLE_EQ(cmn.pivaRec(), c.tasa);
        EXPECT_EQ(cmn.asientosXStock(), c.conAsientos);
    }
}

// Values are copied at construction. A later change reaches only new instances, so 21 stays 21
// after the setting becomes 27.
TEST_F(ClsCmnCptesTest, SettingsAreReadOnceAtCreation)
{
    ajuste(QStringLiteral("PIVA"), QStringLiteral("21"));
    const ClsCmnCptes antes;
    ajuste(QStringLiteral("PIVA"), QStringLiteral("27"));
    EXPECT_DOUBLE_EQ(antes.piva(), 21);
    EXPECT_DOUBLE_EQ(ClsCmnCptes().piva(), 27);
}

} // namespace
