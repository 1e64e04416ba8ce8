/*
 * Fills the other-concepts grid from the stored voucher's observation recordset.
 * cargaOtrosConceptos hands m_observ to cargaFilas with a skip test, and filaOtroConcepto writes
 * the record that m_observ stands on into the given row. Each row gets the detail text and both
 * amounts through importeConvertido. When the detail starts with a code that BuscaCuenta finds as
 * a posting account, that code also goes to the account column.
 */
#include "vouchers/loading/CargaComprobante.h"
#include "vouchers/loading/LecturaCarga.h"

#include "vouchers/common/ColumnasGrilla.h"

#include "lookups/BuscaCuenta.h"
#include "platform/controls/FlexGrid.h"
#include "platform/vb/Strings.h"

namespace vouchers {

void CargaComprobante::cargaOtrosConceptos()
{
    // The sibling program keeps a delivery note's cattle-trip notes apart.
    const bool saltaTropa = m_carga.esHost(Programa::Quistrel) && m_carga.esTC(u"RM");
    const FilaGuardada nota(m_observ);
    // The test runs for each record cargaFilas offers. When saltaTropa is false it never skips, so
    // every other host or voucher type loads all its records.
    auto salta = [&nota, saltaTropa] {
        return saltaTropa
               && vb::SameText(nota.recortado(QStringLiteral("NroViaje")), u"TROPA");
    };
    cargaFilas(m_observ, m_otros, salta, [this](int fila) { filaOtroConcepto(fila); });
}

void CargaComprobante::filaOtroConcepto(int fila)
{
    const FilaGuardada nota(m_observ);
    auto pon = [&](int col, const QString& texto) { m_otros.setTextMatrix(fila, col, texto); };
    auto importe = [&](const QString& campo) { return importeConvertido(nota, campo); };
    m_carga.pasos({
        [&] { pon(ColOtroDetalle, nota.recortado(QStringLiteral("Observacion"))); },
        [&] { pon(ColOtroImporte, importe(QStringLiteral("importe"))); },
        [&] { pon(ColOtroImporteSinIva, importe(QStringLiteral("Importe_S_IVA"))); },
        [&] {
            // A text that begins with a posting account's code names the account.
            const QString detalle = vb::Trim(m_otros.TextMatrix(fila, ColOtroDetalle));
            // The detail is already trimmed, so it cannot start with a space; -1 means a single
            // word, and then no account is looked up. Example: "4110 Freight" gives blanco 4 and
            // cuenta "4110".
            const qsizetype blanco = detalle.indexOf(QLatin1Char(' '));
            if (blanco < 1)
                return;
            QString cuenta = detalle.left(blanco);
            std::unique_ptr<ado::Recordset> rsCuenta;
            bool porOpcional = false;
            // No row found for the code leaves the account column as it is.
            if (!conFilas(lookups::BuscaCuenta(cuenta, rsCuenta, true, porOpcional)))
                return;
            const FilaGuardada leida(*rsCuenta);
            const QString titulo = QStringLiteral("Titulo");
            // Only an account whose Titulo is present and not marked is written; a null or marked
            // Titulo leaves the column unfilled.
            if (!leida.nulo(titulo) && !leida.marca(titulo))
                pon(ColOtroCuenta, vb::Trim(cuenta));
        },
    });
}

} // namespace vouchers
