#include "vouchers/stock_posting/AjustesPosteo.h"
#include "vouchers/stock_posting/LecturaPosteo.h"

#include "vouchers/stock_posting/LiteralesStock.h"
#include "vouchers/stock_posting/PosteoStock.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"

namespace vouchers::stock {

QString Ajuste(const QString& clave)
{
    db::DB_Dll& db = startup::gDB();
    if (!db.gOpenFlag)
        return {};
    const QString tabla = vb::Trim(startup::gTablaConfiguracion).isEmpty() ? QStringLiteral("TA_CONFIGURACION")
                                                                           : startup::gTablaConfiguracion;
    ado::Recordset rs;
    AbreLecturaPosteo(QStringLiteral("SELECT VALOR FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = ")
                          + db::Literal(vb::Trim(clave)),
                      rs);
    const QString valor =
        rs.Eof() ? QStringLiteral(" ") : startup::gUtil().ValorCampo(rs[QStringLiteral("VALOR")]).toString();
    db.CierraRecordset(rs);
    return valor;
}

bool AjusteSI(const QString& clave)
{
    return vb::SameText(Ajuste(clave), QStringLiteral("SI"));
}

} // namespace vouchers::stock
