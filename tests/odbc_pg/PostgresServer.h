#pragma once

#include "platform/ado/Connection.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace db {
class DB_Dll;
}

namespace pgtest {

// A database of its own on the throw-away PostgreSQL cluster that the
// "postgres" test fixture started, reached through the ODBC driver by a
// [Servidores] mapping in a temporary program folder, as a site reaches its
// server. The database is dropped again when the object goes.
class PostgresServer {
public:
    static constexpr const char* serverName = "PGSITE";
    static constexpr const char* user = "avrelon";

    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    QString database() const { return m_database; }
    // The folder of the cluster's Unix socket.
    static QString socketFolder();
    // Maps one more server name of the settings file to the socket in
    // `folder` (a proxy in front of the cluster).
    void mapServer(const QString& name, const QString& folder);
    // The connection string the suite's database class builds for a server.
    QString connectionString() const;
    // Opens the suite's database class on the test's database, as the
    // program does, through the server name `server` maps.
    void openProgram(db::DB_Dll& db, const QString& server = QLatin1String(serverName)) const;
    // A new connection of its own to the test's database.
    std::unique_ptr<ado::Connection> connect() const;
    // The server process behind a connection, and ending it from outside:
    // what a site sees as a lost connection.
    static long backendPid(ado::Connection& connection);
    void endSession(long pid);
    // Waits a bounded time for the server process `pid` to end; false when
    // it outlived the wait.
    bool awaitSessionGone(long pid);
    // Ends every session on the test's database, as a restart of the server
    // does, and waits until they are gone.
    void endEverySession();

private:
    QTemporaryDir m_folder;
    QString m_previousFolder;
    QString m_database;
    std::unique_ptr<ado::Connection> m_admin;
};

} // namespace pgtest
