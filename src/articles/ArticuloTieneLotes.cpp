/*
 * Splits a quantity of an article over the lots that hold stock of it in a deposit, lowest lot
 * number first, into the caller's vector. Each element gets a lot and the part taken from it, and
 * whatever the lots cannot cover goes into a final element with no lot. The answer is whether any
 * lot exists, false for the grid's own deposit, and nullopt when a step of the read or of the walk
 * fails.
 */
#include "articles/Stock.h"

#include "numbering/NumberingText.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

namespace articles {

namespace {

const QString kSentenciaLotes = QStringLiteral(
    "SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = ? AND CANTIDAD > 0  AND IDDEPOSITO = ? and not nrolote is "
    "null ORDER BY NROLOTE");

// The article and deposit at their widths, bound: one statement for every article.
QVariantList valoresLotes(const QString& IdArticulo, const QString& IdDeposito)
{
    dravont2::Util& util = startup::gUtil();
    return {util.FormateaCodigo(IdArticulo, Insumo::AnchoArticulo), util.FormateaCodigo(vb::Trim(IdDeposito), 4)};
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
    // Added up and compared as amounts: lots of 0.7 and 0.1 cover 0.8 exactly.
    const vb::Currency pedido = vb::Currency::fromDouble(Cantidad);
    vb::Currency tomado;
    ado::Recordset rs;
    vb::StepRunner runner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("ArticuloTieneLotes")));
    // One lot into the last element; the walk ends once the quantity is covered.
    const auto tomaLote = [&] {
        // Example: 10 asked of lots holding 4 and 8 gives 4, then 6, and completes; of lots
        // holding 4 and 3 it gives 4 and 3, and a lot-less 3 is added after the loop.
        Insumo& lote = LotesAsignados.back();
        lote = Insumo(util.ValorCampo(rs[QStringLiteral("NroLote")]).toString(), QString(), 0);
        const vb::Currency disponible =
            vb::Currency::fromDouble(util.ValorDoble(util.ValorCampo(rs[QStringLiteral("Cantidad")])));
        if (tomado + disponible >= pedido) {
            lote.Cantidad = (pedido - tomado).toDouble();
            tomado = pedido;
            completo = true;
            return;
        }
        lote.Cantidad = disponible.toDouble();
        tomado += disponible;
    };
    const auto siguienteLote = [&] {
        // A new element is appended only while rows remain, so when the rows run out the last
        // filled lot stays at the back.
        rs.MoveNext();
        if (!rs.Eof())
            LotesAsignados.emplace_back();
    };
    bool sigue = runner.run({
        [&] { numbering::LeeOSale(kSentenciaLotes, rs, valoresLotes(IdArticulo, IdDeposito)); },
        [&] { LotesAsignados.assign(1, Insumo()); },
        [&] { tiene = !rs.Eof(); },
        [&] {
            // With no lot at all, the single element carries the whole quantity without a lot.
            if (!tiene)
                LotesAsignados[0] = Insumo(QString(), QString(), Cantidad);
        },
    });
    while (sigue && tiene && !completo && !rs.Eof())
        sigue = runner.run({tomaLote, [&] {
                                if (!completo)
                                    siguienteLote();
                            }});
    if (sigue && tiene && tomado < pedido)
        LotesAsignados.emplace_back(QString(), QString(), (pedido - tomado).toDouble());
    // Closed whether or not a step failed.
    startup::gDB().CierraRecordset(rs);
    if (!sigue)
        return std::nullopt;
    return tiene;
}

} // namespace articles
