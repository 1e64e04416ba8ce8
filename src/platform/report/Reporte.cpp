/*
 * Prints a report end to end. Imprime reads the definition, parses the selection and the formulas,
 * and runs the header and detail queries with the selection bound as parameters. It then composes
 * the document and sends it to a PDF file, the printer or a preview. The Reportes/Salida setting
 * chooses PDF first, then Opcion1 chooses the printer over the preview.
 */
#include "platform/report/Reporte.h"

#include "platform/report/DefinicionReporte.h"
#include "platform/report/DocumentoReporte.h"
#include "platform/report/ErrorReporte.h"
#include "platform/report/Formulas.h"
#include "platform/report/SalidaReporte.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/win/AppSettings.h"

#include <QDir>

namespace report {

namespace {

const QString kSeleccion = QStringLiteral("{seleccion}");

// The folder of "Salida=pdf:FOLDER", empty when the output is not to files.
QString carpetaPdf()
{
    const QString salida = win::appSetting(QStringLiteral("Reportes"), QStringLiteral("Salida")).trimmed();
    // The prefix matches in any letter case and blanks are trimmed, e.g. "PDF: salidas" gives
    // "salidas".
    if (!salida.startsWith(QStringLiteral("pdf:"), Qt::CaseInsensitive))
        return {};
    return salida.mid(4).trimmed();
}

QMap<QString, QString> valoresDeFormulas(const QStringList& formulas)
{
    QMap<QString, QString> valores;
    for (const QString& f : formulas) {
        const auto [nombre, valor] = Formulas::formula(f);
        // Empty formula texts are skipped; a repeated name keeps its last value.
        if (!nombre.isEmpty())
            valores.insert(nombre, valor);
    }
    return valores;
}

ado::Recordset lee(ado::Connection& conexion, const QString& consulta, const Condicion& condicion)
{
    QString sql = consulta;
    QVariantList valores;
    // Every "{seleccion}", matched in exact case, becomes the parenthesised condition and adds
    // another copy of the values, so the "?" marks bind in order. A query with two markers and a
    // two-value condition binds four values. The scan resumes after the inserted text.
    for (qsizetype at = sql.indexOf(kSeleccion); at >= 0; at = sql.indexOf(kSeleccion, at)) {
        sql.replace(at, kSeleccion.size(), QLatin1Char('(') + condicion.sql + QLatin1Char(')'));
        valores += condicion.valores;
        at += condicion.sql.size() + 2;
    }
    return conexion.Execute(sql, valores);
}

} // namespace

void Reporte::Imprime(const QString& nombre, const QStringList& /*parametros*/, const QString& seleccion,
                      const QString& /*conexion*/, const QStringList& formulas, const QStringList& /*textos*/)
{
    const DefinicionReporte definicion = DefinicionReporte::lee(Carpeta, nombre);
    // The definition, selection and formulas are all checked before the connection, so their
    // errors come first.
    const Condicion condicion = Formulas::seleccion(seleccion, definicion.seleccionables);
    const QMap<QString, QString> valores = valoresDeFormulas(formulas);
    if (!Conexion)
        throw errorReporte(QStringLiteral("El reporte no tiene base de datos"));
    ado::Recordset cabecera = lee(*Conexion, definicion.consultaCabecera, condicion);
    ado::Recordset detalle = lee(*Conexion, definicion.consultaDetalle, condicion);

    const DocumentoReporte documento = DocumentoReporte::compone(definicion, valores, cabecera, detalle);
    const QString carpeta = carpetaPdf();
    if (!carpeta.isEmpty()) {
        UltimoArchivo = QDir(carpeta).filePath(nombre + QStringLiteral(".pdf"));
        SalidaReporte::pdf(documento, UltimoArchivo, nombre);
    } else if (Opcion1) {
        SalidaReporte::impresora(documento, nombre);
    } else {
        SalidaReporte::vistaPrevia(documento, nombre);
    }
}

} // namespace report
