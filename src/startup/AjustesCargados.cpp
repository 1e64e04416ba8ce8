/*
 * Defines the start-up and settings globals declared in the header with their initial values.
 * resetAjustesCargados writes each of them back to those same values: empty strings, false, zero
 * and a value-initialised Currency.
 */
#include "startup/AjustesCargados.h"

namespace startup {

QString gSeccionIni;
QString gArchivoAyuda;
// Stays 0 until start-up sets it.
short gEstilo = 0;

bool gMostrarStockenConsultas = false;
QString gTituloClientes;
QString gTituloProveedores;
bool gExigeClaveConsultaLikeArticulos = false;
bool gUsaStkStockUdKg = false;
QString gUnidadM3;
QString gUnidadBL;
QString gUnidadKG;
bool gRazonSocialPorUneg = false;
bool gMaderera = false;
QString gMadTiras;
bool gAsignacionAutomaticaDeLoteING = false;
bool gAsignacionAutomaticaDeLoteINGOP = false;

QString gRutaDocTareas;
bool gUsaConsultaLike = false;
bool gUsaMultiplesMonedas = false;
bool gUsaFacturaProforma = false;
bool gUsaCCosto = false;
bool gValidaCodigoBarra = false;
bool gModuloOrdenDeTrabajo = false;
bool gVModificaCPrecio = false;
bool gCModificaCPrecio = false;
QString gMadP2;
QString gMadML;
QString gMadM2;
QString gMadHojas;
QString gMadMLP2;
QString gMadM2P2;
QString gMadMLM2;
QString gCuentaCtroDist;
// The value-initialised Currency here is the same value the reset writes back.
vb::Currency gMaxDto;
vb::Currency gMaxDtoProforma;
bool gPideClaveStockNeg = false;
bool gPideClaveMarkUpBase = false;
bool gPideClaveLimiteCredito = false;
bool gSSBloqueoActivo = false;
bool gUtilizarFechaDia = false;
// Stays 0 until the load, which stores 1 when the setting reads as 0.
short gCondIvaEmpresa = 0;
// Stays empty until the load, which stores "1000" for a blank value.
QString gTopDefault;

void resetAjustesCargados()
{
    gSeccionIni.clear();
    gArchivoAyuda.clear();
    gEstilo = 0;

    gMostrarStockenConsultas = false;
    gTituloClientes.clear();
    gTituloProveedores.clear();
    gExigeClaveConsultaLikeArticulos = false;
    gUsaStkStockUdKg = false;
    gUnidadM3.clear();
    gUnidadBL.clear();
    gUnidadKG.clear();
    gRazonSocialPorUneg = false;
    gMaderera = false;
    gMadTiras.clear();
    gAsignacionAutomaticaDeLoteING = false;
    gAsignacionAutomaticaDeLoteINGOP = false;

    gRutaDocTareas.clear();
    gUsaConsultaLike = false;
    gUsaMultiplesMonedas = false;
    gUsaFacturaProforma = false;
    gUsaCCosto = false;
    gValidaCodigoBarra = false;
    gModuloOrdenDeTrabajo = false;
    gVModificaCPrecio = false;
    gCModificaCPrecio = false;
    // These strings are cleared through a list of pointers; a new string global must go here or in
    // the lines around it, or it keeps its value across a reset.
    for (QString* texto : {&gMadP2, &gMadML, &gMadM2, &gMadHojas, &gMadMLP2, &gMadM2P2, &gMadMLM2,
                           &gCuentaCtroDist, &gTopDefault})
        texto->clear();
    gMaxDto = vb::Currency();
    gMaxDtoProforma = vb::Currency();
    gPideClaveStockNeg = false;
    gPideClaveMarkUpBase = false;
    gPideClaveLimiteCredito = false;
    gSSBloqueoActivo = false;
    gUtilizarFechaDia = false;
    gCondIvaEmpresa = 0;
}

} // namespace startup
