#pragma once

#include "db/ConnectionAsker.h"

namespace db {

// The connection dialog frmAcceso behind OpenServerADODB. The program
// installs it at start: setConnectionAsker(&frmAccesoAsker()).
class FrmAccesoAsker : public ConnectionAsker {
public:
    bool PideConexion(DB_Dll& caller, QString& dbName, QString& servidor, QString& usuario, QString& password,
                      int& plataforma) override;

private:
    // While the dialog is open its registration may fail and ask again; that
    // nested request is answered as a cancel, so the dialog stays the only one.
    bool m_abierto = false;
};

FrmAccesoAsker& frmAccesoAsker();

} // namespace db
