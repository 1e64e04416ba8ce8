#pragma once

#include "startup/AjustesCargados.h"
#include "startup/CampoValor.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db {
class DB_Dll;
}
namespace report {
class Reporte;
}
namespace dravont2 {
class Ini;
class Sistema;
class Util;
}

namespace startup {

// The global module's long-lived objects, created on first use. The three
// further database objects take gDB as their main object.
db::DB_Dll& gDB();
db::DB_Dll& gDBEstadisticas();
db::DB_Dll& gDBConsulta();
db::DB_Dll& gDBAuxiliar();
// The suite library's objects.
dravont2::Util& gUtil();
dravont2::Sistema& gSistema();
dravont2::Ini& gIni();
// The report component.
report::Reporte& gReporte();
// The clean-up at exit: releases, in this order, the INI reader, the utility
// object, the progress sign, the main database object, the system-information
// object and the report component. The lookup service and the statistics
// connection stay.
void releaseSessionObjects();
// The progress sign lives in the shared window layer above this one: that
// layer installs its release here when it creates the sign.
void setProgressSignRelease(std::function<void()> release);

// ---- login state ---------------------------------------------------------
extern QString gUsuarioLogeado;       // the connected database user
extern QString gCaja;                 // cash box of the login
extern QString gParametroAdicional;
extern QString gMenu;
extern QString gUNegocio;             // the user's business unit
extern short gPeriodo;                // accounting period
extern long gIdControlAcceso;         // this run's access-log row
// The values this run's access-log row was inserted with, as a condition:
// the exit finds the row by them when its Id could not be read.
extern QString gFilaControlAcceso;

// ---- settings loaded at start-up ------------------------------------------
extern QString gCantidadDecimales;    // read as text; see FmtMoneda
extern bool gSSConfidencialidad;
extern long gCFondo;                  // colours of the focused input field (BGR)
extern long gCLetra;
extern int gTimeOut;                  // command time-out in seconds
extern QString gDsnReportes;
extern QString gFlatToolbars;
extern QString gTablaConfiguracion;

// ---- shared lists -----------------------------------------------------------
// The statement builder's field/value list and statement list; callers fill
// them for one statement or script at a time.
extern std::vector<CampoValor> gCamposSQL;
extern QStringList gSentencias;
// The control totals: a key and its running total per element.
extern std::vector<CampoValor> gTotalesControl;

// Releases the objects and brings every variable back to its initial value
// (tests start from here).
void resetGlobalModule();

} // namespace startup
