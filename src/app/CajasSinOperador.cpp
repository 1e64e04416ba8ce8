#include "app/CajasSinOperador.h"

#include "startup/ErrorRoutine.h"

#include "db/ErrorLog.h"

namespace {

// The box's title stands for the routine; a log that cannot be written only
// loses the line.
void anota(const QString& titulo, const QString& texto)
{
    const QString rutina = titulo.isEmpty() ? QString() : QStringLiteral(" - ") + titulo;
    db::ErrorLogFile(startup::ArchivoAvisoError()).append(db::LineaLogErrores(rutina, texto, ui::answer::vbCancel));
}

} // namespace

int CajasSinOperador::MsgBox(const QString& prompt, int /*buttons*/, const QString& title)
{
    anota(title, prompt);
    return ui::answer::vbCancel;
}

// What was typed is never logged: the question is, the answer is none.
std::optional<QString> CajasSinOperador::InputBox(const QString& prompt, const QString& title,
                                                  const QString& /*defaultText*/, bool /*masked*/)
{
    anota(title, prompt);
    return std::nullopt;
}
