/*
 * Fills the task grid from the stored voucher's task recordset. cargaTareas hands every record to
 * cargaFilas, whose skip test always returns false, and filaTarea writes the record that
 * m_tareasRs stands on into the given row. Code, description, hours and amounts are written for
 * every voucher. Notes, dates, technician, priority, user and file number are written only when
 * the load is not for purchases.
 */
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
    const FilaGuardada tarea(m_tareasRs);
    auto pon = [&](int col, const QString& texto) { m_tareas.setTextMatrix(fila, col, texto); };
    // Dates go through textoFecha from the raw stored value, not the trimmed text.
    auto fecha = [&](const QString& campo) { return textoFecha(tarea.valor(campo)); };
    auto importe = [&](const QString& campo) { return importeConvertido(tarea, campo); };
    // Val takes the numeric value of the stored text and CStr writes it back, so the cell holds a
    // number's text rather than the raw field.
    auto numeroInicial = [&](const QString& campo) { return vb::CStr(vb::Val(tarea.texto(campo))); };
    // IDTAREA fills both the task column and the column that keeps the code as loaded.
    m_carga.pasos({
        [&] { pon(ColTarea, tarea.recortado(QStringLiteral("IDTAREA"))); },
        [&] { pon(ColTareaCodigoOriginal, tarea.recortado(QStringLiteral("IDTAREA"))); },
        [&] { pon(ColTareaDescripcion, tarea.recortado(QStringLiteral("Descripcion"))); },
        [&] {
            // horas and resto only receive MinutosAHora's outputs; the row uses nothing but its
            // returned text.
            long horas = 0;
            long resto = 0;
            pon(ColTareaCantidad, startup::MinutosAHora(tarea.recortado(QStringLiteral("Horas")), horas, resto, false));
        },
        [&] { pon(ColTareaImporte, importe(QStringLiteral("ValorHora"))); },
        [&] { pon(ColTareaImporteSinIva, importe(QStringLiteral("valorHora_S_Iva"))); },
        [&] { pon(ColTareaTotal, importe(QStringLiteral("Total"))); },
    });
    // A purchase load stops after the amounts, and the later columns keep whatever cargaFilas left
    // in the row.
    if (m_carga.op.Compras)
        return;
    m_carga.pasos({
        [&] { pon(ColTareaObservAdic, tarea.recortado(QStringLiteral("descripcionadicional"))); },
        [&] { pon(ColTareaFechaInicio, fecha(QStringLiteral("FechaEstInicio"))); },
        [&] { pon(ColTareaFechaFin, fecha(QStringLiteral("FechaEstFin"))); },
        [&] { pon(ColTareaTecnico, tarea.recortado(QStringLiteral("IdTecnico"))); },
        [&] { pon(ColTareaFechaRealInicio, fecha(QStringLiteral("FechaREALInicio"))); },
        [&] { pon(ColTareaFechaRealFin, fecha(QStringLiteral("FechaREALFin"))); },
        [&] { pon(ColTareaPrioridad, numeroInicial(QStringLiteral("Prioridad"))); },
        [&] { pon(ColTareaUsuario, numeroInicial(QStringLiteral("Usuario"))); },
        [&] { pon(ColTareaFhPresentacion, fecha(QStringLiteral("FHPRESENTACION"))); },
        [&] { pon(ColTareaFhEmision, fecha(QStringLiteral("FHEMISION"))); },
        [&] { pon(ColTareaNroExp, tarea.texto(QStringLiteral("NROEXP"))); },
        [&] { pon(ColTareaFhEntrega, fecha(QStringLiteral("FhEntrega"))); },
    });
}

} // namespace vouchers
