#include "numbering/TipoEnLista.h"
#include "vouchers/stock_posting/LiteralesStock.h"

#include "startup/GlobalModule.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"

#include <gtest/gtest.h>

using vouchers::stock::Codigo25;
using vouchers::stock::Codigo4;
using numbering::TipoEnLista;
using vouchers::stock::EsCodigo;

namespace {

// A code already at its width skips the utility: it must still give what the
// utility gives on the trimmed text, and be recognised only when it is that.
TEST(CodigoStockTest, CodesAreWhatTheUtilityWritesOnTheTrimmedText)
{
    const char* casos[] = {"",     " ",     "   ",   "1",     "  1",   "   1",  "    1", "0001", "  01",
                           "1234", "12345", " 1234", "1 ",    "   1 ", "1 2",   "AJP",   " AJP", "AJP ",
                           "A1",   "   A",  "-1",    "  -1",  "1.5",   "UN",    "B00001"};
    for (const char* caso : casos) {
        const QString valor = QString::fromLatin1(caso);
        const QString trimmed = vb::Trim(valor);
        EXPECT_EQ(Codigo4(valor), startup::gUtil().FormateaCodigo(trimmed, 4)) << caso;
        EXPECT_EQ(Codigo25(valor), startup::gUtil().FormateaCodigo(trimmed, 25)) << caso;
        EXPECT_EQ(EsCodigo(valor, 4), Codigo4(valor) == valor) << caso;
        EXPECT_EQ(EsCodigo(valor, 25), Codigo25(valor) == valor) << caso;
    }
}

// Types and words match whatever their case, and only whole.
TEST(CodigoStockTest, TypesAndWordsMatchWithoutRegardToCase)
{
    EXPECT_TRUE(TipoEnLista(QStringLiteral("ajp"), {u"IR", u"AJP", u"SI"}));
    EXPECT_TRUE(TipoEnLista(QStringLiteral("Si"), {u"IR", u"AJP", u"SI"}));
    EXPECT_FALSE(TipoEnLista(QStringLiteral("AJ"), {u"IR", u"AJP"}));
    EXPECT_FALSE(TipoEnLista(QStringLiteral("AJPX"), {u"IR", u"AJP"}));
    EXPECT_FALSE(TipoEnLista(QStringLiteral("AJP "), {u"AJP"}));
    EXPECT_FALSE(TipoEnLista(QString(), {u"AJP"}));
    EXPECT_TRUE(vb::SameText(QStringLiteral("pordefault"), QStringLiteral("PorDefault")));
    EXPECT_FALSE(vb::SameText(QStringLiteral("PorDefault "), QStringLiteral("PorDefault")));
    EXPECT_TRUE(vb::SameText(QStringLiteral("Ñandú"), QStringLiteral("ñANDÚ")));
}

} // namespace
