#pragma once

#include "platform/ado/Backend.h"
#include "platform/ado/Field.h"
#include "platform/ado/Types.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace ado {

class Connection;

// A client-side recordset: Open fetches every row. Updatable when opened with
// a lock type other than read-only on "SELECT * FROM <one table> ..." text;
// Update then writes the row back keyed by the table's primary key and the
// original values of the columns it changes (optimistic locking) or, without
// a key, by the row's original values. A row another user changed or deleted
// since it was read raises "Row cannot be located for updating" and the edit
// stays pending.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Raises 3705 when already open, 3709 when the connection is closed.
    void Open(const QString& source, Connection& connection,
              CursorTypeEnum cursorType = adOpenForwardOnly,
              LockTypeEnum lockType = adLockReadOnly, long options = adCmdUnspecified);
    void Open(const QString& source, Connection& connection, const QVariantList& params,
              CursorTypeEnum cursorType = adOpenForwardOnly,
              LockTypeEnum lockType = adLockReadOnly);
    void Close();                        // raises 3704 when closed, 3219 during an edit
    // Closes the recordset, as Close does, and hands over its columns and
    // rows as they stand; the batch's later result sets are dropped.
    ResultSet takeResult();
    // Closes this recordset and returns the batch's next result set; a closed
    // recordset when there is none.
    Recordset NextRecordset();
    int State() const;

    bool BOF() const;                    // raise 3704 when closed
    bool Eof() const;                    // (EOF is a C macro)
    void MoveFirst();
    void MoveLast();
    void MoveNext();                     // raises 3021 past the end
    void MovePrevious();
    long RecordCount() const;            // -1 when closed
    long AbsolutePosition() const;       // 1-based; -1 at BOF/EOF

    Fields fields() const;
    Field operator[](const QString& name) const { return fields().Item(name); }
    Field operator[](int index) const { return fields().Item(index); }
    QVariant value(const QString& name) const { return fields().Item(name).Value(); }

    void AddNew();
    void Update();                       // provider errors land in the connection's Errors
    void CancelUpdate();
    void Delete();
    int EditMode() const;

    QString Source() const;
    CursorTypeEnum CursorType() const;
    LockTypeEnum LockType() const;
    Connection* ActiveConnection() const;

    // Used by Connection::Execute and OpenSchema to hand over fetched rows.
    void attach(Connection* connection, const QString& source, RecordsetData* data);

private:
    void openText(const QString& text, Connection& connection, const QVariantList& params,
                  LockTypeEnum lockType);
    RecordsetData& open() const;         // raises 3704 when closed
    void finishEdit();

    std::unique_ptr<RecordsetData> d;
};

} // namespace ado
