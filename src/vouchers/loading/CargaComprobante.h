#pragma once

#include "vouchers/loading/AsignarDatosComprobante.h"
#include "vouchers/loading/Carga.h"

#include "platform/ado/Recordset.h"

#include <QString>

#include <functional>

namespace vouchers {

// One run of AsignarDatosComprobante: the settings, the line limit and the
// stored voucher's recordsets, then the task rows, the article lines
// (BucleArticulos) and the other-concept rows in that order.
class CargaComprobante {
public:
    CargaComprobante(ClsCmnCptes& cmn, const QString& TC, const QString& SucNroLetra,
                     const QString& IdComplemento, controls::FlexGrid& tareas,
                     controls::FlexGrid& articulos, controls::FlexGrid& otros, OpcionesCarga& opciones);

    bool ejecutar();

private:
    bool complementoValido() const;
    void leeSistema();
    void entregaCabecera();
    void leeAjustes();
    void leeLimiteLineas();
    void armaFiltro();
    void abreRecordsets();
    QString sentenciaLineas(bool segunda) const;
    void cierraRecordsets();
    // Appends a row per record that `salta` does not skip, the first into
    // the grid's last row, and one empty entry row after them.
    void cargaFilas(ado::Recordset& rs, controls::FlexGrid& grid, const std::function<bool()>& salta,
                    const std::function<void(int)>& fila);

    // task and other-concept rows (CargaTareas.cpp, CargaOtrosConceptos.cpp)
    void cargaTareas();
    void filaTarea(int fila);
    void cargaOtrosConceptos();
    void filaOtroConcepto(int fila);
    QString importeConvertido(const FilaGuardada& fila, const QString& campo) const;

    // proforma refresh (RefrescoProforma.cpp)
    void refrescaProforma();
    void refrescaLineaProforma(const ado::Recordset& linea, const ado::Recordset& cabecera);
    void ejecutaRefresco(QString sql);

    Carga m_carga;
    QString m_IdComplemento;
    controls::FlexGrid& m_tareas;
    controls::FlexGrid& m_articulos;
    controls::FlexGrid& m_otros;
    QString m_prefijo;
    QString m_filtro;
    ado::Recordset m_tareasRs;
    ado::Recordset m_lineas;
    FilaGuardada m_linea{m_lineas};
    ado::Recordset m_observ;
};

} // namespace vouchers
