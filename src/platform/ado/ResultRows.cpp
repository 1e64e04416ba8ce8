#include "platform/ado/ResultRows.h"

#include <cstring>

namespace ado {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
constexpr quint64 kNullText = ~quint64(0);

qint64 dateKey(QDate date, QTime time)
{
    return date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay();
}

} // namespace

ResultRows::ResultRows(int columns)
    : m_columns(columns), m_lastText(size_t(columns)), m_textCache(size_t(columns)), m_dateCache(size_t(columns))
{
}

void ResultRows::push(Kind kind, qint64 integer)
{
    Cell c;
    c.integer = integer;
    c.kind = kind;
    m_cells.push_back(c);
}

void ResultRows::addDouble(double value)
{
    Cell c;
    c.real = value;
    c.kind = Kind::Double;
    m_cells.push_back(c);
}

// A text equal to the one above it in the same column shares its bytes, so
// reading it again finds the string already made.
ResultRows::Cell ResultRows::textCell(QByteArrayView utf8, int column)
{
    Cell c;
    c.kind = Kind::Text;
    c.bytes = quint32(utf8.size());
    if (utf8.isNull()) {
        c.offset = kNullText;
        return c;
    }
    Cell& last = m_lastText[size_t(column)];
    if (last.kind == Kind::Text && last.offset != kNullText && last.bytes == c.bytes
        && std::memcmp(m_text.data() + last.offset, utf8.data(), c.bytes) == 0)
        return last;
    c.offset = m_text.size();
    m_text.insert(m_text.end(), utf8.data(), utf8.data() + utf8.size());
    last = c;
    return c;
}

void ResultRows::addText(QByteArrayView utf8)
{
    m_cells.push_back(textCell(utf8, nextColumn()));
}

ResultRows::Cell ResultRows::dateCell(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return variantCell(QDateTime(date, time));
    Cell c;
    c.integer = dateKey(date, time);
    c.kind = Kind::DateTime;
    return c;
}

void ResultRows::addDateTime(QDate date, QTime time)
{
    m_cells.push_back(dateCell(date, time));
}

ResultRows::Cell ResultRows::variantCell(const QVariant& value)
{
    Cell c;
    if (!value.isValid())
        return c;
    c.kind = Kind::Variant;
    c.offset = m_others.size();
    m_others.push_back(value);
    return c;
}

void ResultRows::addVariant(const QVariant& value)
{
    m_cells.push_back(variantCell(value));
}

void ResultRows::setDateTime(qsizetype row, int column, QDate date, QTime time)
{
    m_cells[size_t(row * m_columns + column)] = dateCell(date, time);
}

void ResultRows::append(const Row& values)
{
    Q_ASSERT(values.size() == m_columns);
    for (const QVariant& v : values)
        addVariant(v);
}

void ResultRows::replace(qsizetype row, const Row& values)
{
    Q_ASSERT(values.size() == m_columns);
    for (int c = 0; c < m_columns; ++c)
        m_cells[size_t(row * m_columns + c)] = variantCell(values[c]);
}

void ResultRows::removeAt(qsizetype row)
{
    const auto first = m_cells.begin() + row * m_columns;
    m_cells.erase(first, first + m_columns);
}

QByteArrayView ResultRows::text(qsizetype row, int column) const
{
    const Cell& c = cell(row, column);
    if (c.kind != Kind::Text || c.offset == kNullText)
        return {};
    return QByteArrayView(c.bytes ? m_text.data() + c.offset : "", c.bytes);
}

QString ResultRows::textOf(const Cell& c, int column) const
{
    if (c.offset == kNullText)
        return QString();
    if (c.bytes == 0)
        return QString::fromUtf8("", 0);
    TextCache& cache = m_textCache[size_t(column)];
    if (cache.offset != c.offset) {
        cache.value = QString::fromUtf8(m_text.data() + c.offset, c.bytes);
        cache.offset = c.offset;
    }
    return cache.value;
}

// Making a local date-time asks the time zone, which costs far more than the
// rest of a cell; a few made ones are kept per column.
QDateTime ResultRows::dateOf(const Cell& c, int column) const
{
    std::vector<DateSlot>& cache = m_dateCache[size_t(column)];
    if (cache.empty())
        cache.resize(kDateSlots);
    DateSlot& slot = cache[(quint64(c.integer) * 0x9E3779B97F4A7C15ull) >> 59];
    if (slot.key != c.integer) {
        slot.value = QDateTime(QDate::fromJulianDay(c.integer / kMsecsPerDay),
                               QTime::fromMSecsSinceStartOfDay(int(c.integer % kMsecsPerDay)));
        slot.key = c.integer;
    }
    return slot.value;
}

QVariant ResultRows::value(qsizetype row, int column) const
{
    const Cell& c = cell(row, column);
    switch (c.kind) {
    case Kind::Null:
        return {};
    case Kind::Int:
        return int(c.integer);
    case Kind::BigInt:
        return qlonglong(c.integer);
    case Kind::Double:
        return c.real;
    case Kind::Bool:
        return c.integer != 0;
    case Kind::Text:
        return textOf(c, column);
    case Kind::DateTime:
        return dateOf(c, column);
    case Kind::Variant:
        break;
    }
    return m_others[size_t(c.offset)];
}

Row ResultRows::row(qsizetype row) const
{
    Row values(m_columns);
    for (int c = 0; c < m_columns; ++c)
        values[c] = value(row, c);
    return values;
}

} // namespace ado
