#include "vouchers/stock_posting/TipoMovimiento.h"

#include "vouchers/stock_posting/AjustesPosteo.h"
#include "vouchers/stock_posting/LiteralesStock.h"

#include "startup/GlobalModule.h"

#include "platform/dravont2/Util.h"

namespace vouchers::stock {

short TipoMovimientoStock(const QString& TC, const QString& TcOrigen, bool enComodato, const QString& cuenta)
{
    const QString origen = startup::gUtil().Recorta(SinComillas(TcOrigen));
    if (Igual(TC, QStringLiteral("IR")) && Igual(origen, QStringLiteral("OC")))
        return 5;
    if (Igual(TC, QStringLiteral("RMC")))
        return 5;
    if (Igual(TC, QStringLiteral("IR")) && Igual(origen, QStringLiteral("RM")))
        return 4;
    if (!Igual(TC, QStringLiteral("RM")))
        return 0;
    if (enComodato)
        return 2;
    if (Igual(Ajuste(QStringLiteral("CuentaCtroDist")), cuenta))
        return 3;
    return 1;
}

} // namespace vouchers::stock
