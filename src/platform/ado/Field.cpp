/*
 * Reads one column of a recordset's current row from the shared RecordsetData, which Fields
 * resolves by position or by name. Each reader first checks the edit mode: while a row is being
 * edited, values come from the edit buffer. Otherwise the data must stand on a row or BofOrEof is
 * raised. setValue opens the edit by copying the current row into the buffer. The typed readers
 * (Cell, Number, IsNull, Utf8, IsText) use the kinds ResultRows stores so that they avoid building
 * a QVariant.
 */
#include "platform/ado/Field.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/RecordsetData.h"
#include "platform/vb/VbError.h"

#include <utility>

namespace ado {

namespace en = vb::errnum;

// The columns are read through a const view: a recordset often shares them
// with the result it was made from, and a write access would copy them.
QString Field::Name() const { return std::as_const(m_data->columns)[m_index].name; }
DataTypeEnum Field::Type() const { return std::as_const(m_data->columns)[m_index].type; }
long Field::DefinedSize() const { return std::as_const(m_data->columns)[m_index].definedSize; }

// A string reports its QString length, so "héllo" gives 5; a byte array reports its byte count.
// Any other valid value reports the column's DefinedSize, and an invalid QVariant reports 0.
long Field::ActualSize() const
{
    const QVariant v = Value();
    switch (v.typeId()) {
    case QMetaType::QString:
        return long(v.toString().size());
    case QMetaType::QByteArray:
        return long(v.toByteArray().size());
    default:
        return v.isValid() ? DefinedSize() : 0;
    }
}

QVariant Field::Value() const
{
    // While editing, the buffer is read even when no stored row is current, as during AddNew.
    if (m_data->editMode != adEditNone)
        return m_data->buffer[m_index];
    if (!m_data->atRow())
        raiseAdoError(en::BofOrEof);
    return m_data->rows.value(m_data->position, m_index);
}

QString Field::Text() const
{
    if (m_data->editMode != adEditNone)
        return m_data->buffer[m_index].toString();
    if (!m_data->atRow())
        raiseAdoError(en::BofOrEof);
    return m_data->rows.string(m_data->position, m_index);
}

QByteArrayView Field::Utf8() const
{
    // Buffered values have no stored UTF-8, so an edit yields a null view and callers fall back to
    // Value().
    if (m_data->editMode != adEditNone)
        return {};
    if (!m_data->atRow())
        raiseAdoError(en::BofOrEof);
    return m_data->rows.text(m_data->position, m_index);
}

ResultRows::CellValue Field::Cell() const
{
    // Kind::Variant during an edit tells the caller the buffered value can only be read through
    // Value().
    if (m_data->editMode != adEditNone)
        return {ResultRows::Kind::Variant};
    if (!m_data->atRow())
        raiseAdoError(en::BofOrEof);
    return m_data->rows.cellValue(m_data->position, m_index);
}

std::optional<double> Field::Number() const
{
    // Only Int, BigInt and Double convert; a Bool kind gives no number even though Cell carries
    // it.
    const ResultRows::CellValue celda = Cell();
    switch (celda.kind) {
    case ResultRows::Kind::Int:
    case ResultRows::Kind::BigInt:
        return double(celda.integer);
    case ResultRows::Kind::Double:
        return celda.real;
    default:
        return std::nullopt;
    }
}

bool Field::IsNull() const
{
    const ResultRows::CellValue celda = Cell();
    // A Variant kind (an edit, or a cell kept as QVariant) falls back to Value().isNull(); any
    // other kind is null only when it is Kind::Null.
    return celda.kind == ResultRows::Kind::Variant ? Value().isNull() : celda.kind == ResultRows::Kind::Null;
}

bool Field::IsText() const
{
    if (m_data->editMode != adEditNone)
        return m_data->buffer[m_index].typeId() == QMetaType::QString;
    if (!m_data->atRow())
        raiseAdoError(en::BofOrEof);
    const ResultRows& rows = m_data->rows;
    switch (rows.kind(m_data->position, m_index)) {
    case ResultRows::Kind::Text:
        return true;
    case ResultRows::Kind::Variant:
        return rows.value(m_data->position, m_index).typeId() == QMetaType::QString;
    default:
        return false;
    }
}

void Field::setValue(const QVariant& value)
{
    // A recordset with no table name cannot be edited.
    if (m_data->table.isEmpty())
        raiseAdoError(vb::errnum::NotSupported);
    // The first setValue of an edit copies the stored row into the buffer and clears every changed
    // flag. Later calls only overwrite buffer cells, so setting columns 1 and 3 leaves exactly
    // those two flags true.
    if (m_data->editMode == adEditNone) {
        if (!m_data->atRow())
            raiseAdoError(en::BofOrEof);
        m_data->buffer = m_data->rows.row(m_data->position);
        m_data->changed = QVector<bool>(m_data->columns.size(), false);
        m_data->editMode = adEditInProgress;
    }
    m_data->buffer[m_index] = value;
    m_data->changed[m_index] = true;
}

QVariant Field::OriginalValue() const
{
    // An added row has no original, so an empty QVariant is returned. Otherwise the stored row is
    // read, which buffered edits do not touch.
    if (m_data->editMode == adEditAdd)
        return {};
    if (!m_data->atRow())
        raiseAdoError(en::BofOrEof);
    return m_data->rows.value(m_data->position, m_index);
}

int Fields::Count() const { return int(m_data->columns.size()); }

Field Fields::Item(int index) const
{
    if (index < 0 || index >= m_data->columns.size())
        raiseAdoError(en::ItemNotFound);
    return Field(m_data, index);
}

Field Fields::Item(const QString& name) const
{
    const int index = m_data->indexOf(name);
    if (index < 0)
        raiseAdoError(en::ItemNotFound);
    return Field(m_data, index);
}

int Fields::indexOf(const QString& name) const { return m_data->indexOf(name); }

QVector<ColumnInfo> Fields::list() const { return m_data->columns; }

} // namespace ado
