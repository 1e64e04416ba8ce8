#pragma once

#include "platform/vb/Currency.h"

#include <QString>

namespace startup {

// Module-level variables of the global module written by the start-up and the
// settings load, beside those of GlobalModule.h.

// ---- start-up -----------------------------------------------------------------
extern QString gSeccionIni;       // section of Tolvaris.INI with the toolbar style
extern QString gArchivoAyuda;     // the program's help file
extern short gEstilo;             // skin number read by AplicaSkin

// ---- settings read by other parts ----------------------------------------------
extern bool gMostrarStockenConsultas;
extern QString gTituloClientes;
extern QString gTituloProveedores;
extern bool gExigeClaveConsultaLikeArticulos;
extern bool gUsaStkStockUdKg;
extern QString gUnidadM3;
extern QString gUnidadBL;
extern QString gUnidadKG;
extern bool gRazonSocialPorUneg;
extern bool gMaderera;
extern QString gMadTiras;
extern bool gAsignacionAutomaticaDeLoteING;
extern bool gAsignacionAutomaticaDeLoteINGOP;

// ---- settings loaded but read by no part of this program -----------------------
extern QString gRutaDocTareas;
extern bool gUsaConsultaLike;
extern bool gUsaMultiplesMonedas;
extern bool gUsaFacturaProforma;
extern bool gUsaCCosto;
extern bool gValidaCodigoBarra;
extern bool gModuloOrdenDeTrabajo;
extern bool gVModificaCPrecio;
extern bool gCModificaCPrecio;
extern QString gMadP2;
extern QString gMadML;
extern QString gMadM2;
extern QString gMadHojas;
extern QString gMadMLP2;
extern QString gMadM2P2;
extern QString gMadMLM2;
extern QString gCuentaCtroDist;
extern vb::Currency gMaxDto;
extern vb::Currency gMaxDtoProforma;
extern bool gPideClaveStockNeg;
extern bool gPideClaveMarkUpBase;
extern bool gPideClaveLimiteCredito;
extern bool gSSBloqueoActivo;
extern bool gUtilizarFechaDia;
extern short gCondIvaEmpresa;
extern QString gTopDefault;

// Back to the initial values (part of resetGlobalModule).
void resetAjustesCargados();

} // namespace startup
