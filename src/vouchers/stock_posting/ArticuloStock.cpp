/*
 * Fills the posting's per-article caches (supplier account, cost, origin) from one batched read of
 * the grid's articles. Later look-ups are answered from those caches, and a miss falls back to a
 * single-field read whose result is then cached too. LeeArticulosDeGrilla is meant to run first,
 * so that each grid article costs one batched row rather than one read per look-up. The entry
 * memory is filled by the same batch.
 */
#include "vouchers/stock_posting/PosteoStock.h"
#include "vouchers/stock_posting/LecturaPosteo.h"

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

#include <QSet>


namespace vouchers::stock {

namespace {

// All three caches are keyed by the trimmed code passed through vb::CaseKey, so codes that differ
// only by surrounding spaces share one entry.
QString claveArticulo(const QString& articulo25)
{
    return vb::CaseKey(vb::Trim(articulo25));
}

// An empty account is cached as the literal text NULL, so callers test one marker for no account.
QString cuentaOnulo(const QString& cuenta)
{
    return cuenta.isEmpty() ? QStringLiteral("NULL") : cuenta;
}

} // namespace

void LeeArticulosDeGrilla(PosteoStock& s, MemoriaAsiento& asiento)
{
    std::vector<QString> codigos;
    QSet<QString> vistos;
    // Rows start at 1. A blank code, or a key already seen, is skipped, so each article reaches
    // the batched read once.
    for (int fila = 1; fila < s.grid.Rows(); ++fila) {
        const QString escrito = vb::Trim(s.grid.TextMatrix(fila, ColArticulo));
        const QString codigo = Codigo25(escrito);
        const QString clave = claveArticulo(codigo);
        if (clave.isEmpty() || vistos.contains(clave))
            continue;
        vistos.insert(clave);
        codigos.push_back(codigo);
        // The discharge asks for the origin by the code as the grid writes
        // it: this read answers for it only where that is the code at its
        // width, and no row found is then an empty origin.
        if (codigo == escrito)
            s.procedencia.insert(claveArticulo(escrito), QString());
    }
    // The callback runs once per row found. An article with no row gets no account or cost entry
    // here, so the look-ups below read it singly later.
    LeeArticulos(codigos, QStringLiteral("IDARTICULO, CUENTAPROVEEDOR, COSTO, CUENTACONTABLEC, PROCEDENCIA"),
                 [&](const ado::Recordset& rs) {
                     const QString clave = claveArticulo(Campo(rs, "IDARTICULO"));
                     // The cost cached below is read back from asiento.costoDe after this call,
                     // not taken from the recordset.
                     AnotaArticulo(asiento, rs);
                     s.cuentaArticulo.insert(clave, cuentaOnulo(vb::Trim(Campo(rs, "CUENTAPROVEEDOR"))));
                     // The cost as the entry took it: read once.
                     s.costoArticulo.insert(clave, asiento.costoDe.value(clave));
                     if (const auto origen = s.procedencia.find(clave); origen != s.procedencia.end())
                         *origen = Campo(rs, "PROCEDENCIA");
                 });
    // Set after the batch even when no grid article was found.
    asiento.articulosLeidos = true;
}

QString CuentaProveedorArticulo(PosteoStock& s, const QString& articulo25)
{
    const QString clave = claveArticulo(articulo25);
    // On a hit, no read is made. On a miss, the account is read once and cached; an article with
    // no account is cached as NULL and is not read again.
    if (const auto leida = s.cuentaArticulo.constFind(clave); leida != s.cuentaArticulo.cend())
        return *leida;
    const QString cuenta = vb::Trim(
        startup::gUtil()
            .ValorCampo(DatoPosteo(QStringLiteral("V_MA_ARTICULOS"), articulo25, QStringLiteral("CUENTAPROVEEDOR"),
                                   QStringLiteral("IDARTICULO"), true))
            .toString());
    // insert returns an iterator to the stored value, so the caller gets exactly what the cache
    // now holds.
    return *s.cuentaArticulo.insert(clave, cuentaOnulo(cuenta));
}

vb::Currency CostoArticulo(PosteoStock& s, const QString& articulo25)
{
    const QString clave = claveArticulo(articulo25);
    // A cached cost, zero included, is returned without another read.
    if (const auto leido = s.costoArticulo.constFind(clave); leido != s.costoArticulo.cend())
        return *leido;
    const QVariant costo = DatoPosteo(QStringLiteral("V_MA_ARTICULOS"), articulo25, QStringLiteral("Costo"),
                                      QStringLiteral("idarticulo"), false);
    return *s.costoArticulo.insert(clave, MonedaDeBase(costo));
}

} // namespace vouchers::stock
