/*
 * Loads a report definition from its JSON file in a folder and checks it before handing it out.
 * lee finds the file by its name in any letter case, and leeObjeto opens and parses it into a JSON
 * object. Each member is then copied, with empty text for absent keys. The result is rejected when
 * a query is empty, there are no columns, or a column's width is not above zero, and every failure
 * is raised as a report error.
 */
#include "platform/report/DefinicionReporte.h"

#include "platform/report/ErrorReporte.h"
#include "platform/vb/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

namespace {

// The file of the report in the folder, whatever the letter case of its name.
QString archivoDe(const QString& carpeta, const QString& nombre)
{
    // The first file in the listing whose name matches ignoring case wins. No match gives an empty
    // path, which leeObjeto reports as a missing file.
    const QString buscado = nombre + QStringLiteral(".json");
    const QDir dir(carpeta);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files))
        if (vb::SameText(f.fileName(), buscado))
            return f.absoluteFilePath();
    return {};
}

// Any text other than "derecha" or "centro" in any letter case, and a missing value, mean left.
Alineacion alineacionDe(const QString& texto)
{
    if (vb::SameText(texto, u"derecha"))
        return Alineacion::Derecha;
    if (vb::SameText(texto, u"centro"))
        return Alineacion::Centro;
    return Alineacion::Izquierda;
}

QJsonObject leeObjeto(const QString& ruta, const QString& nombre)
{
    QFile archivo(ruta);
    if (ruta.isEmpty() || !archivo.open(QIODevice::ReadOnly))
        throw errorReporte(QStringLiteral("No se encontró el archivo del reporte ") + nombre);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(archivo.readAll(), &error);
    // A file that parses but whose root is an array or a plain value is rejected too.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw errorReporte(QStringLiteral("El archivo del reporte ") + nombre + QStringLiteral(" no es válido: ")
                           + error.errorString());
    return doc.object();
}

// A column of no width or less would leave the table drawn empty.
void compruebaAnchos(const QList<ColumnaReporte>& columnas, const QString& ruta)
{
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        const ColumnaReporte& c = columnas[i];
        if (c.ancho > 0)
            continue;
        const QString columna = c.titulo.isEmpty() ? c.campo : c.titulo;
        // Example: a third column with field "Total", no title and width 0 is reported as column 3
        // ("Total") with a width of 0.
        throw errorReporte(QStringLiteral("El archivo del reporte %1 da a la columna %2 (\"%3\") un ancho de %4: "
                                          "el ancho debe ser mayor que cero")
                               .arg(QFileInfo(ruta).fileName())
                               .arg(i + 1)
                               .arg(columna)
                               .arg(c.ancho));
    }
}

} // namespace

DefinicionReporte DefinicionReporte::lee(const QString& carpeta, const QString& nombre)
{
    const QString ruta = archivoDe(carpeta, nombre);
    const QJsonObject o = leeObjeto(ruta, nombre);
    DefinicionReporte d;
    d.titulo = o.value(QStringLiteral("titulo")).toString();
    d.subtitulo = o.value(QStringLiteral("subtitulo")).toString();
    d.encabezadoPagina = o.value(QStringLiteral("encabezadoPagina")).toString();
    d.consultaCabecera = o.value(QStringLiteral("consultaCabecera")).toString();
    d.consultaDetalle = o.value(QStringLiteral("consultaDetalle")).toString();
    const QJsonObject campos = o.value(QStringLiteral("seleccionables")).toObject();
    // Keys are stored in upper case so that Formulas::seleccion, which upper-cases the field it
    // reads, matches them in any letter case.
    for (auto it = campos.begin(); it != campos.end(); ++it)
        d.seleccionables.insert(it.key().toUpper(), it.value().toString());
    for (const QJsonValue& v : o.value(QStringLiteral("etiquetas")).toArray()) {
        const QJsonObject e = v.toObject();
        d.etiquetas.append({e.value(QStringLiteral("texto")).toString(), e.value(QStringLiteral("campo")).toString(),
                            e.value(QStringLiteral("formato")).toString()});
    }
    for (const QJsonValue& v : o.value(QStringLiteral("columnas")).toArray()) {
        const QJsonObject c = v.toObject();
        // A width that is absent or not a whole number falls back to 1440 twips. Widths only weigh
        // against each other, since PaginasReporte spreads the page width over the columns in
        // proportion.
        d.columnas.append({c.value(QStringLiteral("titulo")).toString(), c.value(QStringLiteral("campo")).toString(),
                           c.value(QStringLiteral("ancho")).toInt(1440),
                           alineacionDe(c.value(QStringLiteral("alineacion")).toString()),
                           c.value(QStringLiteral("formato")).toString()});
    }
    d.campoAnulada = o.value(QStringLiteral("campoAnulada")).toString();
    d.textoAnulada = o.value(QStringLiteral("textoAnulada")).toString();
    d.textoSinDatos = o.value(QStringLiteral("textoSinDatos")).toString();
    // This runs after the whole file is read, and widths are checked only once the file is
    // complete.
    if (d.consultaCabecera.isEmpty() || d.consultaDetalle.isEmpty() || d.columnas.isEmpty())
        throw errorReporte(QStringLiteral("El archivo del reporte ") + nombre + QStringLiteral(" está incompleto"));
    compruebaAnchos(d.columnas, ruta);
    return d;
}

} // namespace report
