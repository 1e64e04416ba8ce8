/*
 * Runs SQL on one ODBC statement handle and turns the results into ResultSet values. bind copies
 * each QVariant parameter into a buffer held in m_params, and the driver reads those addresses
 * when execute runs. execute runs the text directly, then walks every further result with
 * SQLMoreResults. It collects row sets, the first row count and errors, and throws only after all
 * results are drained. Rows are read value by value with SQLGetData, using a C type chosen by the
 * column's ADO type; long text and binary data arrive in pieces.
 */
#include "platform/ado/odbc/OdbcStatement.h"

#include "platform/ado/odbc/OdbcTypes.h"

#include <QDateTime>

#include <sqlext.h>

#include <cstring>

namespace ado::odbc {

namespace {

// Parameters longer than this many bytes are bound as long types. A 9000-byte text goes as
// SQL_LONGVARCHAR with size 9000, while one of exactly 8000 bytes stays SQL_VARCHAR.
constexpr SQLULEN longDataThreshold = 8000;

template <typename T>
QByteArray rawBytes(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

SQL_TIMESTAMP_STRUCT timestampOf(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    SQL_TIMESTAMP_STRUCT ts{};
    ts.year = SQLSMALLINT(d.year());
    ts.month = SQLUSMALLINT(d.month());
    ts.day = SQLUSMALLINT(d.day());
    ts.hour = SQLUSMALLINT(t.hour());
    ts.minute = SQLUSMALLINT(t.minute());
    ts.second = SQLUSMALLINT(t.second());
    // The fraction is in nanoseconds, so 250 ms becomes 250000000. readMoment divides by 1000000
    // to get milliseconds back.
    ts.fraction = SQLUINTEGER(t.msec()) * 1000000u;
    return ts;
}

QString columnText(SQLHANDLE stmt, SQLUSMALLINT column, SQLUSMALLINT field)
{
    char buffer[512] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLColAttribute(stmt, column, field, buffer, sizeof buffer, &length, nullptr)))
        return {};
    // The reported length can exceed the buffer when the text was cut, so it is bounded to what
    // the buffer holds. A failed call gives an empty text.
    return QString::fromUtf8(buffer, qBound<int>(0, length, int(sizeof buffer) - 1));
}

} // namespace

OdbcStatement::OdbcStatement(SQLHANDLE connection, DriverKind driver, const QString& source)
    : m_stmt(SQL_HANDLE_STMT, connection), m_driver(driver), m_source(source)
{
}

void OdbcStatement::check(SQLRETURN rc, const char* what)
{
    if (!SQL_SUCCEEDED(rc))
        throwDiagnostics(SQL_HANDLE_STMT, handle(), m_driver, m_source,
                         QStringLiteral("The ODBC driver failed to %1.").arg(QLatin1String(what)));
}

void OdbcStatement::setTimeout(int seconds)
{
    // Negative seconds are clamped to 0, which ODBC takes as no time-out.
    const SQLRETURN rc = SQLSetStmtAttr(handle(), SQL_ATTR_QUERY_TIMEOUT,
                                        reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0, seconds))), 0);
    // A driver without time-outs answers 01S02 (value changed) or HYC00: run without one.
    Q_UNUSED(rc);
}

void OdbcStatement::bind(const QVariantList& params)
{
    // The vector is sized once before any binding, so no buffer moves after SQLBindParameter
    // records its address. The addresses hold until the next bind.
    m_params.assign(size_t(params.size()), Parameter{});
    for (qsizetype i = 0; i < params.size(); ++i)
        bindOne(SQLUSMALLINT(i + 1), params.at(i), m_params[size_t(i)]);
}

void OdbcStatement::bindOne(SQLUSMALLINT number, const QVariant& value, Parameter& buffer)
{
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN size = 1;
    SQLSMALLINT digits = 0;
    // A null QVariant of any type is bound as SQL NULL with the default VARCHAR types.
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
    case QMetaType::UnknownType:
        buffer.indicator = SQL_NULL_DATA;
        break;
    case QMetaType::Bool:
        buffer.data = rawBytes<unsigned char>(value.toBool() ? 1 : 0);
        cType = SQL_C_BIT, sqlType = SQL_BIT;
        break;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Every integer type is sent as a 64-bit signed value with column size 19.
        buffer.data = rawBytes<SQLBIGINT>(value.toLongLong());
        cType = SQL_C_SBIGINT, sqlType = SQL_BIGINT, size = 19;
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        buffer.data = rawBytes<double>(value.toDouble());
        cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE, size = 15;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        buffer.data = rawBytes(timestampOf(value.toDateTime()));
        cType = SQL_C_TYPE_TIMESTAMP, sqlType = SQL_TYPE_TIMESTAMP, size = 23, digits = 3;
        break;
    case QMetaType::QByteArray:
        buffer.data = value.toByteArray();
        cType = SQL_C_BINARY;
        size = SQLULEN(qMax<qsizetype>(1, buffer.data.size()));
        sqlType = size > longDataThreshold ? SQL_LONGVARBINARY : SQL_VARBINARY;
        break;
    default:
        // Any other type is sent as UTF-8 text. The size counts bytes, not characters, so "é" has
        // size 2.
        buffer.data = value.toString().toUtf8();
        size = SQLULEN(qMax<qsizetype>(1, buffer.data.size()));
        sqlType = size > longDataThreshold ? SQL_LONGVARCHAR : SQL_VARCHAR;
        break;
    }
    // The length is taken before an empty buffer is padded below. An empty text is therefore sent
    // with length 0 while pointing at one zero byte.
    if (buffer.indicator != SQL_NULL_DATA)
        buffer.indicator = SQLLEN(buffer.data.size());
    // A text of no bytes still needs a valid address.
    if (buffer.data.isEmpty())
        buffer.data = QByteArray(1, '\0');
    check(SQLBindParameter(handle(), number, SQL_PARAM_INPUT, cType, sqlType, size, digits,
                           buffer.data.data(), SQLLEN(buffer.data.size()), &buffer.indicator),
          "bind a parameter");
}

ResultSet OdbcStatement::execute(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    ResultSet result;
    QList<Error> errors;
    SQLRETURN rc = SQLExecDirect(handle(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())),
                                 SQLINTEGER(text.size()));
    // On an error the records are kept and later results are still read. On success the result is
    // read. On SQL_NO_DATA, as for a statement that touched no row, the count is set to 0, which
    // takeResult then never replaces.
    if (rc == SQL_ERROR)
        appendErrors(errors);
    else if (SQL_SUCCEEDED(rc))
        takeResult(result, errors);
    else if (rc == SQL_NO_DATA)
        result.recordsAffected = 0;

    // Later statements of a batch report their errors only here.
    if (rc != SQL_INVALID_HANDLE) {
        // Each further result is read the same way. When SQLMoreResults fails without adding a new
        // error record, or reports HY010, the loop stops instead of meeting the same failure
        // again.
        for (;;) {
            rc = SQLMoreResults(handle());
            if (rc == SQL_NO_DATA || rc == SQL_INVALID_HANDLE)
                break;
            if (rc == SQL_ERROR) {
                if (!appendErrors(errors))
                    break;
                continue;
            }
            takeResult(result, errors);
        }
    }
    // Errors are thrown only after every result has been consumed. The first error collected gives
    // the failure its number.
    if (!errors.isEmpty())
        throwErrors(errors);
    return result;
}

ResultSet OdbcStatement::catalogResult(SQLRETURN rc)
{
    // rc is the return code of a catalog call already made on this statement. A failure throws;
    // otherwise the single result is read.
    check(rc, "read the database catalog");
    ResultSet result;
    QList<Error> errors;
    takeResult(result, errors);
    if (!errors.isEmpty())
        throwErrors(errors);
    return result;
}

// False when the driver gave no new error (nothing more to read).
bool OdbcStatement::appendErrors(QList<Error>& errors)
{
    bool any = false;
    for (const DiagRecord& record : readDiagnostics(SQL_HANDLE_STMT, handle())) {
        // An HY010 record ends reading at once with false, so execute stops asking for more
        // results. Records read before it stay appended.
        if (record.state == QLatin1String("HY010"))
            return false;
        if (!isInformational(record)) {
            errors.append(toError(record, m_driver, m_source));
            any = true;
        }
    }
    return any;
}

void OdbcStatement::takeResult(ResultSet& result, QList<Error>& errors)
{
    SQLSMALLINT columns = 0;
    SQLNumResultCols(handle(), &columns);
    if (columns > 0) {
        // The first row set fills result itself, and each later one is appended to laterResults. A
        // batch of two SELECTs gives result plus one later result.
        ResultSet& target = result.hasRows ? result.laterResults.emplace_back() : result;
        target.hasRows = true;
        target.columns = describeColumns(columns);
        target.rows = ResultRows(columns);
        readRows(target, errors);
        return;
    }
    SQLLEN count = -1;
    // Only the first non-negative count is kept, while recordsAffected is still negative. A count
    // of -1 from the driver is skipped.
    if (SQL_SUCCEEDED(SQLRowCount(handle(), &count)) && count >= 0 && result.recordsAffected < 0)
        result.recordsAffected = long(count);
}

QVector<ColumnInfo> OdbcStatement::describeColumns(SQLSMALLINT count)
{
    QVector<ColumnInfo> columns;
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
        SQLCHAR name[512] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeCol(handle(), i, name, sizeof name, &nameLength, &sqlType, &size, &digits,
                             &nullable),
              "describe a column");
        ColumnInfo info;
        info.name = QString::fromUtf8(reinterpret_cast<const char*>(name),
                                      qBound<int>(0, nameLength, int(sizeof name) - 1));
        // The ADO type comes from the SQL type together with the driver's type name. The defined
        // size comes from that ADO type and the described size.
        info.type = adoType(sqlType, columnText(handle(), i, SQL_DESC_TYPE_NAME));
        info.definedSize = definedSize(info.type, size);
        info.baseTable = columnText(handle(), i, SQL_DESC_BASE_TABLE_NAME);
        info.baseColumn = columnText(handle(), i, SQL_DESC_BASE_COLUMN_NAME);
        columns.append(info);
    }
    return columns;
}

void OdbcStatement::readRows(ResultSet& result, QList<Error>& errors)
{
    for (;;) {
        const SQLRETURN rc = SQLFetch(handle());
        if (rc == SQL_NO_DATA)
            return;
        // A failed fetch records its errors and ends this row set, keeping the rows already read.
        // execute throws those errors after the remaining results.
        if (!SQL_SUCCEEDED(rc)) {
            appendErrors(errors);
            return;
        }
        // Every path of readValue adds either one value or one Null, so each row adds exactly one
        // entry per column, in column order.
        for (qsizetype c = 0; c < result.columns.size(); ++c)
            readValue(SQLUSMALLINT(c + 1), result.columns.at(c).type, result.rows);
    }
}

// A value of a fixed size into `value`; a Null goes into `into` at once.
template <typename T>
bool OdbcStatement::readFixed(SQLUSMALLINT column, SQLSMALLINT cType, T& value, ResultRows& into)
{
    SQLLEN indicator = 0;
    check(SQLGetData(handle(), column, cType, &value, sizeof value, &indicator), "read a value");
    if (indicator == SQL_NULL_DATA)
        into.addNull();
    return indicator != SQL_NULL_DATA;
}

void OdbcStatement::readValue(SQLUSMALLINT column, DataTypeEnum type, ResultRows& into)
{
    switch (type) {
    case adTinyInt:
    case adSmallInt:
    case adInteger:
    case adBigInt: {
        SQLBIGINT v = 0;
        if (readFixed(column, SQL_C_SBIGINT, v, into))
            type == adBigInt ? into.addBigInt(v) : into.addInt(int(v));
        return;
    }
    case adSingle:
    case adDouble:
    case adNumeric:
    case adDecimal:
    case adCurrency: {
        double v = 0;
        // Numeric, decimal and currency columns are all read and stored as double.
        if (readFixed(column, SQL_C_DOUBLE, v, into))
            into.addDouble(v);
        return;
    }
    case adBoolean: {
        unsigned char v = 0;
        if (readFixed(column, SQL_C_BIT, v, into))
            into.addBool(v != 0);
        return;
    }
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
        readMoment(column, type, into);
        return;
    // Every type not listed above, including text and binary, is read in pieces by readLong.
    default:
        readLong(column, type, into);
        return;
    }
}

void OdbcStatement::readMoment(SQLUSMALLINT column, DataTypeEnum type, ResultRows& into)
{
    if (type == adDBDate) {
        SQL_DATE_STRUCT v{};
        if (readFixed(column, SQL_C_TYPE_DATE, v, into))
            into.addVariant(QDate(v.year, v.month, v.day));
    } else if (type == adDBTime) {
        SQL_TIME_STRUCT v{};
        if (readFixed(column, SQL_C_TYPE_TIME, v, into))
            into.addVariant(QTime(v.hour, v.minute, v.second));
    } else {
        SQL_TIMESTAMP_STRUCT v{};
        if (readFixed(column, SQL_C_TYPE_TIMESTAMP, v, into))
            into.addDateTime(QDate(v.year, v.month, v.day),
                             QTime(v.hour, v.minute, v.second, int(v.fraction / 1000000u)));
    }
}

// Binary data as bytes, anything else as text.
void OdbcStatement::readLong(SQLUSMALLINT column, DataTypeEnum type, ResultRows& into)
{
    const bool binary = type == adBinary || type == adVarBinary || type == adLongVarBinary;
    // Text is read as SQL_C_CHAR and stored from its raw bytes with addText. The binary types are
    // read as SQL_C_BINARY and stored as a QByteArray.
    const std::optional<QByteArray> bytes = readBytes(column, binary ? SQL_C_BINARY : SQL_C_CHAR);
    if (!bytes)
        into.addNull();
    else if (binary)
        into.addVariant(*bytes);
    else
        into.addText(*bytes);
}

// Text and binary data in pieces: a long value arrives in several calls.
std::optional<QByteArray> OdbcStatement::readBytes(SQLUSMALLINT column, SQLSMALLINT cType)
{
    // SQL_C_CHAR writes a terminating zero into every piece, so a text piece holds at most 4095
    // bytes. Binary pieces use all 4096.
    const SQLLEN terminator = cType == SQL_C_CHAR ? 1 : 0;
    char buffer[4096];
    QByteArray data;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(handle(), column, cType, buffer, sizeof buffer, &indicator);
        // SQL_NO_DATA means the value has been consumed. If it comes on the first call, the result
        // is an empty array, not a Null.
        if (rc == SQL_NO_DATA)
            break;
        check(rc, "read a value");
        if (indicator == SQL_NULL_DATA)
            return std::nullopt;
        const SQLLEN room = SQLLEN(sizeof buffer) - terminator;
        // The indicator gives the length still left before this call. For a 10000-byte text, 10000
        // > 4095 adds 4095, then 5905 adds 4095, then 1810 adds 1810 and stops. SQL_NO_TOTAL also
        // counts as a full piece.
        const bool partial = indicator == SQL_NO_TOTAL || indicator > room;
        data.append(buffer, int(partial ? room : indicator));
        if (!partial)
            break;
    }
    return data;
}

} // namespace ado::odbc
