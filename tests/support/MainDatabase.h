#pragma once

#include "db/DB_Dll.h"
#include "support/TempDatabase.h"

namespace testkit {

// Opens `db` on the temporary GESTION database as `user`, without the
// connection dialog and without the administrator check; gOpenFlag tells.
inline void openGestion(db::DB_Dll& db, const TempDatabase& base, const QString& user)
{
    db.gServidor = base.server();
    db.gDBName = QStringLiteral("GESTION");
    db.gUsuario = user;
    db.gUserPassWord = QStringLiteral("clave");
    db.OpenServerADODB(false, ado::adUseClient, QString(), false, false);
}

} // namespace testkit
