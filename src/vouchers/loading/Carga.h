#pragma once

#include "vouchers/loading/AsignarDatosComprobante.h"
#include "vouchers/loading/FilaGuardada.h"
#include "vouchers/loading/ReglasDestino.h"

#include "platform/ado/Recordset.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QString>

#include <initializer_list>

namespace vouchers {

// Left by the operator at an error box: the whole load ends.
struct Abandono {};

// The customer programs that load some lines their own way.
enum class Programa { Otro, Quenzal, Quistrel };

// What every part of one load shares: the call's arguments, the settings
// read when it starts, the stored header, and the error box its steps run
// under.
struct Carga {
    Carga(ClsCmnCptes& cmn, const QString& TC, const QString& SucNroLetra, OpcionesCarga& op);
    Carga(const Carga&) = delete;
    Carga& operator=(const Carga&) = delete;

    // Runs the steps under the routine's error box: 4 repeats a step, 5 goes
    // on with the next, any other answer leaves the load (Abandono).
    void pasos(std::initializer_list<vb::Step> steps);

    // The type without its filling blanks, case ignored.
    bool esTC(QStringView tc) const { return vb::SameText(vb::Trim(TC), tc); }
    bool esHost(Programa otro) const { return programa == otro; }
    double cotizacion() const { return leidaCabecera.numero(Campo::Cotizacion); }

    // The routine named in its error boxes.
    static QString rutina() { return QStringLiteral("AsignarDatosComprobante"); }
    // 9999 (no CANTLINEAS row) and 0 put no limit on the lines.
    static constexpr short kSinLimite = 9999;

    ClsCmnCptes& cmn;
    const QString TC;
    const QString SucNroLetra;
    OpcionesCarga& op;
    const ReglasDestino reglas;
    const Programa programa;

    // settings
    bool preciosFinales = false;
    bool stockRemitos = false;
    bool entregaParcial = true;
    bool depositoEnCptes = false;
    QString condIva;
    bool facturaNPPreparadas = false;
    bool ordenPorCodigo = false;

    short limite = kSinLimite;
    // Quantities shown negated; once set it stays set for the rest of the call.
    bool niega = false;
    // The voucher type belongs to the purchases system.
    bool sistemaCompras = false;

    ado::Recordset cabecera;
    FilaGuardada leidaCabecera{cabecera};

private:
    vb::StepRunner m_pasos;
};

} // namespace vouchers
