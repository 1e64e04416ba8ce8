#include "lookups/AnchosConsulta.h"

#include "lookups/MascaraConsulta.h"
#include "platform/vb/Cp1252.h"
#include "platform/win/ProgramFolder.h"

#include <QFile>

namespace lookups {

namespace {

QString archivoAnchos()
{
    return ArchivoExistente(win::programFolder() + QStringLiteral("/CONSULTASLEN.TQF"));
}

// One field of a line: between double quotes, or up to the next comma when
// unquoted. `desde` moves past the field and its comma.
QString leeCampo(const QString& linea, qsizetype& desde)
{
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
    return vb::toCp1252(QLatin1Char('"') + a.tabla + QStringLiteral("\",\"") + a.anchos
                        + QLatin1Char('"'))
        + "\r\n";
}

} // namespace

std::vector<AnchoConsulta> LeeAnchosConsulta()
{
    std::vector<AnchoConsulta> lineas;
    QFile archivo(archivoAnchos());
    if (!archivo.open(QIODevice::ReadOnly))
        return lineas;
    const QString texto = vb::fromCp1252(archivo.readAll());
    for (QString linea : texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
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
    const QString anchos = archivoAnchos();
    const QString auxiliar = win::programFolder() + QStringLiteral("/CONSULTASLEN.AUX");
    QByteArray contenido;
    for (const AnchoConsulta& a : LeeAnchosConsulta()) {
        if (a.tabla.compare(Tabla, Qt::CaseInsensitive) != 0)
            contenido += lineaDe(a);
    }
    contenido += lineaDe({Tabla, Anchos});
    // The old file is replaced only by a complete new one.
    QFile salida(auxiliar);
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const bool escrito = salida.write(contenido) == contenido.size() && salida.flush();
    salida.close();
    if (!escrito || (QFile::exists(anchos) && !QFile::remove(anchos)))
        return;
    QFile::rename(auxiliar, anchos);
}

} // namespace lookups
