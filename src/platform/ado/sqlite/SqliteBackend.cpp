#include "platform/ado/sqlite/SqliteBackend.h"

#include "platform/ado/NulInStatement.h"
#include "platform/ado/SqlTokenizer.h"
#include "platform/ado/sqlite/Deadline.h"
#include "platform/ado/sqlite/SqlServerDialect.h"
#include "platform/ado/sqlite/SqliteColumnType.h"
#include "platform/ado/sqlite/SqliteErrors.h"
#include "platform/ado/sqlite/SqliteFunctions.h"
#include "platform/ado/sqlite/SqliteStatement.h"
#include "platform/ado/sqlite/StreamedText.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <climits>

namespace ado::sqlite {

namespace en = vb::errnum;

namespace {

// Most texts, a script's always, hold no "?" at all: those are not read as
// SQL for it.
int markerCount(const QString& sql)
{
    if (!sql.contains(u'?'))
        return 0;
    int n = 0;
    sql::scan(sql, [&n](sql::TokenKind kind, qsizetype, qsizetype) { n += kind == sql::TokenKind::Parameter ? 1 : 0; });
    return n;
}

QString quoted(const QString& name)
{
    QString inner = name;
    inner.replace(u'"', QLatin1String("\"\""));
    return u'"' + inner + u'"';
}

ColumnInfo column(const char* name, DataTypeEnum type, long size)
{
    return ColumnInfo{QLatin1String(name), type, size, {}, {}};
}

bool nameMatches(const QString& filter, const QString& name)
{
    return filter.isEmpty() || filter.compare(name, Qt::CaseInsensitive) == 0;
}

// Dates come back as local QDateTime values. With TZ unset, glibc stats and
// re-reads /etc/localtime on every local-time conversion, which made reading
// a date column several times slower than the rest of a row; naming the same
// zone file in TZ lets it read the file once. Done once, on the UI thread,
// before any value is read.
void readTimeZoneOnce()
{
    static const bool done = [] {
        if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
            qputenv("TZ", ":/etc/localtime");
        return true;
    }();
    Q_UNUSED(done);
}

void checkParameterCount(int markers, int values, const QString& provider)
{
    if (markers != values) {
        throw providerFailure(en::DB_E_PARAMNOTOPTIONAL,
                              QStringLiteral("The statement has %1 parameter markers and %2 values were given.")
                                  .arg(markers).arg(values),
                              provider, QStringLiteral("07002"));
    }
}

bool onlyBlanks(const char* text)
{
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != ';')
            return false;
    return true;
}

// Left ready for the next run whatever this one does: a statement still
// active would hold the transaction's end back.
struct ResetAfterRun {
    SqliteStatement& statement;
    ~ResetAfterRun() { statement.reset(); }
};

// One statement of the database it was read on, run again and again.
class SqlitePrepared : public Backend::Prepared {
public:
    SqlitePrepared(const SqliteBackend& owner, StatementCache& kept, std::unique_ptr<SqliteStatement> statement)
        : m_owner(owner)
        , m_kept(kept)
        , m_db(owner.handle())
        , m_statement(std::move(statement))
        , m_changesSchema(m_statement->mayChangeSchema())
    {
    }

    long run(const QVariantList& params, int timeoutSeconds) override
    {
        if (m_owner.handle() != m_db)
            throw providerFailure(en::E_FAIL, QStringLiteral("The statement was read on another database."),
                                  m_owner.providerName(), QStringLiteral("HY000"));
        checkParameterCount(m_statement->parameterCount(), int(params.size()), m_owner.providerName());
        Deadline deadline(m_db, timeoutSeconds);
        const ResetAfterRun reset{*m_statement};
        m_statement->bind(params, 0);
        const long changed = deadline.guard([&] { return m_statement->run(); });
        if (m_changesSchema)
            m_kept.clear();
        return changed;
    }

private:
    const SqliteBackend& m_owner;
    StatementCache& m_kept;
    sqlite3* m_db;
    std::unique_ptr<SqliteStatement> m_statement;
    bool m_changesSchema;
};

} // namespace

SqliteBackend::SqliteBackend(const QString& folder, const QString& provider)
    : m_folder(folder), m_provider(provider)
{
    readTimeZoneOnce();
}

// A link that closes ends its transaction, as a server's session does: a
// statement still prepared on it would otherwise keep the handle, and the
// write lock its transaction took, until that statement goes.
SqliteBackend::~SqliteBackend()
{
    m_kept.clear();
    m_inserts.clear();
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
}

std::unique_ptr<SqliteBackend> SqliteBackend::openInFolder(const QString& folder, const QString& database,
                                                           const QString& provider)
{
    std::unique_ptr<SqliteBackend> backend(new SqliteBackend(folder, provider));
    backend->attach(backend->databaseFile(database), database);
    return backend;
}

std::unique_ptr<SqliteBackend> SqliteBackend::openFile(const QString& path, const QString& provider)
{
    std::unique_ptr<SqliteBackend> backend(new SqliteBackend(QString(), provider));
    backend->attach(path, QFileInfo(path).completeBaseName());
    return backend;
}

// FOLDER/<name>.sqlite, the name matched without regard to case. A name
// holding a path separator or ".." could reach a file outside the folder.
QString SqliteBackend::databaseFile(const QString& name) const
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        throw providerFailure(en::E_FAIL,
                              QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed. "
                                             "(a database name may not hold \"/\", \"\\\" or \"..\")").arg(name),
                              m_provider, QStringLiteral("08001"), 4060);
    const QDir dir(m_folder);
    const QString wanted = name + QStringLiteral(".sqlite");
    if (!name.isEmpty() && !QFileInfo(dir.filePath(wanted)).isFile()) {
        for (const QString& entry : dir.entryList({QStringLiteral("*.sqlite")}, QDir::Files)) {
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
        }
    }
    return dir.filePath(wanted);
}

void SqliteBackend::attach(const QString& path, const QString& database)
{
    if (!QFileInfo(path).isFile()) {
        throw providerFailure(en::E_FAIL,
                              QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed. "
                                             "(no database file %2)").arg(database, QDir::toNativeSeparators(path)),
                              m_provider, QStringLiteral("08001"), 4060);
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    struct Closer {
        sqlite3*& db;
        ~Closer() { sqlite3_close_v2(db); }
    } closer{db};
    if (rc != SQLITE_OK)
        throw sqliteFailure(db, rc, m_provider);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 30000); // a lock outside any command: the default command time-out
    registerSqlServerFunctions(db);
    m_kept.clear();
    m_inserts.clear();
    std::swap(m_db, db); // the old handle, if any, is closed by `closer`
    try {
        runPlain(QStringLiteral("SELECT count(*) FROM sqlite_master")); // fails on a file that is no database
        runPlain(QStringLiteral("PRAGMA foreign_keys = ON"));
        // The default page cache (2 MB) and on-disk sort files turn a GROUP BY
        // over the request lines into file reads and writes.
        runPlain(QStringLiteral("PRAGMA cache_size = -65536"));
        runPlain(QStringLiteral("PRAGMA temp_store = MEMORY"));
        reorderOldIndexes(path, database);
        setIsolationLevel(m_isolationLevel);
    } catch (...) {
        std::swap(m_db, db);
        throw;
    }
    m_database = database;
}

// The file's user version tells the order its SQLSERVER indexes were built
// in. A file written before that collation took the Spanish order (version
// 0) holds indexes a look-up would search in the wrong order: they are
// rebuilt once, and the version records it. Opening writes nothing else: a
// file without indexes has nothing to rebuild, and one without any schema
// (an empty file above all) is new, its version written with the first
// change made to it (stampNewFile). A read-only file that needs the rebuild
// is refused, saying why.
void SqliteBackend::reorderOldIndexes(const QString& path, const QString& database)
{
    m_newFile = false;
    const ResultSet version = runQuery(QStringLiteral("PRAGMA user_version"));
    if (version.rows.value(0, 0).toInt() >= kSpanishOrder)
        return;
    const ResultSet objects = runQuery(QStringLiteral(
        "SELECT count(*), count(CASE WHEN type = 'index' THEN 1 END) FROM sqlite_master"));
    m_newFile = objects.rows.value(0, 0).toInt() == 0;
    if (objects.rows.value(0, 1).toInt() == 0)
        return;
    if (sqlite3_db_readonly(m_db, "main") == 1)
        throw providerFailure(en::E_FAIL,
                              QStringLiteral("Cannot open database \"%1\": the file %2 is read-only and its indexes "
                                             "are in an older order. Open it once with write access to bring its "
                                             "order up to date.").arg(database, QDir::toNativeSeparators(path)),
                              m_provider, QStringLiteral("08001"), 4060);
    runPlain(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        runPlain(QStringLiteral("REINDEX SQLSERVER"));
        runPlain(QStringLiteral("PRAGMA user_version = %1").arg(kSpanishOrder));
        runPlain(QStringLiteral("COMMIT"));
    } catch (...) {
        runPlain(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// Indexes this program builds are in the current order: a new file says so
// once something is written to it, within the same transaction.
void SqliteBackend::stampNewFile()
{
    if (!m_newFile)
        return;
    m_newFile = false;
    runPlain(QStringLiteral("PRAGMA user_version = %1").arg(kSpanishOrder));
}

void SqliteBackend::runPlain(const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    SqliteStatement(m_db, utf8.constData(), int(utf8.size()), &tail, m_provider).run();
}

ResultSet SqliteBackend::runQuery(const QString& sql, const QVariantList& params)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    SqliteStatement statement(m_db, utf8.constData(), int(utf8.size()), &tail, m_provider);
    statement.bind(params, 0);
    ResultSet result;
    statement.fetchAll(result);
    result.hasRows = true;
    return result;
}

// A text run before is served by the statement kept from that run, unless
// the schema changed under it: the translation read the columns' declared
// types, so the text is then translated again.
ResultSet SqliteBackend::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    refuseNulInStatement(sql, m_provider);
    StatementCache::Kept* kept = m_kept.find(sql);
    const int markers = kept ? kept->markers : markerCount(sql);
    checkParameterCount(markers, int(params.size()), m_provider);
    m_lockWaitSeconds = timeoutSeconds;
    Deadline deadline(m_db, timeoutSeconds);
    return deadline.guard([&] {
        if (kept) {
            if (std::optional<ResultSet> result = runKept(*kept, params))
                return std::move(*result);
            m_kept.clear();
        }
        return runText(sql, markers, params);
    });
}

// Nothing when SQLite read the statement again; the rows read then are of
// the old translation.
std::optional<ResultSet> SqliteBackend::runKept(StatementCache::Kept& kept, const QVariantList& params)
{
    SqliteStatement& statement = *kept.statement;
    ResultSet result;
    try {
        const ResetAfterRun reset{statement};
        statement.bind(params, 0);
        statement.fetchAll(result);
    } catch (...) {
        m_kept.clear();
        throw;
    }
    if (statement.takeReprepared())
        return std::nullopt;
    result.hasRows = true;
    return result;
}

// What a text's run has done so far.
struct SqliteBackend::TextRun {
    TextRun(const QString& text, int markerCount, const QVariantList& values)
        : sql(text), markers(markerCount), params(values)
    {
    }

    const QString& sql;
    int markers;
    const QVariantList& params;
    ResultSet result;
    int nextParam = 0;
    int statements = 0;
};

// Runs the statements of the text in turn, each as it is translated where
// StreamedText can (so a long script's translations are never all held).
ResultSet SqliteBackend::runText(const QString& sql, int markers, const QVariantList& params)
{
    TextRun run(sql, markers, params);
    StreamedText text({[&](const TranslatedStatement& translated, bool alone) { runTranslated(run, translated, alone); },
                       [this] { return transactionOpen(); }, [this](const QString& control) { runPlain(control); }});
    try {
        translateEach(sql, true, [&text](TranslatedStatement&& translated) { text.add(std::move(translated)); });
    } catch (...) {
        text.refused();
        throw;
    }
    text.finish();
    return std::move(run.result);
}

// A text of one read-only statement that returns rows is kept for its next
// run.
void SqliteBackend::runTranslated(TextRun& run, const TranslatedStatement& translated, bool alone)
{
    ResultSet& result = run.result;
    if (!translated.values.isEmpty()) {
        ++run.statements;
        result.recordsAffected = std::max(result.recordsAffected, 0L) + runInsert(translated);
        return;
    }
    const QByteArray utf8 = translated.text.toUtf8();
    const char* tail = utf8.constData();
    const char* const end = tail + utf8.size();
    while (tail < end) {
        auto statement = std::make_unique<SqliteStatement>(m_db, tail, int(end - tail), &tail, m_provider);
        if (statement->isEmpty())
            continue;
        const bool only = run.statements++ == 0 && alone && onlyBlanks(tail);
        statement->bind(run.params, run.nextParam);
        run.nextParam += statement->parameterCount();
        const bool readOnly = statement->readOnly();
        const bool changesSchema = statement->mayChangeSchema();
        if (statement->columnCount() > 0 && !result.hasRows) {
            statement->fetchAll(result);
            result.hasRows = true;
            if (readOnly && only) {
                statement->reset();
                statement->takeReprepared();
                m_kept.keep(run.sql, {std::move(statement), run.markers});
            }
        } else {
            const long changed = statement->run();
            if (changed >= 0)
                result.recordsAffected = std::max(result.recordsAffected, 0L) + changed;
        }
        if (changesSchema)
            m_kept.clear();
        if (!readOnly)
            stampNewFile();
    }
}

// A plain INSERT whose literals are bound: the rows of one shape share the
// statement kept for their text. Its text depends on no declared type and
// SQLite reads it again itself after a schema change, so it stays kept when
// other statements write.
long SqliteBackend::runInsert(const TranslatedStatement& insert)
{
    StatementCache::Kept* kept = m_inserts.find(insert.text);
    if (!kept) {
        const QByteArray utf8 = insert.text.toUtf8();
        const char* tail = nullptr;
        auto statement = std::make_unique<SqliteStatement>(m_db, utf8.constData(), int(utf8.size()), &tail, m_provider);
        kept = &m_inserts.keep(insert.text, {std::move(statement), int(insert.values.size())});
    }
    SqliteStatement& statement = *kept->statement;
    const ResetAfterRun reset{statement};
    statement.bind(insert.values, 0);
    const long changed = statement.run();
    stampNewFile();
    return changed;
}

std::unique_ptr<Backend::Prepared> SqliteBackend::prepare(const QString& sql)
{
    refuseNulInStatement(sql, m_provider);
    const QList<TranslatedStatement> texts = translated(sql);
    if (texts.size() != 1)
        return Backend::prepare(sql);
    const QByteArray utf8 = texts.first().text.toUtf8();
    const char* tail = nullptr;
    auto statement = std::make_unique<SqliteStatement>(m_db, utf8.constData(), int(utf8.size()), &tail, m_provider);
    if (statement->isEmpty() || !onlyBlanks(tail))
        return Backend::prepare(sql);
    return std::make_unique<SqlitePrepared>(*this, m_kept, std::move(statement));
}

// The statements of a text in SQLite's dialect; a text the dialect refuses
// is the server's error, and nothing of it runs.
QList<TranslatedStatement> SqliteBackend::translated(const QString& sql)
{
    QList<TranslatedStatement> statements;
    translateEach(sql, false, [&statements](TranslatedStatement&& translated) {
        statements.append(std::move(translated));
    });
    return statements;
}

// Each statement of a text handed to `each` as soon as it is translated,
// with the literals of each plain INSERT taken out to be bound if
// `bindLiterals`; a refusal is the server's error.
void SqliteBackend::translateEach(const QString& sql, bool bindLiterals,
                                  const std::function<void(TranslatedStatement&&)>& each)
{
    QHash<QString, QHash<QString, bool>> declared; // table -> column -> text
    SqlServerDialect dialect([&](const QString& table, const QString& column) -> std::optional<bool> {
        const QString key = vb::CaseKey(table);
        auto known = declared.find(key);
        if (known == declared.end())
            known = declared.insert(key, columnKinds(table));
        const auto found = known->find(vb::CaseKey(column));
        return found == known->end() ? std::nullopt : std::optional<bool>(*found);
    });
    try {
        dialect.translateEach(sql, bindLiterals, each);
    } catch (const DialectError& refused) {
        throw providerFailure(en::DB_E_ERRORSINCOMMAND, refused.message(), m_provider, QStringLiteral("42000"),
                              refused.nativeError());
    }
}

// Whether each column of a table (names by their vb::CaseKey) is declared with a
// character type; a column declared with no type, or an unknown table, is
// left out.
QHash<QString, bool> SqliteBackend::columnKinds(const QString& table)
{
    QHash<QString, bool> kinds;
    for (const Row& col : runQuery(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))).rows) {
        const ValueKind kind = columnTypeFromDeclared(col[2].toString()).kind;
        if (kind != ValueKind::Inferred)
            kinds.insert(vb::CaseKey(col[1].toString()), kind == ValueKind::Text);
    }
    return kinds;
}

// A transaction takes the write lock as it begins, waiting for another
// connection's as a server would: one that read first could not wait for it
// later (SQLite refuses a reader turning writer at once, as a deadlock).
void SqliteBackend::beginTransaction(int timeoutSeconds)
{
    m_lockWaitSeconds = timeoutSeconds;
    runWaiting(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteBackend::commitTransaction()
{
    runWaiting(QStringLiteral("COMMIT"));
}

void SqliteBackend::rollbackTransaction()
{
    runWaiting(QStringLiteral("ROLLBACK"));
}

// The end of a transaction waits for the readers of the file as its
// statements waited for their locks.
void SqliteBackend::runWaiting(const QString& sql)
{
    Deadline deadline(m_db, m_lockWaitSeconds);
    deadline.guard([&] { runPlain(sql); });
}

bool SqliteBackend::transactionOpen() const
{
    return !sqlite3_get_autocommit(m_db);
}

// Only "read uncommitted" (256) differs on SQLite, and only between
// connections sharing a cache.
void SqliteBackend::setIsolationLevel(long level)
{
    runPlain(level == adXactReadUncommitted ? QStringLiteral("PRAGMA read_uncommitted = 1")
                                            : QStringLiteral("PRAGMA read_uncommitted = 0"));
    m_isolationLevel = level;
}

void SqliteBackend::setCurrentCatalog(const QString& name)
{
    if (name.compare(m_database, Qt::CaseInsensitive) == 0)
        return;
    if (m_folder.isEmpty()) {
        throw providerFailure(en::E_FAIL, QStringLiteral("A database file cannot change its database."), m_provider,
                              QStringLiteral("HY000"));
    }
    if (!sqlite3_get_autocommit(m_db)) {
        throw providerFailure(en::E_FAIL, QStringLiteral("The database cannot change inside a transaction."),
                              m_provider, QStringLiteral("25000"), 226);
    }
    attach(databaseFile(name), name);
}

ResultSet SqliteBackend::schemaTables(const QString& tableName)
{
    const ResultSet master = runQuery(QStringLiteral(
        "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') "
        "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name"));
    ResultSet out;
    out.hasRows = true;
    out.columns = {column("TABLE_CATALOG", adVarWChar, 128), column("TABLE_SCHEMA", adVarWChar, 128),
                   column("TABLE_NAME", adVarWChar, 128), column("TABLE_TYPE", adVarWChar, 32)};
    out.rows = ResultRows(int(out.columns.size()));
    for (const Row& row : master.rows) {
        const QString name = row[0].toString();
        if (!nameMatches(tableName, name))
            continue;
        const QString type = row[1].toString() == QLatin1String("view") ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
        out.rows.append({m_database, QStringLiteral("dbo"), name, type});
    }
    return out;
}

ResultSet SqliteBackend::schemaColumns(const QString& tableName, const QString& columnName)
{
    ResultSet out;
    out.hasRows = true;
    out.columns = {column("TABLE_CATALOG", adVarWChar, 128), column("TABLE_SCHEMA", adVarWChar, 128),
                   column("TABLE_NAME", adVarWChar, 128), column("COLUMN_NAME", adVarWChar, 128),
                   column("ORDINAL_POSITION", adInteger, 4), column("IS_NULLABLE", adBoolean, 2),
                   column("DATA_TYPE", adInteger, 4), column("CHARACTER_MAXIMUM_LENGTH", adInteger, 4)};
    out.rows = ResultRows(int(out.columns.size()));
    for (const Row& table : schemaTables(tableName).rows) {
        const QString name = table[2].toString();
        const ResultSet info = runQuery(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(name)));
        for (const Row& col : info.rows) {
            const QString colName = col[1].toString();
            if (!nameMatches(columnName, colName))
                continue;
            const ColumnType type = columnTypeFromDeclared(col[2].toString());
            const bool text = type.kind == ValueKind::Text;
            out.rows.append({m_database, QStringLiteral("dbo"), name, colName, col[0].toInt() + 1,
                             col[3].toInt() == 0 && col[5].toInt() == 0, int(type.type),
                             text ? QVariant(qlonglong(type.size)) : QVariant()});
        }
    }
    return out;
}

QStringList SqliteBackend::primaryKey(const QString& table)
{
    const ResultSet info = runQuery(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    QMap<int, QString> keyed;
    for (const Row& col : info.rows) {
        if (col[5].toInt() > 0)
            keyed.insert(col[5].toInt(), col[1].toString());
    }
    return keyed.values();
}

} // namespace ado::sqlite
