/*
 * Buffers rows and writes them as multi-row INSERT statements, with one "?" marker per value. The
 * constructor fixes the statement head, the marker group for one row, and how many rows a
 * statement holds. add() collects a row's values and flushes when the batch is full; finish()
 * writes what remains. flush() is the only place that empties the buffer.
 */
#include "data/BulkInsert.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"

#include <algorithm>

namespace data {

namespace {
// The data layer translates every statement's text, at a cost that grows
// faster than its length: about 100 parameters a statement fill fastest.
constexpr int kParametersPerStatement = 100;
}

// Rows per statement is 100 divided by the column count, and never less than 1. For example, 4
// columns give 25 rows (100 values), 3 columns give 33 rows, and 150 columns give 1 row.
BulkInsert::BulkInsert(ado::Connection& connection, const QString& table, const QStringList& columns)
    : m_connection(connection),
      m_head(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(',')))),
      m_columns(int(columns.size())),
      m_rowsPerStatement(std::max(1, kParametersPerStatement / std::max(1, int(columns.size()))))
{
    QStringList markers;
    for (int i = 0; i < m_columns; ++i)
        markers += QStringLiteral("?");
    m_rowMarkers = QLatin1Char('(') + markers.join(QLatin1Char(',')) + QLatin1Char(')');
}

void BulkInsert::add(const QVariantList& row)
{
    // A row of the wrong size is rejected before anything is buffered, so m_values always holds
    // whole rows in column order.
    if (row.size() != m_columns)
        throw vb::VbError(vb::errnum::InvalidProcedureCall,
                          QStringLiteral("%1 values for %2 columns in %3").arg(row.size()).arg(m_columns).arg(m_head),
                          QStringLiteral("BulkInsert"));
    m_values += row;
    // Flushing as soon as the count reaches the limit keeps m_buffered at or below
    // m_rowsPerStatement.
    if (++m_buffered == m_rowsPerStatement)
        flush();
}

void BulkInsert::finish()
{
    flush();
}

void BulkInsert::flush()
{
    if (m_buffered == 0)
        return;
    QString sql = m_head;
    sql.reserve(m_head.size() + m_buffered * (m_rowMarkers.size() + 1));
    for (int i = 0; i < m_buffered; ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += m_rowMarkers;
    }
    // The counters and the buffer change only after Execute returns, so a statement that throws
    // leaves its rows still buffered.
    m_connection.Execute(sql, m_values);
    m_written += m_buffered;
    m_buffered = 0;
    m_values.clear();
}

} // namespace data
