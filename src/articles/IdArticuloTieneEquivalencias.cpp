/*
 * Finds the coefficient and direction of the equivalence between an article's base unit and
 * another unit. The rows come either from those read ahead into EquivalenciasLeidas or from one
 * statement per direction on S_TA_EQUIV. The row from the base unit to UdEquiv is tried first and
 * gives Operador "/", and the reverse row gives "*". A Null coefficient raises an error inside the
 * routine's steps, which report it and answer false. UnidadBaseArticulo supplies the base unit
 * when the caller gives none.
 */
#include "articles/Stock.h"

#include "articles/EquivalenciasLeidas.h"
#include "numbering/NumberingText.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "startup/GlobalModule.h"

#include <optional>

namespace articles {

namespace {

QString sentenciaEquivalencia(const QString& articulo, const QString& unidad, const QString& equivalente)
{
    dravont2::Util& util = startup::gUtil();
    return QStringLiteral("SELECT * FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo = ")
        + db::Literal(util.FormateaCodigo(vb::Trim(articulo), Insumo::AnchoArticulo)) + QStringLiteral(" AND IDUNIDAD = ")
        + db::Literal(util.FormateaCodigo(vb::Trim(unidad), Insumo::AnchoUnidad))
        + QStringLiteral(" AND IDUNIDAD_EQUIV = ")
        + db::Literal(util.FormateaCodigo(vb::Trim(equivalente), Insumo::AnchoUnidad));
}

double coeficienteDe(const QVariant& valor)
{
    // A row without a coefficient is an error, not a zero: it fails the step that reads it.
    if (valor.isNull())
        throw vb::VbError(vb::errnum::InvalidUseOfNull);
    return numbering::ValDe(valor);
}

// The answer of an article read ahead whose base unit is given: no statement,
// so no step can fail, except on a row whose Coefficient is Null, which is left
// to the routine's steps to report (nullopt).
std::optional<bool> respuestaLeida(const EquivalenciasLeidas& leidas, const EquivalenciasLeidas::Filas& filas,
                                   const QString& UdEquiv, QString& Operador, const QString& UdBase,
                                   double& Coeficiente, bool& SinUnidadBase)
{
    if (vb::Trim(UdBase).isEmpty()) {
        SinUnidadBase = true;
        return false;
    }
    const QVariant* leida = leidas.coeficiente(filas, UdBase, UdEquiv);
    const char* operador = "/";
    if (!leida) {
        leida = leidas.coeficiente(filas, UdEquiv, UdBase);
        operador = "*";
    }
    if (!leida)
        return false;
    // Left to the steps so that the error is reported the same way as for a row read by statement.
    if (leida->isNull())
        return std::nullopt;
    Coeficiente = numbering::ValDe(*leida);
    Operador = QLatin1String(operador);
    return true;
}

} // namespace

QString UnidadBaseArticulo(const QString& IdArticulo)
{
    dravont2::Util& util = startup::gUtil();
    ado::Recordset rs;
    numbering::LeeOSale(QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS WHERE IDARTICULO = ")
                 + db::Literal(util.FormateaCodigo(IdArticulo, Insumo::AnchoArticulo)),
             rs);
    const QString unidad = vb::Trim(util.ValorCampo(rs[QStringLiteral("IdUnidad")]).toString());
    startup::gDB().CierraRecordset(rs);
    return unidad;
}

bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& UdEquiv, QString& Operador,
                                  QString& UdBase, double& Coeficiente, bool& SinUnidadBase,
                                  const EquivalenciasLeidas* leidas)
{
    // Reset first, so a false answer never carries the coefficient of an earlier call.
    Coeficiente = 0;
    SinUnidadBase = false;
    QString base;
    bool hay = false;
    ado::Recordset rs;
    // A voucher load reads its articles' rows ahead; any other article is read here.
    const EquivalenciasLeidas::Filas* previa = leidas ? leidas->articulo(IdArticulo) : nullptr;
    if (previa && !UdBase.isEmpty()) {
        if (const std::optional<bool> respuesta =
                respuestaLeida(*leidas, *previa, UdEquiv, Operador, UdBase, Coeficiente, SinUnidadBase))
            return *respuesta;
    }
    const QVariant* leida = nullptr;
    const auto busca = [&](const QString& unidad, const QString& equivalente) {
        if (previa)
            leida = leidas->coeficiente(*previa, unidad, equivalente);
        else
            numbering::LeeOSale(sentenciaEquivalencia(IdArticulo, unidad, equivalente), rs);
    };
    // A row found in either direction sets the coefficient and the operator.
    const auto tomaFila = [&](const char* operador) {
        if (hay || (previa ? leida == nullptr : rs.Eof()))
            return;
        // Example: a row from the base unit to UdEquiv with coefficient 12 gives "/" and 12, and
        // ConvierteAEquivalencia turns 2 into 24; found only the other way it gives "*", and 24
        // turns into 2.
        Coeficiente = coeficienteDe(previa ? *leida : rs.value(QStringLiteral("Coeficiente")));
        Operador = QLatin1String(operador);
        hay = true;
    };
    vb::StepRunner runner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("IdArticuloTieneEquivalencias")));
    // A failed lookup of the base unit is reported and answers false, with UdBase unchanged.
    if (!runner.run({[&] { base = UdBase.isEmpty() ? UnidadBaseArticulo(IdArticulo) : UdBase; }}))
        return false;
    if (vb::Trim(base).isEmpty()) {
        SinUnidadBase = true;
        return false;
    }
    // Written back so the caller learns the base unit that was looked up, which conEquivalencia
    // compares with UdEquiv when no row is found.
    UdBase = base;
    runner.run({
        [&] { busca(base, UdEquiv); },
        [&] { tomaFila("/"); },
        [&] {
            if (!hay)
                busca(UdEquiv, base);
        },
        [&] { tomaFila("*"); },
    });
    // The recordset is closed even when the rows were read ahead and no statement ran.
    startup::gDB().CierraRecordset(rs);
    return hay;
}

} // namespace articles
