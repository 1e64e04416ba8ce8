#pragma once

#include "platform/ado/Backend.h"
#include "platform/ado/sqlite/SqlServerDialect.h"
#include "platform/ado/sqlite/StatementCache.h"

#include <QHash>

#include <optional>

struct sqlite3;

namespace ado::sqlite {

// The embedded database: SQLite files spoken to in the SQL Server dialect
// (translated by SqlServerDialect, with the functions of SqliteFunctions).
// A folder backend holds one file per database (FOLDER/<name>.sqlite) and can
// switch between them; a file backend holds one file. Files are never
// created here: a missing one is the server's "Cannot open database" error.
class SqliteBackend : public Backend {
public:
    static std::unique_ptr<SqliteBackend> openInFolder(const QString& folder, const QString& database,
                                                       const QString& provider);
    static std::unique_ptr<SqliteBackend> openFile(const QString& path, const QString& provider);
    ~SqliteBackend() override;

    ResultSet execute(const QString& sql, const QVariantList& params, int timeoutSeconds) override;
    // Translated and parsed once; a text of several statements runs as text.
    std::unique_ptr<Prepared> prepare(const QString& sql) override;
    void beginTransaction(int timeoutSeconds) override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    bool transactionOpen() const override;
    void setIsolationLevel(long level) override;
    QString currentCatalog() const override { return m_database; }
    void setCurrentCatalog(const QString& name) override;
    ResultSet schemaTables(const QString& tableName) override;
    ResultSet schemaColumns(const QString& tableName, const QString& columnName) override;
    QStringList primaryKey(const QString& table) override;
    QString providerName() const override { return m_provider; }

    sqlite3* handle() const { return m_db; }

private:
    SqliteBackend(const QString& folder, const QString& provider);
    QString databaseFile(const QString& name) const;
    void attach(const QString& path, const QString& database);
    void runPlain(const QString& sql);
    void runWaiting(const QString& sql);
    void reorderOldIndexes(const QString& path, const QString& database);
    void stampNewFile();
    std::optional<ResultSet> runKept(StatementCache::Kept& kept, const QVariantList& params);
    struct TextRun;
    ResultSet runText(const QString& sql, int markers, const QVariantList& params);
    void runTranslated(TextRun& run, const TranslatedStatement& translated, bool alone);
    long runInsert(const TranslatedStatement& insert);
    QList<TranslatedStatement> translated(const QString& sql);
    void translateEach(const QString& sql, bool bindLiterals, const std::function<void(TranslatedStatement&&)>& each);
    QHash<QString, bool> columnKinds(const QString& table);
    ResultSet runQuery(const QString& sql, const QVariantList& params = {});

    sqlite3* m_db = nullptr;
    QString m_folder;           // empty for a file backend
    QString m_database;
    QString m_provider;
    long m_isolationLevel = adXactReadCommitted;
    // The file held no schema when it was opened: its version (the order
    // of its indexes, kSpanishOrder) is written with its first change.
    bool m_newFile = false;
    // The command time-out of the last statement or begin, which the
    // transaction's end waits as long for the readers of the file.
    int m_lockWaitSeconds = 30;
    static constexpr int kSpanishOrder = 1;
    // Emptied after any statement that may change the schema, and before
    // the handle closes.
    StatementCache m_kept{32};
    // The plain INSERTs run with their literals bound (runInsert), by their
    // text with markers; emptied only before the handle closes.
    StatementCache m_inserts{32};
};

} // namespace ado::sqlite
