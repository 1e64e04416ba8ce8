/*
 * Reads and appends fixed-length records of the query-mask file. Each record is cut into fields of
 * set byte lengths, encoded as Windows-1252, and aBytes and deBytes convert a whole record each
 * way. LeeMascaras splits the file into whole records, and BuscaMascara scans them for a table.
 * AgregaMascara writes one record after the last whole one. All of them resolve the path through
 * ArchivoExistente, so a name that differs only in letter case finds the file.
 */
#include "lookups/MascaraConsulta.h"

#include "platform/vb/Cp1252.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "platform/win/RegularFile.h"

#include <QDir>
#include <QFileInfo>

namespace lookups {

namespace {

// The text cut or filled with blanks to exactly `largo` bytes.
QByteArray campo(const QString& texto, int largo)
{
    // The text is cut after encoding, so the limit applies to bytes.
    QByteArray bytes = vb::toCp1252(texto).left(largo);
    return bytes.leftJustified(largo, ' ');
}

QString sinMarcas(const QString& texto)
{
    QString limpio = texto;
    limpio.remove(QChar(0)).remove(QChar(0xFF));
    return vb::Trim(limpio);
}

vb::VbError errorArchivo(const QString& motivo)
{
    return vb::VbError(vb::errnum::PathFileAccessError, QStringLiteral("No se puede usar el archivo de consultas ") + motivo,
                       QStringLiteral("MascaraConsulta"));
}

} // namespace

QByteArray MascaraConsulta::aBytes() const
{
    // The field lengths add up to the record length: 100 + 100 + 500 + 500 + 2 = 1202.
    return campo(MascaraTitulo, LargoTitulo) + campo(MascaraTabla, LargoTabla)
        + campo(MascaraCampos, LargoCampos) + campo(MascaraCondicion, LargoCondicion)
        + campo(MascaraFin, 2);
}

MascaraConsulta MascaraConsulta::deBytes(const QByteArray& registro)
{
    MascaraConsulta m;
    qsizetype desde = 0;
    // Each call reads the next field and moves the offset past it. mid stops at the end of the
    // data, so a short record leaves its last fields short or empty.
    auto siguiente = [&](int largo) {
        const QString texto = vb::fromCp1252(registro.mid(desde, largo));
        desde += largo;
        return texto;
    };
    m.MascaraTitulo = siguiente(LargoTitulo);
    m.MascaraTabla = siguiente(LargoTabla);
    m.MascaraCampos = siguiente(LargoCampos);
    m.MascaraCondicion = siguiente(LargoCondicion);
    m.MascaraFin = siguiente(2);
    return m;
}

QString MascaraConsulta::tablaLimpia() const
{
    return sinMarcas(MascaraTabla);
}

QString MascaraConsulta::condicionLimpia() const
{
    return sinMarcas(MascaraCondicion);
}

QString ArchivoExistente(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (info.isFile())
        return ruta;
    // Without QDir::CaseSensitive the name filter ignores letter case. The entries are sorted by
    // name, so the first one whose name SameText accepts is used.
    const QStringList iguales = info.dir().entryList({info.fileName()}, QDir::Files | QDir::Hidden,
                                                     QDir::Name);
    for (const QString& nombre : iguales) {
        if (vb::SameText(nombre, info.fileName()))
            return info.dir().filePath(nombre);
    }
    return ruta;
}

bool ExisteArchivoConsulta(const QString& ruta)
{
    return QFileInfo(ArchivoExistente(ruta)).isFile();
}

std::vector<MascaraConsulta> LeeMascaras(const QString& ruta)
{
    std::vector<MascaraConsulta> mascaras;
    if (!ExisteArchivoConsulta(ruta))
        return mascaras;
    const win::FileContents archivo = win::readRegularFile(ArchivoExistente(ruta));
    if (!archivo.bytes)
        throw errorArchivo(archivo.error);
    const QByteArray& bytes = *archivo.bytes;
    // Integer division drops an incomplete last record: a 2500-byte file gives 2 records, and its
    // last 96 bytes are ignored.
    const qsizetype registros = bytes.size() / MascaraConsulta::LargoRegistro;
    for (qsizetype n = 0; n < registros; ++n)
        mascaras.push_back(MascaraConsulta::deBytes(
            bytes.mid(n * MascaraConsulta::LargoRegistro, MascaraConsulta::LargoRegistro)));
    return mascaras;
}

bool BuscaMascara(const QString& ruta, const QString& tabla, MascaraConsulta& mascara)
{
    const QString buscada = vb::Trim(tabla);
    for (const MascaraConsulta& m : LeeMascaras(ruta)) {
        if (vb::SameText(m.tablaLimpia(), buscada)) {
            mascara = m;
            return true;
        }
    }
    return false;
}

void AgregaMascara(const QString& ruta, const MascaraConsulta& mascara)
{
    const QString archivo = ArchivoExistente(ruta);
    // The new record goes at the end of the last whole record. For a 2500-byte file that is record
    // 2 at offset 2404, which writes over the incomplete tail.
    const qint64 registro = QFileInfo(archivo).size() / MascaraConsulta::LargoRegistro;
    const QString error = win::writeAtOffset(archivo, registro * MascaraConsulta::LargoRegistro, mascara.aBytes());
    if (!error.isEmpty())
        throw errorArchivo(error);
}

} // namespace lookups
