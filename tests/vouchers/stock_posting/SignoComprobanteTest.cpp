/*
 * Checks the stock sign rules, the automatic lot number and the SPNL lookup against the rows
 * StockTest seeds. ObtieneSignoComprobante is tried in two ways. In its plain form the sign
 * follows the type's ES column. With its third argument true, SIGNO and the debit or credit side
 * decide. A missing type or a failing read gives 0 after a message box that m_prompts records.
 */
#include "StockFixture.h"

#include "vouchers/stock_posting/SignoComprobante.h"

using vouchers::ObtieneLoteAutomatico;
using vouchers::ObtieneSignoComprobante;
using vouchers::TieneSPNL;

namespace {

using SignoComprobanteTest = StockTest;

TEST_F(SignoComprobanteTest, StockSignFromTypeOrLists)
{
    // Each pair is a type code and the sign expected from its ES value. The last case expects a
    // padded, lower-case code to resolve like RM.
    const std::pair<const char*, short> casos[] = {
        {"AJP", 1},  // lower-case "e"
        {"RM", -1},  {"FCC", 1}, {"TR", -1}, // ES empty: the egress list
        {"OP", 1},   // in no list: 0 becomes 1
        {"NC", 1},   {" rm ", -1},
    };
    for (const auto& [tc, signo] : casos)
        EXPECT_EQ(ObtieneSignoComprobante(*cmn, QString::fromLatin1(tc)), signo) << tc;
    // Plain lookups of existing types must raise no message box.
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(SignoComprobanteTest, VatBookSign)
{
    struct Caso {
        const char* tc;
        bool debitoProveedor;
        short signo;
    };
    const Caso casos[] = {
        {"ND", true, -1},  // whatever Signo holds
        {"ND", false, 1},
        {"NC", false, 1},  // Signo 1 wins over the credit-note list
        {"FC", false, 1},
        {"VAR", false, -1}, // Signo Null, sales on the credit side
        {"CVAR", false, -1}, // Signo Null, purchases on the debit side
        {"RM", false, 1},
    };
    for (const Caso& c : casos) {
        // The flag is set on the shared object before each call, since the VAT-book sign of ND
        // depends on it.
        cmn->DebitoProveedor = c.debitoProveedor;
        EXPECT_EQ(ObtieneSignoComprobante(*cmn, QString::fromLatin1(c.tc), true), c.signo) << c.tc;
    }
    // With SIGNO cleared, NC falls back to its side: credit ('H') on a sales type, giving -1 like
    // VAR.
    run({QStringLiteral("UPDATE V_TA_CPTE SET SIGNO = NULL WHERE CODIGO = 'NC'")});
    EXPECT_EQ(ObtieneSignoComprobante(*cmn, QStringLiteral("NC"), true), -1);
}

TEST_F(SignoComprobanteTest, MissingTypeShowsMessageAndGivesZero)
{
    m_prompts.expect(QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes"),
                     ui::answer::vbOK);
    EXPECT_EQ(ObtieneSignoComprobante(*cmn, QStringLiteral("ZZ")), 0);
    EXPECT_EQ(m_prompts.boxes().at(0).title, QStringLiteral("Aviso al operador!!!"));
    EXPECT_EQ(m_prompts.boxes().at(0).style, ui::style::vbCritical);
}

TEST_F(SignoComprobanteTest, AbortInErrorBoxGivesZero)
{
    // Renaming the table makes the read itself fail, so the error path is taken rather than the
    // missing-row path.
    run({QStringLiteral("ALTER TABLE V_TA_CPTE RENAME TO V_TA_CPTE_X")});
    // The reader's own box is the only one: the closed recordset is not read.
    m_prompts.expect(QStringLiteral("V_TA_CPTE"), ui::answer::vbAbort);
    EXPECT_EQ(ObtieneSignoComprobante(*cmn, QStringLiteral("RM")), 0);
    ASSERT_EQ(m_prompts.boxes().size(), 1u);
    EXPECT_TRUE(m_prompts.boxes().at(0).title.contains(QLatin1String("AbrirRecordset")));
}

TEST_F(SignoComprobanteTest, AutomaticLotIsOneAboveTheHighestRightAlignedLot)
{
    EXPECT_EQ(ObtieneLoteAutomatico(), QStringLiteral("1"));
    // Both lots are right-aligned in 25 characters, so as text 10 sorts after 9. With 10 the
    // highest, the next lot is 11, and neither the 'L99' row nor the NULL row raises it.
    const QString nueve = QString(24, QLatin1Char(' ')) + QLatin1Char('9');
    const QString diez = QString(23, QLatin1Char(' ')) + QStringLiteral("10");
    run({QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, NROLOTE) VALUES ('RM', 'x', '") + nueve
             + QStringLiteral("'), ('RM', 'x', '") + diez + QStringLiteral("'), ('RM', 'x', 'L99'), ('RM', 'x', NULL)")});
    EXPECT_EQ(ObtieneLoteAutomatico(), QStringLiteral("11"));
}

TEST_F(SignoComprobanteTest, SpnlRowsOfTheVoucher)
{
    // The row's TC is lower case and points back to OP 000100000001X through the origin columns.
    // The second check uses an identity with no such row.
    run({QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES "
                        "('spnl', '000100000002X', 'OP', '000100000001X')")});
    EXPECT_TRUE(TieneSPNL(QStringLiteral("OP"), QStringLiteral("000100000001X")));
    EXPECT_FALSE(TieneSPNL(QStringLiteral("OP"), QStringLiteral("000100000009X")));
    // A quote in the identity stays inside its literal.
    EXPECT_FALSE(TieneSPNL(QStringLiteral("OP"), QStringLiteral("x' OR '1'='1")));
}

} // namespace
