/*
 * Turns the edits of an updatable recordset into parameterised INSERT, UPDATE and DELETE
 * statements against its one table, run through the recordset's connection. singleTable decides
 * from the opening text whether such a table exists. The row to write is found by the table's
 * primary key, read once through the provider and cached in RecordsetData, or, when no usable key
 * exists, by its comparable original values after a COUNT query confirms that they match exactly
 * one row. Failures are raised as ProviderFailure from within runOnProvider, and the caller
 * changes its local rows only after these functions return.
 */
#include "platform/ado/RecordsetWriter.h"

#include "platform/ado/Connection.h"
#include "platform/ado/RecordsetData.h"
#include "platform/ado/SqlTokenizer.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>

namespace ado {

namespace {

// A WHERE text with "?" markers, together with the values bound to them in the same order.
struct Condition {
    QString text;
    QVariantList params;
};

QVector<sql::Token> significant(const QString& source)
{
    QVector<sql::Token> out;
    for (const sql::Token& t : sql::tokenize(source)) {
        if (!t.isBlank())
            out.append(t);
    }
    return out;
}

bool isName(const sql::Token& t)
{
    return t.kind == sql::TokenKind::Word || t.kind == sql::TokenKind::QuotedName;
}

// A name as the SQL text carries it: plain when it can stand alone.
QString sqlName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // A name outside [A-Za-z_][A-Za-z0-9_]* is bracketed with each "]" doubled: Order Date becomes
    // [Order Date], and a]b becomes [a]]b].
    return plain.match(name).hasMatch() ? name : u'[' + QString(name).replace(u']', QLatin1String("]]")) + u']';
}

bool comparable(const ColumnInfo& column)
{
    // Date, time and binary columns are never used in a condition; a row is then located by its
    // other columns alone.
    switch (column.type) {
    case adDBTimeStamp:
    case adDBDate:
    case adDBTime:
    case adDate:
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
        return false;
    default:
        return true;
    }
}

void addTerm(Condition& c, const QString& column, const QVariant& value)
{
    if (!c.text.isEmpty())
        c.text += QStringLiteral(" AND ");
    // A null needs IS NULL, because "= ?" bound to a null matches nothing; no parameter is added,
    // so markers and values stay aligned.
    if (!value.isValid() || value.isNull()) {
        c.text += sqlName(column) + QStringLiteral(" IS NULL");
    } else {
        c.text += sqlName(column) + QStringLiteral(" = ?");
        c.params.append(value);
    }
}

const QStringList& keyOf(RecordsetData& d)
{
    // An empty key list is cached too, so a table without a key is queried only once.
    if (!d.keyRead) {
        d.connection->runOnProvider([&](Backend& b) { d.keyColumns = b.primaryKey(d.table); });
        d.keyRead = true;
    }
    return d.keyColumns;
}

// Locates the current row: by key when the table has one and every key
// column is in the recordset, else by the original values.
Condition locate(RecordsetData& d, bool& byKey)
{
    // The values as read, not the edit buffer, so the condition matches the row as it stood in the
    // database.
    const Row original = d.rows.row(d.position);
    Condition c;
    byKey = true;
    // A key column missing from the recordset, or a table with no key, falls back to every
    // comparable column: key Id with value 7 gives "Id = ?" bound to 7.
    for (const QString& key : keyOf(d)) {
        const int index = d.indexOf(key);
        if (index < 0) {
            byKey = false;
            break;
        }
        addTerm(c, key, original[index]);
    }
    if (byKey && !c.text.isEmpty())
        return c;
    byKey = false;
    c = {};
    for (int i = 0; i < d.columns.size(); ++i) {
        if (comparable(d.columns[i]))
            addTerm(c, d.columns[i].name, original[i]);
    }
    return c;
}

long run(RecordsetData& d, const QString& text, const QVariantList& params)
{
    ResultSet result;
    // The returned count goes to expectOneRow.
    d.connection->runOnProvider([&](Backend& b) { result = b.execute(text, params, d.connection->CommandTimeout()); });
    return result.recordsAffected;
}

[[noreturn]] void refuse(RecordsetData& d, long number, const QString& text)
{
    // Thrown inside runOnProvider so that the failure carries the provider's name and is handled
    // as any provider failure is.
    d.connection->runOnProvider([&](Backend& b) {
        throw ProviderFailure(number, {Error{number, text, b.providerName(), QStringLiteral("HY000"), 0}});
    });
    throw vb::VbError(number, text); // not reached: runOnProvider raised
}

// Without a key, the original values must name exactly one row.
void checkSingleRow(RecordsetData& d, const Condition& where)
{
    ResultSet result;
    const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(sqlName(d.table), where.text);
    d.connection->runOnProvider([&](Backend& b) { result = b.execute(count, where.params, d.connection->CommandTimeout()); });
    // An empty result counts as no match.
    const long found = result.rows.isEmpty() ? 0 : result.rows.value(0, 0).toLongLong();
    if (found == 0)
        refuse(d, vb::errnum::RowNotFound, QStringLiteral("Row cannot be located for updating. Some values may have been "
                                               "changed since it was last read."));
    if (found > 1)
        refuse(d, vb::errnum::E_FAIL, QStringLiteral("Key column information is insufficient or incorrect. "
                                                     "Too many rows were affected by update."));
}

Condition locateOneRow(RecordsetData& d, bool& byKey)
{
    Condition where = locate(d, byKey);
    // A keyed condition skips the COUNT query: one row per key value is taken for granted.
    if (!byKey)
        checkSingleRow(d, where);
    return where;
}

// Optimistic locking of a keyed row: the columns being changed must still
// hold what was read, or another user changed the row since.
void addChangedOriginals(RecordsetData& d, Condition& where)
{
    const Row original = d.rows.row(d.position);
    for (int i = 0; i < d.columns.size(); ++i) {
        // Key columns are skipped because the condition already holds them: changing Price read as
        // 10 adds "Price = ?" bound to 10, so if another user changed Price the update affects no
        // rows.
        if (d.changed[i] && comparable(d.columns[i]) && !d.keyColumns.contains(d.columns[i].name, Qt::CaseInsensitive))
            addTerm(where, d.columns[i].name, original[i]);
    }
}

// No row affected: the row was deleted or changed by another user since it
// was read. The caller's edit stays pending.
void expectOneRow(RecordsetData& d, long affected)
{
    // Only 0 is a miss; any other count, a negative one included, passes.
    if (affected == 0)
        refuse(d, vb::errnum::RowNotFound, QStringLiteral("Row cannot be located for updating. Some values may have been "
                                               "changed since it was last read."));
}

} // namespace

QString RecordsetWriter::singleTable(const QString& source)
{
    QVector<sql::Token> t = significant(source);
    // "SELECT TOP n * FROM table" writes to the same table as "SELECT *".
    if (t.size() > 2 && t[0].isWord(QLatin1StringView("SELECT")) && t[1].isWord(QLatin1StringView("TOP"))
        && t[2].kind == sql::TokenKind::Number)
        t.remove(1, 2);
    // The text must begin with SELECT * FROM name; a column list or anything else returns an empty
    // name, which leaves the recordset unwritable.
    if (t.size() < 4 || !t[0].isWord(QLatin1StringView("SELECT")) || !t[1].isSymbol(QLatin1StringView("*"))
        || !t[2].isWord(QLatin1StringView("FROM")) || !isName(t[3]))
        return {};
    int next = 4;
    QString table = sql::nameOf(t[3]);
    // Each dotted part replaces the name, so only the last one is kept: dbo.Orders gives Orders.
    while (next + 1 < t.size() && t[next].isSymbol(QLatin1StringView(".")) && isName(t[next + 1])) {
        table = sql::nameOf(t[next + 1]); // owner.table
        next += 2;
    }
    // Tokens inside parentheses are skipped, so a subquery in WHERE is allowed; at the top level a
    // JOIN, GROUP or set operator refuses, as does a comma before WHERE or ORDER, which would mean
    // a second table in FROM.
    int depth = 0;
    bool inFromClause = true;
    for (int i = next; i < t.size(); ++i) {
        if (t[i].isSymbol(QLatin1StringView("(")))
            ++depth;
        else if (t[i].isSymbol(QLatin1StringView(")")))
            --depth;
        if (depth != 0)
            continue;
        for (const char* word : {"JOIN", "UNION", "GROUP", "EXCEPT", "INTERSECT"}) {
            if (t[i].isWord(QLatin1StringView(word)))
                return {};
        }
        if (t[i].isWord(QLatin1StringView("WHERE")) || t[i].isWord(QLatin1StringView("ORDER")))
            inFromClause = false;
        if (inFromClause && t[i].isSymbol(QLatin1StringView(",")))
            return {};
    }
    return table;
}

void RecordsetWriter::insertRow(RecordsetData& d)
{
    QStringList names, markers;
    QVariantList values;
    for (int i = 0; i < d.columns.size(); ++i) {
        if (!d.changed[i])
            continue;
        names.append(sqlName(d.columns[i].name));
        markers.append(QStringLiteral("?"));
        values.append(d.buffer[i]);
    }
    // With no column set, the row is inserted with DEFAULT VALUES.
    const QString text = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sqlName(d.table))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(sqlName(d.table), names.join(u','), markers.join(u','));
    run(d, text, values);
}

void RecordsetWriter::updateRow(RecordsetData& d)
{
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < d.columns.size(); ++i) {
        if (!d.changed[i])
            continue;
        sets.append(sqlName(d.columns[i].name) + QStringLiteral(" = ?"));
        values.append(d.buffer[i]);
    }
    // With no column changed, nothing is run and the row is not even located.
    if (sets.isEmpty())
        return;
    bool byKey = false;
    Condition where = locateOneRow(d, byKey);
    if (byKey)
        addChangedOriginals(d, where);
    const QString text = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(sqlName(d.table), sets.join(QStringLiteral(", ")), where.text);
    // The SET values come first, then the WHERE values, matching the order of the markers in the
    // text.
    expectOneRow(d, run(d, text, values + where.params));
}

void RecordsetWriter::deleteRow(RecordsetData& d)
{
    bool byKey = false;
    const Condition where = locateOneRow(d, byKey);
    // Located the same way as an update, but without the changed-column check; no row deleted
    // raises RowNotFound, and the local row stays in place.
    expectOneRow(d, run(d, QStringLiteral("DELETE FROM %1 WHERE %2").arg(sqlName(d.table), where.text), where.params));
}

} // namespace ado
