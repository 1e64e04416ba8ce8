#pragma once

#include "vouchers/stock_posting/SentenciaStock.h"

#include "platform/vb/Currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace ado {
class Recordset;
}

namespace controls {
class FlexGrid;
}

namespace vouchers {

class ClsCmnCptes;

// The statements (each behind CR LF) of the accounting entry of a stock
// movement in MV_ASIENTOS: the counter line of the motive's account and one
// line per inventory account of the moved articles. `SoloRegistro` 0 posts
// the whole grid; a row number posts that row, adding into the lines the
// voucher's earlier rows wrote. Empty when nothing is to be posted. The held
// entry number lives in `cmn`. `Secuencia` comes back one past the last line.
// An entry that cannot be made (a read that fails and is not retried or
// skipped, no entry number) comes back empty after its box, with *HayError.
QString GeneraAsientoStock(ClsCmnCptes& cmn, controls::FlexGrid& grid, QString& eMotivoStock, QString& TC,
                           QString& Suc, QString& Nro, QString& letra, const QString& fecha, bool& EsDebito,
                           short TipoMov, long SoloRegistro, short& Secuencia, bool* HayError = nullptr);

} // namespace vouchers

namespace vouchers::stock {

// An entry line of a voucher: its type, branch, number, letter, account and
// side. Hashed by account and side alone, which tell apart the lines of one
// voucher.
struct LineaAsiento {
    QString tc, suc, nro, letra, cuenta, lado;

    bool operator==(const LineaAsiento&) const = default;
};

size_t qHash(const LineaAsiento& linea, size_t seed = 0) noexcept;

// What the entries of one posting call look up once, row after row: signs,
// settings, counter accounts and registration types, the articles' accounts
// and costs, and the entry lines known to be written.
struct MemoriaAsiento {
    // The first row reads the articles of the whole grid.
    bool todaLaGrilla = false;
    bool articulosLeidos = false;
    QHash<QString, short> signo;
    QHash<QString, QString> ajuste;
    // By movement type and motive: a posting meets one or two.
    std::map<std::pair<short, QString>, std::pair<QString, QString>> contrapartida;
    QHash<QString, QString> tipoReg;
    QHash<QString, QString> cuentaDe;
    QHash<QString, vb::Currency> costoDe;
    // Each line known to be written, with the condition its updates write.
    QHash<LineaAsiento, SentenciaStock> lineas;
    // The last date read and the text its literal holds.
    QString fecha;
    std::optional<QDate> dia;
    QString fechaTexto;
};

// True when a stock movement of voucher type `TC` and movement kind `TipoMov`
// is posted to the accounts (AsientosXStock, and a type that takes a stock
// entry).
bool TieneAsiento(const ClsCmnCptes& cmn, const QString& TC, short TipoMov);
// True when the voucher has its entry in MV_ASIENTOS already; the operator
// is told so, with the entry's month and number. Entries that cannot be read
// leave the posting (SalidaPosteo).
bool AsientoYaCargado(const QString& TC, const QString& Suc, const QString& Nro, const QString& letra);

// Takes an article's inventory account and cost from a row of V_MA_ARTICULOS
// read with IDARTICULO, CUENTACONTABLEC and COSTO.
void AnotaArticulo(MemoriaAsiento& memoria, const ado::Recordset& rs);

// GeneraAsientoStock as statements, prepared or as text, remembering its
// look-ups in `memoria` for the later calls of the same posting.
std::vector<SentenciaStock> SentenciasAsientoStock(ClsCmnCptes& cmn, controls::FlexGrid& grid, QString& eMotivoStock,
                                                   QString& TC, QString& Suc, QString& Nro, QString& letra,
                                                   const QString& fecha, bool& EsDebito, short TipoMov,
                                                   long SoloRegistro, short& Secuencia, MemoriaAsiento& memoria,
                                                   bool preparada, bool& HayError);

} // namespace vouchers::stock
