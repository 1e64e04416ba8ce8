#include "vouchers/stock_posting/PosteoStock.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/stock_posting/GeneraAsientoStock.h"
#include "vouchers/stock_posting/LecturaArticulos.h"
#include "vouchers/stock_posting/LiteralesStock.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"


namespace vouchers::stock {

namespace {

QString claveArticulo(const QString& articulo25)
{
    return vb::Trim(articulo25).toUpper();
}

QString cuentaOnulo(const QString& cuenta)
{
    return cuenta.isEmpty() ? QStringLiteral("NULL") : cuenta;
}

} // namespace

void LeeArticulosDeGrilla(PosteoStock& s, MemoriaAsiento& asiento)
{
    std::vector<QString> codigos;
    ConjuntoTexto vistos;
    for (int fila = 1; fila < s.grid.Rows(); ++fila) {
        const QString codigo = Codigo25(vb::Trim(s.grid.TextMatrix(fila, ColArticulo)));
        const QString clave = claveArticulo(codigo);
        if (!clave.isEmpty() && vistos.insert(clave).second)
            codigos.push_back(codigo);
    }
    LeeArticulos(codigos, QStringLiteral("IDARTICULO, CUENTAPROVEEDOR, COSTO, CUENTACONTABLEC"),
                 [&](const ado::Recordset& rs) {
                     const QString clave = claveArticulo(Campo(rs, "IDARTICULO"));
                     AnotaArticulo(asiento, rs);
                     s.cuentaArticulo.insert_or_assign(clave, cuentaOnulo(vb::Trim(Campo(rs, "CUENTAPROVEEDOR"))));
                     // The cost as the entry took it: read once.
                     s.costoArticulo.insert_or_assign(clave, asiento.costoDe.at(clave));
                 });
    asiento.articulosLeidos = true;
}

QString CuentaProveedorArticulo(PosteoStock& s, const QString& articulo25)
{
    const QString clave = claveArticulo(articulo25);
    if (const auto leida = s.cuentaArticulo.find(clave); leida != s.cuentaArticulo.end())
        return leida->second;
    const QString cuenta = vb::Trim(
        startup::gUtil()
            .ValorCampo(startup::gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), articulo25,
                                                  QStringLiteral("CUENTAPROVEEDOR"), QStringLiteral("IDARTICULO"), 8,
                                                  QString(), true, false))
            .toString());
    return s.cuentaArticulo.insert_or_assign(clave, cuentaOnulo(cuenta)).first->second;
}

vb::Currency CostoArticulo(PosteoStock& s, const QString& articulo25)
{
    const QString clave = claveArticulo(articulo25);
    if (const auto leido = s.costoArticulo.find(clave); leido != s.costoArticulo.end())
        return leido->second;
    const QVariant costo = startup::gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), articulo25,
                                                     QStringLiteral("Costo"), QStringLiteral("idarticulo"), 8,
                                                     QString(), false, false);
    return s.costoArticulo.insert_or_assign(clave, MonedaDeBase(costo)).first->second;
}

} // namespace vouchers::stock
