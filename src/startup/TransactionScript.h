#pragma once

#include <QString>
#include <QStringList>

namespace startup {

// Runs the non-blank statements as one transaction script on the main
// connection and commits it. A failure of the script or of its commit is
// rolled back, recorded in AUX_ERR and, unless silenced (`MuestraMensaje`
// false, or 2627 / 547 with `Ignora2627` / `Ignora547`), shown with every
// server message. `Script` receives the text run.
void GActualizarDatoScript(const QStringList& Sentencias, bool& HuboError, long& ErrorNativo,
                           bool Ignora2627, bool Ignora547, QString& Script, QString& Mensaje,
                           bool MuestraMensaje);

// One row of AUX_ERR for a failed script; a failure to write it is passed over.
void RegistraErrorSQL(const QString& SentenciaSQL, const QString& Proceso, long NroError,
                      const QString& Descripcion);

} // namespace startup
