#include "vouchers/stock_posting/PosteoStock.h"

#include "vouchers/stock_posting/LiteralesStock.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"

namespace vouchers::stock {

QString CuentaProveedorArticulo(PosteoStock& s, const QString& articulo25)
{
    const QString clave = vb::Trim(articulo25).toUpper();
    if (!s.cuentaArticulo.contains(clave)) {
        const QString cuenta = vb::Trim(
            startup::gUtil()
                .ValorCampo(startup::gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), articulo25,
                                                      QStringLiteral("CUENTAPROVEEDOR"), QStringLiteral("IDARTICULO"),
                                                      8, QString(), true, false))
                .toString());
        s.cuentaArticulo.insert(clave, cuenta.isEmpty() ? QStringLiteral("NULL") : cuenta);
    }
    return s.cuentaArticulo.value(clave);
}

vb::Currency CostoArticulo(PosteoStock& s, const QString& articulo25)
{
    const QString clave = vb::Trim(articulo25).toUpper();
    if (!s.costoArticulo.contains(clave)) {
        const QVariant costo = startup::gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), articulo25,
                                                         QStringLiteral("Costo"), QStringLiteral("idarticulo"), 8,
                                                         QString(), false, false);
        s.costoArticulo.insert(clave, Moneda(startup::gUtil().ValorCampo(costo).toString()));
    }
    return s.costoArticulo.value(clave);
}

} // namespace vouchers::stock
