#pragma once

#include "platform/ado/ResultRows.h"
#include "platform/ado/Types.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <optional>

namespace ado {

class RecordsetData;
struct ColumnInfo;

// One column of the recordset's current row. Valid while its recordset lives.
class Field {
public:
    Field(RecordsetData* data, int index) : m_data(data), m_index(index) {}

    QString Name() const;
    DataTypeEnum Type() const;
    long DefinedSize() const;
    long ActualSize() const;
    QVariant Value() const;              // raises 3021 at BOF/EOF
    // Value().toString() and whether the value is a text (Null included when
    // the column fetched it as text): long lists read their texts through
    // these, without a QVariant per cell.
    QString Text() const;
    bool IsText() const;
    // The UTF-8 bytes of a text as the recordset keeps them, without making a
    // QString; good while the recordset lives. A null view for Null, for any
    // other value and while the row is being edited: read those with Value().
    QByteArrayView Utf8() const;
    // The value's kind and the number of an Int, BigInt, Double or Bool, as
    // the recordset keeps them, without a QVariant; Kind::Variant while the
    // row is being edited. Raises as Value() does.
    ResultRows::CellValue Cell() const;
    // The number the recordset keeps as a number (an Int, BigInt or Double);
    // none for a text, a Null, a bit or a row being edited.
    std::optional<double> Number() const;
    // Value().isNull(), without a QVariant for a value the recordset keeps
    // as a text, a number or a bit.
    bool IsNull() const;
    void setValue(const QVariant& value); // only during AddNew or on an updatable row
    QVariant OriginalValue() const;
    int index() const { return m_index; }

private:
    RecordsetData* m_data;
    int m_index;
};

// The columns of a recordset, by position or by name (case ignored); an
// unknown name or position raises 3265.
class Fields {
public:
    explicit Fields(RecordsetData* data) : m_data(data) {}
    int Count() const;
    Field Item(int index) const;
    Field Item(const QString& name) const;
    Field operator[](int index) const { return Item(index); }
    Field operator[](const QString& name) const { return Item(name); }
    int indexOf(const QString& name) const; // -1 when absent
    // The column list, shared with the result the recordset was made from:
    // recordsets of one result have one list (the same constData()).
    QVector<ColumnInfo> list() const;

private:
    RecordsetData* m_data;
};

} // namespace ado
