/*
 * Opens and keeps a DB_Dll object's database connection. It builds connection texts for SQL
 * Server, Oracle or a local Access file, asks the user through the installed ConnectionAsker,
 * retries failed openings and checks whether the user is an administrator. The connection and util
 * objects are created on first use. A secondary object can point at a main one, whose table check
 * and server and user names it uses. OpenServerADODB runs its open and validation steps under a
 * StepRunner whose error handler chooses retry or abort. ReintentaConectar reopens with the
 * connection's own text while no transaction is open.
 */
#include "db/DB_Dll.h"

#include "db/ConnectionAsker.h"
#include "db/Transaccion.h"
#include "platform/ado/ConnectionString.h"
#include "platform/dravont2/DialogoArchivo.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Conversion.h"
#include "platform/win/ProgramFolder.h"

#include <QScopeGuard>

namespace db {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCr = QStringLiteral("\r");
const QString kOracleProvider = QStringLiteral("OraOLEDB.Oracle.1");
// A wrong database password is asked for again at most this often.
constexpr int kPasswordAttempts = 3;

// A value of a connection text, quoted when it needs it.
QString valorConexion(const QString& value)
{
    return ado::quoteConnectionValue(value);
}

} // namespace

namespace {

std::optional<QString> dialogoArchivo(const QString& titulo, const QString& filtro)
{
    dravont2::DialogoArchivo dialogo;
    dialogo.Titulo = titulo;
    dialogo.Filtro = filtro;
    dialogo.MuestraAbrir();
    return dialogo.Cancelado ? std::nullopt : std::optional<QString>(dialogo.Archivo);
}

} // namespace

// CmdDlg starts as the file dialog. It is a replaceable member, and an empty one counts as a
// cancel in EligeArchivoLocal.
DB_Dll::DB_Dll() : CmdDlg(dialogoArchivo) {}
DB_Dll::~DB_Dll() = default;

void DB_Dll::setMain(DB_Dll* mainObject)
{
    m_main = mainObject;
}

DB_Dll& DB_Dll::mainObject()
{
    // Without setMain the object is its own main object.
    return m_main ? *m_main : *this;
}

ado::Connection& DB_Dll::gCnn()
{
    // Created on the first call; later calls return the same connection for the object's lifetime.
    if (!m_cnn)
        m_cnn = std::make_unique<ado::Connection>();
    return *m_cnn;
}

dravont2::Util& DB_Dll::util()
{
    if (!m_util)
        m_util = std::make_unique<dravont2::Util>();
    return *m_util;
}

vb::ErrorReporter DB_Dll::reporter(const QString& rutina)
{
    // The reporter captures `this`, so the object must outlive every use of the returned function.
    return [this, rutina](const vb::VbError& error) {
        return static_cast<int>(TratamientoErrores(error, std::nullopt, rutina));
    };
}

QString DB_Dll::pJETOLEDB40()
{
    return QStringLiteral("Microsoft.Jet.OLEDB.4.0");
}

QString DB_Dll::pJETOLEDB35()
{
    return QStringLiteral("Microsoft.Jet.OLEDB.3.51");
}

QString DB_Dll::pSQLOLEDB()
{
    return QStringLiteral("SQLOLEDB");
}

// Values are quoted only when they hold a ";" or a quote, so that such a
// password cannot add keywords while every plain string stays as it was.
QString DB_Dll::ArmaConnectionString() const
{
    // A "#" in the server marks Oracle. The database name then goes in Data Source, and the server
    // text itself is not used.
    if (gServidor.contains(QLatin1Char('#')))
        return QStringLiteral("Provider=") + kOracleProvider + QStringLiteral(";Data Source=")
            + valorConexion(gDBName) + QStringLiteral(";User Id=") + valorConexion(gUsuario)
            + QStringLiteral(";Password=") + valorConexion(gUserPassWord) + QStringLiteral(";");
    // gExtended is appended as it stands after the final ";", without quoting.
    return QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";Server=") + valorConexion(gServidor)
        + QStringLiteral(";Database =") + valorConexion(gDBName) + QStringLiteral(";UId=") + valorConexion(gUsuario)
        + QStringLiteral(";Pwd=") + valorConexion(gUserPassWord) + QStringLiteral(";") + gExtended;
}

// The connection dialog; false (and gOpenFlag False) when it was cancelled.
bool DB_Dll::PideConexion()
{
    // The dialog edits copies, so a cancel leaves the object's fields as they were.
    QString dbName = gDBName;
    QString servidor = gServidor;
    QString usuario = gUsuario;
    QString password = gUserPassWord;
    int plataforma = ConnectionAsker::SqlServer;
    ConnectionAsker* asker = connectionAsker();
    // With no asker installed this is a cancel, and gOpenFlag becomes false.
    gOpenFlag = asker && asker->PideConexion(*this, dbName, servidor, usuario, password, plataforma);
    if (!gOpenFlag)
        return false;
    gDBName = dbName;
    gServidor = servidor;
    gUsuario = usuario;
    gUserPassWord = password;
    // Any choice other than SqlServer is taken as Oracle. "#" is added once, so "srv" becomes
    // "#srv" and ArmaConnectionString takes its Oracle branch.
    if (plataforma != ConnectionAsker::SqlServer) {
        gProveedor = kOracleProvider;
        if (!gServidor.contains(QLatin1Char('#')))
            gServidor.prepend(QLatin1Char('#'));
    } else {
        gProveedor = pSQLOLEDB();
    }
    return true;
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString,
                             bool ValidaAdmin, bool MuestraError)
{
    bool retried = false;
    // Set before the dialog, so a cancel in PideConexion is what turns it false.
    gOpenFlag = true;
    if (gProveedor.isEmpty())
        gProveedor = pSQLOLEDB();
    // A ConnString that trims to empty is built from the fields; any other is used exactly as
    // given.
    gConnString = vb::Trim(ConnString).isEmpty() ? ArmaConnectionString() : ConnString;
    if (PideParametrosSQL) {
        if (!PideConexion())
            return;
        // Values from the dialog override a ConnString the caller passed.
        gConnString = ArmaConnectionString();
    }

    const std::vector<vb::Step> steps{
        [&] {
            // An earlier statement's error must not pass for this opening's.
            gCnn().errors().Clear();
            gCnn().setCursorLocation(static_cast<int>(lCursor));
            gCnn().Open(gConnString, QString(), QString());
        },
        [&] { ValidaAdministrador(ValidaAdmin, MuestraError); },
    };
    // A true answer from ReintentaApertura becomes vbRetry, so the runner repeats the failed step.
    // vbAbort leaves the steps, and the onLeave hook then clears gOpenFlag.
    vb::StepRunner(vb::OnError::Report, [&](const vb::VbError& error) -> int {
        return ReintentaApertura(error, MuestraError, retried) ? ui::answer::vbRetry : ui::answer::vbAbort;
    }).onLeave([&] { gOpenFlag = false; }).run(steps);
}

// After a failed step of OpenServerADODB: true to repeat the step.
bool DB_Dll::ReintentaApertura(const vb::VbError& error, bool MuestraError, bool& retried)
{
    // The connection's error count decides between the quiet reopen path and the full error box
    // with its new dialog.
    const bool hayErrores = gCnn().errors().Count() > 0;
    if (!MuestraError || !hayErrores) {
        // Reopening would drop an open transaction without its owner knowing.
        if (error.number() == vb::errnum::ObjectOpen && !retried && !gCnn().InTransaction()) {
            retried = true;
            gCnn().Close();
            return true;
        }
        if (MuestraError)
            ui::prompter().MsgBox(error.description(), ui::style::vbOKOnly);
        return false;
    }
    // "Yes" leads to the dialog again; any other answer aborts the opening.
    const int answer = ui::prompter().MsgBox(ConnectionErrorText(),
                                             ui::style::vbYesNo + ui::style::vbCritical,
                                             QStringLiteral(" Error de Conexion a Base de Datos"));
    if (answer != ui::answer::vbYes)
        return false;
    // Cleared so that ConnectionErrorText after the next attempt reads that attempt's error, not
    // this one.
    gCnn().errors().Clear();
    if (ConnectionAsker* asker = connectionAsker())
        asker->Oculta();
    // Cancelling here aborts, and PideConexion has already set gOpenFlag false.
    if (!PideConexion())
        return false;
    // The retried open step reads gConnString, so it uses the new values.
    gConnString = ArmaConnectionString();
    return true;
}

void DB_Dll::ValidaAdministrador(bool ValidaAdmin, bool MuestraError)
{
    // Without validation every user counts as administrator.
    if (!ValidaAdmin) {
        gEsAdmin = true;
        return;
    }
    // A blank database name leaves gEsAdmin as it was.
    if (vb::Trim(gDBName).isEmpty())
        return;
    gCnn().setDefaultDatabase(gDBName);
    // A database without the users table also leaves gEsAdmin as it was.
    if (!mainObject().ExisteTablaDB(QStringLiteral("TA_USUARIOS")))
        return;
    // When errors are not to be shown, the user row is not read and the user is taken for
    // administrator.
    if (!MuestraError) {
        gEsAdmin = true;
        return;
    }
    // A failed read has had its box; the user is then taken for no administrator.
    const DatoLeido administrador = DatosTabla(QStringLiteral("ta_usuarios"), gUsuario,
                                               QStringLiteral("Administrador"), QStringLiteral("nombre"));
    // "1" makes the user an administrator. "0", an empty value or any other text does not.
    gEsAdmin = !administrador.fallido() && vb::Val(administrador.valor.toString()) == 1;
}

QString DB_Dll::ConnectionErrorText()
{
    // Item(0) needs at least one error. ReintentaApertura only calls this after checking that the
    // count is above zero.
    const ado::Error& e = gCnn().errors().Item(0);
    const DB_Dll& main = mainObject();
    return QStringLiteral(" Estado de Sql: ") + e.SQLState + kCr
        + QStringLiteral("Numero de Error: ") + QString::number(e.Number) + kCr
        + QStringLiteral("Descripcion: ") + e.Description + kCr
        + QStringLiteral("Codigo Nativo: ") + QString::number(e.NativeError) + kCr + kCrLf
        + QStringLiteral("Nombre de Proceso: ") + win::executableName() + kCr + kCrLf
        + kCrLf
        + QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + kCrLf
        + QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la "
                         "instancia, por ejemplo : ")
        + main.gServidor + QStringLiteral("\\DRAVONT") + kCrLf
        + QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + main.gUsuario
        + QStringLiteral(" existe") + kCrLf
        + kCrLf + kCrLf
        + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}

// Reconnects with the object's own credentials and keeps the connection's
// time-out and isolation level. Refused while a transaction is open: the
// rows of the lost transaction are gone, and the caller must learn it.
void DB_Dll::ReintentaConectar()
{
    // Stays false if the attempt is refused or any step fails; only the last step sets it true.
    gOpenFlag = false;
    ado::Connection& cnn = gCnn();
    if (cnn.InTransaction())
        return;
    // The short time-out is for this attempt only: the one in force before it
    // comes back whatever the attempt gives.
    const int timeout = cnn.CommandTimeout();
    const auto restoreTimeout = qScopeGuard([&] { cnn.setCommandTimeout(timeout); });
    // Read before closing and set again after reopening, because a fresh open does not keep it.
    const long isolation = cnn.IsolationLevel();
    vb::StepRunner runner(vb::OnError::Report, [this](const vb::VbError& error) {
        gOpenFlag = false;
        // E_FAIL answers 0 without going through TratamientoErrores; every other error gets its
        // handling under "AbrirRecordset".
        if (error.number() == vb::errnum::E_FAIL)
            return 0;
        return static_cast<int>(TratamientoErrores(error, std::nullopt, QStringLiteral("AbrirRecordset")));
    });
    runner.run({
        [&] { cnn.setCommandTimeout(5); },
        [&] {
            try {
                cnn.Close();
            } catch (const vb::VbError& error) {
                // A connection that is already closed is fine to reopen; any other close error
                // goes to the handler.
                if (error.number() != vb::errnum::ObjectClosed)
                    throw;
            }
        },
        [&] { cnn.Open(cnn.ConnectionString(), gUsuario, gUserPassWord); },
        [&] { cnn.setIsolationLevel(isolation); },
        [&] { gOpenFlag = true; },
    });
}

bool DB_Dll::EligeArchivoLocal()
{
    // The title and filter ask for an Access .MDB file.
    const std::optional<QString> archivo =
        CmdDlg ? CmdDlg(QStringLiteral("Buscar Base de Datos"),
                        QStringLiteral("Base de Datos de Microsoft Access |*.MDB"))
               : std::nullopt;
    if (!archivo)
        return false;
    gDBName = *archivo;
    return true;
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD)
{
    QString clausula;
    // Counts password rounds across every pass of the loop, so at most kPasswordAttempts clauses
    // are tried.
    int passwordsTried = 0;
    for (;;) {
        // A blank name asks for a file first; a cancel ends without opening.
        if (vb::Trim(gDBName).isEmpty() && !EligeArchivoLocal())
            return;
        // A given ConnString is used as is. Otherwise the text is built from the provider and the
        // fields, with the ID and password keywords named by the caller.
        QString cs = !ConnString.isEmpty()
            ? ConnString
            : QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";Data Source =") + valorConexion(gDBName)
                + QStringLiteral(";") + CadenaID + QStringLiteral("=") + valorConexion(gUsuario) + QStringLiteral(";")
                + CadenaPWD + QStringLiteral("=") + valorConexion(gUserPassWord) + QStringLiteral(";") + gExtended;
        // Empty on the first pass; after a 3031 it holds the password clause.
        cs += clausula;
        try {
            gCnn().Open(cs, QString(), QString());
            // Stored only after a successful open.
            gConnString = cs;
            return;
        } catch (const vb::VbError& error) {
            const ado::Errors& errors = gCnn().errors();
            const QString state = errors.Count() > 0 ? errors.Item(0).SQLState : QString();
            // These three SQL states send the user back to the file picker, and a picked file is
            // tried on the next pass.
            if (state == QLatin1String("3024") || state == QLatin1String("3051")
                || state == QLatin1String("3044")) {
                if (!EligeArchivoLocal())
                    return;
                continue;
            }
            // The fourth 3031 fails this test and falls through to the message box.
            if (state == QLatin1String("3031") && passwordsTried < kPasswordAttempts) {
                ++passwordsTried;
                if (!ClausulaPassword(clausula))
                    return;
                continue;
            }
            // Any other failure shows its number and description, and nothing is retried.
            ui::prompter().MsgBox(QString::number(error.number()) + QStringLiteral("  ") + error.description(),
                                  ui::style::vbCritical);
            return;
        }
    }
}

// The database password clause after a wrong password: the stored password
// when gIgnoraPassWord says so, else one typed in a masked box (false when
// the box was cancelled).
bool DB_Dll::ClausulaPassword(QString& clausula)
{
    if (gIgnoraPassWord.toBool()) {
        // The clause is assigned, not appended, so later rounds replace it instead of stacking
        // clauses.
        clausula = QStringLiteral("Jet OLEDB:Database Password=") + valorConexion(gUserPassWord) + QStringLiteral(";");
        return true;
    }
    const std::optional<QString> typed = ui::prompter().InputBox(
        QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"), QString(), true);
    if (!typed)
        return false;
    clausula = QStringLiteral(" Jet OLEDB:Database Password=") + valorConexion(*typed) + QStringLiteral(";");
    return true;
}

} // namespace db
