#pragma once

#include <QString>

#include <memory>

namespace ado {
class Recordset;
}
namespace controls {
class FlexGrid;
}

namespace vouchers {

class ClsCmnCptes;

// What the caller may add to a load; the members marked in/out come back
// changed.
struct OpcionesCarga {
    // Purchase voucher: the "C_" tables, selected by supplier account.
    bool Compras = false;
    QString Proveedor;
    // In: -98 shows every quantity negated. Out: the header's IdReparto
    // (left as passed for a voucher type of the purchases system).
    short IdRepartoRM = 0;
    // Amounts multiplied by the header's exchange rate.
    bool ConvertirMoneda = false;
    // Extra condition on the task lines, beginning with " AND "; a constant
    // of the calling program, never user input.
    QString WhrTareas;
    // Destination voucher type and letter; the letter of an invoice comes
    // back "A" when left empty.
    QString CpteDestino;
    QString LetraDestino;
    // When set, receives the header recordset, open on its first row.
    std::unique_ptr<ado::Recordset>* LrcsCpte = nullptr;
};

// Loads one stored voucher into a voucher window's task, article and
// other-concept grids, laid out beforehand and appended to, never cleared.
// Sets cmn.NPP_Cliente and cmn.NPP_IDCpte. Answers false when the load ended
// early (the operator left at an error box, or the voucher's complement is
// not a whole number); the grids then keep the rows written so far.
bool AsignarDatosComprobante(ClsCmnCptes& cmn, const QString& TC, const QString& SucNroLetra,
                             const QString& IdComplemento, controls::FlexGrid& MSFlexGrid1,
                             controls::FlexGrid& MSFlexGrid2, controls::FlexGrid& MSFlexGrid3,
                             OpcionesCarga& opciones);

// Quantity of an article of a distribution voucher still to deliver: the
// distributed quantity less what stock already holds against it (0 when
// stock holds more). `Aplicado` receives the delivered quantity. Database
// errors reach the caller; a failed read raises LecturaFallidaCarga.
double CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo,
                       double& Aplicado);

} // namespace vouchers
