// Recordsets and statements of the database access class.
#include "db/DB_Dll.h"

#include "db/ExitHook.h"
#include "db/LiteralMask.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/SqlTokenizer.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace db {

namespace {

const QString kAdminMarker = QStringLiteral("@Admin_");
const QString kCrLf = QStringLiteral("\r\n");

// Whether `word` stands in the statement as a word of its own, case ignored:
// "DROP" is not found inside "BACKDROP", a quoted name or a literal. Most
// texts do not hold it at all, which the plain search tells first.
bool containsWord(const QString& text, QLatin1StringView word)
{
    if (!vb::ContainsText(text, QString(word)))
        return false;
    bool found = false;
    ado::sql::scan(text, [&](ado::sql::TokenKind kind, qsizetype start, qsizetype length) {
        found = found
            || (kind == ado::sql::TokenKind::Word && length == word.size()
                && QStringView(text).mid(start, length).compare(word, Qt::CaseInsensitive) == 0);
    });
    return found;
}

} // namespace

// The one test of Oracle: the provider of the connection string the
// connection is opened with, never the text of its values (a password
// "oracle2024" on SQL Server).
bool DB_Dll::EsConexionOracle()
{
    return ado::choosesOracle(gConnString);
}

Lectura DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& Lrcs, ado::Connection* Conexionactiva,
                            long CursorType, long LockType, long Options, bool ConvOracle,
                            const QVariantList& Parametros)
{
    short contador = 1;
    QString texto;
    ado::Connection& conexion = Conexionactiva ? *Conexionactiva : gCnn();
    bool abierto = false;
    const std::vector<vb::Step> steps{
        [&] { contador = 1; },
        [&] { CierraRecordset(Lrcs); },
        [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
        [&] { texto = EsConexionOracle() && ConvOracle ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL; },
        [&] {
            const auto cursor = static_cast<ado::CursorTypeEnum>(CursorType);
            const auto bloqueo = static_cast<ado::LockTypeEnum>(LockType);
            if (Parametros.isEmpty())
                Lrcs.Open(texto, conexion, cursor, bloqueo, Options);
            else
                Lrcs.Open(texto, conexion, Parametros, cursor, bloqueo);
            abierto = true;
        },
    };
    vb::StepRunner runner(vb::OnError::Report, [&](const vb::VbError& error) -> int {
        if (EsConexionPerdida(error)) {
            // A transaction open or lost is never mended here: its owner
            // rolls back and decides what to try again.
            if (conexion.InTransaction() || gCnn().InTransaction())
                throw error;
            if (RecuperaConexionPerdida(contador))
                return ui::answer::vbRetry;
        }
        return TratamientoErrores(error, std::nullopt, QStringLiteral("AbrirRecordset"));
    });
    runner.run(steps);
    // Answered, and still without its rows: a failed read.
    if (!abierto)
        return Lectura::Fallida;
    return Lrcs.BOF() && Lrcs.Eof() ? Lectura::SinFilas : Lectura::ConFilas;
}

// The connection's rule decides, never the error's number: a session the
// server ended reads "errors in command" on some drivers.
bool DB_Dll::EsConexionPerdida(const vb::VbError&)
{
    return gCnn().LinkLost();
}

// Reconnects after a lost connection, asking the operator once two attempts
// failed; "No" ends the program. True when the failed step may be repeated
// (once per call of AbrirRecordset).
bool DB_Dll::RecuperaConexionPerdida(short& contador)
{
    ReintentaConectar();
    while (!gOpenFlag) {
        ReintentaConectar();
        if (gOpenFlag)
            break;
        const DB_Dll& main = mainObject();
        const QString text = kCrLf + kCrLf + kCrLf + QStringLiteral("Se perdio la conexion con la base de datos ")
            + main.gDBName + kCrLf + QStringLiteral(" Servidor ") + main.gServidor + kCrLf + kCrLf
            + QStringLiteral("Elija SI para reintentar conectarse") + kCrLf
            + QStringLiteral("Elija NO para cerrar la aplicacion") + kCrLf + kCrLf + kCrLf;
        const int answer = ui::prompter().MsgBox(text, ui::style::vbYesNo + ui::style::vbCritical,
                                                 QStringLiteral("AVISO AL OPERADOR"));
        if (answer != ui::answer::vbYes)
            TerminaPrograma();
    }
    ++contador;
    return contador < 3;
}

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp)
{
    vb::StepRunner runner(vb::OnError::Report, [&](const vb::VbError& error) {
        if (error.number() != vb::errnum::OperationNotAllowed)
            return static_cast<int>(TratamientoErrores(error, std::nullopt, QStringLiteral("CierraRecordset")));
        // A pending edit refuses the close: drop the edit, close, say nothing.
        try {
            LrcsTemp.CancelUpdate();
        } catch (const vb::VbError&) {
        }
        try {
            if (LrcsTemp.State() != ado::adStateClosed)
                LrcsTemp.Close();
        } catch (const vb::VbError&) {
        }
        return static_cast<int>(ui::answer::vbIgnore);
    });
    runner.run({[&] {
        if (LrcsTemp.State() != ado::adStateClosed)
            LrcsTemp.Close();
    }});
}

// The administrator marker leaves the text; a script that drops and creates
// objects without the marker or a DELETE reads through the confidentiality views.
void DB_Dll::QuitaMarcaAdmin(QString& SentenciaSQL)
{
    const bool dropCreate = containsWord(SentenciaSQL, QLatin1StringView("DROP")) && containsWord(SentenciaSQL, QLatin1StringView("CREATE"));
    if (!dropCreate || vb::ContainsText(SentenciaSQL, kAdminMarker))
        SentenciaSQL = removeOutsideLiterals(SentenciaSQL, kAdminMarker);
    else if (!containsWord(SentenciaSQL, QLatin1StringView("DELETE")))
        SentenciaSQL = SS_TSinonimos(SentenciaSQL);
}

void DB_Dll::EjecutaSentencia(QString& SentenciaSQL, long& RecordsAffected, ado::Recordset* Lrcs)
{
    QuitaMarcaAdmin(SentenciaSQL);
    if (EsConexionOracle()) {
        EjecutaScriptOracle(SentenciaSQL, RecordsAffected);
        return;
    }
    ado::Recordset result = gCnn().Execute(SentenciaSQL, &RecordsAffected, ado::adCmdUnspecified);
    if (Lrcs)
        *Lrcs = std::move(result);
}

// A failure that never reached the provider (a closed connection) leaves no
// entry of its own; one is added so the caller's test sees the failure.
void DB_Dll::AnotaFallo(const vb::VbError& error)
{
    ado::Errors& errors = gCnn().errors();
    if (errors.Count() > 0)
        return;
    ado::Error entry;
    entry.Number = error.number();
    entry.Description = error.description();
    entry.Source = error.source();
    errors.Append(entry);
}

// Never shows anything: the caller tests the Errors of the connection. A
// truncation (native 8152) stays there like any other failure.
void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected, ado::Recordset* Lrcs)
{
    try {
        EjecutaSentencia(SentenciaSQL, RecordsAffected, Lrcs);
    } catch (const vb::VbError& error) {
        AnotaFallo(error);
    }
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL)
{
    QString text = SentenciaSQL;
    long affected = 0;
    EjecutaConsultaSQL(text, affected);
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected, ado::Recordset* Lrcs)
{
    try {
        EjecutaSentencia(SentenciaSQL, RecordsAffected, Lrcs);
    } catch (const vb::VbError& error) {
        AnotaFallo(error);
        switch (error.number()) {
        case vb::errnum::E_FAIL:
        case vb::errnum::DB_E_INTEGRITYVIOLATION:
        case vb::errnum::DB_E_NOTABLE:
        case vb::errnum::DB_E_ERRORSINCOMMAND:
            return;
        default:
            break;
        }
        if (!vb::ContainsText(SentenciaSQL, u"TRANS"))
            ui::prompter().MsgBox(error.description(), ui::style::vbCritical + ui::style::vbOKOnly,
                                  QStringLiteral("Aviso al operador!!!"));
    }
}

QString DB_Dll::DescartaSentencia(QString& Sentencia)
{
    if (vb::ContainsText(Sentencia, u"SET NOCOUNT") || vb::ContainsText(Sentencia, u"IF NOT EXIST"))
        Sentencia.clear();
    return Sentencia;
}

void DB_Dll::QConsulta(const QString&, ado::Recordset*, const QString&, const QString&, const QString&,
                       const QString&)
{
}

void DB_Dll::QGridConsulta(const QString&, const QString&, const QString&, const QString&, const QString&)
{
}

} // namespace db
