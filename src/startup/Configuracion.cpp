/*
 * Reads and writes rows of the configuration table and runs the start-up settings load.
 * LeeConfiguracion is the one reader. It builds the SELECT, opens the recordset and turns a
 * missing row into a single blank. It returns an empty optional on failure, and CfgLeida and CfgTQ
 * use it for the main and statistics databases. CargaConfiguracion runs two lists of steps, each
 * reading a key into a global; a failed read throws an error tagged kOrigenSinLeer that stops the
 * load, while any other failing step is passed over. GrabaCfgTQ updates or appends a row on the
 * statistics database.
 */
#include "startup/Configuracion.h"

#include "startup/Cfg.h"
#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"
#include "startup/ProgramasSuite.h"

#include "db/DB_Dll.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <functional>
#include <vector>

namespace startup {

namespace {

// The background colour stored when CFondo reads as 0.
constexpr long kCian = 16776960;

const QString& quote()
{
    static const QString q = QStringLiteral("'");
    return q;
}

// True unless the value is blank or "NO".
bool salvoVacioONo(const QString& valor)
{
    // Anything but blank or NO counts as on, so "N" and "SI" both give true; the blank test trims,
    // but the NO test uses the value as given.
    return !vb::Trim(valor).isEmpty() && !vb::SameText(valor, u"NO");
}

short entero16(const QString& valor)
{
    // The text goes through Val and CInt and is then narrowed to short.
    return static_cast<short>(vb::CInt(vb::Val(valor)));
}

// Marks the error of a failed read; the handler in CargaConfiguracion aborts only on this source.
const QString kOrigenSinLeer = QStringLiteral("Avrelon.CargaConfiguracion");

// A read of the load that failed (its box has told): the load stops there.
vb::VbError sinLeer()
{
    return vb::VbError(vb::errnum::ReadFailed, QStringLiteral("No se pudo leer la configuración"), kOrigenSinLeer);
}

QString leida(const QString& clave)
{
    const std::optional<QString> valor = CfgLeida(clave);
    // An empty optional means the read failed and its box has been shown; throwing ends the load
    // instead of taking "" as a value.
    if (!valor)
        throw sinLeer();
    return *valor;
}

// One step of the settings load: read `clave` and hand the value on.
vb::Step lee(const char* clave, std::function<void(const QString&)> asigna)
{
    // The step keeps the char pointer and converts it only when it runs, so the key must outlive
    // the step, as string literals do.
    return [clave, asigna = std::move(asigna)] { asigna(leida(QString::fromLatin1(clave))); };
}

void leeUsuario()
{
    db::DB_Dll& db = gDB();
    QString sql = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ")
        + db.SQLValue(gUsuarioLogeado, quote());
    ado::Recordset rs;
    const db::Lectura lectura =
        db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    // The user's row unread is no user without a business unit: no default is given.
    if (lectura == db::Lectura::Fallida)
        throw sinLeer();
    // Skip: a failing column read or close is passed over, and the default below still applies.
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            if (lectura != db::Lectura::ConFilas)
                return;
            gUNegocio = gUtil().ValorCampo(rs[QStringLiteral("UNegocio")]).toString();
            // Proforma stays on only when both the setting and the user's verproforma are on; this
            // relies on UsaFacturaProforma being read earlier in pasosIniciales.
            if (gUsaFacturaProforma)
                gUsaFacturaProforma = rs.value(QStringLiteral("verproforma")).toBool();
        },
        [&] { db.CierraRecordset(rs); },
    });
    // A unit still empty after the read gets the default "   1".
    if (gUNegocio.isEmpty())
        gUNegocio = QStringLiteral("   1");
}

std::vector<vb::Step> pasosIniciales(const QString& Carpeta)
{
    // Order matters: the table name is set before any read, CantidadDecimales before its sales
    // override, and UsaFacturaProforma before leeUsuario narrows it.
    return {
        [] { gTablaConfiguracion = QStringLiteral("ta_configuracion"); },
        lee("MostrarStockenConsultas", [](const QString& v) { gMostrarStockenConsultas = vb::SameText(v, u"SI"); }),
        lee("TituloClientes", [](const QString& v) { gTituloClientes = vb::Trim(v); }),
        lee("TituloProveedores", [](const QString& v) { gTituloProveedores = vb::Trim(v); }),
        [Carpeta] { gRutaDocTareas = Carpeta + QStringLiteral("TQDOCTareas.tqf"); },
        lee("EXIGECLAVECONSULTALIKEARTICULOS",
            [](const QString& v) { gExigeClaveConsultaLikeArticulos = vb::SameText(v, u"SI"); }),
        lee("UsaConsultaLike", [](const QString& v) { gUsaConsultaLike = vb::SameText(v, u"SI"); }),
        lee("CantidadDecimales", [](const QString& v) { gCantidadDecimales = v; }),
        lee("SS_CONFIDENCIALIDAD", [](const QString& v) { gSSConfidencialidad = vb::SameText(v, u"SI"); }),
        [] {
            // Only sales programs read the sales decimals, and only a positive value replaces the
            // general one, so "0" or "" keeps CantidadDecimales.
            if (!EsProgramaDe(kProgramasVentas))
                return;
            const QString ventas = leida(QStringLiteral("CantidadDecimalesVentas"));
            if (vb::Val(ventas) > 0)
                gCantidadDecimales = ventas;
        },
        lee("UsaMultilesMonedas", [](const QString& v) { gUsaMultiplesMonedas = vb::SameText(v, u"SI"); }),
        lee("UsaFacturaProforma", [](const QString& v) { gUsaFacturaProforma = vb::SameText(v, u"SI"); }),
        lee("USACCOSTO", [](const QString& v) { gUsaCCosto = vb::SameText(v, u"SI"); }),
        lee("USA_STK_STOCK_UDKG", [](const QString& v) { gUsaStkStockUdKg = vb::SameText(v, u"SI"); }),
        leeUsuario,
    };
}

std::vector<vb::Step> pasosFinales()
{
    // Each factory returns a setter bound by reference to a global; globals have static storage,
    // so the references stay valid after pasosFinales returns.
    auto texto = [](QString& destino) { return [&destino](const QString& v) { destino = vb::Trim(v); }; };
    auto salvoNo = [](bool& destino) { return [&destino](const QString& v) { destino = salvoVacioONo(v); }; };
    auto si = [](bool& destino) { return [&destino](const QString& v) { destino = vb::SameText(v, u"SI"); }; };
    auto moneda = [](vb::Currency& destino) {
        return [&destino](const QString& v) { destino = gUtil().ValorMoneda(vb::Trim(v)); };
    };
    return {
        lee("UNIDADDEMEDIDA_M3", texto(gUnidadM3)),
        lee("UNIDADDEMEDIDA_BL", texto(gUnidadBL)),
        lee("UNIDADDEMEDIDA_KG", texto(gUnidadKG)),
        lee("PERIODO", [](const QString& v) { gPeriodo = entero16(v); }),
        lee("RazonSocialPorUneg", [](const QString& v) { gRazonSocialPorUneg = vb::SameText(vb::Trim(v), u"SI"); }),
        lee("VALIDACODIGOBARRA", [](const QString& v) { gValidaCodigoBarra = vb::SameText(vb::Trim(v), u"SI"); }),
        lee("CFondo", [](const QString& v) {
            const long color = gUtil().ValorEntero(v);
            // A stored 0, or any value ValorEntero reads as 0, becomes kCian.
            gCFondo = color == 0 ? kCian : color;
        }),
        lee("CLetra", [](const QString& v) { gCLetra = gUtil().ValorEntero(v); }),
        lee("ModuloOrdenDeTrabajo",
            [](const QString& v) { gModuloOrdenDeTrabajo = !vb::SameText(vb::Trim(v), u"NO"); }),
        lee("V_ModificaCPrecio", salvoNo(gVModificaCPrecio)),
        lee("C_ModificaCPrecio", salvoNo(gCModificaCPrecio)),
        lee("MADERERA", salvoNo(gMaderera)),
        lee("MAD_TIRAS", texto(gMadTiras)),
        lee("MAD_P2", texto(gMadP2)),
        lee("MAD_ML", texto(gMadML)),
        lee("MAD_M2", texto(gMadM2)),
        lee("MAD_HOJAS", texto(gMadHojas)),
        lee("MAD_ML_P2", texto(gMadMLP2)),
        lee("MAD_M2_P2", texto(gMadM2P2)),
        lee("MAD_ML_M2", texto(gMadMLM2)),
        lee("CuentaCtroDist", texto(gCuentaCtroDist)),
        lee("MaxDto", moneda(gMaxDto)),
        lee("MaxDtoProforma", moneda(gMaxDtoProforma)),
        lee("PideClave_StockNeg", salvoNo(gPideClaveStockNeg)),
        lee("PideClave_MarkUpBase", salvoNo(gPideClaveMarkUpBase)),
        lee("PideClave_LimiteCredito", salvoNo(gPideClaveLimiteCredito)),
        lee("SS_BloqueoActivo", si(gSSBloqueoActivo)),
        lee("UTILIZARFECHADIA", si(gUtilizarFechaDia)),
        lee("AsignacionAutomaticaDeLoteING", si(gAsignacionAutomaticaDeLoteING)),
        lee("AsignacionAutomaticaDeLoteINGOP", si(gAsignacionAutomaticaDeLoteINGOP)),
        lee("CONDIVAEMPRESA", [](const QString& v) {
            const short condicion = entero16(v);
            // A condition of 0, as from blank text, becomes 1.
            gCondIvaEmpresa = condicion == 0 ? 1 : condicion;
        }),
        lee("Top_Default", [](const QString& v) { gTopDefault = vb::Trim(v).isEmpty() ? QStringLiteral("1000") : v; }),
    };
}

} // namespace

std::optional<QString> LeeConfiguracion(db::DB_Dll& db, const QString& Clave, QString* ValorAux,
                                        const QString& Rutina)
{
    // A blank table name falls back to TA_CONFIGURACION, so a read made before the load names the
    // table still has one.
    if (vb::Trim(gTablaConfiguracion).isEmpty())
        gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");

    const QString clave = vb::Trim(Clave);
    QString sql;
    QString valor;
    ado::Recordset rs;
    // Only Ignore goes on; any other answer, Retry included, leaves.
    vb::StepRunner pasos(vb::OnError::Report, [&Rutina](const vb::VbError& e) {
        return AvisoError(e, std::nullopt, Rutina) == ui::answer::vbIgnore ? ui::answer::vbIgnore
                                                                            : ui::answer::vbAbort;
    });
    // Closes a recordset left open however the run ends, including an abort before
    // CierraRecordset.
    pasos.onLeave([&] {
        if (rs.State() == ado::adStateOpen)
            rs.Close();
    });
    db::Lectura lectura = db::Lectura::Fallida;
    const bool completo = pasos.run({
        [&] {
            sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion
                + QStringLiteral(" with(nolock)  WHERE CLAVE = ") + db.SQLValue(clave, quote());
            // Only these two keys are upper-cased, and the whole statement is, the value literal
            // included.
            if (clave == QLatin1String("[FECHA DESDE]") || clave == QLatin1String("[FECHA HASTA]"))
                sql = sql.toUpper();
        },
        [&] { lectura = db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); },
        [&] {
            // A read that failed has had its box; its closed recordset is no answer.
            if (lectura == db::Lectura::Fallida)
                return;
            if (lectura == db::Lectura::SinFilas) {
                // A missing key reads as one blank, which tells it apart from the "" of a failed
                // or closed read; ValorAux is cleared so the caller's old value does not pass for
                // this row's.
                valor = QStringLiteral(" ");
                if (ValorAux)
                    ValorAux->clear();
                return;
            }
            valor = gUtil().ValorCampo(rs[QStringLiteral("Valor")]).toString();
            if (ValorAux)
                *ValorAux = gUtil().ValorCampo(rs[QStringLiteral("ValorAux")]).toString();
        },
        [&] { db.CierraRecordset(rs); },
    });
    // An aborted run or a failed open returns nothing, even if valor was already set.
    if (!completo || lectura == db::Lectura::Fallida)
        return std::nullopt;
    // A blank THEME, including the " " of a missing row, becomes "1".
    if (vb::SameText(Clave, u"THEME") && vb::Trim(valor).isEmpty())
        valor = QStringLiteral("1");
    return valor;
}

std::optional<QString> CfgTQ(const QString& Clave, QString* ValorAux)
{
    // The same reader on the statistics database; the name in gTablaConfiguracion applies there
    // too.
    return LeeConfiguracion(gDBEstadisticas(), Clave, ValorAux, QStringLiteral("CfgTQ"));
}

void GrabaCfgTQ(const QString& Clave, const QVariant& Valor, const QString& ValorAux,
                bool PoliticaNegocio, const QString& Grupo, bool Recortar)
{
    db::DB_Dll& db = gDBEstadisticas();
    QString sql;
    ado::Recordset rs;
    auto campo = [&rs](const char* nombre, const QVariant& valor) {
        rs[QString::fromLatin1(nombre)].setValue(valor);
    };
    // Skip: each failing step is passed over and the next one runs.
    vb::StepRunner pasos(vb::OnError::Skip);
    db::Lectura lectura = db::Lectura::Fallida;
    pasos.run({
        [&] {
            sql = QStringLiteral("SELECT * FROM ") + gTablaConfiguracion
                + QStringLiteral(" with(nolock)  WHERE CLAVE = ") + db.SQLValue(Clave, quote());
        },
        [&] { lectura = db.AbrirRecordset(sql, rs, &db.gCnn(), ado::adOpenDynamic, ado::adLockOptimistic, -1, true); },
    });
    // A failed read writes nothing: its box has been shown.
    if (lectura == db::Lectura::Fallida)
        return;
    pasos.run({
        [&] {
            // When the key has no row, one is appended; otherwise the first row found is
            // overwritten.
            if (rs.Eof())
                rs.AddNew();
        },
        [&] { campo("Grupo", gUtil().ValorCampo(Grupo)); },
        [&] { campo("Clave", vb::Trim(Clave).toUpper()); },
        [&] {
            // Recortar trims the value as text; without it the variant is stored as passed.
            const QVariant valor = Recortar ? QVariant(vb::Trim(Valor.toString())) : Valor;
            campo("Valor", gUtil().ValorCampo(valor));
        },
        [&] { campo("PoliticaNegocio", PoliticaNegocio); },
        [&] {
            // An empty ValorAux leaves the stored auxiliary value as it was.
            if (!ValorAux.isEmpty())
                campo("ValorAux", vb::Trim(ValorAux));
        },
        [&] { rs.Update(); },
        [&] { db.CierraRecordset(rs); },
    });
}

bool ConfiguracionLegible()
{
    // A read of no row asks the table only whether it can be read; a refusal
    // has the read's one box, and Retry reads again.
    QString sql = QStringLiteral("SELECT VALOR FROM ta_configuracion WHERE 1 = 0");
    ado::Recordset rs;
    return gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true)
        != db::Lectura::Fallida;
}

bool CargaConfiguracion(const QString& Carpeta)
{
    // A failing step is passed over silently, except a read that failed.
    vb::StepRunner pasos(vb::OnError::Report,
                         [](const vb::VbError& e) {
                             // Any step error other than a failed read is answered Ignore, so the
                             // load goes on; a failed read aborts it.
                             return e.source() == kOrigenSinLeer ? ui::answer::vbAbort : ui::answer::vbIgnore;
                         });
    // && short-circuits: when the first list aborts, pasosFinales is neither built nor run, and
    // the result is false.
    return pasos.run(pasosIniciales(Carpeta)) && pasos.run(pasosFinales());
}

} // namespace startup
