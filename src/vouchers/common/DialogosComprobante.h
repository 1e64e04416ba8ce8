#pragma once

#include "platform/vb/Currency.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The dialogs the common voucher class opens, as the class sees them. The
// dialogs live in a library above this one; it registers their factories
// (the program at start-up, the tests that need the real ones), so the class
// calls upward without a library cycle. Every request takes a new object.
namespace vouchers {

// The voucher query: lists the vouchers of one type and hands back the choice.
class ConsultaComprobantes {
public:
    virtual ~ConsultaComprobantes() = default;
    QString Filtro;
    QString TC;
    QString NroComprobante;
    QString IdComplemento;
    QString Proveedor;
    // Loads the list and shows the dialog modally until it is closed.
    virtual void Mostrar() = 0;
};

// The real-charges dialog of one client account; its result is gCargosReales().
class ControlCargosReales {
public:
    virtual ~ControlCargosReales() = default;
    QString Cliente;
    QString Matricula;
    virtual void Mostrar() = 0;
};

// The serial and lot dialog: entry mode (one row per unit) or stock-outflow
// mode (EsConsultaDeSerieLote: quantities taken from the stock rows).
class CargaLotesySeries {
public:
    virtual ~CargaLotesySeries() = default;
    QString Deposito;
    bool MostrarForm = false;
    bool EsConsultaDeSerieLote = false;
    bool EsSerie = false;
    bool EsLote = false;
    bool EsSerieYLote = false;
    bool EsTalle = false;
    double Cantidad = 0;
    QString IdDeposito;
    QString Articulo;
    QString ArticuloDescripcion;
    QString SeriesAnteriores;
    QString LotesAnteriores;
    QString Series;
    QString Lotes;
    QString SeriesExistentes;
    QString LotesExistentes;
    // Lays the dialog out for the variables set so far and fills its rows.
    virtual void CargaDatos() = 0;
    // The caption of lblArticulo, which the opener replaces after CargaDatos.
    virtual void PoneArticulo(const QString& texto) = 0;
    // Shows the dialog modally until it hides itself.
    virtual void Mostrar() = 0;
    // The acceptance, also run by the opener without showing the dialog.
    virtual void CmdAceptar_Click() = 0;
    // True once an acceptance built the lists; a closed dialog leaves the
    // line's earlier lists to the opener.
    virtual bool Aceptado() const { return false; }
};

// The lot and position dialog: the line's quantity spread over the storage
// positions (and lots) of a depot.
class LoteyPosicion {
public:
    virtual ~LoteyPosicion() = default;
    QString Deposito;
    QString IUNIDAD;
    bool MostrarForm = false;
    bool EsConsultaDePosicionLote = false;
    bool EsPosicion = false;
    bool EsSerie = false;
    bool EsLote = false;
    bool EsPosicionYLote = false;
    double Cantidad1 = 0;
    QString IdDeposito;
    QString Articulo;
    QString ArticuloDescripcion;
    QString PosicionesAnteriores;
    QString LotesAnteriores;
    QString Posiciones;
    QString Lotes;
    virtual void CargaDatos() = 0;
    virtual void PoneArticulo(const QString& texto) = 0;
    virtual void Mostrar() = 0;
    virtual void CmdAceptar_Click() = 0;
    virtual bool Aceptado() const { return false; }
};

// One charge chosen in the real-charges dialog.
struct CargoReal {
    qint32 Id = 0;
    vb::Currency Importe;
};

// The program-wide result of the real-charges dialog: the chosen charges
// followed by one blank record.
std::vector<CargoReal>& gCargosReales();
// Back to the single blank record.
void ReiniciaCargosReales();

template <class Dialogo>
using Fabrica = std::function<std::unique_ptr<Dialogo>()>;
using FabricaConsultaComprobantes = Fabrica<ConsultaComprobantes>;
using FabricaCargaLotesySeries = Fabrica<CargaLotesySeries>;
using FabricaLoteyPosicion = Fabrica<LoteyPosicion>;

// Each hook installs the factory of one dialog (an empty one removes it) and
// returns the previous one; each New... gives a new dialog per request and
// raises error 429 when none is registered.
FabricaConsultaComprobantes RegistraConsultaComprobantes(FabricaConsultaComprobantes fabrica);
std::unique_ptr<ConsultaComprobantes> NuevaConsultaComprobantes();
FabricaCargaLotesySeries RegistraCargaLotesySeries(FabricaCargaLotesySeries fabrica);
std::unique_ptr<CargaLotesySeries> NuevaCargaLotesySeries();
FabricaLoteyPosicion RegistraLoteyPosicion(FabricaLoteyPosicion fabrica);
std::unique_ptr<LoteyPosicion> NuevaLoteyPosicion();

} // namespace vouchers
