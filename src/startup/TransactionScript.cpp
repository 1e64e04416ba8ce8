#include "startup/TransactionScript.h"

#include "startup/ErrorRoutine.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/dravont2/Sistema.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/Clock.h"
#include "platform/win/ProgramFolder.h"

#include <functional>
#include <optional>

namespace startup {

namespace {

const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");

// The server's answer to one batch.
struct Fallo {
    bool hubo = false;
    bool incierto = false; // the link died at the commit and the outcome could not be told
    long nativo = 0;
    QString primeraDescripcion;
    QString lista; // one line per message: "native : description"
};

ado::Errors& erroresPrincipales()
{
    return gDB().mainObject().gCnn().errors();
}

// Takes what the server said about the last statement of the main connection.
Fallo tomaFallo()
{
    Fallo fallo;
    ado::Errors& errores = erroresPrincipales();
    if (errores.Count() == 0)
        return fallo;
    fallo.hubo = true;
    fallo.nativo = errores[0].NativeError;
    fallo.primeraDescripcion = errores[0].Description;
    for (const ado::Error& e : errores)
        fallo.lista += QString::number(e.NativeError) + QStringLiteral(" : ") + e.Description + kCRLF;
    errores.Clear();
    return fallo;
}

// Runs `paso` on the main connection and takes what the server said about
// it; an error the server left no message for is taken as its own.
Fallo falloDe(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (const vb::VbError& e) {
        if (erroresPrincipales().Count() == 0)
            erroresPrincipales().Append(ado::Error{e.number(), e.description(), e.source(), {}, 0});
    }
    return tomaFallo();
}

// Runs a batch on the main connection and takes what the server said about it.
Fallo ejecuta(const QString& sentencia)
{
    return falloDe([&] { gDB().EjecutaConsultaSQL(sentencia); });
}

// Begins the script's transaction (or joins the caller's); a begin the
// server refuses is the script's failure like any other.
Fallo comienza(std::optional<db::Transaccion>& tx)
{
    return falloDe(
        [&] { tx.emplace(gDB(), QStringLiteral("GActualizarDatoScript"), db::Transaccion::Aviso::Silencio); });
}

// What only this run wrote, read inside its own transaction: a script that
// joins the caller's is asked about by the caller, who commits.
QVariant leeMarca(const db::Transaccion& tx, const PreguntaScript& pregunta)
{
    if (!tx.propia() || !pregunta.marca || !pregunta.grabada)
        return {};
    ado::Connection& cnn = gDB().gCnn();
    try {
        return pregunta.marca(cnn);
    } catch (const vb::VbError&) {
        cnn.errors().Clear();
        return {};
    }
}

// The commit's failure, rolled back by the transaction, as the server said
// it; a link lost at the commit is asked about when there is a mark to ask.
Fallo confirma(db::Transaccion& tx, const PreguntaScript& pregunta, const QVariant& marca)
{
    db::Transaccion::Comprobacion grabada;
    if (!marca.isNull())
        grabada = [&](ado::Connection& cnn) { return pregunta.grabada(cnn, marca); };
    if (tx.confirma(grabada))
        return {};
    Fallo fallo = tomaFallo();
    if (tx.estado() == db::Transaccion::Estado::Incierta) {
        fallo.hubo = true;
        fallo.incierto = true;
        fallo.primeraDescripcion = tx.fallo()->description();
        fallo.lista = QString::number(fallo.nativo) + QStringLiteral(" : ") + fallo.primeraDescripcion + kCRLF;
    }
    return fallo;
}

// The statements joined, each after a CR, blank ones left out. A script of
// thousands of statements is copied once: into its reserved text.
QString uneSentencias(const QStringList& Sentencias)
{
    qsizetype largo = 0;
    for (const QString& s : Sentencias)
        largo += kCR.size() + s.size();
    QString unidas;
    unidas.reserve(largo);
    for (const QString& s : Sentencias)
        if (!vb::Trim(s).isEmpty()) {
            unidas += kCR;
            unidas += s;
        }
    return unidas;
}

// The script as it is logged: its head, then the statements.
QString conCabeza(const QString& unidas)
{
    QString script = QStringLiteral("BEGIN TRANSACTION ") + kCR + kCR;
    script.reserve(script.size() + unidas.size() + kCR.size());
    script += unidas;
    script += kCR;
    return script;
}

// The message to show for a failure (empty for an ignored one, whose first
// description alone goes back in `Mensaje`).
QString mensajeDe(const Fallo& fallo, bool Ignora2627, bool Ignora547, QString& Mensaje)
{
    if ((Ignora2627 && fallo.nativo == 2627) || (Ignora547 && fallo.nativo == 547)) {
        Mensaje = fallo.primeraDescripcion;
        return QString();
    }
    Mensaje = fallo.lista;
    return fallo.lista;
}

} // namespace

namespace {

// The run itself; `salida.marca` receives what only this run wrote.
Fallo correScript(const QString& unidas, bool Ignora2627, bool Ignora547, QString& Script, QString& Mensaje,
                  bool MuestraMensaje, const PreguntaScript& pregunta, SalidaScript& salida, bool& completo)
{
    Fallo fallo;
    QString mensaje;
    // Inside a caller's transaction the script joins it: the caller commits,
    // and rolls back when HuboError tells it to.
    std::optional<db::Transaccion> tx;
    vb::StepRunner steps(vb::OnError::Report, [](const vb::VbError& e) {
        return AvisoError(e, std::nullopt, QStringLiteral("GActualizarDatoScript"));
    });
    // Leaving between the script and its end must not leave the transaction open.
    steps.onLeave([&] { tx.reset(); });
    completo = steps.run({
        [&] {
            Script = conCabeza(unidas);
            fallo = comienza(tx);
            if (!fallo.hubo)
                fallo = ejecuta(unidas);
            if (!fallo.hubo)
                salida.marca = leeMarca(*tx, pregunta);
        },
        // A commit the server refuses is a failure like any other.
        [&] {
            if (!fallo.hubo)
                fallo = confirma(*tx, pregunta, salida.marca);
        },
        [&] {
            if (!fallo.hubo)
                return;
            mensaje = mensajeDe(fallo, Ignora2627, Ignora547, Mensaje);
        },
        [&] {
            if (fallo.hubo)
                tx.reset();
        },
        // Written after the rollback, outside the transaction, so it stays.
        [&] {
            if (fallo.hubo)
                RegistraErrorSQL(Script, win::executableName(), fallo.nativo, fallo.lista);
        },
        [&] {
            if (!vb::Trim(mensaje).isEmpty() && MuestraMensaje)
                ui::prompter().MsgBox(mensaje, ui::style::vbCritical + ui::style::vbOKOnly,
                                      QStringLiteral("Aviso al Operador!"));
        },
    });
    if (fallo.hubo)
        salida.resultado = fallo.incierto ? ResultadoScript::Incierto : ResultadoScript::Fallido;
    return fallo;
}

} // namespace

void GActualizarDatoScript(const QStringList& Sentencias, bool& HuboError, long& ErrorNativo,
                           bool Ignora2627, bool Ignora547, QString& Script, QString& Mensaje,
                           bool MuestraMensaje)
{
    const SalidaScript salida = GActualizarDatoScript(Sentencias, HuboError, ErrorNativo, Ignora2627, Ignora547,
                                                      Script, Mensaje, MuestraMensaje, PreguntaScript{});
    HuboError = salida.resultado != ResultadoScript::Grabado;
}

SalidaScript GActualizarDatoScript(const QStringList& Sentencias, bool& HuboError, long& ErrorNativo,
                                   bool Ignora2627, bool Ignora547, QString& Script, QString& Mensaje,
                                   bool MuestraMensaje, const PreguntaScript& pregunta)
{
    HuboError = false;
    SalidaScript salida;
    const QString unidas = uneSentencias(Sentencias);
    if (unidas.isEmpty())
        return salida;
    bool completo = false;
    const Fallo fallo =
        correScript(unidas, Ignora2627, Ignora547, Script, Mensaje, MuestraMensaje, pregunta, salida, completo);
    HuboError = salida.resultado == ResultadoScript::Fallido;
    if (completo)
        ErrorNativo = fallo.nativo;
    return salida;
}

void RegistraErrorSQL(const QString& SentenciaSQL, const QString& Proceso, long NroError,
                      const QString& Descripcion)
{
    QString sql = QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) ");
    ado::Recordset rs;
    auto campo = [&rs](const char* nombre, const QVariant& valor) {
        return [&rs, nombre, valor] { rs.fields().Item(QString::fromLatin1(nombre)).setValue(valor); };
    };
    const QString proceso = Proceso.isEmpty() ? win::executableName() : Proceso;
    vb::StepRunner pasos(vb::OnError::Skip);
    db::Lectura lectura = db::Lectura::Fallida;
    pasos.run({
        [&] { lectura = gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic, -1, true); },
    });
    // A failed read records nothing: its box has been shown.
    if (lectura == db::Lectura::Fallida)
        return;
    pasos.run({
        [&] { rs.AddNew(); },
        campo("Proceso", proceso),
        campo("fecha", vb::Format(win::now(), FmtFechaHora())),
        campo("Error", static_cast<qint32>(NroError)),
        campo("Descripcion", gUtil().LimitaLargo(Descripcion, 250)),
        campo("sql", SentenciaSQL),
        campo("PC", gSistema().NombreEquipo()),
        campo("Usuario", gDB().gUsuario),
        [&] { rs.Update(); },
        [&] { gDB().CierraRecordset(rs); },
    });
}

} // namespace startup
