/*
 * Wraps one prepared SQLite statement from preparing to stepping. bind turns QVariant values into
 * SQLite values, writing texts as UTF-8 into a buffer the statement owns. fetchAll or run then
 * steps the statement, and reset clears it for the next values. fetchAll shapes each cell by the
 * kind taken from its column's declared type, described on the first fetch and kept; columns with
 * no declared kind are typed afterwards from the values they received. Dates travel as ISO text,
 * written by dateText and read back by parseDateTime, and any SQLite error is thrown through
 * sqliteFailure.
 */
#include "platform/ado/sqlite/SqliteStatement.h"

#include "platform/ado/sqlite/SqliteColumnType.h"
#include "platform/ado/sqlite/SqliteErrors.h"

#include <QDateTime>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace ado::sqlite {

namespace {

// ---- dates stored as ISO text ------------------------------------------------------

bool digits(const char* s, int n, int& value)
{
    // Reads exactly n ASCII digits without checking the text's length, so callers check it first.
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

struct DateAndTime {
    QDate date;
    QTime time;
};

// "yyyy-MM-dd[( |T)HH:mm[:ss[.fff]]]", the form the schema stores.
std::optional<DateAndTime> parseDateTime(QByteArrayView text)
{
    const char* s = text.data();
    const qsizetype n = text.size();
    int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
    // The date part must fill the first ten characters as yyyy-MM-dd; a shorter text or any other
    // character there is not a date.
    if (n < 10 || !digits(s, 4, y) || s[4] != '-' || !digits(s + 5, 2, mo) || s[7] != '-' || !digits(s + 8, 2, d))
        return std::nullopt;
    if (n > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || n < 16 || !digits(s + 11, 2, h) || s[13] != ':' || !digits(s + 14, 2, mi))
            return std::nullopt;
        if (n > 16 && (n < 19 || s[16] != ':' || !digits(s + 17, 2, sec)))
            return std::nullopt;
        if (n > 19) {
            if (s[19] != '.' || n == 20)
                return std::nullopt;
            // Fraction digits are weighted 100, 10 and 1: '.5' gives 500 ms and '.123' gives 123.
            // From the fourth digit on the weight is 0, so those must be digits but add nothing.
            int scale = 100;
            for (qsizetype i = 20; i < n; ++i, scale /= 10) {
                if (s[i] < '0' || s[i] > '9')
                    return std::nullopt;
                ms += (s[i] - '0') * scale;
            }
        }
    }
    // Out-of-range parts such as month 13 or hour 24 make an invalid QDate or QTime and reject the
    // text.
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return DateAndTime{date, time};
}

// A cell is read through its value object: one call into the statement per
// cell instead of one for the type and more for the value. The connection is
// used from one thread, as the value object asks.
QByteArrayView textOf(sqlite3_value* v)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QByteArrayView(text, sqlite3_value_bytes(v));
}

void addStored(ResultRows& into, sqlite3_value* v, int storage)
{
    switch (storage) {
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_value_int64(v);
        // Values within 32 bits stay Int, while 3000000000 becomes BigInt.
        if (i >= INT_MIN && i <= INT_MAX)
            into.addInt(int(i));
        else
            into.addBigInt(i);
        break;
    }
    case SQLITE_FLOAT:
        into.addDouble(sqlite3_value_double(v));
        break;
    case SQLITE_BLOB: {
        const auto* blob = static_cast<const char*>(sqlite3_value_blob(v));
        into.addVariant(QByteArray(blob, sqlite3_value_bytes(v)));
        break;
    }
    default:
        into.addText(textOf(v));
        break;
    }
}

void addDate(ResultRows& into, sqlite3_value* v, int storage)
{
    // A date stored as a number keeps its stored form, and text not in the accepted form stays
    // text.
    if (storage != SQLITE_TEXT)
        return addStored(into, v, storage);
    const QByteArrayView text = textOf(v);
    if (const auto parsed = parseDateTime(text))
        into.addDateTime(parsed->date, parsed->time);
    else
        into.addText(text);
}

// One cell, read as the column's declared type asks.
void addCell(ResultRows& into, sqlite3_stmt* st, int c, ValueKind kind)
{
    sqlite3_value* const v = sqlite3_column_value(st, c);
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL)
        return into.addNull();
    // A declared kind is used only when the storage class agrees; otherwise break falls through to
    // addStored, which keeps the value as stored, so an integer column holding 'x' yields text
    // 'x'.
    switch (kind) {
    case ValueKind::Text:
        if (storage == SQLITE_BLOB)
            break;
        return into.addText(textOf(v));
    case ValueKind::Integer:
        if (storage == SQLITE_INTEGER)
            return into.addInt(int(sqlite3_value_int64(v)));
        break;
    case ValueKind::BigInteger:
        if (storage == SQLITE_INTEGER)
            return into.addBigInt(sqlite3_value_int64(v));
        break;
    case ValueKind::Boolean:
        if (storage == SQLITE_INTEGER)
            return into.addBool(sqlite3_value_int64(v) != 0);
        break;
    case ValueKind::Double:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return into.addDouble(sqlite3_value_double(v));
        break;
    case ValueKind::DateTime:
        return addDate(into, v, storage);
    case ValueKind::Time:
        if (storage == SQLITE_TEXT) {
            const QTime t = QTime::fromString(QString::fromUtf8(textOf(v)), Qt::ISODateWithMs);
            if (t.isValid())
                return into.addVariant(t);
        }
        break;
    case ValueKind::Blob:
    // Inferred cells are added as stored here and typed by inferColumn once every row is in.
    case ValueKind::Inferred:
        break;
    }
    addStored(into, v, storage);
}

// A computed column takes its type from the values it holds; texts that are
// all dates become dates.
void inferColumn(ColumnInfo& column, ResultRows& rows, int c)
{
    // allDates starts true and counts only when some cell is text; a column of only NULLs and
    // integers ends as adInteger, size 4.
    bool anyText = false, anyDouble = false, anyBig = false, anyBlob = false, allDates = true;
    long longest = 1;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        switch (rows.kind(r, c)) {
        case ResultRows::Kind::Text:
            anyText = true;
            longest = std::max<long>(longest, QString::fromUtf8(rows.text(r, c)).size());
            allDates = allDates && parseDateTime(rows.text(r, c)).has_value();
            break;
        case ResultRows::Kind::Double:
            anyDouble = true;
            break;
        case ResultRows::Kind::BigInt:
            anyBig = true;
            break;
        case ResultRows::Kind::Variant:
            anyBlob = anyBlob || rows.value(r, c).typeId() == QMetaType::QByteArray;
            break;
        default:
            break;
        }
    }
    // Blob wins over everything, then all-date text, then other text, then double, then integers.
    // Int cells with one Double give adDouble, and text dates mixed with Int cells give
    // adDBTimeStamp with the Int cells left as they are.
    if (anyBlob) {
        column.type = adLongVarBinary;
        column.definedSize = 2147483647;
    } else if (anyText && allDates) {
        column.type = adDBTimeStamp;
        column.definedSize = 16;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            if (rows.kind(r, c) == ResultRows::Kind::Text) {
                // Every text cell parsed in the loop above, so the optional holds a value.
                const DateAndTime parsed = *parseDateTime(rows.text(r, c));
                rows.setDateTime(r, c, parsed.date, parsed.time);
            }
        }
    } else if (anyText) {
        column.type = adVarChar;
        column.definedSize = longest;
    } else if (anyDouble) {
        column.type = adDouble;
        column.definedSize = 8;
    } else {
        column.type = anyBig ? adBigInt : adInteger;
        column.definedSize = anyBig ? 8 : 4;
    }
}

QString dateText(const QDateTime& v)
{
    // Milliseconds are written only when not zero; parseDateTime reads back either form.
    return v.toString(v.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int bindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Bool and every integer type go in as 64-bit integers, so true is stored as 1.
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_blob(st, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        return bindValue(st, i, dateText(v.toDateTime()));
    case QMetaType::QDate:
        // A date alone becomes its midnight, yyyy-MM-dd 00:00:00.
        return bindValue(st, i, dateText(v.toDate().startOfDay()));
    case QMetaType::QTime:
        return bindValue(st, i, v.toTime().toString(QStringLiteral("HH:mm:ss")));
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

// INSERT, UPDATE, DELETE or REPLACE: a statement that writes rows and
// leaves the schema as it was.
bool writesRows(sqlite3_stmt* st)
{
    const char* text = sqlite3_sql(st);
    // Skips leading spaces and the ASCII controls from tab to carriage return, then compares the
    // first keyword without regard to case; text starting with a comment or WITH gives false.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    for (const char* head : {"INSERT", "UPDATE", "DELETE", "REPLACE"}) {
        if (sqlite3_strnicmp(text, head, int(std::strlen(head))) == 0)
            return true;
    }
    return false;
}

bool changesRows(sqlite3_stmt* st)
{
    // All three must hold: the statement writes, returns no columns and starts with a row keyword.
    return !sqlite3_stmt_readonly(st) && sqlite3_column_count(st) == 0 && writesRows(st);
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql, int bytes, const char** tail, const QString& provider)
    : m_db(db), m_provider(provider)
{
    // For text holding only blanks or comments, SQLite succeeds with no statement and leaves
    // m_stmt null. On failure fail throws, so the destructor never runs.
    const int rc = sqlite3_prepare_v2(db, sql, bytes, &m_stmt, tail);
    if (rc != SQLITE_OK)
        fail(rc);
}

SqliteStatement::~SqliteStatement()
{
    // Finalizing a null statement does nothing, so an empty statement needs no special case.
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::fail(int rc) const
{
    throw sqliteFailure(m_db, rc, m_provider);
}

int SqliteStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

bool SqliteStatement::readOnly() const
{
    return sqlite3_stmt_readonly(m_stmt) != 0;
}

bool SqliteStatement::mayChangeSchema() const
{
    return !readOnly() && !writesRows(m_stmt);
}

bool SqliteStatement::takeReprepared()
{
    // Passing 1 resets the counter as it is read, so each re-preparation is reported once.
    return sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 1) > 0;
}

void SqliteStatement::bind(const QVariantList& params, int first)
{
    const int n = parameterCount();
    // Markers are numbered from 1 and take params[first], params[first + 1] and so on. The loop
    // stops at whichever runs out first, leaving later markers unbound.
    for (int i = 0; i < n && first + i < params.size(); ++i) {
        const QVariant& value = params[first + i];
        // A non-null QString is encoded straight from the variant's storage; null strings and
        // other types go through bindValue.
        const int rc = value.typeId() == QMetaType::QString && !value.isNull()
            ? bindText(i + 1, *static_cast<const QString*>(value.constData()))
            : bindValue(m_stmt, i + 1, value);
        if (rc != SQLITE_OK)
            fail(rc);
    }
}

// The text's UTF-8, written into the statement's buffer (a text holding
// surrogates goes through Qt's own encoder, as every text did).
int SqliteStatement::bindText(int marker, const QString& text)
{
    // An empty text takes no buffer space.
    if (text.isEmpty())
        return sqlite3_bind_text(m_stmt, marker, "", 0, SQLITE_STATIC);
    // A UTF-16 unit needs at most 3 bytes, so 3 per unit are reserved: 'añ€' reserves 9 and uses 1
    // + 2 + 3 = 6.
    const qsizetype most = 3 * text.size();
    char* const start = room(most);
    char* out = start;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Surrogates are not encoded by hand: the whole reservation is given back, and Qt's
            // encoder makes a copy that SQLite keeps for itself.
            m_textsUsed -= most;
            const QByteArray utf8 = text.toUtf8();
            return sqlite3_bind_text(m_stmt, marker, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    // Only the bytes written stay reserved, so the next text packs right after this one.
    m_textsUsed -= most - (out - start);
    // SQLITE_STATIC holds because these bytes neither move nor go away before reset; room keeps an
    // outgrown buffer alive.
    return sqlite3_bind_text(m_stmt, marker, start, int(out - start), SQLITE_STATIC);
}

char* SqliteStatement::room(qsizetype bytes)
{
    // When the request does not fit, a fresh buffer sized to the largest of the request, twice the
    // old size and 1024 bytes takes its place. With 900 of 1024 used and 300 asked, a 2048-byte
    // buffer is made and the old one is kept.
    if (m_textsUsed + bytes > m_texts.size()) {
        // Values bound already point into the old buffer.
        if (m_textsUsed > 0)
            m_outgrown.push_back(std::move(m_texts));
        m_texts = QByteArray(std::max<qsizetype>({bytes, 2 * m_texts.size(), 1024}), Qt::Uninitialized);
        m_textsUsed = 0;
    }
    char* at = m_texts.data() + m_textsUsed;
    m_textsUsed += bytes;
    return at;
}

// What the result's columns are: read once, as a statement kept for many
// runs is dropped when SQLite has to read it again.
void SqliteStatement::describe()
{
    const int n = columnCount();
    m_columns.resize(n);
    m_kinds.resize(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        // A computed column has no declared type, table or origin; SQLite then gives null
        // pointers, which are read here as empty texts.
        const ColumnType type = columnTypeFromDeclared(QString::fromUtf8(sqlite3_column_decltype(m_stmt, c)));
        ColumnInfo& column = m_columns[c];
        column.name = QString::fromUtf8(sqlite3_column_name(m_stmt, c));
        column.type = type.type;
        column.definedSize = type.size;
        column.baseTable = QString::fromUtf8(sqlite3_column_table_name(m_stmt, c));
        column.baseColumn = QString::fromUtf8(sqlite3_column_origin_name(m_stmt, c));
        m_kinds[c] = type.kind;
    }
    m_described = true;
}

void SqliteStatement::fetchAll(ResultSet& into)
{
    if (!m_described)
        describe();
    const int n = int(m_kinds.size());
    const ValueKind* const kinds = m_kinds.data();
    into.columns = m_columns;
    // Cells are then appended row after row, n per row, in column order.
    into.rows = ResultRows(n);
    for (;;) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_DONE)
            break;
        // Any code other than a row or the end throws, leaving the rows read so far in into.
        if (rc != SQLITE_ROW)
            fail(rc);
        for (int c = 0; c < n; ++c)
            addCell(into.rows, m_stmt, c, kinds[c]);
    }
    // Inference comes last because it looks at every value of the column.
    for (int c = 0; c < n; ++c) {
        if (kinds[c] == ValueKind::Inferred)
            inferColumn(into.columns[c], into.rows, c);
    }
}

long SqliteStatement::run()
{
    for (;;) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(rc);
    }
    // This is decided on the first run and reused, as the statement's text does not change.
    if (m_changesRows < 0)
        m_changesRows = changesRows(m_stmt) ? 1 : 0;
    // sqlite3_changes counts the connection's latest INSERT, UPDATE or DELETE, which could belong
    // to another statement, so statements that change no rows report -1 instead.
    return m_changesRows ? long(sqlite3_changes(m_db)) : -1;
}

void SqliteStatement::reset()
{
    // The code it returns is the last run's, reported by that run already.
    sqlite3_reset(m_stmt);
    // Bindings are cleared before the text buffers are rewound and the outgrown ones freed, so no
    // marker is left pointing at freed or reused bytes.
    sqlite3_clear_bindings(m_stmt);
    m_textsUsed = 0;
    m_outgrown.clear();
}

} // namespace ado::sqlite
