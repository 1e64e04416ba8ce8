#pragma once

#include "platform/ado/Backend.h"
#include "platform/ado/odbc/OdbcDiagnostics.h"
#include "platform/ado/odbc/OdbcHandle.h"

#include <QByteArray>
#include <QVariant>

#include <optional>
#include <vector>

namespace ado::odbc {

// One statement on a connection: bound parameters, every result of a batch
// drained, every error of the batch collected.
class OdbcStatement {
public:
    OdbcStatement(SQLHANDLE connection, DriverKind driver, const QString& source);

    void setTimeout(int seconds);
    // The buffers stay alive with the statement until it is executed.
    void bind(const QVariantList& params);
    // Runs the text and reads every result: rows of the first result set,
    // the first row count; throws ProviderFailure with the errors of every
    // statement of the batch.
    ResultSet execute(const QString& sql);
    // After a catalog call (SQLTables...) made on handle(): its rows.
    ResultSet catalogResult(SQLRETURN rc);

    SQLHANDLE handle() const { return m_stmt.get(); }

private:
    struct Parameter {
        QByteArray data;
        SQLLEN indicator = 0;
    };

    void bindOne(SQLUSMALLINT number, const QVariant& value, Parameter& buffer);
    void takeResult(ResultSet& result, QList<Error>& errors);
    void readRows(ResultSet& result, QList<Error>& errors);
    QVector<ColumnInfo> describeColumns(SQLSMALLINT count);
    void readValue(SQLUSMALLINT column, DataTypeEnum type, ResultRows& into);
    template <typename T>
    bool readFixed(SQLUSMALLINT column, SQLSMALLINT cType, T& value, ResultRows& into);
    // A date, a time or a timestamp.
    void readMoment(SQLUSMALLINT column, DataTypeEnum type, ResultRows& into);
    // Text or binary data, read in pieces.
    void readLong(SQLUSMALLINT column, DataTypeEnum type, ResultRows& into);
    std::optional<QByteArray> readBytes(SQLUSMALLINT column, SQLSMALLINT cType);
    bool appendErrors(QList<Error>& errors);
    void check(SQLRETURN rc, const char* what);

    OdbcHandle m_stmt;
    DriverKind m_driver;
    QString m_source;
    std::vector<Parameter> m_params;
};

} // namespace ado::odbc
