#pragma once

#include "vouchers/stock_posting/ParametrosStock.h"

#include <QString>

namespace controls {
class FlexGrid;
}

namespace vouchers {

class ClsCmnCptes;

// Posts the article grid of a voucher as stock movements (V_MV_STOCK), the
// production inputs of its articles and the accounting entry of the
// movement. With p.GeneraSentenciaSQL the statements are appended to
// p.SqlTemp, each behind a CR, for the caller to run in its transaction;
// otherwise they run at once, all in one transaction (the caller's, when it
// holds one), and nothing stays written when the posting stops on an error.
// p.HayError tells the caller the posting did not finish.
void ActualizaStock(ClsCmnCptes& cmn, controls::FlexGrid& MSFlexGrid2, const QString& TC,
                    const QString& SucNroLetra, const QString& IdComplemento, const QString& fecha,
                    ParametrosStock& p);

} // namespace vouchers
