/*
 * Checks that the lots-and-serials and lot-and-position dialogs size their grid columns so cell
 * texts and header captions fit. The fixture seeds six serials of one article, two positions, and
 * balances per position, one of them with no position. muestraEntero checks each visible column of
 * a dialog's grid against the view's size hint and against the room the style leaves for the
 * caption. It then passes the dialog to captura.
 */
#include "Captura.h"
#include "LotesFixture.h"

#include "vouchers/dialogs/FrmCargaLotesySeries.h"
#include "vouchers/dialogs/FrmLoteyPosicion.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

using vouchers::dialogs::DialogoLotes;
using vouchers::dialogs::FrmCargaLotesySeries;
using vouchers::dialogs::FrmLoteyPosicion;

// Columns sized by their content show every text whole in the window's own
// font: no narrower than the grid's own size hint for its cells, and with
// room for the header's text where the header draws it. AVRELON_CAPTURA
// saves each dialog for a look (Captura.h).
namespace {

class AnchoColumnasTest : public LotesTest {
protected:
    AnchoColumnasTest()
    {
        // The deposit is stored as "   1" with leading blanks. The serial dialog is given it the
        // same way, while the position dialog below gets "1".
        run({QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROSERIE, CANTIDAD) VALUES "
                            "('SERIE', '   1', 'SN-4401', 1), ('SERIE', '   1', 'SN-4402', 1),"
                            "('SERIE', '   1', 'SN-4403', 1), ('SERIE', '   1', 'SN-4404', 1),"
                            "('SERIE', '   1', 'SN-4405', 1), ('SERIE', '   1', 'SN-4406', 1)"),
             QStringLiteral("INSERT INTO MA_POSICIONES (IDPOSICION, IDDEPOSITO, ORDENINGRESO) VALUES "
                            "('1A01', '   1', 1), ('1B02', '   1', 2)"),
             QStringLiteral("INSERT INTO AC_SALDOSLAYOUT (IDDEPOSITO, IDARTICULO, IDPOSICION, IDUNIDADBASE, SALDO) "
                            "VALUES ('   1', 'ART', '1A01', 'UN', 10), ('   1', 'ART', '1B02', 'UN', 6),"
                            "('   1', 'ART', NULL, 'UN', 4)")});
    }

    // Room over the width the header's text needs in the label rectangle
    // the header draws it in (below 0 the text is cut).
    static int holguraCabecera(const controls::FlexGrid& g, int c)
    {
        const QHeaderView& cabecera = *g.horizontalHeader();
        QStyleOptionHeader opcion;
        opcion.initFrom(&cabecera);
        // The rectangle takes the section's current width and the header's height, so the label
        // rectangle is what the style's margins leave of it.
        opcion.rect = QRect(0, 0, cabecera.sectionSize(c), cabecera.height());
        opcion.text = g.TextMatrix(0, c);
        const QRect etiqueta = cabecera.style()->subElementRect(QStyle::SE_HeaderLabel, &opcion, &cabecera);
        // A result of 0 means the caption exactly fills the label, and a negative result means it
        // would be cut.
        return etiqueta.width() - opcion.fontMetrics.horizontalAdvance(opcion.text);
    }

    static void muestraEntero(DialogoLotes& d, const QString& nombre)
    {
        const controls::FlexGrid& g = *d.MSFlexGrid1;
        QAbstractItemView& vista = *d.MSFlexGrid1;
        for (int c = 0; c < g.Cols(); ++c) {
            // A hidden column has no visible width to check.
            if (g.isColumnHidden(c))
                continue;
            SCOPED_TRACE(g.TextMatrix(0, c).toStdString());
            // The width must reach the hint the view gives for the column's widest cell.
            EXPECT_GE(g.columnWidth(c), vista.sizeHintForColumn(c));
            EXPECT_GE(holguraCabecera(g, c), 0);
        }
        captura(d, nombre);
    }
};

TEST_F(AnchoColumnasTest, SerialsShowWhole)
{
    FrmCargaLotesySeries d;
    d.Cantidad = 2;
    d.EsSerie = true;
    d.EsConsultaDeSerieLote = true;
    d.Articulo = QStringLiteral("SERIE");
    d.Deposito = QStringLiteral("   1");
    d.CargaDatos();
    d.PoneArticulo(QStringLiteral("SERIE - Equipo con numero de serie"));
    // The six stored serials are followed by one empty row at the end.
    ASSERT_EQ(columna(*d.MSFlexGrid1, 1),
              (QStringList{"SN-4401", "SN-4402", "SN-4403", "SN-4404", "SN-4405", "SN-4406", ""}));
    muestraEntero(d, QStringLiteral("series-salida.png"));

    FrmCargaLotesySeries entrada;
    entrada.Cantidad = 3;
    entrada.EsSerie = true;
    // Serials typed earlier arrive as a "|"-delimited list, and these fill the entry dialog's
    // grid.
    entrada.SeriesAnteriores = QStringLiteral("|MW-WWWW-0001|MW-WWWW-0002|MW-WWWW-0003|");
    entrada.CargaDatos();
    muestraEntero(entrada, QStringLiteral("series-entrada.png"));
}

TEST_F(AnchoColumnasTest, PositionHeadersShowWhole)
{
    FrmLoteyPosicion d;
    d.Cantidad1 = 12;
    d.EsPosicion = true;
    d.IUNIDAD = QStringLiteral("UN");
    d.Articulo = QStringLiteral("ART");
    d.Deposito = QStringLiteral("1");
    d.CargaDatos();
    d.PoneArticulo(QStringLiteral("ART"));
    // UNIDAD is the caption whose header room gets measured for this column.
    ASSERT_EQ(d.MSFlexGrid1->TextMatrix(0, FrmLoteyPosicion::ColUnidad), QStringLiteral("UNIDAD"));
    muestraEntero(d, QStringLiteral("posiciones.png"));
}

} // namespace
