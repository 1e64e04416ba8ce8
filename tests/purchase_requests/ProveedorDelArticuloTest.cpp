// The provider of an article in the quote builder: found however the code is
// stored (a number at its width, blanks around it), and one provider for the
// accounts that differ only in blanks.
#include "Ventana.h"

namespace cotizacion_test {
namespace {

using namespace ui::answer;

const QString kLineaP1 = QStringLiteral("P1") + QString(13, ' ') + QString(10, ' ') + QStringLiteral("O'Hara SA");

// A request of EVA for a numeric article (stored at its width) and for one
// whose master code has a blank before it; both of P1 written with blanks.
class ProveedorDelArticulo : public VentanaCotizacion {
protected:
    ProveedorDelArticulo()
    {
        const QString cinta = QStringLiteral("123").rightJustified(25, QLatin1Char(' '));
        db.gestion().Execute(QStringLiteral(
            "INSERT INTO SOLICITUDCPRA (NROSOLICITUD, FECHACARGA, FECHACOMPROMETIDO, USUARIO, COMENTARIO, "
            "FECHAORDENCPRA, PROVEEDORSUG, UNEGOCIO) VALUES "
            "('000100000005X', '2024-12-15', '2024-12-22', 'EVA', 'Pañol', NULL, 'P1', '1')"));
        db.gestion().Execute(
            QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDTIPO, PRESENTACION, "
                           "CUENTAPROVEEDOR) VALUES (?, 'Cinta', 'T1', 'ROLLO', '  P1'), "
                           "(' ART7', 'Clavo', 'T1', 'CAJA', 'P1   ')"),
            QVariantList{cinta});
        db.gestion().Execute(
            QStringLiteral("INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, CANTIDAD, "
                           "UNIMED, ESTADO) VALUES ('000100000005X', 'EVA', ?, 'Cinta', 3, 'UN', 1), "
                           "('000100000005X', 'EVA', 'ART7', 'Clavo', 2, 'UN', 1)"),
            QVariantList{cinta});
        w().ArmaVistas();
    }
};

// Each tick finds its article's provider: an article without one would add
// the "VARIOS" line, an account read as another provider a line of its own.
TEST_F(ProveedorDelArticulo, EachArticleFindsItsProviderAndBlanksMakeNoOtherProvider)
{
    const std::pair<purchase_requests::ClaveColumna, const char*> ticks[] = {
        {kColUniMed, "MT"},
        {kColDescripcion, "Cinta"},
        {kColDescripcion, "Clavo"}};
    for (const auto& [columna, texto] : ticks) {
        SCOPED_TRACE(texto);
        tilda(w().LvwCab, filaCon(columna, QString::fromUtf8(texto)));
        EXPECT_EQ(lineas(w().LstPro), QStringList{kLineaP1});
    }
    // Choosing the provider ticks all three.
    eligeProveedor(QStringLiteral("P1"));
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"xART1|Cable|Luminar|ROLLO|9,00|", "x123|Cinta|Luminar|ROLLO|3,00|",
                                              "xART7|Clavo|||2,00|"}));
}

} // namespace
} // namespace cotizacion_test
