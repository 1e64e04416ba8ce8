/*
 * Opens the database backend that a connection string names, through a replaceable opener. The
 * default opener parses the string and trims its Provider. An empty or SQLOLEDB provider goes to a
 * SQLite folder or to ODBC, depending on the server mapping. Jet providers go to a SQLite file,
 * Oracle providers go to ODBC, and any other provider throws ProviderFailure.
 */
#include "platform/ado/Backend.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/ServerMapping.h"
#include "platform/ado/odbc/OdbcBackend.h"
#include "platform/ado/sqlite/SqliteBackend.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"

namespace ado {

namespace {

BackendOpener& currentOpener()
{
    // Initialised once on first use; setBackendOpener replaces this same object, so every later
    // openBackend sees the change.
    static BackendOpener opener = openDefaultBackend;
    return opener;
}

// A backend without statements of its own runs the text each time.
class TextStatement : public Backend::Prepared {
public:
    TextStatement(Backend& backend, const QString& sql) : m_backend(backend), m_sql(sql) {}
    long run(const QVariantList& params, int timeoutSeconds) override
    {
        // Each run executes the whole text again and keeps only the affected-row count; any rows
        // returned are dropped.
        return m_backend.execute(m_sql, params, timeoutSeconds).recordsAffected;
    }

private:
    Backend& m_backend;
    QString m_sql;
};

bool isSqlServer(const QString& provider)
{
    // An empty provider counts as SQL Server, so a connection string without Provider takes the
    // SQL Server path.
    return provider.isEmpty() || provider.compare(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) == 0
        || provider.compare(QLatin1String("SQLOLEDB.1"), Qt::CaseInsensitive) == 0;
}

bool isJet(const QString& provider)
{
    return provider.compare(QLatin1String("Microsoft.Jet.OLEDB.4.0"), Qt::CaseInsensitive) == 0
        || provider.compare(QLatin1String("Microsoft.Jet.OLEDB.3.51"), Qt::CaseInsensitive) == 0;
}

// A server that avrelon.ini [Servidores] maps to "sqlite:FOLDER" is a folder
// of database files (a relative FOLDER is read against the program folder);
// every other server is reached through ODBC.
std::unique_ptr<Backend> openSqlServer(const ConnectionString& cs, const QString& provider,
                                       const ConnectionRequest& request)
{
    const QString mapping = serverMapping(serverName(cs.items()));
    const QString prefix = QStringLiteral("sqlite:");
    // Any other mapping, empty included, hands the untouched request to ODBC.
    if (!mapping.startsWith(prefix, Qt::CaseInsensitive))
        return openOdbcBackend(request);
    // A mapping of "sqlite: data " leaves "data", which is then resolved in the program folder.
    const QString folder = win::inProgramFolder(mapping.mid(prefix.size()).trimmed());
    const QString database = cs.value({"Database", "Initial Catalog"}).trimmed();
    // With no provider given, the backend is still told "SQLOLEDB" as its provider name.
    return sqlite::SqliteBackend::openInFolder(folder, database, provider.isEmpty() ? QStringLiteral("SQLOLEDB") : provider);
}

} // namespace

ProviderFailure::ProviderFailure(long number, QList<Error> errors)
    : m_number(number), m_errors(std::move(errors)),
      m_what(m_errors.isEmpty() ? QByteArray("provider failure") : m_errors.first().Description.toUtf8())
{
}

std::unique_ptr<Backend::Prepared> Backend::prepare(const QString& sql)
{
    return std::make_unique<TextStatement>(*this, sql);
}

std::unique_ptr<Backend> openBackend(const ConnectionRequest& request)
{
    return currentOpener()(request);
}

BackendOpener setBackendOpener(BackendOpener opener)
{
    // The current opener is moved out first so the caller gets it back and can restore it later.
    BackendOpener previous = std::move(currentOpener());
    // An empty function falls back to openDefaultBackend, so openBackend always has something to
    // call.
    currentOpener() = opener ? std::move(opener) : BackendOpener(openDefaultBackend);
    return previous;
}

std::unique_ptr<Backend> openDefaultBackend(const ConnectionRequest& request)
{
    const ConnectionString cs = ConnectionString::parse(request.connectionString);
    const QString provider = cs.value(QStringLiteral("Provider")).trimmed();
    if (isSqlServer(provider))
        return openSqlServer(cs, provider, request);
    if (isJet(provider))
        return sqlite::SqliteBackend::openFile(win::inProgramFolder(cs.value({"Data Source"}).trimmed()), provider);
    if (isOracleProvider(provider))
        return openOdbcBackend(request);
    // The provider's name is appended in parentheses only when one was given.
    const QString text = provider.isEmpty() ? QStringLiteral("Provider cannot be found. It may not be properly installed.")
                                            : QStringLiteral("Provider cannot be found. It may not be properly installed. (%1)").arg(provider);
    throw ProviderFailure(vb::errnum::ProviderNotFound,
                          {Error{vb::errnum::ProviderNotFound, text, QStringLiteral("ADODB.Connection"), {}, 0}});
}

} // namespace ado
