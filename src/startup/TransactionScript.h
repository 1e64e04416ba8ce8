#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace ado {
class Connection;
}

namespace startup {

// How a script ended: stored, failed (nothing stored, HuboError), or
// unknown: the link died at its commit and whether it stood could not be
// told (the box says so; running it again might store it twice).
enum class ResultadoScript { Grabado, Fallido, Incierto };

// What only one run of a script writes, so that a commit whose link died can
// be asked about on the mended link.
struct PreguntaScript {
    // Read inside the script's transaction once the script has run (the
    // identity its insert got); a failure or a null leaves nothing to ask.
    std::function<QVariant(ado::Connection&)> marca;
    // Whether what `marca` read is stored (Transaccion::Comprobacion).
    std::function<bool(ado::Connection&, const QVariant& marca)> grabada;
};

struct SalidaScript {
    ResultadoScript resultado = ResultadoScript::Grabado;
    QVariant marca; // what `marca` read, for the caller to keep
};

// Runs the non-blank statements as one transaction script on the main
// connection and commits it. A failure of the script or of its commit is
// rolled back, recorded in AUX_ERR and, unless silenced (`MuestraMensaje`
// false, or 2627 / 547 with `Ignora2627` / `Ignora547`), shown with every
// server message. `Script` receives the text run. A commit whose link died
// leaves the outcome unknown: HuboError is set and the message says so.
void GActualizarDatoScript(const QStringList& Sentencias, bool& HuboError, long& ErrorNativo,
                           bool Ignora2627, bool Ignora547, QString& Script, QString& Mensaje,
                           bool MuestraMensaje);
// The same, asking `pregunta` when the link dies at the commit: a script that
// stood is Grabado; HuboError is set for Fallido only, and Incierto is told
// in its own box (when shown) and recorded in AUX_ERR.
SalidaScript GActualizarDatoScript(const QStringList& Sentencias, bool& HuboError, long& ErrorNativo,
                                   bool Ignora2627, bool Ignora547, QString& Script, QString& Mensaje,
                                   bool MuestraMensaje, const PreguntaScript& pregunta);

// One row of AUX_ERR for a failed script; a failure to write it is passed over.
void RegistraErrorSQL(const QString& SentenciaSQL, const QString& Proceso, long NroError,
                      const QString& Descripcion);

} // namespace startup
