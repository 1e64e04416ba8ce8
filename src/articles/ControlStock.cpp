/*
 * Reads an article's stock balance into CantidadStock and reports whether the read ran to the end.
 * A setting picks the balance table, and without a deposit the balance is summed over all
 * deposits. A failed step is reported under the routine's name and returns false, and the
 * recordset is still closed.
 */
#include "articles/Stock.h"

#include "numbering/NumberingText.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "startup/AjustesCargados.h"
#include "startup/GlobalModule.h"

namespace articles {

namespace {

// The balance statement: per unit in STK_SALDOS_UNIDADES, or in units and
// kilos in STK_STOCK_UDKG, whose rows carry no unit.
QString sentenciaStock(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad)
{
    dravont2::Util& util = startup::gUtil();
    const QString articulo = db::Literal(util.FormateaCodigo(IdArticulo, Insumo::AnchoArticulo));
    const QString unidad = db::Literal(util.FormateaCodigo(IdUnidad, Insumo::AnchoUnidad));
    const QString deposito = db::Literal(util.FormateaCodigo(IdDeposito, 4));
    // A deposit that is blank after trimming drops the deposit filter.
    const bool conDeposito = !vb::Trim(IdDeposito).isEmpty();
    // In STK_STOCK_UDKG the unit given takes no part: the CantidadUd column is read whatever
    // IdUnidad is.
    if (startup::gUsaStkStockUdKg) {
        if (conDeposito)
            return QStringLiteral("SELECT CantidadUd AS STOCK FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = ")
                + articulo + QStringLiteral(" AND IDDEPOSITO = ") + deposito;
        return QStringLiteral("SELECT SUM(CantidadUd) AS STOCK FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = ")
            + articulo;
    }
    if (conDeposito)
        return QStringLiteral("SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = ")
            + articulo + QStringLiteral(" AND EQUIVALENCIA = ") + unidad + QStringLiteral(" AND IDDEPOSITO = ")
            + deposito;
    return QStringLiteral("SELECT SUM(STOCK) AS STOCK  FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = ")
        + articulo + QStringLiteral(" AND EQUIVALENCIA = ") + unidad + QStringLiteral(" ");
}

} // namespace

bool ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad,
                  double& CantidadStock)
{
    // With no article the answer is true, no statement runs and CantidadStock is left as the
    // caller had it.
    if (vb::Trim(IdArticulo).isEmpty())
        return true;
    dravont2::Util& util = startup::gUtil();
    ado::Recordset rs;
    vb::StepRunner runner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("ControlStock")));
    const bool completo = runner.run({
        [&] { numbering::LeeOSale(sentenciaStock(IdDeposito, IdArticulo, IdUnidad), rs); },
        [&] {
            // No row, such as a unit or deposit with no balance, counts as zero stock.
            CantidadStock = rs.Eof() ? 0 : util.ValorDoble(util.ValorCampo(rs[QStringLiteral("Stock")]));
        },
    });
    startup::gDB().CierraRecordset(rs);
    return completo;
}

} // namespace articles
