#include "articles/Stock.h"

#include "numbering/NumberingText.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

namespace articles {

namespace {

QString sentenciaLotes(const QString& IdArticulo, const QString& IdDeposito)
{
    dravont2::Util& util = startup::gUtil();
    return QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = '")
        + db::TextoEnLiteral(util.FormateaCodigo(IdArticulo, Insumo::AnchoArticulo))
        + QStringLiteral("' AND CANTIDAD > 0  AND IDDEPOSITO = '") + db::TextoEnLiteral(util.FormateaCodigo(vb::Trim(IdDeposito), 4))
        + QStringLiteral("' and not nrolote is null ORDER BY NROLOTE");
}

} // namespace

std::optional<bool> ArticuloTieneLotes(const QString& IdArticulo, const QString& IdDeposito,
                                       std::vector<Insumo>& LotesAsignados, double Cantidad)
{
    // Each grid row carries its own deposit: nothing to allocate from here.
    if (vb::SameText(IdDeposito, u"ELDELGRID"))
        return false;

    dravont2::Util& util = startup::gUtil();
    bool tiene = false;
    bool completo = false;
    double tomado = 0;
    ado::Recordset rs;
    vb::StepRunner runner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("ArticuloTieneLotes")));
    // One lot into the last element; the walk ends once the quantity is covered.
    const auto tomaLote = [&] {
        Insumo& lote = LotesAsignados.back();
        lote = Insumo(util.ValorCampo(rs[QStringLiteral("NroLote")]).toString(), QString(), 0);
        const double disponible = util.ValorDoble(util.ValorCampo(rs[QStringLiteral("Cantidad")]));
        if (tomado + disponible >= Cantidad) {
            lote.Cantidad = Cantidad - tomado;
            tomado = Cantidad;
            completo = true;
            return;
        }
        lote.Cantidad = disponible;
        tomado += disponible;
    };
    const auto siguienteLote = [&] {
        rs.MoveNext();
        if (!rs.Eof())
            LotesAsignados.emplace_back();
    };
    bool sigue = runner.run({
        [&] { numbering::LeeOSale(sentenciaLotes(IdArticulo, IdDeposito), rs); },
        [&] { LotesAsignados.assign(1, Insumo()); },
        [&] { tiene = !rs.Eof(); },
        [&] {
            if (!tiene)
                LotesAsignados[0] = Insumo(QString(), QString(), Cantidad);
        },
    });
    while (sigue && tiene && !completo && !rs.Eof())
        sigue = runner.run({tomaLote, [&] {
                                if (!completo)
                                    siguienteLote();
                            }});
    if (sigue && tiene && tomado < Cantidad)
        LotesAsignados.emplace_back(QString(), QString(), Cantidad - tomado);
    startup::gDB().CierraRecordset(rs);
    if (!sigue)
        return std::nullopt;
    return tiene;
}

} // namespace articles
