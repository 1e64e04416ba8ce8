/*
 * Answers questions about vouchers linked to an origin voucher, and about a client account's real
 * charges, mostly by building SQL around db::Literal values and reading it through
 * numbering::LeeOSale. ConsultaComprobante and ImporteCargosReales run as step lists under a
 * StepRunner that reports errors under the routine's name. EstaRelacionadoAOtroComprobante and
 * ObtieneImporteCptesAsociados read directly, without a runner. Both of them share the "vouchers
 * naming this origin" query text and append the active-only condition where needed.
 */
#include "vouchers/common/ClsCmnCptes.h"

#include "vouchers/common/DialogosComprobante.h"

#include "numbering/NumberingText.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <memory>

namespace vouchers {

namespace {

// The vouchers that name TC/SucNroLetra as their origin, active ones only.
QString relacionados(const QString& TC, const QString& SucNroLetra)
{
    // The type is trimmed and brought to width 4 by FormateaCodigo, while the origin number is
    // only trimmed.
    return QStringLiteral("SELECT * FROM V_MV_CPTE with(nolock) WHERE TCORIGEN = ")
        + db::Literal(startup::gUtil().FormateaCodigo(vb::Trim(TC), 4))
        + QStringLiteral(" AND COMPROBANTEORIGEN = ") + db::Literal(vb::Trim(SucNroLetra));
}

const QString SoloActivos = QStringLiteral(" AND ANULADA = 0");

} // namespace

void ClsCmnCptes::ConsultaComprobante(const QString& TC, QString& Respuesta, const QString& Filtro,
                                      QString* IdComplemento, QString* Proveedor)
{
    std::unique_ptr<ConsultaComprobantes> dialogo;
    // The steps run in order under one runner, and a failing step is reported under
    // "ConsultaComprobante"; Respuesta ends empty unless the dialog sets NroComprobante during
    // Mostrar.
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("ConsultaComprobante"))).run({
        [&] { dialogo = NuevaConsultaComprobantes(); },
        [&] { dialogo->TC = TC; },
        [&] { dialogo->Filtro = Filtro; },
        [&] { dialogo->NroComprobante.clear(); },
        [&] { dialogo->Mostrar(); },
        [&] {
            Respuesta = dialogo->NroComprobante;
            // The optional outputs are written only when the caller passes a pointer for them.
            if (IdComplemento)
                *IdComplemento = dialogo->IdComplemento;
            if (Proveedor)
                *Proveedor = dialogo->Proveedor;
        },
    });
}

vb::Currency ClsCmnCptes::ImporteCargosReales(const QString& Cuenta)
{
    QString sql;
    ado::Recordset rs;
    vb::Currency importe;
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("ImporteCargosReales@"))).run({
        [&] {
            sql = QStringLiteral("SELECT SUM(SALDO) AS IMPORTE FROM V_MV_CargosAplicados WHERE CUENTA = ")
                + db::Literal(vb::Trim(Cuenta));
            // The query yields one SUM row, which the next step reads by the field name "importe"
            // and turns into currency through ValorCampo and ValorMoneda.
            numbering::LeeOSale(sql, rs);
        },
        [&] {
            const dravont2::Util& util = startup::gUtil();
            importe = util.ValorMoneda(util.ValorCampo(rs[QStringLiteral("importe")]));
        },
    });
    return importe;
}

void ClsCmnCptes::ControlDeCargosReales(ControlCargosReales& FrmCtrlCargosReales, const QString& Cliente,
                                        const QString& Matricula)
{
    // The shared charges list goes back to its single blank record before the dialog opens, so
    // that afterwards it holds only this call's choices.
    ReiniciaCargosReales();
    FrmCtrlCargosReales.Cliente = Cliente;
    FrmCtrlCargosReales.Matricula = Matricula;
    FrmCtrlCargosReales.Mostrar();
}

bool ClsCmnCptes::EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra,
                                                  const QString& Complemento, bool TenerEnCuentaAnulados)
{
    // The complement is compared as given, without the trimming the type and number receive.
    QString sql = relacionados(TC, SucNroLetra) + QStringLiteral(" AND COMPLEMENTOORIGEN = ") + db::Literal(Complemento);
    // Annulled vouchers are excluded unless TenerEnCuentaAnulados is set, in which case an
    // annulled link counts as well.
    if (!TenerEnCuentaAnulados)
        sql += SoloActivos;
    ado::Recordset rs;
    numbering::LeeOSale(sql, rs);
    // The result is true as soon as at least one row matches.
    return !numbering::SinFilas(rs);
}

vb::Currency ClsCmnCptes::ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra)
{
    // Only active linked vouchers are summed, one row at a time, in the order the recordset
    // returns them.
    QString sql = relacionados(TC, SucNroLetra) + SoloActivos;
    ado::Recordset rs;
    numbering::LeeOSale(sql, rs);
    const dravont2::Util& util = startup::gUtil();
    vb::Currency total;
    // A Null amount counts as 0 rather than failing the sum.
    for (; !rs.Eof(); rs.MoveNext())
        total += util.ValorMoneda(util.ValorCampo(rs[QStringLiteral("importe")]));
    return total;
}

} // namespace vouchers
