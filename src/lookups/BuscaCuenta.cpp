/*
 * Looks up an account in MA_CUENTAS by Codigo or by CodigoOpcional. It tries the column
 * PorCodigoOpcional names first and the other one second, inside a StepRunner whose steps run in
 * order and report errors through AvisoBusqueda. RecordsetTrabajo wraps the caller's recordset,
 * and its Devuelve runs as the last step.
 */
#include "lookups/BuscaCuenta.h"

#include "lookups/RecordsetTrabajo.h"

#include "db/Literal.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"

namespace lookups {

namespace {

QString porCodigo(const QString& codigo)
{
    return QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE Codigo =  ") + db::Literal(codigo);
}

QString porCodigoOpcional(const QString& codigo)
{
    return QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE CodigoOpcional =  ") + db::Literal(codigo);
}

} // namespace

db::Lectura BuscaCuenta(QString& CodCuenta, std::unique_ptr<ado::Recordset>& RsCuenta, bool SoloLectura,
                 bool& PorCodigoOpcional)
{
    RecordsetTrabajo trabajo(RsCuenta, SoloLectura);
    bool hallada = false;
    bool segundoIntento = false;
    const auto codigoDeLaFila = [&] {
        CodCuenta = startup::gUtil().ValorCampo(trabajo.rs()[QStringLiteral("Codigo")]).toString();
    };
    // When completo is false because a step did not finish, the function answers Fallida, whether
    // or not a row was found.
    const bool completo = vb::StepRunner(vb::OnError::Report, AvisoBusqueda).run({
        [&] { hallada = trabajo.Abre(PorCodigoOpcional ? porCodigoOpcional(CodCuenta) : porCodigo(CodCuenta)); },
        [&] {
            if (hallada)
                codigoDeLaFila();
        },
        // The other column. A match on the code keeps the typed text, which
        // the database has just matched against Codigo.
        [&] {
            if (hallada)
                return;
            segundoIntento = true;
            hallada = trabajo.Abre(PorCodigoOpcional ? porCodigo(CodCuenta) : porCodigoOpcional(CodCuenta));
        },
        [&] {
            // Only a second try by CodigoOpcional, after Codigo missed, sets the flag and takes
            // the row's Codigo. For example, 'X1' that misses Codigo but matches CodigoOpcional
            // comes back as the account's Codigo, with PorCodigoOpcional true.
            if (!hallada || !segundoIntento || PorCodigoOpcional)
                return;
            PorCodigoOpcional = true;
            codigoDeLaFila();
        },
        [&] { trabajo.Devuelve(); },
    });
    if (!completo)
        return db::Lectura::Fallida;
    return hallada ? db::Lectura::ConFilas : db::Lectura::SinFilas;
}

} // namespace lookups
