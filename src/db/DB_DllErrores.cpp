// The database class's error box and its log.
#include "db/DB_Dll.h"

#include "db/ErrorLog.h"
#include "platform/dravont2/ErrorMessage.h"
#include "platform/dravont2/Sistema.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

namespace db {

namespace {
constexpr int kDefaultButtons = ui::style::vbAbortRetryIgnore + ui::style::vbCritical;
}

QVariant DB_Dll::ArchivoErrores() const
{
    return QVariant(gLogErr);
}

void DB_Dll::setArchivoErrores(const QVariant& value)
{
    gLogErr = value.toString();
}

// The program folder is read-only to users on an install: each user's log
// goes to that user's own folder.
QString DB_Dll::RutaLogErrores()
{
    if (!gLogErr.isEmpty())
        return gLogErr;
    return dravont2::Sistema().CarpetaSistema() + QStringLiteral("/TQERR.LOG");
}

short DB_Dll::TratamientoErrores(const vb::VbError& CodErr, std::optional<int> Botones,
                                 std::optional<QString> Rutina)
{
    if (CodErr.number() == 0)
        return 0;
    const QString mensaje = dravont2::errorMessage(CodErr);
    const QString parteRutina = Rutina ? QStringLiteral(" - ") + *Rutina : QString();
    const QString titulo = CodErr.source() + parteRutina + QStringLiteral(" Aviso al operador!!! - 5 ");
    return static_cast<short>(CajaDeError(CodErr, [&] {
        const int answer = ui::prompter().MsgBox(mensaje, Botones.value_or(kDefaultButtons), titulo);
        // The answer counts more than the log: a log that cannot be written is passed over.
        ErrorLogFile(RutaLogErrores()).append(LineaLogErrores(parteRutina, mensaje, answer));
        return answer;
    }));
}

// Neither trying the step again nor going on past it can mend a transaction
// the link has lost: every later statement would fail at once and ask again.
int DB_Dll::RespuestaUtil(int respuesta)
{
    const bool sigue = respuesta == ui::answer::vbRetry || respuesta == ui::answer::vbIgnore;
    if (sigue && gCnn().TransactionLost())
        return ui::answer::vbAbort;
    return respuesta;
}

// Only the loss already told is kept quiet: a transaction lost later, even
// with no box between, has its own.
int DB_Dll::CajaDeError(const vb::VbError& error, const std::function<int()>& caja)
{
    ado::Connection& cnn = gCnn();
    if (m_perdidaAvisada == cnn.transactionNumber() && RechazadaPorPerdida(error))
        return ui::answer::vbAbort;
    const int respuesta = caja();
    m_perdidaAvisada = cnn.TransactionLost() ? std::optional(cnn.transactionNumber()) : std::nullopt;
    return RespuestaUtil(respuesta);
}

// The error is the connection's own refusal of a statement because it held
// a lost transaction: its one message, which reached no provider.
bool DB_Dll::RechazadaPorPerdida(const vb::VbError& error)
{
    const ado::Errors& errores = gCnn().errors();
    return errores.Count() == 1 && errores.Item(0).SQLState == QLatin1String("08S01")
        && errores.Item(0).Source == QLatin1String("ADODB") && errores.Item(0).Description == error.description();
}

} // namespace db
