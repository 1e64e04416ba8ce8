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
QString ArmaParametrosLanzamiento(const DatosLanzamiento& datos);

// The suite's launch marker (five characters, the last one "@"): setting
// MarcaLanzamiento of section [Inicio] in avrelon.ini.
QString MarcaLanzamiento();

} // namespace startup
