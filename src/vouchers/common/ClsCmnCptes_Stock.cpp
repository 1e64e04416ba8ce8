#include "vouchers/common/ClsCmnCptes.h"

#include "numbering/NumberingText.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace vouchers {

namespace {

const QString kRutinaStock = QStringLiteral("ObtieneStock");

// The code brought to its width, as an SQL text literal.
QString codigo(const QString& valor, int ancho)
{
    return QLatin1Char('\'') + numbering::Texto(startup::gUtil().FormateaCodigo(valor, ancho)) + QLatin1Char('\'');
}

QString igualA(const QString& columna, const QString& valor, int ancho)
{
    return QStringLiteral(" AND ") + columna + QStringLiteral(" = ") + codigo(valor, ancho);
}

// The lot and serial balance of the article; conditions are appended.
QString consultaSaldo(const QString& IdArticulo)
{
    return QStringLiteral("SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES with(nolock) WHERE IDARTICULO = ")
        + codigo(vb::Trim(IdArticulo), 25);
}

// Runs the balance query; 0 when no row matches. Steps fail into the
// routine's error box through the caller's runner.
std::vector<vb::Step> leeSaldo(QString& sql, ado::Recordset& rs, double& saldo)
{
    return {
        [&] { numbering::AbreLectura(sql, rs); },
        [&] {
            dravont2::Util& util = startup::gUtil();
            saldo = util.ValorDoble(util.ValorCampo(rs.value(QStringLiteral("SaldoStock"))));
        },
        [&] { startup::gDB().CierraRecordset(rs); },
    };
}

std::vector<vb::Step> operator+(std::vector<vb::Step> a, const std::vector<vb::Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

double ClsCmnCptes::ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote)
{
    QString sql;
    ado::Recordset rs;
    double saldo = 0;
    const std::vector<vb::Step> condiciones = {
        [&] { sql = consultaSaldo(IdArticulo) + igualA(QStringLiteral("IdDeposito"), IdDeposito, 4); },
        [&] {
            if (NroLote.isEmpty())
                sql += QStringLiteral(" AND (NroLote = '' OR NroLote IS NULL)");
            else
                sql += igualA(QStringLiteral("NroLote"), vb::Trim(NroLote), 25);
        },
    };
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(kRutinaStock)).run(condiciones + leeSaldo(sql, rs, saldo));
    return saldo;
}

} // namespace vouchers
