/*
 * Checks how each stored voucher line becomes a row of the article grid. The cases cover
 * attributes from the article master, list prices and final prices, taxes and amounts converted by
 * the header's rate, weight lines, timber lines merged into one row, and the stored code by which
 * cost and measures are read. Each test stores a header and lines under kId with cabecera and
 * linea, and sets settings with ajuste or startup globals. It then loads with carga and compares
 * chosen columns through tabla, whose last expected row is the grid's empty one.
 */
#include "LoadingFixture.h"

using namespace vouchers;

namespace {

class FilaArticuloTest : public LoadingTest {
protected:
    const QString kId = QStringLiteral("000100000001X");
};

TEST_F(FilaArticuloTest, ArticleMasterAttributesAndAnArticleNoLongerThere)
{
    ajuste(QStringLiteral("PIVA"), QStringLiteral("21"));
    // cmn is rebuilt after the PIVA setting is stored, so the load runs with a fresh object.
    cmn = ClsCmnCptes();
    // Types are read once per call: each line still shows its own article's.
    run({QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('2', 'Herrajes')"),
         QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPABREV = 'PROFORMA', IDTIPO = '2' WHERE IDARTICULO = 'A2'"),
         QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPABREV = 'PROFORMA10,5', PROCEDENCIA = 'EXENTO LEY', IDTIPO = '1' "
                        "WHERE IDARTICULO = 'A3'")});
    cabecera(QStringLiteral("RM"), kId, {{QStringLiteral("CONDICIONIVA"), QStringLiteral("3")}});
    linea(QStringLiteral("RM"), kId, QStringLiteral("A1"), 2, 10, {{QStringLiteral("PRESENTACION"), QStringLiteral("Bolsa")}});
    linea(QStringLiteral("RM"), kId, QStringLiteral("A2"), 2, 10);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A3"), 2, 10, {{QStringLiteral("ALICIVA"), 0}});
    // ZZ is not in the master, yet its line still loads. It keeps its code and the base unit UN,
    // shows exempt 0, and leaves the master's columns empty.
    linea(QStringLiteral("RM"), kId, QStringLiteral("ZZ"), 2, 10, {{QStringLiteral("CANTIDADUD"), 3}});
    op.CpteDestino = QStringLiteral("FP");
    op.LetraDestino = QStringLiteral("A");

    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    // A3's type '1' shows as Maderas, the same as A1's. A3 shows 10,5 though its line stores
    // ALICIVA 0.
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColIdTipo, ColPresentacion, ColEsExento, ColPideSerie, ColCoeficiente,
                                ColTipoCoeficiente, ColCodigoBarra, ColIVA, ColUnidadBase}),
              (QStringList{QStringLiteral("A1|Maderas|Bolsa|0|-1|1|*|779001|21|UN"),
                           QStringLiteral("A2|Herrajes||1|0|1|*||21|UN"),
                           QStringLiteral("A3|Maderas||1|0|1|*||10,5|UN"),
                           QStringLiteral("ZZ|||0||||||UN"), QStringLiteral("|||||||||")}));
}

TEST_F(FilaArticuloTest, PricesTaxesAndFinalPrices)
{
    ajuste(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    ajuste(QStringLiteral("CONDIVA"), QStringLiteral("1"));
    // The list id is stored padded as "   1", yet it matches the line's list "1": A1 expects -1
    // under ListaConIVA, while A2 on list 2 gets 0.
    m_db.insert(QStringLiteral("V_MA_PRECIOS"), {{QStringLiteral("IDLISTA"), QStringLiteral("   1")}, {QStringLiteral("TIPOLISTA"), QStringLiteral("V")},
                                                 {QStringLiteral("IDARTICULO"), QStringLiteral("A1")}, {QStringLiteral("CONIVA"), 1}});
    cabecera(QStringLiteral("RM"), kId, {{QStringLiteral("CONDICIONIVA"), QStringLiteral("4")}});
    const QVariantMap lista{{QStringLiteral("IDLISTA"), QStringLiteral("1")}, {QStringLiteral("TOTAL"), 100},
                            {QStringLiteral("TOTALFINAL"), 121}, {QStringLiteral("EXENTO"), 0}, {QStringLiteral("IMPUESTOS"), 2}};
    linea(QStringLiteral("RM"), kId, QStringLiteral("A1"), 2, 50, lista);
    QVariantMap otraLista = lista;
    otraLista[QStringLiteral("IDLISTA")] = QStringLiteral("2");
    linea(QStringLiteral("RM"), kId, QStringLiteral("A2"), 2, 50, otraLista);
    // With quantity 0, the amount is not worked out from the total. The row keeps the stored 7 and
    // shows TOTALFINAL 5 as its total.
    linea(QStringLiteral("RM"), kId, QStringLiteral("A3"), 0, 7, {{QStringLiteral("TOTAL"), 0}, {QStringLiteral("TOTALFINAL"), 5}});

    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    // With final prices set to SI, the total shows TOTALFINAL 121 rather than TOTAL 100, and the
    // amount is 121 / 2 = 60,50.
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColListaConIVA, ColTotal, ColImporte, ColTotalMostrado, ColPrecioConIVA}),
              (QStringList{QStringLiteral("A1|-1|121|60,50|121|48"), QStringLiteral("A2|0|121|60,50|121|48"),
                           QStringLiteral("A3||5|7|5|"), QStringLiteral("|||||")}));
    // The test expects the load to raise no message box.
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(FilaArticuloTest, TotalWithTaxesConvertedAmountsAndWeightLines)
{
    // With "KG" as the weight unit, A2's line in KG shows unit KG and quantity CANT_KG 12,5, while
    // its origin unit stays UN. It shows 6 packages.
    startup::gUnidadKG = QStringLiteral("KG");
    // Packages of an article that asks for its equivalence are not worked out again.
    run({QStringLiteral("UPDATE V_MA_ARTICULOS SET PIDEEQUIVALENCIA = 1 WHERE IDARTICULO = 'A2'")});
    cabecera(QStringLiteral("NP"), kId, {{QStringLiteral("COTIZACION"), 1000}});
    linea(QStringLiteral("NP"), kId, QStringLiteral("A1"), 3, 12.5,
          {{QStringLiteral("TOTAL"), 300}, {QStringLiteral("IMPUESTOS"), 2}, {QStringLiteral("ITC"), 1}});
    linea(QStringLiteral("NP"), kId, QStringLiteral("A2"), 4, 1,
          {{QStringLiteral("IDUNIDADBASE"), QStringLiteral("KG")}, {QStringLiteral("CANT_KG"), 12.5}, {QStringLiteral("EQUIV_UDBASE"), 6}});
    ASSERT_TRUE(carga(QStringLiteral("NP"), kId));
    // A1's shown total is 300 + 3 × (2 + 1) = 309: its per-unit taxes and ITC are added once per
    // unit of quantity 3.
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColUnidad, ColCantidad, ColUnidadOrigen, ColTotalMostrado, ColBultos}),
              (QStringList{QStringLiteral("A1|UN|3|UN|309|0"), QStringLiteral("A2|KG|12,5|UN|4|6"), QStringLiteral("|||||")}));

    vaciaArticulos();
    // The grid is emptied before the second load. The header's rate of 1000 then scales A1's
    // stored values: 12,5 → 12500, 300 → 300000, 2 → 2000 and 1 → 1000.
    op.ConvertirMoneda = true;
    ASSERT_TRUE(carga(QStringLiteral("NP"), kId));
    EXPECT_EQ(tabla(articulos, {ColImporte, ColTotal, ColImpuestos, ColITC}).front(), QStringLiteral("12500|300000|2000|1000"));
}

TEST_F(FilaArticuloTest, TimberLinesHideUnusedMeasuresAndMergeIntoTheKeptRow)
{
    // Timber mode is switched on with TI as its unit. A2's two lines share unit and measures, so
    // the second merges into the row the first took.
    startup::gMaderera = true;
    startup::gMadTiras = QStringLiteral("TI");
    run({QStringLiteral("UPDATE V_MA_ARTICULOS SET PIDEMEDIDAS = 'S', PIDEEQUIVALENCIA = 1 WHERE IDARTICULO = 'A2'")});
    cabecera(QStringLiteral("RM"), kId);
    const QVariantMap tabla1{{QStringLiteral("IDUNIDAD"), QStringLiteral("TI")}, {QStringLiteral("ESPESOR"), QStringLiteral("2")},
                             {QStringLiteral("ANCHO"), QStringLiteral("4")}, {QStringLiteral("EQUIV_UDBASE"), 3},
                             {QStringLiteral("IMPORTE_UD"), 5}, {QStringLiteral("CANT_BL"), 5}};
    linea(QStringLiteral("RM"), kId, QStringLiteral("A2"), 3, 10, tabla1);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A1"), 1, 20, {{QStringLiteral("CANT_BL"), 1}});
    QVariantMap tabla2 = tabla1;
    tabla2[QStringLiteral("CANT_BL")] = 8;
    linea(QStringLiteral("RM"), kId, QStringLiteral("A2"), 1, 14, tabla2);

    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    // In the merged A2 row, quantity is 3 + 1 = 4, total is 3 × 10 + 1 × 14 = 44, amount is 44 / 4
    // = 11 and packages are 5 + 8 = 13. The coefficient is EQUIV_UDBASE 3.
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColPideMedidas, ColEspesor, ColCoeficiente, ColCantidad, ColImporte, ColTotal,
                                ColBultos}),
              // The merged line's packages are added to the row that took it, never to A1's.
              (QStringList{QStringLiteral("A2|1|2|3|4|11|44|13"), QStringLiteral("A1|0||1|1|20|20|0"),
                           QStringLiteral("|||||||")}));
    EXPECT_EQ(articulos.Row(), 1) << "the row that took the merged line is the current one";
    auto color = [&](int row, int col) {
        articulos.setRow(row);
        articulos.setCol(col);
        return articulos.CellForeColor();
    };
    // Row 2 is A1's, which does not ask for measures. Its thickness and coefficient take fore
    // color 16777215, while the merged A2 row's coefficient does not.
    EXPECT_EQ(color(2, ColEspesor), 16777215);
    EXPECT_EQ(color(2, ColCoeficiente), 16777215);
    EXPECT_NE(color(1, ColCoeficiente), 16777215);
}

// The purchase cost and the timber measures flag come from the master's row
// of the code the line stores: a line stored under A1's bar code finds none,
// though its search resolves A1 (cost 10, measures 'S').
TEST_F(FilaArticuloTest, CostAndMeasuresAreReadByTheStoredCode)
{
    run({QStringLiteral("UPDATE V_MA_ARTICULOS SET PIDEMEDIDAS = 'S' WHERE IDARTICULO IN ('A1', 'A2')")});
    const QVariantMap proveedor{{QStringLiteral("CUENTA"), QStringLiteral("P01")}, {QStringLiteral("COSTO"), 99}};
    // The purchase header and lines go to the C_ tables, stored under provider P01 with a stored
    // cost of 99.
    cabecera(QStringLiteral("FCC"), kId, {{QStringLiteral("CUENTA"), QStringLiteral("P01")}}, QStringLiteral("C_"));
    linea(QStringLiteral("FCC"), kId, QStringLiteral("779001"), 1, 10, proveedor, QStringLiteral("C_"));
    linea(QStringLiteral("FCC"), kId, QStringLiteral(" a2 "), 1, 10, proveedor, QStringLiteral("C_"));
    op.Compras = true;
    op.Proveedor = QStringLiteral("P01");
    ASSERT_TRUE(carga(QStringLiteral("FCC"), kId));
    // The row stored as " a2 " shows "a2" trimmed and cost 7,5, not the stored 99. The line stored
    // under the bar code shows no cost.
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColCodigoBarra, ColCosto}),
              (QStringList{QStringLiteral("779001|779001|"), QStringLiteral("a2||7,5"), QStringLiteral("||")}));

    startup::gMaderera = true;
    cabecera(QStringLiteral("RM"), kId);
    linea(QStringLiteral("RM"), kId, QStringLiteral("779001"), 1, 10);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A2"), 1, 10);
    // The second load is a plain RM load, so op goes back to its defaults and the grid is emptied.
    // That keeps the purchase options and the earlier rows from carrying over.
    op = {};
    vaciaArticulos();
    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    // Even in timber mode, the line stored under the bar code gets measures flag 0, while A2 gets
    // 1.
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColCodigoBarra, ColPideMedidas}),
              (QStringList{QStringLiteral("779001|779001|0"), QStringLiteral("A2||1"), QStringLiteral("||")}));
}

} // namespace
