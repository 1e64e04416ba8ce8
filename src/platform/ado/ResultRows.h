#pragma once

#include "platform/ado/ChunkedArray.h"
#include "platform/ado/TextArena.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVector>

#include <vector>

namespace ado {

using Row = QVector<QVariant>;

// The rows of a result, row after row, nine bytes per cell: numbers in
// place, texts as UTF-8 in a shared store, date-times as day and time. The
// QVariant is made when a cell is read, so reading a whole result allocates
// neither a vector per row nor a value per cell. Reads
// remember the last text and the dates made per column, so codes and dates
// that repeat do not allocate again. Not for use from two threads.
class ResultRows {
public:
    enum class Kind : quint8 { Null, Int, BigInt, Double, Bool, Text, DateTime, Variant };
    // A cell's kind, and the number of an Int, BigInt, Double or Bool cell,
    // read without making a QVariant; the rest is read with value() or
    // string().
    struct CellValue {
        Kind kind = Kind::Null;
        union {
            qint64 integer = 0;
            double real;
        };
    };

    explicit ResultRows(int columns = 0);

    int columnCount() const { return m_columns; }
    qsizetype size() const { return m_columns ? qsizetype(m_kinds.size()) / m_columns : 0; }
    // row < size(), without the division: a recordset asks at every field.
    bool hasRow(qsizetype row) const
    {
        return m_columns > 0 && row >= 0 && size_t(row + 1) * size_t(m_columns) <= m_kinds.size();
    }
    bool isEmpty() const { return m_kinds.empty(); }

    QVariant value(qsizetype row, int column) const;
    Row row(qsizetype row) const;
    Kind kind(qsizetype row, int column) const { return cell(row, column).kind; }
    CellValue cellValue(qsizetype row, int column) const
    {
        const Cell c = cell(row, column);
        CellValue v;
        v.kind = c.kind;
        v.integer = c.integer;
        return v;
    }
    QByteArrayView text(qsizetype row, int column) const; // the UTF-8 of a Text cell
    // value(row, column).toString(), a Text cell read without a QVariant.
    QString string(qsizetype row, int column) const;

    // Row by row as QVariants, for the small results of catalogs and keys.
    class const_iterator {
    public:
        const_iterator(const ResultRows* rows, qsizetype row) : m_rows(rows), m_row(row) {}
        Row operator*() const { return m_rows->row(m_row); }
        const_iterator& operator++() { ++m_row; return *this; }
        bool operator==(const const_iterator& other) const { return m_row == other.m_row; }
    private:
        const ResultRows* m_rows;
        qsizetype m_row;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Whole rows of columnCount() values; the values come back as given.
    void append(const Row& values);
    void replace(qsizetype row, const Row& values);
    void removeAt(qsizetype row);
    // Appends row `row` of `other` (as many columns as this) cell by cell:
    // texts copied as bytes, nothing turned into a QVariant on the way.
    void appendRowOf(const ResultRows& other, qsizetype row);

    // Filling row after row, one cell after another, as a fetch does.
    void addNull() { push(Kind::Null, 0); }
    void addInt(int value) { push(Kind::Int, value); }
    void addBigInt(qint64 value) { push(Kind::BigInt, value); }
    void addDouble(double value)
    {
        Cell c;
        c.real = value;
        c.kind = Kind::Double;
        add(c);
    }
    void addBool(bool value) { push(Kind::Bool, value ? 1 : 0); }
    void addText(QByteArrayView utf8);           // a null view reads back as a null QString
    void addDateTime(QDate date, QTime time);    // reads back as a local QDateTime
    void addVariant(const QVariant& value);

    // Turns a Text cell into the date-time it spells (the caller parsed it).
    void setDateTime(qsizetype row, int column, QDate date, QTime time);

private:
    // A cell is kept as its kind (one byte) and eight bytes of value: a text
    // is its key in m_text and its length (kLongText for a text with a block
    // of its own), a Variant its index in m_others.
    struct Cell {
        union {
            qint64 integer = 0;
            double real;
            quint64 bits;
        };
        Kind kind = Kind::Null;
    };
    static constexpr int kLengthBits = 24;
    static constexpr quint64 kLongText = (quint64(1) << kLengthBits) - 1;
    static constexpr quint64 kNullText = ~quint64(0);
    struct TextCache {
        quint64 bits = kNullText;
        QString value;
    };
    static constexpr int kDatesKept = 1024;

    Cell cell(qsizetype row, int column) const
    {
        const size_t i = size_t(row * m_columns + column);
        Cell c;
        c.bits = m_values[i];
        c.kind = m_kinds[i];
        return c;
    }
    void setCell(size_t i, const Cell& c)
    {
        m_values[i] = c.bits;
        m_kinds[i] = c.kind;
    }
    void push(Kind kind, qint64 integer)
    {
        Cell c;
        c.integer = integer;
        c.kind = kind;
        add(c);
    }
    void add(const Cell& c)
    {
        m_values.push_back(c.bits);
        m_kinds.push_back(c.kind);
        if (++m_fillColumn == m_columns)
            m_fillColumn = 0;
    }
    template <typename T>
    T& perColumn(std::vector<T>& memory, int column) const;
    QByteArrayView bytesOf(const Cell& c) const;
    Cell textCell(QByteArrayView utf8, int column);
    Cell dateCell(QDate date, QTime time);
    Cell variantCell(const QVariant& value);
    QString textOf(const Cell& c, int column) const;
    QDateTime dateOf(const Cell& c, int column) const;

    int m_columns;
    int m_fillColumn = 0;                              // of the next cell added
    ChunkedArray<quint64> m_values;
    ChunkedArray<Kind> m_kinds;
    TextArena m_text;
    std::vector<QVariant> m_others;
    std::vector<Cell> m_lastText;                      // per column, while filling
    mutable std::vector<TextCache> m_textCache;        // per column
    mutable std::vector<QHash<qint64, QDateTime>> m_dateCache; // per column
};

} // namespace ado
