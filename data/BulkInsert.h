#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ado {
class Connection;
}

namespace data {

// Inserts many rows into one table through bound parameters, several rows per
// statement, so that large fills cost few round trips through the data layer.
// Call finish() to write the rows still buffered.
class BulkInsert {
public:
    BulkInsert(ado::Connection& connection, const QString& table, const QStringList& columns);

    void add(const QVariantList& row);   // one value per column, in order
    void finish();
    long rowsWritten() const { return m_written; }

private:
    void flush();

    ado::Connection& m_connection;
    QString m_head;                      // "INSERT INTO T (a,b) VALUES "
    QString m_rowMarkers;                // "(?,?)"
    int m_columns;
    int m_rowsPerStatement;
    int m_buffered = 0;
    QVariantList m_values;
    long m_written = 0;
};

} // namespace data
