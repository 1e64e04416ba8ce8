/*
 * Gives each test a database of its own on the running PostgreSQL cluster, reached through a
 * temporary program folder whose avrelon.ini maps server names to the cluster's socket through the
 * ODBC driver. The constructor writes that file, points the program folder at it and creates the
 * database over an administrator connection; the destructor drops the database and restores the
 * previous folder. That administrator connection lives as long as the object and is the one that
 * ends sessions from outside in endSession, awaitSessionGone and endEverySession.
 */
#include "PostgresServer.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/win/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace pgtest {

namespace {

const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so");

} // namespace

// The socket folder of the running cluster, written by scripts/pg-cluster.sh.
QString PostgresServer::socketFolder()
{
    const QString stateFile = qEnvironmentVariable("AVRELON_PG_STATE");
    QFile file(stateFile);
    // A missing variable or unreadable file records a non-fatal failure and yields an empty
    // folder, so the mapping written from it cannot reach the cluster.
    if (stateFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "No PostgreSQL cluster: these tests run under the CTest fixture \"postgres\" "
                         "(ctest starts it with scripts/pg-cluster.sh)";
        return {};
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

namespace {

QString uniqueDatabaseName()
{
    static std::atomic<int> counter{0};
    // The process id keeps names apart across parallel test processes, the counter across objects
    // in one process: pid 4120, second object, gives prueba_4120_2, which needs no quoting in
    // CREATE DATABASE.
    return QStringLiteral("prueba_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

QString connectionStringFor(const QString& database)
{
    // Server is a name looked up in avrelon.ini, not a host.
    return QStringLiteral("Provider=SQLOLEDB;Server=%1;Database=%2;")
        .arg(QLatin1String(PostgresServer::serverName), database);
}

} // namespace

PostgresServer::PostgresServer()
    : m_previousFolder(win::programFolder()), m_database(uniqueDatabaseName())
{
    QFile ini(m_folder.filePath(QStringLiteral("avrelon.ini")));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    // The file is written fresh with only the section header; mapServer appends under it, so this
    // must come before any mapping.
    ini.write("[Servidores]\r\n");
    ini.close();
    mapServer(QLatin1String(serverName), socketFolder());
    win::setProgramFolder(m_folder.path());

    m_admin = std::make_unique<ado::Connection>();
    // The administrator sits on the postgres database: the test database does not exist yet, and a
    // session on it would stand in the way of its drop.
    m_admin->Open(connectionStringFor(QStringLiteral("postgres")), QLatin1String(user), QString());
    m_admin->Execute(QStringLiteral("CREATE DATABASE %1").arg(m_database));
}

PostgresServer::~PostgresServer()
{
    try {
        // FORCE ends any session still on the database; a failure is reported rather than thrown
        // out of the destructor.
        m_admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
    } catch (...) {
        ADD_FAILURE() << "could not drop the test database " << m_database.toStdString();
    }
    m_admin.reset();
    win::setProgramFolder(m_previousFolder);
}

void PostgresServer::mapServer(const QString& name, const QString& folder)
{
    QFile ini(m_folder.filePath(QStringLiteral("avrelon.ini")));
    EXPECT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("%1=odbc:DRIVER=%2;Servername=%3;Port=5432;Database={db};\r\n")
                  .arg(name, driver, folder)
                  .toUtf8());
}

QString PostgresServer::connectionString() const
{
    return connectionStringFor(m_database);
}

void PostgresServer::openProgram(db::DB_Dll& db, const QString& server) const
{
    db.gServidor = server;
    db.gDBName = m_database;
    db.gUsuario = QLatin1String(user);
    db.gUserPassWord = QStringLiteral("sin uso");
    db.OpenServerADODB(false, ado::adUseClient, QString(), false, false);
}

std::unique_ptr<ado::Connection> PostgresServer::connect() const
{
    auto connection = std::make_unique<ado::Connection>();
    connection->setCursorLocation(ado::adUseClient);
    connection->Open(connectionString(), QLatin1String(user), QString());
    return connection;
}

long PostgresServer::backendPid(ado::Connection& connection)
{
    return connection.Execute(QStringLiteral("SELECT pg_backend_pid() AS pid")).value(QStringLiteral("pid")).toLongLong();
}

void PostgresServer::endSession(long pid)
{
    // The id goes as a parameter cast to INTEGER, the type the server function takes.
    const ado::Recordset rs = m_admin->Execute(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER)) AS ended"), {qlonglong(pid)});
    ASSERT_TRUE(rs.value(QStringLiteral("ended")).toBool()) << "session " << pid << " was not ended";
}

bool PostgresServer::awaitSessionGone(long pid)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 20 ms until the session no longer appears, for at most 20 seconds.
    while (m_admin->Execute(QStringLiteral("SELECT COUNT(*) AS n FROM pg_stat_activity WHERE pid = CAST(? AS INTEGER)"),
                            {qlonglong(pid)})
               .value(QStringLiteral("n"))
               .toLongLong()
           > 0) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void PostgresServer::endEverySession()
{
    // The administrator's own session is on another database, so it is neither counted nor ended;
    // the 30000 ms argument makes each terminate wait for its session to end.
    const ado::Recordset rs = m_admin->Execute(
        QStringLiteral("SELECT COUNT(*) AS sessions, COUNT(*) FILTER (WHERE pg_terminate_backend(pid, 30000)) AS ended "
                       "FROM pg_stat_activity WHERE datname = ?"),
        {m_database});
    const long sessions = rs.value(QStringLiteral("sessions")).toLongLong();
    // No session on the database fails the test.
    ASSERT_GT(sessions, 0) << "no session on " << m_database.toStdString();
    ASSERT_EQ(rs.value(QStringLiteral("ended")).toLongLong(), sessions) << "a session outlived its end";
}

} // namespace pgtest
