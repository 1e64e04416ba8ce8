/*
 * Keeps a result's cells row after row in two parallel arrays, m_values for eight value bytes and
 * m_kinds for the kind, cell i being row * columns + column. The add methods advance m_fillColumn
 * so that per-column memories know the column, and appendRowOf, append and replace build cells
 * through the same textCell, dateCell and variantCell helpers. Reads rebuild a Cell and make its
 * QVariant or QString only then, through per-column caches.
 */
#include "platform/ado/ResultRows.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace ado {

namespace {

// A date-time packs into one qint64 as its Julian day times this plus the milliseconds of its
// time.
constexpr qint64 kMsecsPerDay = 86400000;

qint64 dateKey(QDate date, QTime time)
{
    // E.g. Julian day 2 at 12:00 gives 2 * 86400000 + 43200000 = 216000000, which dateOf splits
    // back by division and remainder.
    return date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay();
}

} // namespace

ResultRows::ResultRows(int columns)
    : m_columns(columns)
{
}

// The per-column memories are made when a column first needs one: a result
// of one row, or without texts or dates, needs few or none of them.
template <typename T>
T& ResultRows::perColumn(std::vector<T>& memory, int column) const
{
    // Sized to every column on first use, so any column below m_columns is valid afterwards.
    if (memory.empty())
        memory.resize(size_t(m_columns));
    return memory[size_t(column)];
}

// A text equal to the one above it in the same column shares its bytes, so
// reading it again finds the string already made.
ResultRows::Cell ResultRows::textCell(QByteArrayView utf8, int column)
{
    Cell c;
    c.kind = Kind::Text;
    // All bits set marks a null text, apart from every key and length pair, so it reads back as a
    // null QString rather than an empty one.
    if (utf8.isNull()) {
        c.bits = kNullText;
        return c;
    }
    Cell& last = perColumn(m_lastText, column);
    // Returning the earlier cell keeps its bits, which textOf's per-column cache is keyed by.
    if (last.kind == Kind::Text && bytesOf(last) == utf8)
        return last;
    const size_t size = size_t(utf8.size());
    // A length of kLongText (16777215) bytes or more is stored as kLongText, and bytesOf then asks
    // the store for the block's used size.
    const quint64 length = size < kLongText ? size : kLongText;
    // Key in the high bits, length in the low 24: a 5-byte text with key 3 gives (3 << 24) | 5.
    c.bits = (m_text.add(utf8.data(), size) << kLengthBits) | length;
    last = c;
    return c;
}

QByteArrayView ResultRows::bytesOf(const Cell& c) const
{
    if (c.bits == kNullText)
        return {};
    const quint64 key = c.bits >> kLengthBits;
    const quint64 length = c.bits & kLongText;
    // Zero length: an empty but non-null view, without touching the store.
    if (length == 0)
        return QByteArrayView("", 0);
    return QByteArrayView(m_text.at(key), qsizetype(length == kLongText ? m_text.blockUsed(key) : length));
}

void ResultRows::addText(QByteArrayView utf8)
{
    add(textCell(utf8, m_fillColumn));
}

ResultRows::Cell ResultRows::dateCell(QDate date, QTime time)
{
    // An invalid date or time cannot be packed into a day key, so it is kept whole as a Variant
    // cell.
    if (!date.isValid() || !time.isValid())
        return variantCell(QDateTime(date, time));
    Cell c;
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
    Cell c;
    // An invalid QVariant becomes a Null cell with no entry in m_others.
    if (!value.isValid())
        return c;
    c.kind = Kind::Variant;
    c.bits = m_others.size();
    m_others.push_back(value);
    return c;
}

void ResultRows::addVariant(const QVariant& value)
{
    add(variantCell(value));
}

void ResultRows::setDateTime(qsizetype row, int column, QDate date, QTime time)
{
    setCell(size_t(row * m_columns + column), dateCell(date, time));
}

void ResultRows::append(const Row& values)
{
    Q_ASSERT(values.size() == m_columns);
    // Room for the whole row at once, still growing by doubling.
    const size_t needed = m_others.size() + size_t(values.size());
    if (needed > m_others.capacity())
        m_others.reserve(std::max(needed, 2 * m_others.capacity()));
    for (const QVariant& v : values)
        addVariant(v);
}

void ResultRows::appendRowOf(const ResultRows& other, qsizetype row)
{
    // Cells are appended directly, bypassing add(), so m_fillColumn does not move; filling must
    // stand at a row boundary.
    Q_ASSERT(other.m_columns == m_columns && m_fillColumn == 0);
    QVarLengthArray<quint64, 64> values(m_columns);
    QVarLengthArray<Kind, 64> kinds(m_columns);
    for (int c = 0; c < m_columns; ++c) {
        Cell cell = other.cell(row, c);
        // Texts and Variants point into the other object's stores, so they are added again to this
        // one's; other kinds keep their bits.
        if (cell.kind == Kind::Text)
            cell = textCell(other.bytesOf(cell), c);
        else if (cell.kind == Kind::Variant)
            cell = variantCell(other.m_others[size_t(cell.bits)]);
        values[c] = cell.bits;
        kinds[c] = cell.kind;
    }
    m_values.append(values.data(), size_t(m_columns));
    m_kinds.append(kinds.data(), size_t(m_columns));
}

void ResultRows::replace(qsizetype row, const Row& values)
{
    Q_ASSERT(values.size() == m_columns);
    for (int c = 0; c < m_columns; ++c)
        setCell(size_t(row * m_columns + c), variantCell(values[c]));
}

void ResultRows::removeAt(qsizetype row)
{
    m_values.erase(size_t(row * m_columns), size_t(m_columns));
    m_kinds.erase(size_t(row * m_columns), size_t(m_columns));
}

QByteArrayView ResultRows::text(qsizetype row, int column) const
{
    const Cell c = cell(row, column);
    return c.kind == Kind::Text ? bytesOf(c) : QByteArrayView();
}

QString ResultRows::textOf(const Cell& c, int column) const
{
    if (c.bits == kNullText)
        return QString();
    // A zero length field is an empty, non-null text, made without the cache.
    if ((c.bits & kLongText) == 0)
        return QString::fromUtf8("", 0);
    TextCache& cache = perColumn(m_textCache, column);
    // Repeated texts in a column share bits through textCell, so reading them again returns the
    // cached string without decoding.
    if (cache.bits != c.bits) {
        cache.value = QString::fromUtf8(bytesOf(c));
        cache.bits = c.bits;
    }
    return cache.value;
}

// Making a local date-time asks the time zone, which costs far more than the
// rest of a cell; the ones made are kept per column, up to a limit.
QDateTime ResultRows::dateOf(const Cell& c, int column) const
{
    QHash<qint64, QDateTime>& made = perColumn(m_dateCache, column);
    const auto found = made.constFind(c.integer);
    if (found != made.constEnd())
        return *found;
    // At kDatesKept (1024) entries the whole cache is emptied rather than trimmed.
    if (made.size() >= kDatesKept)
        made.clear();
    const QDateTime value(QDate::fromJulianDay(c.integer / kMsecsPerDay),
                          QTime::fromMSecsSinceStartOfDay(int(c.integer % kMsecsPerDay)));
    made.insert(c.integer, value);
    return value;
}

QVariant ResultRows::value(qsizetype row, int column) const
{
    const Cell c = cell(row, column);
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
    return m_others[size_t(c.bits)];
}

QString ResultRows::string(qsizetype row, int column) const
{
    const Cell c = cell(row, column);
    return c.kind == Kind::Text ? textOf(c, column) : value(row, column).toString();
}

Row ResultRows::row(qsizetype row) const
{
    Row values(m_columns);
    for (int c = 0; c < m_columns; ++c)
        values[c] = value(row, c);
    return values;
}

} // namespace ado
