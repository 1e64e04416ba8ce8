#include "vouchers/loading/CargaComprobante.h"

#include "vouchers/common/ColumnasGrilla.h"

#include "lookups/BuscaCuenta.h"
#include "platform/controls/FlexGrid.h"
#include "platform/vb/Strings.h"

namespace vouchers {

void CargaComprobante::cargaOtrosConceptos()
{
    // The sibling program keeps a delivery note's cattle-trip notes apart.
    const bool saltaTropa = m_carga.esHost(Programa::Quistrel) && m_carga.esTC("RM");
    auto salta = [this, saltaTropa] {
        return saltaTropa
               && vb::Trim(textoDe(m_observ[QStringLiteral("NroViaje")].Value()))
                          .compare(QLatin1String("TROPA"), Qt::CaseInsensitive)
                      == 0;
    };
    cargaFilas(m_observ, m_otros, salta, [this](int fila) { filaOtroConcepto(fila); });
}

void CargaComprobante::filaOtroConcepto(int fila)
{
    const ado::Recordset& rs = m_observ;
    auto pon = [&](int col, const QString& texto) { m_otros.setTextMatrix(fila, col, texto); };
    auto importe = [&](const QString& campo) { return importeConvertido(rs, campo); };
    m_carga.pasos({
        [&] { pon(ColOtroDetalle, vb::Trim(textoDe(rs[QStringLiteral("Observacion")].Value()))); },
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
            if (!lookups::BuscaCuenta(cuenta, rsCuenta, true, porOpcional))
                return;
            const QVariant titulo = (*rsCuenta)[QStringLiteral("Titulo")].Value();
            if (!titulo.isNull() && !marcaDe(titulo))
                pon(ColOtroCuenta, vb::Trim(cuenta));
        },
    });
}

} // namespace vouchers
