// The window read again after an action: the lists and a new quote number.
#include "purchase_requests/FrmAvrelon.h"

#include "platform/vb/StepRunner.h"

namespace purchase_requests {

// The steps run in order. At the first read that fails (its box shown and
// answered, or an error raised and answered) nothing more is read, so the
// clerk sees no further box for the same refusal; the window is left on a
// new quote without a number, which the next save asks for.
bool FrmAvrelon::relee(const std::vector<std::function<bool()>>& pasos)
{
    if (leeEnOrden(pasos))
        return true;
    dejaCotizacionNueva();
    return false;
}

bool FrmAvrelon::leeEnOrden(const std::vector<std::function<bool()>>& pasos)
{
    vb::StepRunner runner(vb::OnError::Report,
                          [this](const vb::VbError& e) { return reintentaOSale(e, QString()); });
    for (const auto& paso : pasos) {
        bool leido = false;
        if (!runner.run({[&] { leido = paso(); }}) || !leido)
            return false;
    }
    return true;
}

bool FrmAvrelon::numeroNuevo()
{
    NuevoNumeroCotizacion();
    return mPropuestaNumero != numbering::ResultadoPropuesta::NoObtenido;
}

bool FrmAvrelon::cotizacionLimpia()
{
    LimpiaCotizacion();
    return mPropuestaNumero != numbering::ResultadoPropuesta::NoObtenido;
}

// What LimpiaCotizacion leaves, read from nowhere: the ticked rows gone and
// the header empty, its number too.
void FrmAvrelon::dejaCotizacionNueva()
{
    QuitaArticulosMarcados();
    mProcedencia.podaMarcas();
    for (const char* campoNumero : {"SUCURSAL", "NUMERO", "LETRA"})
        campo(campoNumero)->clear();
    vaciaCabecera();
}

} // namespace purchase_requests
