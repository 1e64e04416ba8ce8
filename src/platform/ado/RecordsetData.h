#pragma once

#include "platform/ado/Backend.h"
#include "platform/ado/Types.h"
#include "platform/vb/Strings.h"

#include <QStringList>

#include <memory>

namespace ado {

class Connection;

// The rows and cursor of an open recordset (internal to the data layer).
// A recordset either owns its rows or shows, read-only, one row of a result
// kept elsewhere: it then holds that result with the keeper, so the row
// stays readable however long the recordset outlives the one that kept it.
class RecordsetData {
public:
    RecordsetData(ResultSet result, LockTypeEnum lock)
        : columns(std::move(result.columns)), own(std::move(result.rows)), rows(own), lockType(lock),
          laterResults(std::move(result.laterResults))
    {
        if (own.isEmpty() && own.columnCount() != columns.size())
            own = ResultRows(int(columns.size())); // a result given without cells
    }
    // Row `row` of `kept`, shown without a copy, read-only.
    RecordsetData(std::shared_ptr<const ResultSet> kept, qsizetype row)
        : columns(kept->columns), rows(kept->rows), lockType(adLockReadOnly), position(int(row)),
          first(int(row)), shown(1), m_kept(std::move(kept))
    {
    }
    RecordsetData(const RecordsetData&) = delete;
    RecordsetData& operator=(const RecordsetData&) = delete;

    Connection* connection = nullptr;
    QString source;
    // A recordset made without running its statement may have `source`
    // written from `sourceParts` when it is first asked for; null once written.
    QString (*writeSource)(const QStringList& parts) = nullptr;
    QStringList sourceParts;
    QVector<ColumnInfo> columns;
    ResultRows own;                // the rows of a recordset that owns them, the only ones written
    const ResultRows& rows;        // the rows read: `own` or the kept result's
    LockTypeEnum lockType;
    std::vector<ResultSet> laterResults; // the batch's next result sets, in order

    int position = 0;              // current row; first - 1 before the first, end() after the last
    bool currentDeleted = false;   // the current row was deleted; the next move stays here
    int editMode = adEditNone;
    Row buffer;                    // the row being edited or added
    QVector<bool> changed;
    int positionBeforeAdd = 0;

    QString table;                 // the one table of "SELECT * FROM t"; empty when not updatable
    QStringList keyColumns;        // its primary key, read on the first write
    bool keyRead = false;

    // The rows shown are rows first to end() - 1 of `rows`.
    int first = 0;
    int end() const { return shown < 0 ? int(rows.size()) : first + shown; }
    int count() const { return end() - first; }
    bool sharesRows() const { return m_kept != nullptr; }

    bool atRow() const
    {
        return position >= first && (shown < 0 ? rows.hasRow(position) : position < first + shown) && !currentDeleted;
    }
    bool isBOF() const { return count() == 0 || position < first; }
    bool isEOF() const { return count() == 0 || position >= end(); }

    // Case ignored.
    int indexOf(const QString& name) const
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (vb::SameText(columns[i].name, name))
                return i;
        }
        return -1;
    }

private:
    int shown = -1;                // how many rows from `first`; -1 for all of them
    std::shared_ptr<const ResultSet> m_kept;
};

} // namespace ado
