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

// A text equal to the one above it in the same column shares its bytes, so
// reading it again finds the string already made.
ResultRows::Cell ResultRows::textCell(QByteArrayView utf8, int column)
{
    Cell c{};
    c.kind = Kind::Text;
    c.bytes = quint32(utf8.size());
    if (utf8.isNull()) {
        c.offset = kNullText;
        return c;
    }
    Cell& last = m_lastText[size_t(column)];
    if (last.kind == Kind::Text && last.offset != kNullText && last.bytes == c.bytes
        && std::memcmp(m_text.at(last.offset), utf8.data(), c.bytes) == 0)
        return last;
    c.offset = m_text.add(utf8.data(), c.bytes);
    last = c;
    return c;
}

void ResultRows::addText(QByteArrayView utf8)
{
    add(textCell(utf8, m_fillColumn));
}

ResultRows::Cell ResultRows::dateCell(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return variantCell(QDateTime(date, time));
    Cell c{};
    c.integer = dateKey(date, time);
    c.kind = Kind::DateTime;
    return c;
}

void ResultRows::addDateTime(QDate date, QTime time)
{
    add(dateCell(date, time));
}

ResultRows::Cell ResultRows::variantCell(const QVariant& value)
{
    Cell c{};
    if (!value.isValid())
        return c;
    c.kind = Kind::Variant;
    c.offset = m_others.size();
    m_others.push_back(value);
    return c;
}

void ResultRows::addVariant(const QVariant& value)
{
    add(variantCell(value));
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
    m_cells.erase(size_t(row * m_columns), size_t(m_columns));
}

QByteArrayView ResultRows::text(qsizetype row, int column) const
{
    const Cell& c = cell(row, column);
    if (c.kind != Kind::Text || c.offset == kNullText)
        return {};
    return QByteArrayView(c.bytes ? m_text.at(c.offset) : "", c.bytes);
}

QString ResultRows::textOf(const Cell& c, int column) const
{
    if (c.offset == kNullText)
        return QString();
    if (c.bytes == 0)
        return QString::fromUtf8("", 0);
    TextCache& cache = m_textCache[size_t(column)];
    if (cache.offset != c.offset) {
        cache.value = QString::fromUtf8(m_text.at(c.offset), c.bytes);
        cache.offset = c.offset;
    }
    return cache.value;
}

// Making a local date-time asks the time zone, which costs far more than the
// rest of a cell; the ones made are kept per column, up to a limit.
QDateTime ResultRows::dateOf(const Cell& c, int column) const
{
    QHash<qint64, QDateTime>& made = m_dateCache[size_t(column)];
    const auto found = made.constFind(c.integer);
    if (found != made.constEnd())
        return *found;
    if (made.size() >= kDatesKept)
        made.clear();
    const QDateTime value(QDate::fromJulianDay(c.integer / kMsecsPerDay),
                          QTime::fromMSecsSinceStartOfDay(int(c.integer % kMsecsPerDay)));
    made.insert(c.integer, value);
    return value;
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
