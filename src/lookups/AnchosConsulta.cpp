/*
 * Reads and rewrites the column-width file. LeeAnchosConsulta decodes the whole file from cp1252,
 * splits it into lines (LF or CRLF) and reads two fields from each line with leeCampo.
 * GrabaAnchosConsulta reads every line through LeeAnchosConsulta, keeps those of other tables,
 * appends the new line, and writes the result through win::replaceFile with a companion ".AUX"
 * file. Both functions report problems as a PathFileAccessError carrying the reason.
 */
#include "lookups/AnchosConsulta.h"

#include "lookups/MascaraConsulta.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/RegularFile.h"
#include "platform/vb/Strings.h"

#include <QStringList>

namespace lookups {

namespace {

vb::VbError errorAnchos(const QString& motivo)
{
    return vb::VbError(vb::errnum::PathFileAccessError, QStringLiteral("No se puede usar el archivo de anchos ") + motivo,
                       QStringLiteral("AnchosConsulta"));
}

QString archivoAnchos()
{
    return ArchivoExistente(win::programFolder() + QStringLiteral("/CONSULTASLEN.TQF"));
}

// One field of a line: between double quotes, or up to the next comma when
// unquoted. `desde` moves past the field and its comma.
QString leeCampo(const QString& linea, qsizetype& desde)
{
    // For example, the line "ART","100|200|" gives "ART" (desde becomes 6) and then "100|200|".
    // Quoted fields are not trimmed, text between a closing quote and the comma is dropped, and an
    // unclosed quote runs to the end of the line.
    const bool entreComillas = desde < linea.size() && linea[desde] == QLatin1Char('"');
    QString campo;
    if (entreComillas) {
        const qsizetype cierre = linea.indexOf(QLatin1Char('"'), desde + 1);
        const qsizetype fin = cierre < 0 ? linea.size() : cierre;
        campo = linea.mid(desde + 1, fin - desde - 1);
        desde = fin + 1;
    }
    const qsizetype coma = linea.indexOf(QLatin1Char(','), desde);
    const qsizetype fin = coma < 0 ? linea.size() : coma;
    if (!entreComillas)
        campo = linea.mid(desde, fin - desde).trimmed();
    desde = fin + 1;
    return campo;
}

QByteArray lineaDe(const AnchoConsulta& a)
{
    // Each line is written as two quoted fields, encoded in cp1252 and ending in CRLF, which is
    // the form leeCampo reads back.
    return vb::toCp1252(QLatin1Char('"') + a.tabla + QStringLiteral("\",\"") + a.anchos
                        + QLatin1Char('"'))
        + "\r\n";
}

} // namespace

std::vector<AnchoConsulta> LeeAnchosConsulta()
{
    std::vector<AnchoConsulta> lineas;
    const win::FileContents archivo = win::readRegularFile(archivoAnchos());
    if (!archivo.present)
        return lineas;
    // Something exists under the name but could not be read; this is an error, not an empty file.
    if (!archivo.bytes)
        throw errorAnchos(archivo.error);
    const QString texto = vb::fromCp1252(*archivo.bytes);
    for (QString linea : texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The CR is removed so CRLF files read like LF ones; a line holding only "\r" becomes
        // empty and is skipped. A line with a single field gets empty widths.
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        if (linea.isEmpty())
            continue;
        qsizetype desde = 0;
        AnchoConsulta a;
        a.tabla = leeCampo(linea, desde);
        a.anchos = leeCampo(linea, desde);
        lineas.push_back(a);
    }
    return lineas;
}

void GrabaAnchosConsulta(const QString& Tabla, const QString& Anchos)
{
    QByteArray contenido;
    // An unreadable width file is left as it is: rewriting it from nothing
    // would lose every other table's widths.
    for (const AnchoConsulta& a : LeeAnchosConsulta()) {
        // Every line of this table is dropped, so duplicate lines collapse into the single new
        // one.
        if (!vb::SameText(a.tabla, Tabla))
            contenido += lineaDe(a);
    }
    contenido += lineaDe({Tabla, Anchos});
    const QString error = win::replaceFile(archivoAnchos(), win::programFolder() + QStringLiteral("/CONSULTASLEN.AUX"),
                                           contenido);
    if (!error.isEmpty())
        throw errorAnchos(error);
}

} // namespace lookups
