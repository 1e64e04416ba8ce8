#include "startup/Cfg.h"

#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace startup {

namespace {
constexpr int kIgnore = 5;
constexpr int kLeave = 3;
} // namespace

QString Cfg(const QString& Clave, QString* ValorAux)
{
    db::DB_Dll& db = gDB();
    if (!db.gOpenFlag)
        return {};
    if (vb::Trim(gTablaConfiguracion).isEmpty())
        gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");

    const QString clave = vb::Trim(Clave);
    QString sql;
    QString valor;
    ado::Recordset rs;
    // Only Ignore goes on; any other answer, Retry included, gives "".
    vb::StepRunner steps(vb::OnError::Report, [](const vb::VbError& e) {
        return AvisoError(e, std::nullopt, QStringLiteral("Cfg")) == kIgnore ? kIgnore : kLeave;
    });
    steps.onLeave([&] {
        valor.clear();
        if (rs.State() == ado::adStateOpen)
            rs.Close();
    });
    const bool ok = steps.run({
        [&] {
            sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion
                + QStringLiteral(" with(nolock)  WHERE CLAVE = ") + db.SQLValue(clave, QStringLiteral("'"));
            if (clave == QLatin1String("[FECHA DESDE]") || clave == QLatin1String("[FECHA HASTA]"))
                sql = sql.toUpper();
        },
        [&] { db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); },
        [&] {
            if (rs.BOF()) {
                valor = QStringLiteral(" ");
                if (ValorAux)
                    ValorAux->clear();
            } else {
                valor = gUtil().ValorCampo(rs.value(QStringLiteral("Valor"))).toString();
                if (ValorAux)
                    *ValorAux = gUtil().ValorCampo(rs.value(QStringLiteral("ValorAux"))).toString();
            }
        },
        [&] { db.CierraRecordset(rs); },
    });
    if (ok && Clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0
        && vb::Trim(valor).isEmpty())
        valor = QStringLiteral("1");
    return valor;
}

} // namespace startup
