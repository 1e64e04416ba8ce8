/*
 * Loads the demo database's stored vouchers through AsignarDatosComprobante into three grids and
 * checks chosen columns of the article grid. The fixture fills a small demo data set and prepares
 * the grids once. Each test sets its load options in op, calls carga and compares rows that tabla
 * joins with '|'. Each expected list ends with the empty row the grid keeps after its lines.
 */
#include "LoadingFixture.h"

#include "data/DemoData.h"

#include <QLineEdit>

// The demo database's stored vouchers loaded as a clerk would start a new
// voucher from them.
namespace {

using namespace vouchers;

class CargaDemoTest : public GridTest {
protected:
    CargaDemoTest()
    {
        m_db.withDemoData(data::DemoScale{.articles = 40, .providers = 3, .pendingRequestLines = 2,
                                          .accountingEntries = 1});
        // The loads write into these grids and text boxes, so they are prepared here before any
        // test calls carga.
        cmn.InicializaGrids(&tareas, &articulos, &otros, &txt1, &txt2, &txt3, &medidor, QStringLiteral("FC"));
    }

    bool carga(const char* TC, const char* id)
    {
        // The type and id go in as Latin-1 text, with "0" as the third argument. The result is
        // whether the load ended.
        return AsignarDatosComprobante(cmn, QLatin1String(TC), QLatin1String(id), QStringLiteral("0"), tareas,
                                       articulos, otros, op);
    }

    QString articulo(int i)
    {
        // Articles are picked by position in rowid order. A position past the end gives an empty
        // string, so the expected row would start with '|'.
        return rows(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS ORDER BY rowid")).value(i);
    }

    // The load reads op and writes to it: tests set CpteDestino and the rest first, and read
    // LetraDestino back afterwards.
    OpcionesCarga op;
    controls::FlexGrid tareas, articulos, otros;
    QLineEdit txt1, txt2, txt3;
};

TEST_F(CargaDemoTest, AnOrderInvoicedLoadsWhatItsDeliveryNoteHasNotTaken)
{
    op.CpteDestino = QStringLiteral("FC");
    ASSERT_TRUE(carga("NP", data::demo::kOrderToLoad));
    // The rows are code, quantity, rest to apply and VAT rate. Article 3 shows 0|0, article 4 2|2
    // and article 5 25|25.
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColCantidad, ColRestoPorAplicar, ColIVA}),
              (QStringList{articulo(3) + QStringLiteral("|0|0|21"), articulo(4) + QStringLiteral("|2|2|21"),
                           articulo(5) + QStringLiteral("|25|25|21"), QStringLiteral("|||")}));
    EXPECT_EQ(otros.TextMatrix(1, 0), QStringLiteral("Flete a planta Las Heras"));
    EXPECT_EQ(op.LetraDestino, QStringLiteral("A"));
}

TEST_F(CargaDemoTest, ADeliveryNoteCreditedLoadsItsQuantitiesNegated)
{
    op.CpteDestino = QStringLiteral("NC");
    ASSERT_TRUE(carga("RM", data::demo::kDeliveryNoteToLoad));
    // Credited to NC, each quantity turns negative while the rest to apply stays positive. For
    // article 3 that is -6 against 14. Each row keeps the delivery note's id as its origin number.
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColCantidad, ColRestoPorAplicar, ColNumeroOrigen}),
              (QStringList{articulo(3) + QStringLiteral("|-6|14|") + QLatin1String(data::demo::kDeliveryNoteToLoad),
                           articulo(4) + QStringLiteral("|-4|4|") + QLatin1String(data::demo::kDeliveryNoteToLoad),
                           QStringLiteral("|||")}));
    // The concept text is read from row 1, so two rows mean a header and the one empty row.
    EXPECT_EQ(otros.Rows(), 2) << "the note has no other concepts";
}

TEST_F(CargaDemoTest, APurchaseInvoiceLoadsAtTheArticlesCurrentCost)
{
    const QString proveedor = rows(QStringLiteral("SELECT CUENTA FROM C_MV_CPTE WHERE TC = 'FC'")).value(0);
    ASSERT_FALSE(proveedor.isEmpty());
    op.Compras = true;
    op.Proveedor = proveedor;
    ASSERT_TRUE(carga("FC", data::demo::kPurchaseInvoiceToLoad));
    // The expected rows are built in SQL as the grid writes them: trimmed code, whole quantity,
    // the master's cost with its point turned to a comma, and the provider's code or "". They are
    // kept in L.ID order.
    const QStringList esperado =
        rows(QStringLiteral("SELECT TRIM(L.IDARTICULO) || '|' || CAST(L.CANTIDAD AS INTEGER) || '|' || "
                            "REPLACE(CAST(A.COSTO AS TEXT), '.', ',') || '|' || IFNULL(L.CODIGOARTPROVEEDOR, '') "
                            "FROM C_MV_CPTEINSUMOS L JOIN V_MA_ARTICULOS A ON A.IDARTICULO = L.IDARTICULO "
                            "WHERE L.TC = 'FC' AND L.CUENTA = '")
             + proveedor + QStringLiteral("' ORDER BY L.ID"));
    // An empty query result would leave only the empty row to compare, so the test stops here
    // instead.
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColCantidad, ColCosto, ColCodigoProveedorOrigen}),
              esperado + QStringList{QStringLiteral("|||")});
}

} // namespace
