/*
 * Implements the Backend interface over one ODBC connection: the constructor sets ODBC 3
 * behaviour, connects, asks the driver for its name, catalog support and search escape, then reads
 * a session id. Each execute or catalog call makes its own OdbcStatement on the shared connection
 * handle, while a StatementWatch built from the sockets the connect opened follows running
 * statements and transaction ends. Transactions turn autocommit off when they begin, and turn it
 * back on at commit, rollback or destruction, with m_inTransaction recording which state holds.
 * Schema calls reshape the driver's catalog rows into classic-layout rowsets through schemaRowset.
 */
#include "platform/ado/odbc/OdbcBackend.h"

#include "platform/ado/NulInStatement.h"
#include "platform/ado/odbc/OdbcConnectionString.h"
#include "platform/ado/odbc/OdbcDiagnostics.h"
#include "platform/ado/odbc/OdbcHandle.h"
#include "platform/ado/odbc/OdbcStatement.h"
#include "platform/ado/odbc/OdbcTypes.h"
#include "platform/ado/odbc/StatementWatch.h"
#include "platform/vb/VbError.h"

#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

namespace ado {

namespace odbc {

namespace {

QString infoText(SQLHANDLE dbc, SQLUSMALLINT item)
{
    char buffer[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, item, buffer, sizeof buffer, &length)))
        return {};
    // The driver reports the full length even when it truncated the answer, so clamping to 255
    // keeps the read inside the buffer; a negative length gives an empty text.
    return QString::fromUtf8(buffer, qBound<int>(0, length, int(sizeof buffer) - 1));
}

// Points into the array's own bytes, so the array must outlive every ODBC call given the pointer;
// each caller keeps it as a named local.
SQLCHAR* text(QByteArray& bytes)
{
    return reinterpret_cast<SQLCHAR*>(bytes.data());
}

// With no type given, a column is adVarWChar with a defined size of 128.
ColumnInfo schemaColumn(const char* name, DataTypeEnum type = adVarWChar, long size = 128)
{
    ColumnInfo info;
    info.name = QLatin1String(name);
    info.type = type;
    info.definedSize = size;
    return info;
}

// A classic schema rowset made of the driver's catalog rows. The driver
// takes the names asked for as patterns; the rowset holds only the rows
// whose TABLE_NAME (driver column 2), then COLUMN_NAME (3), are those names,
// letter case ignored (an empty name asks for any). Rows shorter than
// `driverColumns` are left out.
ResultSet schemaRowset(const ResultSet& found, QVector<ColumnInfo> columns, int driverColumns,
                       const QStringList& names, const std::function<Row(const Row&)>& makeRow)
{
    // names[i] is compared with driver column 2 + i, so the first name checks TABLE_NAME and the
    // second COLUMN_NAME; with {"T", ""} only the table is checked.
    const auto named = [&names](const Row& row) {
        for (int i = 0; i < names.size(); ++i) {
            if (!names[i].isEmpty() && row.at(2 + i).toString().compare(names[i], Qt::CaseInsensitive) != 0)
                return false;
        }
        return true;
    };
    ResultSet result;
    result.hasRows = true;
    result.columns = std::move(columns);
    result.rows = ResultRows(int(result.columns.size()));
    for (const Row& row : found.rows) {
        // The length check comes first so that named and makeRow never read past a short row:
        // schemaColumns reads index 16 and so passes 17.
        if (row.size() >= driverColumns && named(row))
            result.rows.append(makeRow(row));
    }
    return result;
}

} // namespace

// A connection through the ODBC driver manager.
class OdbcBackend final : public Backend {
public:
    OdbcBackend(const OdbcTarget& target, int loginTimeoutSeconds);
    ~OdbcBackend() override;

    ResultSet execute(const QString& sql, const QVariantList& params, int timeoutSeconds) override;
    void beginTransaction(int timeoutSeconds) override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    void setIsolationLevel(long level) override;
    QString currentCatalog() const override;
    void setCurrentCatalog(const QString& name) override;
    ResultSet schemaTables(const QString& tableName) override;
    ResultSet schemaColumns(const QString& tableName, const QString& columnName) override;
    QStringList primaryKey(const QString& table) override;
    bool linkDead() const override;
    QVariant sessionId() const override { return m_session; }
    bool awaitSessionEnd(const QVariant& id, int timeoutSeconds) override;
    QString providerName() const override { return m_source; }

private:
    void connect(const QString& connectionString, int loginTimeoutSeconds);
    void readSession(int timeoutSeconds);
    void endTransaction(SQLSMALLINT completion);
    void check(SQLRETURN rc, const char* what) const;
    QByteArray pattern(const QString& name) const;

    // The connection handle is allocated from this environment; members are destroyed in reverse
    // order, so m_dbc is released before m_env.
    OdbcHandle m_env;
    OdbcHandle m_dbc;
    // Set by connect on success; a failed connect throws out of the constructor, so every
    // constructed backend has a watch.
    std::unique_ptr<StatementWatch> m_watch;
    // Decided from the driver name only after connecting, so it is still Other while connect reads
    // its diagnostics.
    DriverKind m_driver = DriverKind::Other;
    QString m_source;
    QString m_database;
    // False only when the driver answers exactly N to SQL_CATALOG_NAME; the current database is
    // then m_database.
    bool m_hasCatalogs = true;
    // True from beginTransaction until that transaction ends; while it is set, the destructor
    // rolls back.
    bool m_inTransaction = false;
    // The command time-out of the last statement, which bounds the end of
    // its transaction too.
    int m_lastTimeout = 30;
    // The driver's search-pattern escape, empty when the driver gives none; pattern() then escapes
    // nothing.
    QString m_escape;
    // This link's session on a server that lists its sessions, and the
    // query counting the sessions of a given id.
    QVariant m_session;
    QString m_sessionCount;
};

OdbcBackend::OdbcBackend(const OdbcTarget& target, int loginTimeoutSeconds)
    : m_env(SQL_HANDLE_ENV, SQL_NULL_HANDLE), m_source(target.providerName), m_database(target.database)
{
    // Must come before the connection handle is allocated, since an ODBC 3 driver manager needs
    // the version set on the environment first.
    SQLSetEnvAttr(m_env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    m_dbc = OdbcHandle(SQL_HANDLE_DBC, m_env.get());
    connect(target.connectionString, loginTimeoutSeconds);

    const QString driver = infoText(m_dbc.get(), SQL_DRIVER_NAME);
    // Matched by substring with case ignored; a name containing neither text leaves the kind as
    // Other.
    if (driver.contains(QLatin1String("sqlite"), Qt::CaseInsensitive))
        m_driver = DriverKind::Sqlite;
    else if (driver.contains(QLatin1String("tds"), Qt::CaseInsensitive))
        m_driver = DriverKind::SqlServer;
    // A failed request gives an empty text, which keeps catalogs on.
    m_hasCatalogs = infoText(m_dbc.get(), SQL_CATALOG_NAME) != QLatin1String("N");
    m_escape = infoText(m_dbc.get(), SQL_SEARCH_PATTERN_ESCAPE);
    // Runs a query through execute, so m_watch and m_driver must already be set.
    readSession(loginTimeoutSeconds);
}

OdbcBackend::~OdbcBackend()
{
    // Nothing left half done is committed by the disconnect.
    if (m_inTransaction) {
        // The return codes of the rollback and of restoring autocommit are not checked here.
        SQLEndTran(SQL_HANDLE_DBC, m_dbc.get(), SQL_ROLLBACK);
        SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }
}

// Every failure to connect is a link failure to the caller (E_FAIL), which is
// what decides a reconnection.
void OdbcBackend::connect(const QString& connectionString, int loginTimeoutSeconds)
{
    // A time-out of zero or less leaves the driver's own login time-out in place.
    if (loginTimeoutSeconds > 0)
        SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(SQLULEN(loginTimeoutSeconds)), 0);
    QByteArray utf8 = connectionString.toUtf8();
    // The sockets open after the connect, minus those open before it, are the ones this link
    // opened; std::ranges::set_difference needs both lists sorted.
    const std::vector<int> before = StatementWatch::openSockets();
    const SQLRETURN rc = SQLDriverConnect(m_dbc.get(), nullptr, text(utf8), SQLSMALLINT(utf8.size()),
                                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(rc)) {
        m_dbc.markConnected();
        std::vector<int> link;
        std::ranges::set_difference(StatementWatch::openSockets(), before, std::back_inserter(link));
        m_watch = std::make_unique<StatementWatch>(std::move(link));
        return;
    }
    // The diagnostics are thrown as a ProviderFailure, caught here only to renumber every error as
    // E_FAIL and throw them again.
    try {
        throwDiagnostics(SQL_HANDLE_DBC, m_dbc.get(), m_driver, m_source,
                         QStringLiteral("The ODBC driver could not connect."));
    } catch (const ProviderFailure& failure) {
        QList<Error> errors = failure.errors();
        for (Error& error : errors)
            error.Number = vb::errnum::E_FAIL;
        throwErrors(errors);
    }
}

void OdbcBackend::check(SQLRETURN rc, const char* what) const
{
    if (!SQL_SUCCEEDED(rc))
        throwDiagnostics(SQL_HANDLE_DBC, m_dbc.get(), m_driver, m_source,
                         QStringLiteral("The ODBC driver failed to %1.").arg(QLatin1String(what)));
}

ResultSet OdbcBackend::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    refuseNulInStatement(sql, m_source);
    // A fresh statement for each call, so its handle and bound parameters last only for this
    // execute.
    OdbcStatement statement(m_dbc.get(), m_driver, m_source);
    statement.setTimeout(timeoutSeconds);
    statement.bind(params);
    // Kept for endTransaction, which bounds a commit or rollback by this same time-out.
    m_lastTimeout = timeoutSeconds;
    // running lives until this function returns or throws, so it covers both the execute and the
    // rethrow.
    const StatementWatch::Running running = m_watch->watch(statement.handle(), timeoutSeconds);
    try {
        return statement.execute(sql);
    } catch (const ProviderFailure&) {
        // A failure that comes after the watch cut the link is reported as a time-out with state
        // HYT00; any other failure is rethrown unchanged.
        if (m_watch->linkCut())
            throwErrors({Error{vb::errnum::DB_E_TIMEOUT,
                               QStringLiteral("Query timeout expired: the server did not answer within the command "
                                              "time-out, and the link to it was closed."),
                               m_source, QStringLiteral("HYT00"), 0}});
        throw;
    }
}

// A session the server ended can fail a statement with a message whose state
// says nothing of the link; the driver still knows the link is gone.
bool OdbcBackend::linkDead() const
{
    if (m_watch && m_watch->linkCut())
        return true;
    // Starts as false, so a driver that cannot answer the attribute leaves the link counted as
    // alive.
    SQLUINTEGER dead = SQL_CD_FALSE;
    return SQL_SUCCEEDED(SQLGetConnectAttr(m_dbc.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr))
        && dead == SQL_CD_TRUE;
}

// PostgreSQL and SQL Server list their sessions; a server of another kind,
// or one that does not tell this link's id, leaves nothing to wait for.
void OdbcBackend::readSession(int timeoutSeconds)
{
    QString own;
    // PostgreSQL is known by the DBMS name, and SQL Server by the driver kind found earlier.
    if (infoText(m_dbc.get(), SQL_DBMS_NAME).contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)) {
        own = QStringLiteral("SELECT pg_backend_pid()");
        // The CAST makes the bound id compare as an integer with pid.
        m_sessionCount = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(? AS INTEGER)");
    } else if (m_driver == DriverKind::SqlServer) {
        own = QStringLiteral("SELECT @@SPID");
        m_sessionCount = QStringLiteral("SELECT COUNT(*) FROM sys.dm_exec_sessions WHERE session_id = ?");
    } else {
        return;
    }
    // A failed query leaves m_session null, which awaitSessionEnd takes as nothing to wait for.
    try {
        const ResultSet found = execute(own, {}, timeoutSeconds);
        if (found.rows.hasRow(0))
            m_session = found.rows.value(0, 0);
    } catch (const ProviderFailure&) {
        // Not told: nothing to wait for later.
    }
}

// Polls the server's list of sessions. A SQL Server login that may not see
// other sessions sees none: its locking read is what waits there.
bool OdbcBackend::awaitSessionEnd(const QVariant& id, int timeoutSeconds)
{
    // A null id, or a server with no count query, returns true at once.
    if (id.isNull() || m_sessionCount.isEmpty())
        return true;
    // A time-out of zero or less never expires, and the loop runs until the session is gone; with
    // 5 seconds it polls roughly every 20 ms plus query time, then returns false.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        // Each poll passes timeoutSeconds as its own query time-out, so a single slow poll may run
        // past limit before the check below.
        const ResultSet found = execute(m_sessionCount, {id}, timeoutSeconds);
        // No row, or a count of zero, means the session has ended.
        if (!found.rows.hasRow(0) || found.rows.value(0, 0).toLongLong() == 0)
            return true;
        if (timeoutSeconds > 0 && std::chrono::steady_clock::now() >= limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// In ODBC manual-commit mode the next statement opens the transaction implicitly; the time-out
// argument is not used here.
void OdbcBackend::beginTransaction(int /*timeoutSeconds*/)
{
    // check throws on failure, so m_inTransaction is set only once autocommit is actually off.
    check(SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_AUTOCOMMIT,
                            reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
          "begin a transaction");
    m_inTransaction = true;
}

void OdbcBackend::commitTransaction()
{
    endTransaction(SQL_COMMIT);
}

void OdbcBackend::rollbackTransaction()
{
    endTransaction(SQL_ROLLBACK);
}

// Autocommit comes back even when the server refused the end, so that the
// connection does not stay in a transaction nobody knows of.
void OdbcBackend::endTransaction(SQLSMALLINT completion)
{
    SQLRETURN rc = SQL_ERROR;
    {
        // The watch covers the end with no statement handle, bounded by the last statement's
        // time-out.
        const StatementWatch::Running running = m_watch->watch(nullptr, m_lastTimeout);
        rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc.get(), completion);
    }
    QList<Error> errors;
    if (!SQL_SUCCEEDED(rc)) {
        // The failure is caught only to hold its errors until autocommit is restored; they are
        // thrown after that.
        try {
            check(rc, completion == SQL_COMMIT ? "commit" : "roll back");
        } catch (const ProviderFailure& failure) {
            errors = failure.errors();
        }
    }
    m_inTransaction = false;
    SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    if (!errors.isEmpty())
        throwErrors(errors);
}

// Browse and cursor stability share their values with read uncommitted and read committed, so they
// map to the same ODBC levels.
void OdbcBackend::setIsolationLevel(long level)
{
    SQLULEN value = 0;
    switch (level) {
    case adXactReadUncommitted: value = SQL_TXN_READ_UNCOMMITTED; break;
    case adXactReadCommitted: value = SQL_TXN_READ_COMMITTED; break;
    case adXactRepeatableRead: value = SQL_TXN_REPEATABLE_READ; break;
    case adXactSerializable: value = SQL_TXN_SERIALIZABLE; break;
    default: return;   // unspecified: the server's own level stays
    }
    check(SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(value), 0),
          "set the isolation level");
}

QString OdbcBackend::currentCatalog() const
{
    // Without catalogs, the name given at open is returned and the driver is not asked.
    if (!m_hasCatalogs)
        return m_database;
    char buffer[512] = {};
    SQLINTEGER length = 0;
    check(SQLGetConnectAttr(m_dbc.get(), SQL_ATTR_CURRENT_CATALOG, buffer, sizeof buffer, &length),
          "read the current database");
    // As in infoText, the reported length is clamped to the 511 bytes that fit.
    return QString::fromUtf8(buffer, qBound<int>(0, length, int(sizeof buffer) - 1));
}

// A data source without catalogs (one file per database) holds only the
// database it was opened on.
void OdbcBackend::setCurrentCatalog(const QString& name)
{
    // Asking again for the open database, case ignored, does nothing; any other name throws
    // DB_E_ERRORSINCOMMAND with state HY000.
    if (!m_hasCatalogs) {
        if (name.compare(m_database, Qt::CaseInsensitive) == 0)
            return;
        throwErrors({Error{vb::errnum::DB_E_ERRORSINCOMMAND,
                           QStringLiteral("This data source holds only database \"%1\"; it cannot "
                                          "change to \"%2\".").arg(m_database, name),
                           m_source, QStringLiteral("HY000"), 0}});
    }
    QByteArray utf8 = name.toUtf8();
    check(SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_CURRENT_CATALOG, text(utf8), SQLINTEGER(utf8.size())),
          "change the current database");
}

// Catalog arguments are patterns: "_" in TA_USUARIOS must not match any letter.
QByteArray OdbcBackend::pattern(const QString& name) const
{
    QString escaped;
    for (const QChar c : name) {
        if (!m_escape.isEmpty() && (c == QLatin1Char('_') || c == QLatin1Char('%') || m_escape == c))
            escaped += m_escape;
        escaped += c;
    }
    return escaped.toUtf8();
}

ResultSet OdbcBackend::schemaTables(const QString& tableName)
{
    OdbcStatement statement(m_dbc.get(), m_driver, m_source);
    QByteArray table = pattern(tableName);
    // An empty name passes a null pointer, which ODBC takes as any table; the escaped bytes go to
    // the driver, while schemaRowset compares against the unescaped name.
    const SQLRETURN rc = SQLTables(statement.handle(), nullptr, 0, nullptr, 0,
                                   tableName.isEmpty() ? nullptr : text(table),
                                   tableName.isEmpty() ? 0 : SQLSMALLINT(table.size()), nullptr, 0);
    // The driver's first four columns carry over unchanged, so each row needs at least 4 columns.
    return schemaRowset(statement.catalogResult(rc),
                        {schemaColumn("TABLE_CATALOG"), schemaColumn("TABLE_SCHEMA"), schemaColumn("TABLE_NAME"),
                         schemaColumn("TABLE_TYPE")},
                        4, {tableName}, [](const Row& row) { return Row{row.at(0), row.at(1), row.at(2), row.at(3)}; });
}

ResultSet OdbcBackend::schemaColumns(const QString& tableName, const QString& columnName)
{
    OdbcStatement statement(m_dbc.get(), m_driver, m_source);
    QByteArray table = pattern(tableName);
    QByteArray column = pattern(columnName);
    const SQLRETURN rc = SQLColumns(statement.handle(), nullptr, 0, nullptr, 0,
                                    tableName.isEmpty() ? nullptr : text(table),
                                    tableName.isEmpty() ? 0 : SQLSMALLINT(table.size()),
                                    columnName.isEmpty() ? nullptr : text(column),
                                    columnName.isEmpty() ? 0 : SQLSMALLINT(column.size()));
    // ODBC layout: 2 TABLE_NAME, 3 COLUMN_NAME, 4 DATA_TYPE, 5 TYPE_NAME,
    // 6 COLUMN_SIZE, 10 NULLABLE, 16 ORDINAL_POSITION.
    return schemaRowset(statement.catalogResult(rc),
                        {schemaColumn("TABLE_CATALOG"), schemaColumn("TABLE_SCHEMA"), schemaColumn("TABLE_NAME"),
                         schemaColumn("COLUMN_NAME"), schemaColumn("ORDINAL_POSITION", adInteger, 4),
                         schemaColumn("IS_NULLABLE", adBoolean, 2), schemaColumn("DATA_TYPE", adSmallInt, 2),
                         schemaColumn("CHARACTER_MAXIMUM_LENGTH", adInteger, 4)},
                        17, {tableName, columnName}, [](const Row& row) {
                            // adoType maps the ODBC DATA_TYPE and TYPE_NAME to a classic type.
                            // NULLABLE counts as nullable unless it is SQL_NO_NULLS, so an unknown
                            // answer counts as nullable, and COLUMN_SIZE fills the length only for
                            // text types.
                            const DataTypeEnum type = adoType(SQLSMALLINT(row.at(4).toInt()), row.at(5).toString());
                            return Row{row.at(0), row.at(1), row.at(2), row.at(3), row.at(16).toInt(),
                                       row.at(10).toInt() != SQL_NO_NULLS, int(type),
                                       isTextType(type) ? QVariant(row.at(6).toInt()) : QVariant()};
                        });
}

QStringList OdbcBackend::primaryKey(const QString& table)
{
    OdbcStatement statement(m_dbc.get(), m_driver, m_source);
    // Passed as is, not through pattern(), because SQLPrimaryKeys takes a plain table name rather
    // than a pattern.
    QByteArray name = table.toUtf8();
    const SQLRETURN rc = SQLPrimaryKeys(statement.handle(), nullptr, 0, nullptr, 0, text(name),
                                        SQLSMALLINT(name.size()));
    const ResultSet found = statement.catalogResult(rc);
    // 3 COLUMN_NAME, 4 KEY_SEQ
    QVector<Row> keys;
    for (const Row& row : found.rows)
        keys.append(row);
    // Sorting by KEY_SEQ puts the columns in key order, whatever order the driver returns them in.
    std::sort(keys.begin(), keys.end(),
              [](const Row& a, const Row& b) { return a.value(4).toInt() < b.value(4).toInt(); });
    QStringList columns;
    for (const Row& row : keys)
        columns.append(row.value(3).toString());
    return columns;
}

} // namespace odbc

// The request's time-out serves as the login time-out of the new connection.
std::unique_ptr<ado::Backend> openOdbcBackend(const ado::ConnectionRequest& request)
{
    return std::make_unique<odbc::OdbcBackend>(odbc::odbcTarget(request), request.timeoutSeconds);
}

} // namespace ado
