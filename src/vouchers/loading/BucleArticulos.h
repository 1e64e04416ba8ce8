#pragma once

#include "vouchers/loading/FilaGuardada.h"
#include "vouchers/loading/FusionLineas.h"
#include "vouchers/loading/LecturasPrevias.h"

#include "platform/ui/EventPacer.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ado {
class Recordset;
}
namespace controls {
class FlexGrid;
}

namespace vouchers {

struct Carga;

// The article lines of a load: which stored lines are taken and how many,
// the grid row each one goes into, the part of its quantity already applied
// and still pending, and its article; the row itself is written by
// FilaArticulo.
class BucleArticulos {
public:
    BucleArticulos(Carga& carga, ado::Recordset& lineas, const FilaGuardada& linea, controls::FlexGrid& grid);

    void ejecuta();

private:
    void avisaLimite();
    QStringList codigosDeLineas();
    // One line; false when the line limit stops the loop.
    bool tomaLinea();
    // False when the line takes no row of its own.
    bool preparaLinea(bool anadida);
    void cantidadesPendientes();
    void limitaACantidad(double q);
    void pendientesEntregaParcial(double q, const QString& articulo, bool reparto);
    void pendientesPorPreparado(double q);
    double aplicadoQ1(const QString& IdArticulo);
    void eventosPendientes();
    int ultima() const;

    Carga& m_carga;
    ado::Recordset& m_lineas;
    const FilaGuardada& m_linea;
    controls::FlexGrid& m_grid;
    std::optional<LecturasPrevias> m_lecturas;
    FusionLineas m_fusion;
    ui::EventPacer m_eventos;

    short m_reparto = 0; // the header's IdReparto: -1 for a voucher made by distribution
    short m_cuenta = 0;
    bool m_primera = true;
    short m_modoUNegocio = 0;
    // The articles a distribution voucher has loaded: it lists each once per destination.
    QSet<QString> m_cargados;
    std::unique_ptr<ado::Recordset> m_articulo;
    FilaGuardada m_ficha; // reads m_articulo
    bool m_hallado = false;
    double m_aplicado = 0;
    double m_pendiente = 0;
};

} // namespace vouchers
