#pragma once

#include "vouchers/loading/Campo.h"

#include "platform/vb/Currency.h"

#include <QString>

#include <memory>

namespace ado {
class Recordset;
}
namespace controls {
class FlexGrid;
}

namespace vouchers {

struct Carga;
class FilaGuardada;
class FusionLineas;
class LecturasPrevias;

// Writes one stored article line into the article grid's last row: its
// identity, units, quantities and prices, what the article master says of
// it, its amounts, taxes and measures; in timber mode the row is merged into
// an earlier one of the same measures, and the rest of the line then goes
// to that row.
class FilaArticulo {
public:
    // `articulo` holds the article's master row when `hallado`, read through
    // `ficha`; it is closed when the row is done. `aplicado` and `pendiente`
    // are the line's applied and pending quantities.
    FilaArticulo(Carga& carga, const FilaGuardada& linea, controls::FlexGrid& grid, LecturasPrevias& lecturas,
                 FusionLineas& fusion, std::unique_ptr<ado::Recordset>& articulo, const FilaGuardada& ficha,
                 bool hallado, double aplicado, double pendiente);

    void escribe();

private:
    // units, quantities, prices and the article master (FilaArticulo.cpp)
    bool lineaDePeso() const;
    void unidadesYCantidad();
    void preciosLinea();
    void datosArticulo();
    void coeficiente();
    // amounts, taxes and measures (FilaArticuloImportes.cpp)
    void importesFila();
    void importesLinea();
    void listaYPreciosFinales();
    void precioFinal(double total);
    QString totalGravado() const;
    void lotesEImpuestos();
    void medidasMaderera();
    QString costoArticulo();
    void pintaBlanco(int col);
    void cierreFila();

    QString celda(int col) const;
    void pone(int col, const QString& texto);
    // Numbers go to the cell as numbers: the cell keeps the number with its
    // text, and a later reading of the amount takes the number.
    void poneNumero(int col, double numero);
    // The field of `fila` into the cell: a stored number as a number, any
    // other value as its text, trimmed unless `recorta` is false.
    void poneCampo(int col, const FilaGuardada& fila, Campo campo, bool recorta = true);
    // The cell's amount as Util.ValorMoneda reads its text.
    vb::Currency importeCelda(int col) const;

    Carga& m_carga;
    const FilaGuardada& m_linea;
    controls::FlexGrid& m_grid;
    LecturasPrevias& m_lecturas;
    FusionLineas& m_fusion;
    std::unique_ptr<ado::Recordset>& m_articulo;
    const FilaGuardada& m_ficha;
    const bool m_hallado;
    double m_aplicado;
    const double m_pendiente;
    int m_fila;
    bool m_fusionada = false; // the line went into the earlier row m_fila
    // The stored line is of an order, and kept in the weight unit's base
    // (lineaDePeso); read once for the row.
    bool m_pedido = false;
    bool m_dePeso = false;
};

} // namespace vouchers
