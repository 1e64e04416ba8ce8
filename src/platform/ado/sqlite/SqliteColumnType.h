#pragma once

#include "platform/ado/Types.h"

#include <QString>

namespace ado::sqlite {

// How a column's values are handed to the program.
enum class ValueKind { Integer, BigInteger, Boolean, Double, Text, DateTime, Time, Blob, Inferred };

struct ColumnType {
    DataTypeEnum type = adVarChar;
    long size = 0;                  // characters for text, bytes otherwise
    ValueKind kind = ValueKind::Inferred;
};

// The field type of a declared SQL Server type ("VARCHAR(25)" -> adVarChar 25,
// "INT" -> adInteger, "DATETIME" -> adDBTimeStamp, "DECIMAL(18,4)" -> adNumeric,
// "MONEY" -> adCurrency ...). An empty declaration (a computed column) gives
// ValueKind::Inferred: the type is then taken from the values.
ColumnType columnTypeFromDeclared(const QString& declared);

} // namespace ado::sqlite
