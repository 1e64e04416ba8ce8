#pragma once

#include "platform/ado/Types.h"

#include <QString>

#include <sql.h>

namespace ado::odbc {

// The field type a column of the given ODBC type shows; `typeName` is the
// driver's own name of the type (money is a decimal to ODBC).
DataTypeEnum adoType(SQLSMALLINT sqlType, const QString& typeName);

// DefinedSize of a field: characters for text, the column size for binary
// data, bytes of the value otherwise.
long definedSize(DataTypeEnum type, SQLULEN columnSize);

bool isTextType(DataTypeEnum type);

} // namespace ado::odbc
