#include "vouchers/loading/CargaComprobante.h"

#include "vouchers/common/ColumnasGrilla.h"

#include "lookups/BuscaCuenta.h"
#include "platform/controls/FlexGrid.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "startup/Formatting.h"

namespace vouchers {

void CargaComprobante::cargaOtrosConceptos()
{
    // The sibling program keeps a delivery note's cattle-trip notes apart.
    const bool saltaTropa = esHost(Programa::Quistrel) && esTC("RM");
    auto salta = [this, saltaTropa] {
        return saltaTropa
               && recortado(m_observ, QStringLiteral("NroViaje")).compare(QLatin1String("TROPA"), Qt::CaseInsensitive) == 0;
    };
    cargaFilas(m_observ, m_otros, salta, [this](int fila) { filaOtroConcepto(fila); });
}

void CargaComprobante::filaOtroConcepto(int fila)
{
    const ado::Recordset& rs = m_observ;
    auto pon = [&](int col, const QString& texto) { m_otros.setTextMatrix(fila, col, texto); };
    auto importe = [&](const QString& campo) { return importeConvertido(rs, campo); };
    pasos({
        [&] { pon(ColOtroDetalle, recortado(rs, QStringLiteral("Observacion"))); },
        [&] { pon(ColOtroImporte, importe(QStringLiteral("importe"))); },
        [&] { pon(ColOtroImporteSinIva, importe(QStringLiteral("Importe_S_IVA"))); },
        [&] {
            // A text that begins with a posting account's code names the account.
            const QString detalle = vb::Trim(m_otros.TextMatrix(fila, ColOtroDetalle));
            const qsizetype blanco = detalle.indexOf(QLatin1Char(' '));
            if (blanco < 1)
                return;
            QString cuenta = detalle.left(blanco);
            std::unique_ptr<ado::Recordset> rsCuenta;
            bool porOpcional = false;
            if (lookups::BuscaCuenta(cuenta, rsCuenta, true, porOpcional)
                && !crudo(*rsCuenta, QStringLiteral("Titulo")).isNull() && !marca(*rsCuenta, QStringLiteral("Titulo")))
                pon(ColOtroCuenta, vb::Trim(cuenta));
        },
    });
}

} // namespace vouchers
