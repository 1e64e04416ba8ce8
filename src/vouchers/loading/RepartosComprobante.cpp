/*
 * Reads, for one voucher, how much each article was given by distribution and how much stock has
 * moved against it, then answers per article what remains. The constructor runs both queries under
 * one condition on type and voucher, optionally narrowed to one article. It fills two hashes keyed
 * by ClaveCodigo. pendiente looks them up with ClaveCodigoEnAncho, so an article is found only
 * when both keys agree. CantRepartoPend builds the reader for a single article and asks it once.
 */
#include "vouchers/loading/RepartosComprobante.h"

#include "vouchers/loading/AsignarDatosComprobante.h"
#include "vouchers/loading/FilaGuardada.h"
#include "vouchers/loading/LecturaCarga.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "articles/LecturaPrevia.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

namespace vouchers {

namespace {

QString claveDeFila(const FilaGuardada& fila)
{
    return articles::ClaveCodigo(fila.valor(Campo::IdArticulo).toString());
}

} // namespace

RepartosComprobante::RepartosComprobante(const QString& TC, const QString& SucNroLetra,
                                         const std::optional<QString>& IdArticulo)
{
    dravont2::Util& util = startup::gUtil();
    db::DB_Dll& db = startup::gDB();
    QString condicion = QStringLiteral("(TC = ") + db::Literal(TC) + QStringLiteral(") AND IDCOMPROBANTE = ")
                        + db::Literal(vb::Trim(SucNroLetra));
    if (IdArticulo)
        condicion += QStringLiteral(" AND IDARTICULO = ")
                     + db::Literal(util.FormateaCodigo(vb::Trim(*IdArticulo), 25));
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT IDARTICULO, Cantidad FROM VT_V_MV_CPTEINSUMOS_CONS2  with(nolock)  WHERE ")
                  + condicion;
    exige(db.AbrirRecordset(sql, rs));
    FilaGuardada fila(rs);
    // An article's distribution is its first row.
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString articulo = claveDeFila(fila);
        // Later rows of an article already seen are skipped, not added.
        if (!m_distribuido.contains(articulo))
            m_distribuido.insert(articulo, fila.numero(Campo::Cantidad));
    }
    sql = QStringLiteral("SELECT IDARTICULO, SUM(CANTIDAD) AS CANTIDAD FROM VT_V_MV_Stock_Cons WHERE ") + condicion
          + QStringLiteral(" GROUP BY IDARTICULO");
    exige(db.AbrirRecordset(sql, rs));
    fila.abierto();
    for (; !rs.Eof(); rs.MoveNext())
        m_entregado[claveDeFila(fila)] += fila.numero(Campo::Cantidad);
    db.CierraRecordset(rs);
}

double RepartosComprobante::pendiente(const QString& IdArticulo, double& Aplicado) const
{
    const QString articulo = articles::ClaveCodigoEnAncho(IdArticulo);
    // An article with no rows counts as 0 both delivered and distributed.
    Aplicado = m_entregado.value(articulo, 0);
    const double distribuido = m_distribuido.value(articulo, 0);
    // E.g. distributed 10 and delivered 4 give 6; delivered 12 gives 0, with Aplicado set to 12.
    return distribuido >= Aplicado ? distribuido - Aplicado : 0;
}

double CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo, double& Aplicado)
{
    return RepartosComprobante(TC, SucNroLetra, IdArticulo).pendiente(IdArticulo, Aplicado);
}

} // namespace vouchers
