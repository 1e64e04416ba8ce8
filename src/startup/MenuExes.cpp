/*
 * Starts sibling programs of the suite, handing them the current connection and login as their
 * launch line. RutaPrograma turns the menu text into a path. LanzaPrograma builds the line through
 * ParametrosLanzamiento and starts the process. MenuExes runs these as steps under a StepRunner
 * whose errors go to AvisoError.
 */
#include "startup/MenuExes.h"

#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"
#include "startup/ParametrosInicio.h"

#include "db/DB_Dll.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/VbError.h"
#include "platform/win/Process.h"
#include "platform/win/ProgramFolder.h"

namespace startup {

QString ParametrosLanzamiento(const QString& ParametroAdicional)
{
    const db::DB_Dll& db = gDB();
    // ArmaParametrosLanzamiento throws a VbError when a value holds ";" or "@...=" or the marker
    // is bad; the error passes on to the caller.
    return ArmaParametrosLanzamiento({db.gServidor, db.gDBName, db.gUsuario, db.gUserPassWord,
                                      ParametroAdicional, gUsuarioLogeado, gCaja});
}

qint64 LanzaPrograma(const QString& ruta, const QString& ParametroAdicional)
{
    const qint64 pid = win::startProgramWithCommandLine(ruta, ParametrosLanzamiento(ParametroAdicional));
    // A process id of zero or less means nothing was started; it is reported as file-not-found,
    // naming the path.
    if (pid <= 0)
        throw vb::VbError(vb::errnum::FileNotFound, QStringLiteral("No se encontró el archivo ") + ruta,
                          QStringLiteral("MenuExes"));
    return pid;
}

QString RutaPrograma(const QString& Programa)
{
    // The suite writes Windows paths; on this system a full path holds "/".
    if (Programa.contains(QLatin1Char('\\')) || Programa.contains(QLatin1Char('/')))
        return Programa.mid(6).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString carpeta = gUtil().CarpetaConBarra(win::programFolder());
    // "SHELL X.exe" becomes the program folder followed by "X.exe"; a plain "X.exe" is kept whole
    // after the folder.
    if (Programa.contains(QLatin1String("SHELL"), Qt::CaseInsensitive))
        return carpeta + Programa.mid(6);
    return carpeta + Programa;
}

void MenuExes(const QString& Programa, QString& ParametroAdicional, qint64& TareaLanzada)
{
    QString ruta;
    vb::StepRunner pasos(vb::OnError::Report, [](const vb::VbError& e) {
        return AvisoError(e, std::nullopt, QStringLiteral("MenuExes"));
    });
    pasos.run({
        [&] {
            // "abc 123 45" becomes "123 45"; the cut text is written back into the caller's
            // variable.
            const qsizetype blanco = ParametroAdicional.indexOf(QLatin1Char(' '));
            if (blanco >= 0)
                ParametroAdicional = ParametroAdicional.mid(blanco + 1);
        },
        [&] { ruta = RutaPrograma(Programa); },
        [&] {
            TareaLanzada = LanzaPrograma(ruta, ParametroAdicional);
            // Nobody waits for it: it is reaped when it ends.
            win::reapWhenEnded(TareaLanzada);
        },
        [&] {
            // A nonzero process id means a program was started, so only zero shows the message.
            if (TareaLanzada != 0)
                return;
            ui::prompter().MsgBox(QStringLiteral("Opcion no Implementada!") + QLatin1Char('\r')
                                      + QStringLiteral("Comuniquese con su proveedor de sistemas"),
                                  ui::style::vbCritical + ui::style::vbOKOnly, QStringLiteral("Atención"));
        },
    });
}

} // namespace startup
