/*
 * Maps a voucher type and its origin type to a movement kind. IR from OC and any RMC give 5, IR
 * from RM gives 4, and only RM reaches the loan and distribution-account checks; every other type
 * gives 0.
 */
#include "vouchers/stock_posting/TipoMovimiento.h"

#include "vouchers/stock_posting/AjustesPosteo.h"
#include "vouchers/stock_posting/LiteralesStock.h"

#include "startup/GlobalModule.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"

namespace vouchers::stock {

short TipoMovimientoStock(const QString& TC, const QString& TcOrigen, bool enComodato, const QString& cuenta)
{
    const QString origen = startup::gUtil().Recorta(SinComillas(TcOrigen));
    if (vb::SameText(TC, QStringLiteral("IR")) && vb::SameText(origen, QStringLiteral("OC")))
        return 5;
    if (vb::SameText(TC, QStringLiteral("RMC")))
        return 5;
    if (vb::SameText(TC, QStringLiteral("IR")) && vb::SameText(origen, QStringLiteral("RM")))
        return 4;
    if (!vb::SameText(TC, QStringLiteral("RM")))
        return 0;
    if (enComodato)
        return 2;
    // The loan flag is tested first, so a loan to the distribution account still gives 2.
    if (vb::SameText(Ajuste(QStringLiteral("CuentaCtroDist")), cuenta))
        return 3;
    return 1;
}

} // namespace vouchers::stock
