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
// False when the settings could not be read (a box has told).
bool preparaServiciosEn(const QString& carpeta)
{
    // Unreadable, the settings would be asked for once by the lookups and
    // again by the load: one box says so, and the start-up ends.
    if (!ConfiguracionLegible())
        return false;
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

// Toolbar style of this workstation, from its section of Tolvaris.INI.
void leeEstiloBarras()
{
    gSeccionIni = seccionIni();
    const QString estilo = gIni().LeeValor(kTolvaris, gSeccionIni, QStringLiteral("FlatToolbars"), QStringLiteral("1"));
    gFlatToolbars = QString::number(vb::Val(estilo));
}

// The start-up's steps and what they hand on to one another.
class Arranque {
public:
    Arranque(bool usarIni, QString& connString, long cursor)
        : mUsarIni(usarIni), mConnString(connString), mCursor(cursor)
    {
    }

    void preparaCarpeta()
    {
        mCarpeta = gUtil().CarpetaConBarra(win::programFolder());
        gArchivoAyuda = mCarpeta + QStringLiteral("htmlhelp/kestrum.chm");
    }
    void textoDeIni()
    {
        if (vb::Trim(texto).isEmpty() && mUsarIni)
            texto = textoDesdeIni();
    }
    void leeConexion()
    {
        if (conectar)
            mConexion = leeParametros(texto);
    }
    void eligeOracle()
    {
        if (conectar && mConexion.servidor.startsWith(QLatin1Char('#')))
            mConexion.servidor = conexionOracle(mConexion, mConnString);
    }
    void asignaConexion()
    {
        if (!conectar)
            return;
        db::DB_Dll& db = gDB();
        db.gUsuario = mConexion.usuario;
        db.gDBName = mConexion.base;
        db.gUserPassWord = mConexion.password;
        db.gServidor = LimpiaServidor(mConexion.servidor);
    }
    // An empty server or user asks for the connection in the dialog.
    void abre()
    {
        if (!conectar)
            return;
        db::DB_Dll& db = gDB();
        const bool pide = vb::Trim(mConexion.servidor).isEmpty() || vb::Trim(mConexion.usuario).isEmpty();
        db.OpenServerADODB(pide, mCursor, mConnString, true, true);
        mAbierta = db.gOpenFlag;
    }
    void conectaEstadisticas()
    {
        if (conectar && mAbierta)
            ConectaEstadisticas();
    }
    void ajustaConexion()
    {
        if (!conectar || !mAbierta)
            return;
        db::DB_Dll& db = gDB();
        gUsuarioLogeado = db.gUsuario;
        db.gCnn().setCommandTimeout(gTimeOut);
        db.gCnn().setIsolationLevel(ado::adXactReadUncommitted);
    }
    void preparaServicios()
    {
        if (mAbierta && !gDB().gDBName.isEmpty())
            preparada = preparaServiciosEn(mCarpeta);
    }
    void registraAcceso()
    {
        if (mAbierta && preparada)
            RegistraAcceso(QString());
    }

    QString texto;
    bool conectar = false;
    bool preparada = true;

private:
    bool mUsarIni;
    QString& mConnString;
    long mCursor;
    QString mCarpeta;
    Conexion mConexion;
    bool mAbierta = true;
};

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
    Arranque a(UsarIni, ConnString, lCursor);
    // An invalid argument is passed over; any other failure ends the start-up
    // at that step, without a message.
    vb::StepRunner pasos(vb::OnError::Report, [](const vb::VbError& e) {
        return e.number() == vb::errnum::InvalidProcedureCall ? ui::answer::vbIgnore : ui::answer::vbAbort;
    });
    pasos.run({
        [&] { a.preparaCarpeta(); },
        [] {
            gCLetra = 0;
            gCFondo = ui::kWhite;
        },
        [&] { a.texto = TextoParametros.isEmpty() ? lineaDeComandos() : TextoParametros; },
        [&] { a.textoDeIni(); },
        [] { leeEstiloBarras(); },
        [&] { a.conectar = !gDB().gOpenFlag; },
        [&] { a.leeConexion(); },
        [&] { a.eligeOracle(); },
        [&] { a.asignaConexion(); },
        [&] { a.abre(); },
        [&] { a.conectaEstadisticas(); },
        [&] { a.ajustaConexion(); },
        [&] { a.preparaServicios(); },
        [&] { a.registraAcceso(); },
    });
    return gDB().gOpenFlag && a.preparada;
}

} // namespace startup
