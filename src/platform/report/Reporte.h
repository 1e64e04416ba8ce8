#pragma once

#include <QString>
#include <QStringList>

namespace ado {
class Connection;
}

namespace report {

// The suite's report component. The start-up tells it where the report
// files are and which connection it reads through.
//
// Imprime prints the named report of the folder for the records the
// selection names. The connection text callers pass is accepted for the
// suite's sake and never used: it holds the password in the clear. The
// output is a preview from which the user prints or saves a PDF; with
// Opcion1 it goes straight to the default printer; the avrelon.ini setting
// [Reportes] Salida=pdf:FOLDER writes "<report>.pdf" into FOLDER instead.
// Failures raise a VbError for the caller to handle.
class Reporte {
public:
    QString Carpeta;               // folder of the report files, with its trailing separator
    ado::Connection* Conexion = nullptr;
    bool Opcion1 = false;          // print straight to the default printer
    bool Opcion2 = false;          // kept for the suite's callers; no effect here
    bool Opcion3 = false;

    void Imprime(const QString& nombre, const QStringList& parametros, const QString& seleccion,
                 const QString& conexion, const QStringList& formulas = {}, const QStringList& textos = {});

    // The PDF file the last print wrote, when the output goes to files.
    QString UltimoArchivo;
};

} // namespace report
