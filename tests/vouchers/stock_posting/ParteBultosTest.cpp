/*
 * Checks how a grid row posted over several lots, serials or sizes shares its packages, kilos and
 * cubic metres, and then its units and base units, across the stock rows it produces. Each case
 * posts one row, reads every stock row with partes, and totals each column per deposit with sumas.
 * Both tests compare the totals with the row's own figures. Shares are rounded to four decimals,
 * and the last stock row takes what makes the total exact.
 */
#include "StockFixture.h"

#include "platform/vb/Currency.h"

#include <array>
#include <map>

using vouchers::ParametrosStock;

namespace {

// Ends each egress lot in cell 21; text after it is read as that lot's serial.
const QString k255 = QString(QChar(0xFF));

// A grid row split into several stock rows: each carries its share of the
// row's packages, kilos and cubic metres (cells 63, 64 and 62), and the shares
// add up to the row's figures exactly.
class ParteBultosTest : public StockTest {
protected:
    // Stock rows as lot/serial|deposit|CANT_BL|CANT_KG|CANT_M3.
    QStringList partes()
    {
        // TRIM and COALESCE turn a missing lot or serial into an empty side of "lot/serial", so
        // serial rows print as "/S1" and lot rows as "L1/".
        return rows(QStringLiteral("SELECT TRIM(COALESCE(NROLOTE, '')) || '/' || TRIM(COALESCE(NROSERIE, '')), "
                                   "IDDEPOSITO, CANT_BL, CANT_KG, CANT_M3 FROM V_MV_STOCK ORDER BY ID"));
    }

    // Each column's sum per deposit, exact: deposit|CANT_BL|CANT_KG|CANT_M3.
    QStringList sumas()
    {
        // Sums in vb::Currency instead of double, so a total that is off by 0.0001 shows up rather
        // than disappearing in binary rounding. std::map keeps the deposits in text order.
        std::map<QString, std::array<vb::Currency, 3>> porDeposito;
        for (const QString& fila : partes())
            for (int col = 0; col < 3; ++col)
                porDeposito[fila.section(QLatin1Char('|'), 1, 1)][col] +=
                    *vb::Currency::fromText(fila.section(QLatin1Char('|'), col + 2, col + 2));
        QStringList out;
        for (const auto& [deposito, suma] : porDeposito)
            out << QStringList{deposito, suma[0].toString(), suma[1].toString(), suma[2].toString()}.join(
                QLatin1Char('|'));
        return out;
    }
};

TEST_F(ParteBultosTest, SplitRowsCarryTheirShare)
{
    // Transfer arguments for the TR case, which posts the row once out of deposit 1 and once into
    // deposit 2.
    ParametrosStock transferencia;
    transferencia.IdDeposito = QStringLiteral("1");
    transferencia.IdDepositoDestino = QStringLiteral("2");
    transferencia.EsTransferencia = true;
    // Five units over lots of 3 and 2: cubic metre 1 splits as 3/5 = 0.6 and 2/5 = 0.4.
    const QString lotes = QStringLiteral("0=A1;7=5;63=5;64=50;62=1;19=0;20=-1;61=0;21=|L1|L2|;22=|3|2|");
    struct Caso {
        const char* nombre;
        QString tc;
        ParametrosStock p;
        QString fila;
        QStringList partes;
        QStringList sumas;
    };
    // Worked cases: 2 m3 over three serials gives 0.6667, 0.6667 and 2 - 1.3334 = 0.6666. For 1
    // package over lots of 1 and 31 of 32, 1/32 = 0.03125 becomes 0.0312 and 3/32 = 0.09375
    // becomes 0.0938, both to the even digit. L2 then takes 0.9688 and 2.9062.
    const Caso casos[] = {
        {"ingress serials",
         QStringLiteral("AJP"),
         {},
         QStringLiteral("0=A1;7=3;63=3;64=30;62=2;19=-1;20=0;61=0;22=|S1|S2|S3|"),
         {QStringLiteral("/S1|0001|1|10|0.6667"), QStringLiteral("/S2|0001|1|10|0.6667"),
          QStringLiteral("/S3|0001|1|10|0.6666")},
         {QStringLiteral("0001|3|30|2")}},
        {"egress serials",
         QStringLiteral("RM"),
         {},
         QStringLiteral("0=A1;7=3;63=3;64=30;62=2;19=-1;20=-1;61=0;21=|L1") + k255 + QStringLiteral("S1|L1") + k255
             + QStringLiteral("S2|L1") + k255 + QStringLiteral("S3|;22=|1|1|1|"),
         {QStringLiteral("L1/S1|0001|-1|-10|-0.6667"), QStringLiteral("L1/S2|0001|-1|-10|-0.6667"),
          QStringLiteral("L1/S3|0001|-1|-10|-0.6666")},
         {QStringLiteral("0001|-3|-30|-2")}},
        {"ingress lots",
         QStringLiteral("AJP"),
         {},
         lotes,
         {QStringLiteral("L1/|0001|3|30|0.6"), QStringLiteral("L2/|0001|2|20|0.4")},
         {QStringLiteral("0001|5|50|1")}},
        {"egress lots",
         QStringLiteral("RM"),
         {},
         lotes,
         {QStringLiteral("L1/|0001|-3|-30|-0.6"), QStringLiteral("L2/|0001|-2|-20|-0.4")},
         {QStringLiteral("0001|-5|-50|-1")}},
        {"ingress sizes",
         QStringLiteral("AJP"),
         {},
         QStringLiteral("0=A1;7=3;63=3;64=10;62=1;61=-1;21=|T1|T2|;22=|1|2|"),
         {QStringLiteral("T1/|0001|1|3.3333|0.3333"), QStringLiteral("T2/|0001|2|6.6667|0.6667")},
         {QStringLiteral("0001|3|10|1")}},
        {"ten kilos over three serials",
         QStringLiteral("AJP"),
         {},
         QStringLiteral("0=A1;7=3;63=1;64=10;62=0;19=-1;20=0;61=0;22=|S1|S2|S3|"),
         {QStringLiteral("/S1|0001|0.3333|3.3333|0"), QStringLiteral("/S2|0001|0.3333|3.3333|0"),
          QStringLiteral("/S3|0001|0.3334|3.3334|0")},
         {QStringLiteral("0001|1|10|0")}},
        {"a share half way rounds to even",
         QStringLiteral("AJP"),
         {},
         QStringLiteral("0=A1;7=32;63=1;64=3;62=0;19=0;20=-1;61=0;21=|L1|L2|;22=|1|31|"),
         {QStringLiteral("L1/|0001|0.0312|0.0938|0"), QStringLiteral("L2/|0001|0.9688|2.9062|0")},
         {QStringLiteral("0001|1|3|0")}},
        {"both passes of a transfer",
         QStringLiteral("TR"),
         transferencia,
         lotes,
         {QStringLiteral("L1/|   1|-3|-30|-0.6"), QStringLiteral("L2/|   1|-2|-20|-0.4"),
          QStringLiteral("L1/|   2|3|30|0.6"), QStringLiteral("L2/|   2|2|20|0.4")},
         {QStringLiteral("   1|-5|-50|-1"), QStringLiteral("   2|5|50|1")}},
        {"the last lot's share never turns negative",
         QStringLiteral("AJP"),
         {},
         QStringLiteral("0=A1;7=53951;63=1;64=0;62=0;19=0;20=-1;61=0;21=|L1|L2|L3|L4|L5|;22=|19825|9975|6845|17305|1|"),
         {QStringLiteral("L1/|0001|0.3675|0|0"), QStringLiteral("L2/|0001|0.1849|0|0"),
          QStringLiteral("L3/|0001|0.1269|0|0"), QStringLiteral("L4/|0001|0.3207|0|0"), QStringLiteral("L5/|0001|0|0|0")},
         {QStringLiteral("0001|1|0|0")}},
        {"a row not split keeps its figures",
         QStringLiteral("AJP"),
         {},
         QStringLiteral("0=A1;7=3;63=3;64=30;62=2;19=0;20=-1;61=0;21=|L1|"),
         {QStringLiteral("L1/|0001|3|30|2")},
         {QStringLiteral("0001|3|30|2")}},
    };
    // Every case runs twice: once with statements handed back in SqlTemp and run by the test, once
    // written by the posting itself. Both modes must give the same rows.
    for (const bool acumula : {true, false})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (acumula ? ", statements handed over" : ", immediate"));
            // The clearing sits inside the double loop, so each mode of each case starts from
            // empty tables.
            run({QStringLiteral("DELETE FROM V_MV_STOCK"), QStringLiteral("DELETE FROM MV_ASIENTOS")});
            filas({c.fila});
            ParametrosStock p = c.p;
            p.GeneraSentenciaSQL = acumula;
            p = postea(c.tc, p);
            // ASSERT rather than EXPECT, because the rows read below mean nothing after a failed
            // post.
            ASSERT_FALSE(p.HayError);
            if (acumula)
                ejecuta(p.SqlTemp);
            EXPECT_EQ(partes(), c.partes);
            EXPECT_EQ(sumas(), c.sumas);
        }
}

} // namespace

namespace {

// A row over lots in another unit, or with its base units given apart: its
// units and base units are shared as its packages are, and add up to the row.
TEST_F(ParteBultosTest, UnitsAndBaseUnitsAddUpToTheRow)
{
    // Lot cells shared by all cases. Cell 22 in each row gives the lots' quantities in base units.
    const QString tresLotes = QStringLiteral(";19=0;20=-1;61=0;21=|L1|L2|L3|");
    struct Caso {
        const char* nombre;
        QString tc;
        bool confirmaEquivalencia;
        QString fila;
        QStringList filas; // CANTIDAD|CANTIDADUD
        QString sumas;
    };
    // Worked case: one CJ of 3 UN over three lots of 1 gives CANTIDAD 1/3 each, as -0.3333,
    // -0.3333 and -0.3334. CANTIDADUD is -1 per lot and adds up to -3.
    const Caso casos[] = {
        {"a box of 3 units over three 1-unit lots", QStringLiteral("RM"), false,
         QStringLiteral("0=A1;5=CJ;41=UN;8=3;7=1;74=3;22=|1|1|1|") + tresLotes,
         {QStringLiteral("-0.3333|-1"), QStringLiteral("-0.3333|-1"), QStringLiteral("-0.3334|-1")},
         QStringLiteral("-1|-3")},
        {"two boxes over 2 + 2 + 2 units", QStringLiteral("RM"), false, QStringLiteral("0=A1;5=CJ;41=UN;8=3;7=2;74=6;22=|2|2|2|") + tresLotes,
         {QStringLiteral("-0.6667|-2"), QStringLiteral("-0.6667|-2"), QStringLiteral("-0.6666|-2")},
         QStringLiteral("-2|-6")},
        {"10 of the equivalence unit over three lots", QStringLiteral("RM"), true,
         QStringLiteral("0=A1;5=UN;7=3;9=KG;10=10;22=|1|1|1|") + tresLotes,
         {QStringLiteral("-1|-3.3333"), QStringLiteral("-1|-3.3333"), QStringLiteral("-1|-3.3334")},
         QStringLiteral("-3|-10")},
        {"a weighed article's kilos received in three lots", QStringLiteral("AJP"), false,
         QStringLiteral("0=A1;5=UN;7=3;76=-1;41=KG;74=10;22=|1|1|1|") + tresLotes,
         {QStringLiteral("1|3.3333"), QStringLiteral("1|3.3333"), QStringLiteral("1|3.3334")}, QStringLiteral("3|10")},
    };
    // Each case posts under its own voucher number, counting from 000100000001X, so no case's post
    // can collide with an earlier one's.
    int comprobante = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The equivalence setting is turned on with SI for the case that needs it. Other cases
        // remove it with nullopt, so no case inherits the previous case's setting.
        ajuste(QStringLiteral("ConfirmaUDEquiv"), c.confirmaEquivalencia ? std::optional<QString>(QStringLiteral("SI"))
                                                                         : std::nullopt);
        run({QStringLiteral("DELETE FROM V_MV_STOCK")});
        filas({c.fila});
        const ParametrosStock p =
            postea(c.tc, {}, QStringLiteral("0001%1X").arg(++comprobante, 8, 10, QLatin1Char('0')));
        ASSERT_FALSE(p.HayError);
        EXPECT_EQ(rows(QStringLiteral("SELECT CANTIDAD, CANTIDADUD FROM V_MV_STOCK ORDER BY ID")), c.filas);
        // Rounded to four decimals so that binary noise in SUM does not break the comparison; the
        // exactness of the total is still checked at the fourth decimal.
        EXPECT_EQ(rows(QStringLiteral("SELECT ROUND(SUM(CANTIDAD), 4), ROUND(SUM(CANTIDADUD), 4) FROM V_MV_STOCK")),
                  QStringList{c.sumas});
    }
}

} // namespace
