/*
 * Computes stock balances of an article. ObtieneStock picks one of two paths. When both lot and
 * serial are ClsCmnCptes::Ignorar, it asks articles::ControlStock for the balance by deposit and
 * unit, first filling in a deposit or unit left at Ignorar. Otherwise it sums CANTIDAD from
 * STK_SERIES_Y_LOTES under the filters given. The SQL paths build their query in a list of steps
 * and append leeSaldo's steps, which run the query, read SaldoStock and close the recordset. The
 * whole list runs under one runner that reports errors as "ObtieneStock". ObtieneStockxEquiv adds
 * a conversion to an equivalent unit.
 */
#include "vouchers/common/ClsCmnCptes.h"

#include "numbering/NumberingText.h"
#include "articles/Stock.h"
#include "startup/Cfg.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace vouchers {

namespace {

const QString kRutinaStock = QStringLiteral("ObtieneStock");

bool esIgnorar(const QString& valor)
{
    return vb::SameText(valor, ClsCmnCptes::Ignorar);
}

// The code brought to its width, as an SQL text literal.
QString codigo(const QString& valor, int ancho)
{
    // Callers pass width 25 for article, lot and serial codes, 4 for deposits and 15 for
    // positions.
    return db::Literal(startup::gUtil().FormateaCodigo(valor, ancho));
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
    // The lambdas capture sql, rs and saldo by reference, so the caller's variables must outlive
    // the run. The sql they execute is whatever the earlier steps have built by the time they run.
    return {
        [&] { numbering::LeeOSale(sql, rs); },
        [&] {
            dravont2::Util& util = startup::gUtil();
            saldo = util.ValorDoble(util.ValorCampo(rs[QStringLiteral("SaldoStock")]));
        },
        [&] { startup::gDB().CierraRecordset(rs); },
    };
}

// A filter that is neither "Ignorar" nor blank.
bool filtra(const QString& valor)
{
    // A whitespace-only filter counts as absent, so " " adds no condition.
    return !esIgnorar(valor) && !vb::Trim(valor).isEmpty();
}

// The steps of `a` followed by those of `b`.
std::vector<vb::Step> seguidos(std::vector<vb::Step> a, const std::vector<vb::Step>& b)
{
    // The steps of `a` keep their order and those of `b` follow, so the query is fully built
    // before leeSaldo's first step reads sql.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Balance by unit of measure; a deposit or unit left "Ignorar" is resolved
// into the caller's variable first.
double saldoPorUnidad(const QString& IdArticulo, QString& IdDeposito, QString& IdUnidad)
{
    dravont2::Util& util = startup::gUtil();
    double saldo = 0;
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(kRutinaStock)).run({
        [&] {
            // The caller's IdDeposito is overwritten with the configured DepositoDefault, trimmed
            // and brought to width 4. Because it is a reference, the caller sees the resolved
            // value.
            if (esIgnorar(IdDeposito))
                IdDeposito = util.FormateaCodigo(vb::Trim(startup::Cfg(QStringLiteral("DepositoDefault"))), 4);
        },
        [&] {
            // A unit already given is used as it stands.
            if (!esIgnorar(IdUnidad))
                return;
            const db::DatoLeido unidad = startup::gDB().DatosTabla(
                QStringLiteral("v_ma_articulos"), IdArticulo, QStringLiteral("IdUnidad"), QStringLiteral("IdArticulo"),
                8, QString(), true, false);
            // The unit is read from v_ma_articulos by IdArticulo. A failed read is raised as
            // LecturaFallida into the runner's report instead of leaving an empty unit in use.
            if (unidad.fallido())
                throw numbering::LecturaFallida();
            IdUnidad = util.FormateaCodigo(vb::Trim(unidad.valor.toString()), 4);
        },
        [&] {
            // ControlStock writes the balance into saldo, and a false return is raised as
            // LecturaFallida.
            if (!articles::ControlStock(IdDeposito, IdArticulo, IdUnidad, saldo))
                throw numbering::LecturaFallida();
        },
    });
    return saldo;
}

// Sum of the lot and serial balances that match every given filter. An
// article tracked by one of the two only counts the rows without the other.
double saldoPorLoteYSerie(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote,
                          const QString& NroSerie, const QString& IdPosicion)
{
    QString sql;
    ado::Recordset rs;
    bool usaSerie = false;
    bool usaLote = false;
    double saldo = 0;
    const std::vector<vb::Step> condiciones = {
        [&] {
            // Whether the article is tracked by serial and/or lot is read before the balance
            // query, because those flags decide the IS NULL conditions.
            sql = QStringLiteral("SELECT USASERIE, USALOTE FROM V_MA_ARTICULOS with(nolock) WHERE IDARTICULO = ")
                + codigo(vb::Trim(IdArticulo), 25);
        },
        [&] { numbering::LeeOSale(sql, rs); },
        [&] {
            const bool serie = numbering::Verdadero(rs.value(QStringLiteral("USASERIE")));
            usaLote = numbering::Verdadero(rs.value(QStringLiteral("USALOTE")));
            usaSerie = serie;
        },
        [&] { startup::gDB().CierraRecordset(rs); },
        [&] {
            sql = consultaSaldo(IdArticulo);
            // The deposit goes to FormateaCodigo untrimmed, while lot and serial are trimmed
            // first.
            if (filtra(IdDeposito))
                sql += igualA(QStringLiteral("IdDeposito"), IdDeposito, 4);
            if (filtra(NroLote))
                sql += igualA(QStringLiteral("NroLote"), vb::Trim(NroLote), 25);
            if (filtra(NroSerie))
                sql += igualA(QStringLiteral("NroSerie"), vb::Trim(NroSerie), 25);
            // A position's code begins with its deposit's, leading blanks
            // included: trimmed it would name another position.
            if (filtra(IdPosicion))
                sql += igualA(QStringLiteral("IdPosicion"), IdPosicion, 15);
        },
        [&] {
            // Example: for an article with USASERIE true and USALOTE false, only rows whose
            // NroLote is NULL are summed. With both flags true, or both false, no IS NULL
            // condition is added.
            if (usaSerie && !usaLote)
                sql += QStringLiteral(" AND NroLote IS NULL");
            if (usaLote && !usaSerie)
                sql += QStringLiteral(" AND NroSerie IS NULL");
        },
    };
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(kRutinaStock))
        .run(seguidos(condiciones, leeSaldo(sql, rs, saldo)));
    return saldo;
}

} // namespace

double ClsCmnCptes::ObtieneStock(const QString& IdArticulo, QString& IdDeposito, const QString& NroLote,
                                 const QString& NroSerie, const QString& IdPosicion, QString& IdUnidad)
{
    // The unit path is taken only when lot and serial are both Ignorar. With NroLote "A1" and
    // NroSerie Ignorar, the SQL path runs and filtra drops the serial filter, so the sum covers
    // lot A1 only.
    if (esIgnorar(NroLote) && esIgnorar(NroSerie))
        return saldoPorUnidad(IdArticulo, IdDeposito, IdUnidad);
    return saldoPorLoteYSerie(IdArticulo, IdDeposito, NroLote, NroSerie, IdPosicion);
}

double ClsCmnCptes::ObtieneStock(const QString& IdArticulo)
{
    // Deposit and unit are locals because the unit path may overwrite them: all-Ignorar input gets
    // the configured default deposit and the article's own unit.
    QString deposito = Ignorar;
    QString unidad = Ignorar;
    return ObtieneStock(IdArticulo, deposito, Ignorar, Ignorar, Ignorar, unidad);
}

void ClsCmnCptes::ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo, const QString& UdBase,
                                     const QString& udEquivBuscada, double& StockUdBase, double& StockEquiv)
{
    // When ControlStock fails, StockEquiv is set to 0 and no conversion is attempted.
    if (!articles::ControlStock(IdDeposito, IdArticulo, UdBase, StockUdBase)) {
        StockEquiv = 0;
        return;
    }
    QString base = UdBase;
    // An empty target unit yields 0 without converting.
    StockEquiv = udEquivBuscada.isEmpty() ? 0
                                          : articles::ConvierteAEquivalencia(IdArticulo, base, StockUdBase, udEquivBuscada);
}

double ClsCmnCptes::ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote)
{
    QString sql;
    ado::Recordset rs;
    double saldo = 0;
    const std::vector<vb::Step> condiciones = {
        [&] { sql = consultaSaldo(IdArticulo) + igualA(QStringLiteral("IdDeposito"), IdDeposito, 4); },
        [&] {
            // Unlike saldoPorLoteYSerie, an empty lot does not drop the filter here: it selects
            // the rows whose lot is empty or NULL.
            if (NroLote.isEmpty())
                sql += QStringLiteral(" AND (NroLote = '' OR NroLote IS NULL)");
            else
                sql += igualA(QStringLiteral("NroLote"), vb::Trim(NroLote), 25);
        },
    };
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(kRutinaStock))
        .run(seguidos(condiciones, leeSaldo(sql, rs, saldo)));
    return saldo;
}

} // namespace vouchers
