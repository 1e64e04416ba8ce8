#include "vouchers/loading/CargaComprobante.h"

#include "vouchers/loading/TextoCelda.h"

#include "vouchers/common/ColumnasGrilla.h"

#include "platform/controls/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "startup/Formatting.h"

namespace vouchers {

void CargaComprobante::cargaTareas()
{
    cargaFilas(m_tareasRs, m_tareas, [] { return false; }, [this](int fila) { filaTarea(fila); });
}

void CargaComprobante::filaTarea(int fila)
{
    const ado::Recordset& rs = m_tareasRs;
    auto pon = [&](int col, const QString& texto) { m_tareas.setTextMatrix(fila, col, texto); };
    auto importe = [&](const QString& campo) { return importeConvertido(rs, campo); };
    auto leadingNumber = [&](const QString& campo) { return vb::CStr(vb::Val(valor(rs, campo))); };
    pasos({
        [&] { pon(ColTarea, recortado(rs, QStringLiteral("IDTAREA"))); },
        [&] { pon(ColTareaCodigoOriginal, recortado(rs, QStringLiteral("IDTAREA"))); },
        [&] { pon(ColTareaDescripcion, recortado(rs, QStringLiteral("Descripcion"))); },
        [&] {
            long horas = 0;
            long resto = 0;
            pon(ColTareaCantidad, startup::MinutosAHora(recortado(rs, QStringLiteral("Horas")), horas, resto, false));
        },
        [&] { pon(ColTareaImporte, importe(QStringLiteral("ValorHora"))); },
        [&] { pon(ColTareaImporteSinIva, importe(QStringLiteral("valorHora_S_Iva"))); },
        [&] { pon(ColTareaTotal, importe(QStringLiteral("Total"))); },
    });
    if (m_op.Compras)
        return;
    pasos({
        [&] { pon(ColTareaObservAdic, recortado(rs, QStringLiteral("descripcionadicional"))); },
        [&] { pon(ColTareaFechaInicio, textoFecha(crudo(rs, QStringLiteral("FechaEstInicio")))); },
        [&] { pon(ColTareaFechaFin, textoFecha(crudo(rs, QStringLiteral("FechaEstFin")))); },
        [&] { pon(ColTareaTecnico, recortado(rs, QStringLiteral("IdTecnico"))); },
        [&] { pon(ColTareaFechaRealInicio, textoFecha(crudo(rs, QStringLiteral("FechaREALInicio")))); },
        [&] { pon(ColTareaFechaRealFin, textoFecha(crudo(rs, QStringLiteral("FechaREALFin")))); },
        [&] { pon(ColTareaPrioridad, leadingNumber(QStringLiteral("Prioridad"))); },
        [&] { pon(ColTareaUsuario, leadingNumber(QStringLiteral("Usuario"))); },
        [&] { pon(ColTareaFhPresentacion, textoFecha(crudo(rs, QStringLiteral("FHPRESENTACION")))); },
        [&] { pon(ColTareaFhEmision, textoFecha(crudo(rs, QStringLiteral("FHEMISION")))); },
        [&] { pon(ColTareaNroExp, valor(rs, QStringLiteral("NROEXP"))); },
        [&] { pon(ColTareaFhEntrega, textoFecha(crudo(rs, QStringLiteral("FhEntrega")))); },
    });
}

} // namespace vouchers
