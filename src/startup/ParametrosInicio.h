#pragma once

#include <QString>

namespace startup {

// The start parameter text the suite's programs pass one another: pairs of a
// name beginning with "@", "=" and a value, each pair ended by ";".

// The value of parameter `nombre` in `texto`, or `defecto` when no pair of
// that name is there. The name is matched whole and without regard to case
// ("@Usuario" is not "@UsuarioLogeado"); the value runs from the "=" to the
// next ";" (or the end of the text), keeps any "=" inside it and loses its
// surrounding blanks.
QString LeeParametro(const QString& texto, const QString& nombre, const QString& defecto = {});

// What one launch line carries.
struct DatosLanzamiento {
    QString servidor;
    QString baseDatos;
    QString usuario;
    QString password;
    QString parametroAdicional;
    QString usuarioLogeado;
    QString caja;
};

// The launch line after the program path: " ; @server=" ... "; @Caja=" caja ";",
// values as they are held, with the suite's launch marker after the payload.
// Raises VbError 5, with a message naming the cause, when a value holds ";"
// or "@...=" (the receivers would read other parameters from it) or when
// the marker is missing or is not five characters ending in "@": no such
// line is ever built.
QString ArmaParametrosLanzamiento(const DatosLanzamiento& datos);

// A text that goes into a payload (an article's code, description or
// quantity): without ";", "|" and "@", so that it can neither end the
// payload, add a field nor start a launch parameter.
QString LimpiaValorCarga(const QString& texto);

// The suite's launch marker (five characters, the last one "@"): setting
// MarcaLanzamiento of section [Inicio] in avrelon.ini.
QString MarcaLanzamiento();

} // namespace startup
