#include "startup/ErrorRoutine.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/ErrorLog.h"
#include "platform/dravont2/ErrorMessage.h"
#include "platform/dravont2/Sistema.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

namespace startup {

namespace {
constexpr int kAbortRetryIgnoreCritical = ui::style::vbAbortRetryIgnore + ui::style::vbCritical;
}

// Each user's own folder: in the shared temporary folder the first user's
// log (mode 0600) would refuse every other user's lines.
QString ArchivoAvisoError()
{
    return gSistema().CarpetaSistema() + QStringLiteral("/TQERR.LOG");
}

int AvisoError(const vb::VbError& CodErr, std::optional<int> Botones,
               const std::optional<QString>& Rutina)
{
    // Opened on every call, also when nothing is shown; a log that cannot be
    // opened only loses the line.
    db::ErrorLogFile log(ArchivoAvisoError());
    if (CodErr.number() == 0)
        return 0;

    const QString mensaje = dravont2::errorMessage(CodErr);
    const QString parteRutina = Rutina ? QStringLiteral(" - ") + *Rutina : QString();
    const QString titulo = CodErr.source() + parteRutina + QStringLiteral(" Aviso al operador!!! - 2 ");

    return gDB().CajaDeError(CodErr, [&] {
        const int respuesta = ui::prompter().MsgBox(mensaje, Botones.value_or(kAbortRetryIgnoreCritical), titulo);
        log.append(db::LineaLogErrores(parteRutina, mensaje, respuesta));
        return respuesta;
    });
}

} // namespace startup
