#pragma once

#include <QString>

#include <vector>

namespace lookups {

// One record of the query-mask file "consultas.tqf": fixed fields of
// Windows-1252 text, left-aligned and filled with blanks, 1202 bytes in all.
struct MascaraConsulta {
    static constexpr int LargoTitulo = 100;
    static constexpr int LargoTabla = 100;
    static constexpr int LargoCampos = 500;
    static constexpr int LargoCondicion = 500;
    static constexpr int LargoRegistro = 1202;

    QString MascaraTitulo;
    QString MascaraTabla;      // the table or view code the record serves
    QString MascaraCampos;     // "|COL1|COL2|": the first column is searched
    QString MascaraCondicion;  // SQL condition without WHERE, or blank
    QString MascaraFin = QStringLiteral("\r\n");

    QByteArray aBytes() const;
    static MascaraConsulta deBytes(const QByteArray& registro);

    // The table code as readers compare it: characters 0 and 255 removed, blanks trimmed.
    QString tablaLimpia() const;
    // The condition as readers use it, cleaned the same way.
    QString condicionLimpia() const;
};

// The file that stands for `ruta`: an existing file whose name differs only in
// letter case counts as the same file ("CONSULTAS.TQF" is "consultas.tqf").
// `ruta` itself when no such file exists.
QString ArchivoExistente(const QString& ruta);
bool ExisteArchivoConsulta(const QString& ruta);

// Every whole record of the file, in file order (empty when there is no file).
// Raises VbError when an existing file cannot be read.
std::vector<MascaraConsulta> LeeMascaras(const QString& ruta);

// The first record whose table is `tabla` (letter case ignored), if any.
bool BuscaMascara(const QString& ruta, const QString& tabla, MascaraConsulta& mascara);

// Writes `mascara` after the file's last whole record (over an incomplete last
// one), creating the file when missing, and flushes it to disk. Raises
// VbError when it cannot; the file then keeps its old content, without a
// partial record.
void AgregaMascara(const QString& ruta, const MascaraConsulta& mascara);

} // namespace lookups
