#pragma once

#include <QString>

namespace ado {

class RecordsetData;

// Writes a recordset's edits back to its one table: INSERT for a new row,
// UPDATE and DELETE located by the table's primary key or, without one, by
// every original value (dates and binaries aside), refusing when that
// locates no row or more than one. Statements run through the recordset's
// connection, so failures fill its Errors and raise.
class RecordsetWriter {
public:
    // The table of a "SELECT * FROM <table> [WHERE/ORDER ...]" text; empty when
    // the text reads anything else (joins, several tables, unions, groups).
    static QString singleTable(const QString& source);

    static void insertRow(RecordsetData& data);
    static void updateRow(RecordsetData& data);
    static void deleteRow(RecordsetData& data);
};

} // namespace ado
