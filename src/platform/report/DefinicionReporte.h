#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace report {

enum class Alineacion { Izquierda, Derecha, Centro };

// A column of the detail table: caption, the field it shows, its width in
// twips, alignment and the classic number or date pattern of its values.
struct ColumnaReporte {
    QString titulo;
    QString campo;
    int ancho = 1440;
    Alineacion alineacion = Alineacion::Izquierda;
    QString formato;
};

// A label of the report header and the header field shown after it.
struct EtiquetaReporte {
    QString texto;
    QString campo;
    QString formato;
};

// One report's definition file: "<name>.json" in the report folder, its
// name matched in any letter case. The queries carry "{seleccion}" where
// the condition of the record selection goes; only the fields listed under
// "seleccionables" may be selected on, each mapped to the column it means.
class DefinicionReporte {
public:
    // Raises a report error when the file is missing or unreadable.
    static DefinicionReporte lee(const QString& carpeta, const QString& nombre);

    QString titulo;         // may name formulas as {Nombre}
    QString subtitulo;
    // The line at the top of every page after the first, so that a loose
    // page can be matched: may name formulas and header fields as {Nombre}.
    QString encabezadoPagina;
    QString consultaCabecera;
    QString consultaDetalle;
    QMap<QString, QString> seleccionables; // "Tabla.Campo" in upper case -> column
    QList<EtiquetaReporte> etiquetas;
    QList<ColumnaReporte> columnas;
    QString campoAnulada;   // a header field that marks the record cancelled when true
    QString textoAnulada;
    QString textoSinDatos;
};

} // namespace report
