/*
 * Turns a report definition, the formula values and two open recordsets into a DocumentoReporte.
 * compone builds the title first, and when the header recordset has no record it adds only the
 * no-data text. Otherwise it adds the cancelled mark and header labels from the current header
 * record, and fills the page line from formulas, then header fields. It then reads the detail
 * recordset to its end, turning every value into text through texto.
 */
#include "platform/report/DocumentoReporte.h"

#include "platform/ado/Recordset.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/ValueText.h"

namespace report {

namespace {

bool esFecha(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

bool esNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A value as the report shows it: through its pattern when it has one; as a
// list shows it otherwise (a number keeps its own decimals: 3, 2,375).
QString texto(const QVariant& v, const QString& formato)
{
    if (formato.isEmpty() || v.isNull())
        return vb::ValueText(v, vb::TextForm::List);
    // A plain date is taken at midnight so that both date kinds reach vb::Format as a date-time.
    if (esFecha(v))
        return vb::Format(v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime(), formato);
    if (esNumero(v))
        return vb::Format(v.toDouble(), formato);
    // Values that are neither dates nor listed numbers, such as text or a boolean, ignore the
    // pattern.
    return v.toString();
}

QString esc(const QString& s)
{
    return s.toHtmlEscaped();
}

// "{Nombre}" in a definition text becomes the formula's value.
QString conFormulas(QString texto, const QMap<QString, QString>& formulas)
{
    for (auto it = formulas.begin(); it != formulas.end(); ++it)
        texto.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value(), Qt::CaseInsensitive);
    return texto;
}

// "{Campo}" in a definition text becomes the header record's value.
QString conCampos(QString plantilla, ado::Recordset& rs)
{
    const ado::Fields campos = rs.fields();
    for (int c = 0; c < campos.Count(); ++c)
        plantilla.replace(QLatin1Char('{') + campos.Item(c).Name() + QLatin1Char('}'),
                          texto(campos.Item(c).Value(), QString()), Qt::CaseInsensitive);
    return plantilla;
}

bool verdadero(const QVariant& v)
{
    // True for "true" in any case, or for any value that reads as a non-zero number. Null,
    // "false", "0" and text that reads as no number are false.
    return !v.isNull() && (vb::SameText(v.toString(), u"true") || v.toDouble() != 0);
}

QString titulo(const DefinicionReporte& d, const QMap<QString, QString>& formulas)
{
    QString out = QStringLiteral("<h2 align=\"center\">") + esc(conFormulas(d.titulo, formulas)) + QStringLiteral("</h2>");
    if (!d.subtitulo.isEmpty())
        out += QStringLiteral("<h3 align=\"center\">") + esc(conFormulas(d.subtitulo, formulas)) + QStringLiteral("</h3>");
    return out;
}

QString cabecera(const DefinicionReporte& d, ado::Recordset& rs)
{
    QString out;
    if (!d.campoAnulada.isEmpty() && verdadero(rs.value(d.campoAnulada)))
        out += QStringLiteral("<p align=\"center\" style=\"color:#c00000; font-size:x-large\"><b>") + esc(d.textoAnulada)
            + QStringLiteral("</b></p>");
    out += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    for (const EtiquetaReporte& e : d.etiquetas)
        out += QStringLiteral("<tr><td><b>") + esc(e.texto) + QStringLiteral("</b></td><td>")
            + esc(texto(rs.value(e.campo), e.formato)) + QStringLiteral("</td></tr>");
    return out + QStringLiteral("</table>");
}

std::vector<QStringList> textosDetalle(const DefinicionReporte& d, ado::Recordset& rs)
{
    std::vector<ado::Field> campos;
    // Each column's field is looked up once by name before the walk, so each row only reads
    // values.
    for (const ColumnaReporte& c : d.columnas)
        campos.push_back(rs.fields().Item(c.campo));
    std::vector<QStringList> out;
    // Reads from the recordset's current position to its end, leaving it at Eof.
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fila;
        fila.reserve(d.columnas.size());
        for (std::size_t i = 0; i < campos.size(); ++i)
            fila.append(texto(campos[i].Value(), d.columnas[i].formato));
        out.push_back(std::move(fila));
    }
    return out;
}

} // namespace

DocumentoReporte DocumentoReporte::compone(const DefinicionReporte& definicion, const QMap<QString, QString>& formulas,
                                           ado::Recordset& cabeceraRs, ado::Recordset& detalleRs)
{
    DocumentoReporte doc;
    doc.encabezado = titulo(definicion, formulas);
    // Without a header record the detail recordset is never read and conDetalle stays false, so
    // the pages show the heading and no table.
    if (cabeceraRs.Eof()) {
        doc.encabezado += QStringLiteral("<p align=\"center\">") + esc(definicion.textoSinDatos) + QStringLiteral("</p>");
        return doc;
    }
    doc.encabezado += cabecera(definicion, cabeceraRs);
    // PaginasReporte paints the page line as plain text, so, unlike the heading, it is not
    // escaped.
    doc.encabezadoPagina = conCampos(conFormulas(definicion.encabezadoPagina, formulas), cabeceraRs);
    doc.conDetalle = true;
    doc.columnas = definicion.columnas;
    doc.filas = textosDetalle(definicion, detalleRs);
    return doc;
}

} // namespace report
