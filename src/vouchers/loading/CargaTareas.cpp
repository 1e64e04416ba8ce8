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
    auto recortado = [&](const QString& campo) { return vb::Trim(textoDe(rs[campo].Value())); };
    auto fecha = [&](const QString& campo) { return textoFecha(rs[campo].Value()); };
    auto importe = [&](const QString& campo) { return importeConvertido(rs, campo); };
    auto numeroInicial = [&](const QString& campo) { return vb::CStr(vb::Val(textoDe(rs[campo].Value()))); };
    m_carga.pasos({
        [&] { pon(ColTarea, recortado(QStringLiteral("IDTAREA"))); },
        [&] { pon(ColTareaCodigoOriginal, recortado(QStringLiteral("IDTAREA"))); },
        [&] { pon(ColTareaDescripcion, recortado(QStringLiteral("Descripcion"))); },
        [&] {
            long horas = 0;
            long resto = 0;
            pon(ColTareaCantidad, startup::MinutosAHora(recortado(QStringLiteral("Horas")), horas, resto, false));
        },
        [&] { pon(ColTareaImporte, importe(QStringLiteral("ValorHora"))); },
        [&] { pon(ColTareaImporteSinIva, importe(QStringLiteral("valorHora_S_Iva"))); },
        [&] { pon(ColTareaTotal, importe(QStringLiteral("Total"))); },
    });
    if (m_carga.op.Compras)
        return;
    m_carga.pasos({
        [&] { pon(ColTareaObservAdic, recortado(QStringLiteral("descripcionadicional"))); },
        [&] { pon(ColTareaFechaInicio, fecha(QStringLiteral("FechaEstInicio"))); },
        [&] { pon(ColTareaFechaFin, fecha(QStringLiteral("FechaEstFin"))); },
        [&] { pon(ColTareaTecnico, recortado(QStringLiteral("IdTecnico"))); },
        [&] { pon(ColTareaFechaRealInicio, fecha(QStringLiteral("FechaREALInicio"))); },
        [&] { pon(ColTareaFechaRealFin, fecha(QStringLiteral("FechaREALFin"))); },
        [&] { pon(ColTareaPrioridad, numeroInicial(QStringLiteral("Prioridad"))); },
        [&] { pon(ColTareaUsuario, numeroInicial(QStringLiteral("Usuario"))); },
        [&] { pon(ColTareaFhPresentacion, fecha(QStringLiteral("FHPRESENTACION"))); },
        [&] { pon(ColTareaFhEmision, fecha(QStringLiteral("FHEMISION"))); },
        [&] { pon(ColTareaNroExp, textoDe(rs[QStringLiteral("NROEXP")].Value())); },
        [&] { pon(ColTareaFhEntrega, fecha(QStringLiteral("FhEntrega"))); },
    });
}

} // namespace vouchers
