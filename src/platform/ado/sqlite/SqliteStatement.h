#pragma once

#include "platform/ado/Backend.h"
#include "platform/ado/sqlite/SqliteColumnType.h"

#include <QByteArray>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ado::sqlite {

// One prepared statement, finalized by its owner. Failures throw
// ProviderFailure in the numbers of SqliteErrors.
class SqliteStatement {
public:
    // Prepares the first statement of [sql, sql + bytes); `tail` receives
    // where the next one starts.
    SqliteStatement(sqlite3* db, const char* sql, int bytes, const char** tail, const QString& provider);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isEmpty() const { return m_stmt == nullptr; } // only blanks or comments
    int parameterCount() const;
    int columnCount() const;
    // Changes nothing in the database (a query, a transaction statement).
    bool readOnly() const;
    // Writes something other than rows (CREATE, DROP, ALTER ...): what a
    // text's translation read of the schema may no longer hold.
    bool mayChangeSchema() const;
    // Whether SQLite read the statement again since the last call, as it
    // does when the schema changed under it.
    bool takeReprepared();

    // Binds params[first ..] to the markers, in order. Texts stay in the
    // statement's own buffer until reset(): no copy per value.
    void bind(const QVariantList& params, int first);
    // Steps through every row into `into` (columns and rows).
    void fetchAll(ResultSet& into);
    // Steps to the end; returns the rows changed, -1 for a statement that
    // changes none.
    long run();
    // Ready to run again with new values.
    void reset();

private:
    [[noreturn]] void fail(int rc) const;
    void describe();
    int bindText(int marker, const QString& text);
    char* room(qsizetype bytes);

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_provider;
    // Whether a run reports the rows it changed, read once.
    int m_changesRows = -1;
    // The result's columns and how their cells are read, read once.
    bool m_described = false;
    QVector<ColumnInfo> m_columns;
    std::vector<ValueKind> m_kinds;
    // The UTF-8 of the bound texts; a buffer outgrown while values are bound
    // is kept until reset() unbinds them.
    QByteArray m_texts;
    qsizetype m_textsUsed = 0;
    std::vector<QByteArray> m_outgrown;
};

} // namespace ado::sqlite
