#include "platform/report/DocumentoReporte.h"

#include "platform/ado/Recordset.h"
#include "platform/vb/Format.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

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

// A value as the report shows it: through its pattern when it has one;
// dates and numbers in the regional form otherwise.
QString texto(const QVariant& v, const QString& formato)
{
    if (v.isNull())
        return {};
    if (esFecha(v)) {
        const QDateTime fecha = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        return vb::Format(fecha, formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : formato);
    }
    if (esNumero(v))
        return vb::Format(v.toDouble(), formato.isEmpty() ? QStringLiteral("0.####") : formato);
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

QString alinea(Alineacion a)
{
    switch (a) {
    case Alineacion::Derecha:
        return QStringLiteral("right");
    case Alineacion::Centro:
        return QStringLiteral("center");
    case Alineacion::Izquierda:
        break;
    }
    return QStringLiteral("left");
}

bool verdadero(const QVariant& v)
{
    return !v.isNull() && (v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || v.toDouble() != 0);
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
    return out + QStringLiteral("</table><p></p>");
}

QString detalle(const DefinicionReporte& d, ado::Recordset& rs)
{
    double total = 0;
    for (const ColumnaReporte& c : d.columnas)
        total += c.ancho;
    QString out = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                 "style=\"border-collapse:collapse\"><thead><tr>");
    for (const ColumnaReporte& c : d.columnas)
        out += QStringLiteral("<th width=\"%1%\" align=\"%2\" bgcolor=\"#d9e4f0\">")
                   .arg(qRound(c.ancho * 100.0 / total))
                   .arg(alinea(c.alineacion))
            + esc(c.titulo) + QStringLiteral("</th>");
    out += QStringLiteral("</tr></thead>");
    std::vector<ado::Field> campos;
    for (const ColumnaReporte& c : d.columnas)
        campos.push_back(rs.fields().Item(c.campo));
    for (; !rs.Eof(); rs.MoveNext()) {
        out += QStringLiteral("<tr>");
        for (std::size_t i = 0; i < campos.size(); ++i)
            out += QStringLiteral("<td align=\"") + alinea(d.columnas[i].alineacion) + QStringLiteral("\">")
                + esc(texto(campos[i].Value(), d.columnas[i].formato)) + QStringLiteral("</td>");
        out += QStringLiteral("</tr>");
    }
    return out + QStringLiteral("</table>");
}

} // namespace

QString DocumentoReporte::html(const DefinicionReporte& definicion, const QMap<QString, QString>& formulas,
                               ado::Recordset& cabeceraRs, ado::Recordset& detalleRs)
{
    QString out = QStringLiteral("<html><body>") + titulo(definicion, formulas);
    if (cabeceraRs.Eof())
        return out + QStringLiteral("<p align=\"center\">") + esc(definicion.textoSinDatos)
            + QStringLiteral("</p></body></html>");
    return out + cabecera(definicion, cabeceraRs) + detalle(definicion, detalleRs) + QStringLiteral("</body></html>");
}

void DocumentoReporte::carga(QTextDocument& documento, const QString& html)
{
    documento.setHtml(html);
    // The detail is the last table; its first row is the column header.
    const QList<QTextFrame*> marcos = documento.rootFrame()->childFrames();
    if (auto* tabla = marcos.isEmpty() ? nullptr : qobject_cast<QTextTable*>(marcos.last())) {
        QTextTableFormat formato = tabla->format();
        formato.setHeaderRowCount(1);
        tabla->setFormat(formato);
    }
}

} // namespace report
