#pragma once

#include <QString>

namespace db {

class DB_Dll;

// The connection dialog as OpenServerADODB sees it: shown with the four
// connection texts, which it hands back changed when the user accepts.
class ConnectionAsker {
public:
    enum Plataforma { SqlServer = 0, Oracle = 1 };

    virtual ~ConnectionAsker() = default;

    // `caller` is the object whose connection is asked for (the dialog tests a
    // login through the main object). Returns true when the user accepted;
    // `plataforma` starts at SqlServer and receives the choice.
    virtual bool PideConexion(DB_Dll& caller, QString& dbName, QString& servidor,
                              QString& usuario, QString& password, int& plataforma) = 0;
    // Hides the dialog before a connection error is shown again.
    virtual void Oculta() {}
};

// The dialog in force; nullptr (the default) behaves as a cancel.
ConnectionAsker* connectionAsker();
// Installs `asker` (not owned) and returns the previous one.
ConnectionAsker* setConnectionAsker(ConnectionAsker* asker);

} // namespace db
