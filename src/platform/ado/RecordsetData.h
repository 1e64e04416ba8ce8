#pragma once

#include "platform/ado/Backend.h"
#include "platform/ado/Types.h"
#include "platform/vb/Strings.h"

#include <QStringList>

namespace ado {

class Connection;

// The rows and cursor of an open recordset (internal to the data layer).
class RecordsetData {
public:
    RecordsetData(ResultSet result, LockTypeEnum lock)
        : columns(std::move(result.columns)), rows(std::move(result.rows)), lockType(lock),
          laterResults(std::move(result.laterResults))
    {
        if (rows.isEmpty() && rows.columnCount() != columns.size())
            rows = ResultRows(int(columns.size())); // a result given without cells
    }

    Connection* connection = nullptr;
    QString source;
    QVector<ColumnInfo> columns;
    ResultRows rows;
    LockTypeEnum lockType;
    std::vector<ResultSet> laterResults; // the batch's next result sets, in order

    int position = 0;              // current row; -1 before the first, rows.size() after the last
    bool currentDeleted = false;   // the current row was deleted; the next move stays here
    int editMode = adEditNone;
    Row buffer;                    // the row being edited or added
    QVector<bool> changed;
    int positionBeforeAdd = 0;

    QString table;                 // the one table of "SELECT * FROM t"; empty when not updatable
    QStringList keyColumns;        // its primary key, read on the first write
    bool keyRead = false;

    bool atRow() const { return position >= 0 && position < rows.size() && !currentDeleted; }
    bool isBOF() const { return rows.isEmpty() || position < 0; }
    bool isEOF() const { return rows.isEmpty() || position >= rows.size(); }

    // Case ignored; names of another length are passed over without a
    // character compared.
    int indexOf(const QString& name) const
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (vb::SameText(columns[i].name, name))
                return i;
        }
        return -1;
    }
};

} // namespace ado
