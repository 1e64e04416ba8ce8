#pragma once

#include "db/DB_Dll.h"
#include "startup/GlobalModule.h"

namespace testkit {

// The program as a clerk's login leaves it, without connecting: the main
// database object names the server, GESTION, the user and the password, and
// the logged-in user and the cash box are set.
inline void logIn(const QString& server, const QString& user, const QString& password, const QString& cashBox)
{
    db::DB_Dll& db = startup::gDB();
    db.gServidor = server;
    db.gDBName = QStringLiteral("GESTION");
    db.gUsuario = user;
    db.gUserPassWord = password;
    startup::gUsuarioLogeado = user;
    startup::gCaja = cashBox;
}

} // namespace testkit
