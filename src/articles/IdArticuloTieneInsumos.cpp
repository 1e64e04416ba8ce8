/*
 * Tells whether an article has production inputs by reading the inputs view for its code and,
 * unless SoloVerifica is set, copying each row into `Insumos`. Every step runs under a StepRunner
 * that reports errors, and a step it gives up on stops the loop. The recordset is closed whatever
 * the steps gave. A runner that stopped makes the answer empty instead of true or false.
 */
#include "articles/Stock.h"

#include "numbering/NumberingText.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

namespace articles {

std::optional<bool> IdArticuloTieneInsumos(const QString& IdArticulo, std::vector<Insumo>& Insumos, bool SoloVerifica)
{
    dravont2::Util& util = startup::gUtil();
    bool tiene = false;
    ado::Recordset rs;
    // Errors inside any step go to the report for this routine name, not to the caller.
    vb::StepRunner runner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("IdArticuloTieneInsumos")));
    const auto leeInsumo = [&] {
        // Overwrites the blank last element instead of appending, so each read followed by
        // `siguiente` leaves one fresh blank element at the end.
        Insumos.back() = Insumo(util.ValorCampo(rs[QStringLiteral("IdArticuloInsumo")]).toString(),
                                util.ValorCampo(rs[QStringLiteral("IdUnidadInsumo")]).toString(),
                                util.ValorDoble(util.ValorCampo(rs[QStringLiteral("Cantidad")])));
    };
    const auto siguiente = [&] {
        Insumos.emplace_back();
        rs.MoveNext();
    };
    bool sigue = runner.run({
        [&] {
            // The code is trimmed and brought to 25 wide before quoting, because the view stores
            // article codes at that fixed width.
            numbering::LeeOSale(QStringLiteral("SELECT * FROM V_MA_INSUMOS  with(nolock)  WHERE IDARTICULO = '")
                         + db::TextoEnLiteral(util.FormateaCodigo(vb::Trim(IdArticulo), Insumo::AnchoArticulo))
                         + QLatin1Char('\''),
                     rs);
        },
        [&] { Insumos.assign(1, Insumo()); },
        [&] { tiene = !rs.Eof(); },
    });
    // With two input rows and SoloVerifica false, the loop runs twice and leaves three elements,
    // the last one blank.
    while (sigue && tiene && !SoloVerifica && !rs.Eof())
        sigue = runner.run({leeInsumo, siguiente});
    // Runs even after a failed step, so no recordset is left open.
    startup::gDB().CierraRecordset(rs);
    if (!sigue)
        return std::nullopt;
    return tiene;
}

} // namespace articles
