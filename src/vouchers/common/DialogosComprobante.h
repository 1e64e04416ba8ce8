#pragma once

#include "platform/vb/Currency.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The dialogs the common voucher class opens, as the class sees them. The
// dialogs live in a library above this one; it registers their factories
// (the program at start-up, the tests that need the real ones), so the class
// calls upward without a library cycle.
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

using FabricaConsultaComprobantes = std::function<std::unique_ptr<ConsultaComprobantes>()>;

// Installs the factory of the voucher query (an empty one removes it);
// returns the previous one.
FabricaConsultaComprobantes RegistraConsultaComprobantes(FabricaConsultaComprobantes fabrica);
// A new dialog per request; raises an error when none is registered.
std::unique_ptr<ConsultaComprobantes> NuevaConsultaComprobantes();

} // namespace vouchers
