#pragma once

#include "platform/ado/Errors.h"
#include "platform/ado/ResultRows.h"
#include "platform/ado/Types.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace ado {

// What a backend reports of one column of a result.
struct ColumnInfo {
    QString name;
    DataTypeEnum type = adVarChar;
    long definedSize = 0;      // characters for text, bytes otherwise
    QString baseTable;         // empty when the column is computed
    QString baseColumn;

    bool operator==(const ColumnInfo&) const = default;
};

// One statement's outcome: the first result set it returned (all rows fetched)
// and the number of rows it changed (-1 when it changed none / not known).
// A batch that returned several result sets keeps the later ones, in order,
// in the first one's laterResults (for Recordset::NextRecordset).
struct ResultSet {
    bool hasRows = false;      // the statement returned a result set (maybe empty)
    QVector<ColumnInfo> columns;
    ResultRows rows;           // as many columns as `columns`
    long recordsAffected = -1;
    std::vector<ResultSet> laterResults;
};

// Thrown by a backend when the server refuses a statement or the link fails:
// every message the driver gave, first one first. `number` is the HRESULT-style
// number the caller sees in VbError (E_FAIL for a lost link, DB_E_* otherwise).
class ProviderFailure : public std::exception {
public:
    ProviderFailure(long number, QList<Error> errors);
    long number() const { return m_number; }
    const QList<Error>& errors() const { return m_errors; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    long m_number;
    QList<Error> m_errors;
    QByteArray m_what;
};

// A database engine behind a Connection. Text arrives already translated into
// the engine's dialect by the backend itself; parameters are bound in order to
// the "?" markers of the text.
class Backend {
public:
    // One statement read once and run many times, each time with new values
    // bound to its "?" markers: no text to translate and parse per run.
    class Prepared {
    public:
        virtual ~Prepared() = default;
        // The rows changed, -1 for a statement that changes none.
        virtual long run(const QVariantList& params, int timeoutSeconds) = 0;
    };

    virtual ~Backend() = default;

    virtual ResultSet execute(const QString& sql, const QVariantList& params, int timeoutSeconds) = 0;
    // One statement that returns no rows (refused texts throw as execute
    // does). By default each run is an execute of the text.
    virtual std::unique_ptr<Prepared> prepare(const QString& sql);

    // Waits for another connection's lock up to the command time-out where
    // the provider takes one as the transaction begins.
    virtual void beginTransaction(int timeoutSeconds) = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;
    // False once the provider has ended an open transaction by itself (SQLite
    // rolls one back on a full disk or an interrupted write). A provider that
    // cannot tell answers true.
    virtual bool transactionOpen() const { return true; }
    // True when the provider knows its link is gone, whatever the message of
    // the failure that found it said. A provider that cannot tell answers false.
    virtual bool linkDead() const { return false; }
    // The server's id of this link's session, read as the link opened; null
    // where the server has no sessions to list (SQLite) or did not tell.
    virtual QVariant sessionId() const { return {}; }
    // Waits until the server no longer runs the session `id` (another link's,
    // a transaction it was ending ended with it), up to `timeoutSeconds` (0:
    // no bound). True once it ended, or with nothing to wait for; false when
    // the wait ran out. Asked outside a transaction.
    virtual bool awaitSessionEnd(const QVariant& /*id*/, int /*timeoutSeconds*/) { return true; }

    virtual void setIsolationLevel(long level) = 0;
    virtual QString currentCatalog() const = 0;
    virtual void setCurrentCatalog(const QString& name) = 0;

    // Schema rowsets in the classic column layout:
    // tables: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE ("TABLE"/"VIEW")
    // columns: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION,
    //          IS_NULLABLE, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH
    virtual ResultSet schemaTables(const QString& tableName) = 0;
    virtual ResultSet schemaColumns(const QString& tableName, const QString& columnName) = 0;

    // Key columns of a table, for updates through a recordset; empty when the
    // table has no primary key.
    virtual QStringList primaryKey(const QString& table) = 0;

    // The provider name shown as Error.Source.
    virtual QString providerName() const = 0;
};

// Parsed connection request handed to the opener.
struct ConnectionRequest {
    QString connectionString;
    QString user;
    QString password;
    int timeoutSeconds = 15;
};

using BackendOpener = std::function<std::unique_ptr<Backend>(const ConnectionRequest&)>;

// Opens the backend a connection string names (throws ProviderFailure or
// vb::VbError). Tests replace the opener to record statements or inject
// faults: setBackendOpener returns the previous opener, which restores it when
// passed back; an empty function restores openDefaultBackend.
std::unique_ptr<Backend> openBackend(const ConnectionRequest& request);
BackendOpener setBackendOpener(BackendOpener opener);
std::unique_ptr<Backend> openDefaultBackend(const ConnectionRequest& request);

} // namespace ado
