/*
 * Maps the SQL type code an ODBC driver reports for a column to the field type callers see, then
 * derives that field's DefinedSize from the field type. isTextType picks out the six character
 * types that adoType can return.
 */
#include "platform/ado/odbc/OdbcTypes.h"

#include <sqlext.h>

namespace ado::odbc {

DataTypeEnum adoType(SQLSMALLINT sqlType, const QString& typeName)
{
    switch (sqlType) {
    case SQL_CHAR: return adChar;
    case SQL_VARCHAR: return adVarChar;
    case SQL_LONGVARCHAR: return adLongVarChar;
    case SQL_WCHAR: return adWChar;
    case SQL_WVARCHAR: return adVarWChar;
    case SQL_WLONGVARCHAR: return adLongVarWChar;
    case SQL_TINYINT: return adTinyInt;
    case SQL_SMALLINT: return adSmallInt;
    case SQL_INTEGER: return adInteger;
    case SQL_BIGINT: return adBigInt;
    case SQL_REAL: return adSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE: return adDouble;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // A decimal or numeric column whose driver type name contains "money", in any case (e.g.
        // "smallmoney"), becomes a currency field. Every other one stays numeric.
        return typeName.contains(QLatin1String("money"), Qt::CaseInsensitive) ? adCurrency : adNumeric;
    case SQL_BIT: return adBoolean;
    case SQL_TYPE_DATE:
    case SQL_DATE: return adDBDate;
    case SQL_TYPE_TIME:
    case SQL_TIME: return adDBTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return adDBTimeStamp;
    case SQL_BINARY: return adBinary;
    case SQL_VARBINARY: return adVarBinary;
    case SQL_LONGVARBINARY: return adLongVarBinary;
    // Any code not listed, including a driver's own type code, is shown as variable-length text.
    default: return adVarChar;
    }
}

bool isTextType(DataTypeEnum type)
{
    switch (type) {
    case adChar:
    case adVarChar:
    case adLongVarChar:
    case adWChar:
    case adVarWChar:
    case adLongVarWChar:
        return true;
    default:
        return false;
    }
}

long definedSize(DataTypeEnum type, SQLULEN columnSize)
{
    switch (type) {
    case adTinyInt: return 1;
    case adSmallInt:
    case adBoolean: return 2;
    case adInteger:
    case adSingle: return 4;
    case adBigInt:
    case adDouble:
    case adCurrency: return 8;
    case adNumeric:
    case adDecimal: return 19;
    case adDBDate: return 6;
    case adDBTime: return 6;
    case adDBTimeStamp: return 16;
    default:
        // Text and binary sizes come straight from the column size, capped at 0x7fffffff. For
        // example, a column size of 4294967295 yields 2147483647.
        return columnSize > SQLULEN(0x7fffffff) ? 0x7fffffffL : long(columnSize);
    }
}

} // namespace ado::odbc
