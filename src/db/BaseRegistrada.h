#pragma once

#include <QList>
#include <QString>

namespace db {

// One line of the registered-connections file "BASES.TXT": five fields
// separated by commas, written without quotes, Windows-1252, CR LF.
struct BaseRegistrada {
    QString nombre;    // display name: "DATABASE / SERVER"
    QString base;
    QString usuario;
    QString password;  // stored form; this program always leaves it empty
    QString servidor;  // "#" first for Oracle; "/alias:port" or ":port" after

    static BaseRegistrada desdeLinea(const QString& linea);
    // A value that cannot stand in a field: it holds the field separator or a
    // line break.
    static bool valorNoRegistrable(const QString& valor);
};

// The file `nombre` in the program folder, found without regard to letter
// case when it exists there; otherwise the folder with the name as written.
QString ArchivoDelPrograma(const QString& nombre);

// Every line of the file, in file order. Raises vb::VbError when the file
// cannot be read or is not a regular file.
QList<BaseRegistrada> LeeBasesRegistradas(const QString& ruta);

// Appends `linea` and CR LF to the file (created when missing), as
// Windows-1252, by replacing the file with a complete new one. Raises
// vb::VbError when it cannot be written; the file is then unchanged.
void AgregaLineaBases(const QString& ruta, const QString& linea);

} // namespace db
