#pragma once

#include <QString>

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
QString GeneraAsientoStock(ClsCmnCptes& cmn, controls::FlexGrid& grid, QString& eMotivoStock, QString& TC,
                           QString& Suc, QString& Nro, QString& letra, const QString& fecha, bool& EsDebito,
                           short TipoMov, long SoloRegistro, short& Secuencia);

} // namespace vouchers
