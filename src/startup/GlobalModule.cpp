/*
 * Holds the start-up's shared state: plain globals for the login and the loaded settings, and one
 * set of long-lived objects that the accessor functions create on first use. Every database,
 * suite-library and report object lives in a single function-local Objects value. gDB installs the
 * confidentiality reader and the error-box hook each time it builds the main object, and each
 * further database object is pointed at that main one. releaseSessionObjects frees objects in a
 * fixed order for the exit, while resetGlobalModule frees all of them and clears every global.
 */
#include "startup/GlobalModule.h"

#include "db/Confidencialidad.h"
#include "db/DB_Dll.h"
#include "platform/dravont2/ErrorBoxGate.h"
#include "platform/dravont2/Ini.h"
#include "platform/dravont2/Sistema.h"
#include "platform/dravont2/Util.h"
#include "platform/report/Reporte.h"

#include <memory>
#include <utility>

namespace startup {

QString gUsuarioLogeado;
QString gCaja;
QString gParametroAdicional;
QString gMenu;
QString gUNegocio;
short gPeriodo = 0;
long gIdControlAcceso = 0;
QString gFilaControlAcceso;

QString gCantidadDecimales;
bool gSSConfidencialidad = false;
long gCFondo = 0;
long gCLetra = 0;
int gTimeOut = 0;
QString gDsnReportes;
QString gFlatToolbars;
QString gTablaConfiguracion;

std::vector<CampoValor> gCamposSQL;
QStringList gSentencias;
std::vector<CampoValor> gTotalesControl;

namespace {

// One owning slot per object; at program exit the members are destroyed in reverse order of
// declaration, so auxiliar, consulta and estadisticas go before main.
struct Objects {
    std::unique_ptr<db::DB_Dll> main;
    std::unique_ptr<db::DB_Dll> estadisticas;
    std::unique_ptr<db::DB_Dll> consulta;
    std::unique_ptr<db::DB_Dll> auxiliar;
    std::unique_ptr<dravont2::Util> util;
    std::unique_ptr<dravont2::Sistema> sistema;
    std::unique_ptr<dravont2::Ini> ini;
    std::unique_ptr<report::Reporte> reporte;
    std::function<void()> releaseProgressSign;
};

Objects& objects()
{
    // Function-local static, so it is built on the first call rather than at load time.
    static Objects o;
    return o;
}

template <typename T>
T& created(std::unique_ptr<T>& slot)
{
    // An empty slot gets a default-constructed object; later calls return that same object until
    // the slot is reset.
    if (!slot)
        slot = std::make_unique<T>();
    return *slot;
}

// A further database object: created on first use and pointed at gDB.
db::DB_Dll& secondary(std::unique_ptr<db::DB_Dll>& slot)
{
    if (!slot) {
        slot = std::make_unique<db::DB_Dll>();
        // gDB() builds the main object first when it is missing, so the first use of any further
        // database object also creates the main one.
        slot->setMain(&gDB());
    }
    return *slot;
}

} // namespace

db::DB_Dll& gDB()
{
    std::unique_ptr<db::DB_Dll>& slot = objects().main;
    // The hooks below are installed only when a new main object is built, so they are installed
    // again after every reset of the slot.
    if (!slot) {
        slot = std::make_unique<db::DB_Dll>();
        // The confidentiality views of the database class follow the setting
        // the start-up loads.
        db::setLectorConfidencialidad([] { return gSSConfidencialidad; });
        // The suite library's error box asks through the main object too.
        dravont2::setErrorBoxGate([](const vb::VbError& error, const dravont2::ShowBox& show) {
            // Reads the slot at call time: once main has been released, the box is shown by show()
            // alone.
            const std::unique_ptr<db::DB_Dll>& main = objects().main;
            return main ? main->CajaDeError(error, show) : show();
        });
    }
    return *slot;
}
db::DB_Dll& gDBEstadisticas() { return secondary(objects().estadisticas); }
db::DB_Dll& gDBConsulta() { return secondary(objects().consulta); }
db::DB_Dll& gDBAuxiliar() { return secondary(objects().auxiliar); }
dravont2::Util& gUtil() { return created(objects().util); }
dravont2::Sistema& gSistema() { return created(objects().sistema); }
dravont2::Ini& gIni() { return created(objects().ini); }
report::Reporte& gReporte() { return created(objects().reporte); }

void setProgressSignRelease(std::function<void()> release)
{
    // Replaces any earlier release; both clean-ups call it, and it stays installed afterwards.
    objects().releaseProgressSign = std::move(release);
}

void releaseSessionObjects()
{
    Objects& o = objects();
    o.ini.reset();
    o.util.reset();
    if (o.releaseProgressSign)
        o.releaseProgressSign();
    o.main.reset();
    // The further database objects stay: they follow the main object that a
    // later use creates afresh.
    for (auto* slot : {&o.estadisticas, &o.consulta, &o.auxiliar}) {
        // Because main was reset just above, the first gDB() call here builds a fresh main object
        // and reinstalls its hooks, and each surviving further object is re-pointed at it.
        if (*slot)
            (*slot)->setMain(&gDB());
    }
    o.sistema.reset();
    o.reporte.reset();
}

void resetGlobalModule()
{
    // The secondary objects point at the main one: release them first.
    Objects& o = objects();
    o.auxiliar.reset();
    o.consulta.reset();
    o.estadisticas.reset();
    o.main.reset();
    o.util.reset();
    o.sistema.reset();
    o.ini.reset();
    o.reporte.reset();
    if (o.releaseProgressSign)
        o.releaseProgressSign();
    resetAjustesCargados();

    gUsuarioLogeado.clear();
    gCaja.clear();
    gParametroAdicional.clear();
    gMenu.clear();
    gUNegocio.clear();
    gPeriodo = 0;
    gIdControlAcceso = 0;
    gFilaControlAcceso.clear();

    gCantidadDecimales.clear();
    gSSConfidencialidad = false;
    gCFondo = 0;
    gCLetra = 0;
    gTimeOut = 0;
    gDsnReportes.clear();
    gFlatToolbars.clear();
    gTablaConfiguracion.clear();

    gCamposSQL.clear();
    gSentencias.clear();
    gTotalesControl.clear();
}

} // namespace startup
