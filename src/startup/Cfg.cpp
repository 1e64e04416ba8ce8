/*
 * Reads main-database settings through LeeConfiguracion; Cfg turns a failed read into an empty
 * string.
 */
#include "startup/Cfg.h"

#include "startup/Configuracion.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"

namespace startup {

QString Cfg(const QString& Clave, QString* ValorAux)
{
    return CfgLeida(Clave, ValorAux).value_or(QString());
}

std::optional<QString> CfgLeida(const QString& Clave, QString* ValorAux)
{
    db::DB_Dll& db = gDB();
    // A closed connection gives "" rather than nothing, so callers of CfgLeida take it as a value.
    if (!db.gOpenFlag)
        return QString();
    return LeeConfiguracion(db, Clave, ValorAux, QStringLiteral("Cfg"));
}

} // namespace startup
