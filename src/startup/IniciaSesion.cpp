#include "startup/IniciaSesion.h"

#include "startup/ControlAcceso.h"
#include "startup/Configuracion.h"
#include "startup/GlobalModule.h"
#include "startup/ParametrosInicio.h"

#include "db/DB_Dll.h"
#include "platform/dravont2/Ini.h"
#include "platform/dravont2/Sistema.h"
#include "platform/dravont2/Util.h"
#include "platform/report/Reporte.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/AppSettings.h"
#include "platform/win/ProgramFolder.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>

namespace startup {

namespace {

constexpr int kTimeOutDefecto = 360;

const QString kEstadisticas = QStringLiteral("TQ_ESTADISTICAS");
const QString kTolvaris = QStringLiteral("Tolvaris.INI");

PreparaConsultasFn& preparaConsultas()
{
    static PreparaConsultasFn fn;
    return fn;
}

QString inicio(const char* clave, const QString& defecto = {})
{
    return win::appSetting(QStringLiteral("Inicio"), QString::fromLatin1(clave), defecto);
}

// The process command line after the program path.
QString lineaDeComandos()
{
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

// The command text composed from the connection section of Tolvaris.INI.
QString textoDesdeIni()
{
    dravont2::Util& util = gUtil();
    const QString seccion = gSistema().NombreEquipo().toUpper() + QLatin1Char('|')
        + gSistema().UsuarioSesion().toUpper() + QStringLiteral("BaseDeDatos");
    auto valor = [&](const char* clave, const QString& defecto) {
        return gIni().LeeValor(kTolvaris, seccion, QString::fromLatin1(clave), defecto);
    };
    // The "|" goes from the values as used, the decoded ones included.
    auto sinBarras = [](QString texto) { return texto.remove(QLatin1Char('|')); };
    const QString servidor = sinBarras(valor("Servidor", {}));
    const QString base = sinBarras(valor("DbName", {}));
    const QString usuario = sinBarras(util.Decodifica(
        valor("Usuario", util.Codifica(inicio("UsuarioIni", QStringLiteral("Tarquel"))))));
    const QString password = sinBarras(util.Decodifica(
        valor("UserPassWord", util.Codifica(inicio("PasswordIni")))));
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + base
        + QStringLiteral("; @usuario= ") + usuario + QStringLiteral("; @Password= ") + password
        + QStringLiteral("; @ParametroAdicional=; @Caja=1;") + MarcaLanzamiento();
}

// Section of Tolvaris.INI that holds this workstation's toolbar style.
QString seccionIni()
{
    const QString seccion = gSistema().NombreEquipo().toUpper() + QLatin1Char('|')
        + gSistema().UsuarioSesion().toUpper();
    return vb::Trim(seccion).size() > 50 ? seccion.left(50) : seccion;
}

struct Conexion {
    QString servidor;
    QString base;
    QString usuario;
    QString password;
};

Conexion leeParametros(const QString& texto)
{
    gParametroAdicional = LeeParametro(texto, QStringLiteral("@ParametroAdicional"));
    gMenu = LeeParametro(texto, QStringLiteral("@Menu"));
    Conexion c;
    c.servidor = LeeParametro(texto, QStringLiteral("@Server"));
    c.base = LeeParametro(texto, QStringLiteral("@DbName"));
    c.usuario = LeeParametro(texto, QStringLiteral("@Usuario"));
    c.password = LeeParametro(texto, QStringLiteral("@Password"));
    gUsuarioLogeado = LeeParametro(texto, QStringLiteral("@UsuarioLogeado"));
    gCaja = LeeParametro(texto, QStringLiteral("@Caja"), QStringLiteral("1"));
    return c;
}

// An Oracle server ("#" and its name): the server name without the "#", and
// the Oracle connection string when the caller gave none.
QString conexionOracle(const Conexion& c, QString& ConnString)
{
    if (ConnString.isEmpty())
        ConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + c.base
            + QStringLiteral(";User Id=") + c.usuario + QStringLiteral(";Password=") + c.password
            + QLatin1Char(';');
    return c.servidor.mid(1);
}

// The report component, the lookups and the settings, for a known database.
// False when a setting could not be read (its box has told).
bool preparaServicios(const QString& carpeta)
{
    db::DB_Dll& db = gDB();
    gDsnReportes = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") + db.gUsuario
        + QStringLiteral("; PWD=") + db.gUserPassWord;
    gReporte().Carpeta = carpeta;
    gReporte().Conexion = &db.gCnn();
    db.gCnn().setDefaultDatabase(db.gDBName);
    // Lookups can do without their masks file (a read-only program folder):
    // the settings and the login row must still follow.
    if (preparaConsultas())
        vb::StepRunner(vb::OnError::Skip).run({[&] { preparaConsultas()(db.gConnString, carpeta); }});
    return CargaConfiguracion(carpeta);
}

} // namespace

PreparaConsultasFn setPreparaConsultas(PreparaConsultasFn fn)
{
    return std::exchange(preparaConsultas(), std::move(fn));
}

QString UsuarioEstadisticas()
{
    return inicio("UsuarioEstadisticas");
}

QString PasswordEstadisticas()
{
    return inicio("PasswordEstadisticas");
}

QString LimpiaServidor(const QString& Servidor)
{
    QString servidor = Servidor;
    const qsizetype barra = servidor.indexOf(QLatin1Char('/'));
    if (barra >= 0)
        servidor = servidor.mid(barra + 1);
    const qsizetype dosPuntos = servidor.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0)
        servidor = servidor.left(dosPuntos);
    return servidor;
}

void ConectaEstadisticas()
{
    db::DB_Dll& est = gDBEstadisticas();
    std::optional<QString> leido;
    vb::StepRunner(vb::OnError::Skip).run({
        [] { gTimeOut = kTimeOutDefecto; },
        [&] {
            if (est.gOpenFlag)
                est.gCnn().Close();
        },
        [&] {
            est.gProveedor = QStringLiteral("SQLOLEDB");
            est.gServidor = gDB().gServidor;
            est.gDBName = kEstadisticas;
            est.gUsuario = UsuarioEstadisticas();
            est.gUserPassWord = PasswordEstadisticas();
        },
        [&] { est.OpenServerADODB(false, 3, QString(), true, false); },
        [&] {
            if (!est.gOpenFlag)
                return;
            vb::StepRunner(vb::OnError::Skip).run({
                [&] { est.gCnn().setDefaultDatabase(kEstadisticas); },
                // Unread, the setting is neither taken nor written over.
                [&] {
                    leido = CfgTQ(QStringLiteral("TimeOut"));
                    if (leido)
                        gTimeOut = vb::CInt(vb::Val(*leido));
                },
                [&] {
                    if (leido && gTimeOut == 0)
                        GrabaCfgTQ(QStringLiteral("TimeOut"), 0, QString(), false,
                                   QStringLiteral("BaseDeDatos"), true);
                },
            });
        },
        // A negative time-out would mean none at all, like 0.
        [] {
            if (gTimeOut <= 0)
                gTimeOut = kTimeOutDefecto;
        },
    });
}

bool IniciaSesion(bool UsarIni, const QString& TextoParametros, QString& ConnString, long lCursor)
{
    // Without its settings file the program would reach other servers than
    // the ones it names: the start-up ends, saying why.
    if (const QString problema = win::appSettingsProblem(); !problema.isEmpty()) {
        ui::prompter().MsgBox(problema, ui::style::vbCritical + ui::style::vbOKOnly);
        return false;
    }
    db::DB_Dll& db = gDB();
    QString carpeta;
    QString texto;
    Conexion c;
    bool conectar = false;
    bool abierta = true;
    bool preparada = true;
    // An invalid argument is passed over; any other failure ends the start-up
    // at that step, without a message.
    vb::StepRunner pasos(vb::OnError::Report, [](const vb::VbError& e) {
        return e.number() == vb::errnum::InvalidProcedureCall ? ui::answer::vbIgnore : ui::answer::vbAbort;
    });
    pasos.run({
        [&] {
            carpeta = gUtil().CarpetaConBarra(win::programFolder());
            gArchivoAyuda = carpeta + QStringLiteral("htmlhelp/kestrum.chm");
        },
        [] {
            gCLetra = 0;
            gCFondo = ui::kWhite;
        },
        [&] { texto = TextoParametros.isEmpty() ? lineaDeComandos() : TextoParametros; },
        [&] {
            if (vb::Trim(texto).isEmpty() && UsarIni)
                texto = textoDesdeIni();
        },
        [] {
            gSeccionIni = seccionIni();
            const QString estilo = gIni().LeeValor(kTolvaris, gSeccionIni,
                                                   QStringLiteral("FlatToolbars"), QStringLiteral("1"));
            gFlatToolbars = QString::number(vb::Val(estilo));
        },
        [&] { conectar = !db.gOpenFlag; },
        [&] {
            if (conectar)
                c = leeParametros(texto);
        },
        [&] {
            if (conectar && c.servidor.startsWith(QLatin1Char('#')))
                c.servidor = conexionOracle(c, ConnString);
        },
        [&] {
            if (!conectar)
                return;
            db.gUsuario = c.usuario;
            db.gDBName = c.base;
            db.gUserPassWord = c.password;
            db.gServidor = LimpiaServidor(c.servidor);
        },
        [&] {
            if (!conectar)
                return;
            const bool pide = vb::Trim(c.servidor).isEmpty() || vb::Trim(c.usuario).isEmpty();
            db.OpenServerADODB(pide, lCursor, ConnString, true, true);
            abierta = db.gOpenFlag;
        },
        [&] {
            if (conectar && abierta)
                ConectaEstadisticas();
        },
        [&] {
            if (!conectar || !abierta)
                return;
            gUsuarioLogeado = db.gUsuario;
            db.gCnn().setCommandTimeout(gTimeOut);
            db.gCnn().setIsolationLevel(ado::adXactReadUncommitted);
        },
        [&] {
            if (abierta && !db.gDBName.isEmpty())
                preparada = preparaServicios(carpeta);
        },
        [&] {
            if (abierta && preparada)
                RegistraAcceso(QString());
        },
    });
    return db.gOpenFlag && preparada;
}

} // namespace startup
