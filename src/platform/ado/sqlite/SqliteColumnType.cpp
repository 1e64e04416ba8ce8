/*
 * Maps a declared SQL Server column type to a ColumnType. columnTypeFromDeclared splits the
 * declaration with a regular expression into a name and the first word inside parentheses. It
 * upper-cases the name and looks it up in the fixed knownTypes table, and names not found there go
 * to byAffinity's substring rules. Table entries with size -1 take their size from the declared
 * length: MAX moves to a long type of size kMaxText, and an absent or non-numeric length gives
 * 8000.
 */
#include "platform/ado/sqlite/SqliteColumnType.h"

#include <QHash>
#include <QRegularExpression>

namespace ado::sqlite {

namespace {

// Size reported for the long text and binary types and for any MAX length.
constexpr long kMaxText = 2147483647;

// One entry of the lookup table: the field type, its size and how values are handed over.
struct Known {
    DataTypeEnum type;
    long size; // -1: the declared length
    ValueKind kind;
};

const QHash<QString, Known>& knownTypes()
{
    // Built once on first use; the keys are upper case, so the caller upper-cases the name before
    // looking it up.
    static const QHash<QString, Known> types = {
        {QStringLiteral("VARCHAR"), {adVarChar, -1, ValueKind::Text}},
        {QStringLiteral("NVARCHAR"), {adVarWChar, -1, ValueKind::Text}},
        {QStringLiteral("CHAR"), {adChar, -1, ValueKind::Text}},
        {QStringLiteral("NCHAR"), {adWChar, -1, ValueKind::Text}},
        {QStringLiteral("TEXT"), {adLongVarChar, kMaxText, ValueKind::Text}},
        {QStringLiteral("NTEXT"), {adLongVarWChar, kMaxText, ValueKind::Text}},
        {QStringLiteral("INT"), {adInteger, 4, ValueKind::Integer}},
        {QStringLiteral("INTEGER"), {adInteger, 4, ValueKind::Integer}},
        {QStringLiteral("SMALLINT"), {adSmallInt, 2, ValueKind::Integer}},
        {QStringLiteral("TINYINT"), {adTinyInt, 1, ValueKind::Integer}},
        {QStringLiteral("BIGINT"), {adBigInt, 8, ValueKind::BigInteger}},
        {QStringLiteral("BIT"), {adBoolean, 2, ValueKind::Boolean}},
        {QStringLiteral("FLOAT"), {adDouble, 8, ValueKind::Double}},
        {QStringLiteral("DOUBLE"), {adDouble, 8, ValueKind::Double}},
        {QStringLiteral("REAL"), {adSingle, 4, ValueKind::Double}},
        {QStringLiteral("MONEY"), {adCurrency, 8, ValueKind::Double}},
        {QStringLiteral("SMALLMONEY"), {adCurrency, 8, ValueKind::Double}},
        {QStringLiteral("DECIMAL"), {adNumeric, 19, ValueKind::Double}},
        {QStringLiteral("NUMERIC"), {adNumeric, 19, ValueKind::Double}},
        {QStringLiteral("DATETIME"), {adDBTimeStamp, 16, ValueKind::DateTime}},
        {QStringLiteral("SMALLDATETIME"), {adDBTimeStamp, 16, ValueKind::DateTime}},
        {QStringLiteral("DATETIME2"), {adDBTimeStamp, 16, ValueKind::DateTime}},
        {QStringLiteral("DATE"), {adDBDate, 6, ValueKind::DateTime}},
        {QStringLiteral("TIME"), {adDBTime, 6, ValueKind::Time}},
        {QStringLiteral("BINARY"), {adBinary, -1, ValueKind::Blob}},
        {QStringLiteral("VARBINARY"), {adVarBinary, -1, ValueKind::Blob}},
        {QStringLiteral("IMAGE"), {adLongVarBinary, kMaxText, ValueKind::Blob}},
        {QStringLiteral("BLOB"), {adLongVarBinary, kMaxText, ValueKind::Blob}},
    };
    return types;
}

// SQLite's own affinity rules for names we do not know.
ColumnType byAffinity(const QString& name)
{
    // Checked in this order, so a name holding both INT and CHAR is an integer. "MEDIUMINT" gives
    // adInteger 4, "CHARACTER VARYING" gives adVarChar 8000, and a name that matches none, such as
    // "NUMBER", falls to adNumeric 19.
    if (name.contains(QLatin1String("INT")))
        return {adInteger, 4, ValueKind::Integer};
    if (name.contains(QLatin1String("CHAR")) || name.contains(QLatin1String("CLOB")) || name.contains(QLatin1String("TEXT")))
        return {adVarChar, 8000, ValueKind::Text};
    if (name.contains(QLatin1String("BLOB")))
        return {adLongVarBinary, kMaxText, ValueKind::Blob};
    if (name.contains(QLatin1String("REAL")) || name.contains(QLatin1String("FLOA")) || name.contains(QLatin1String("DOUB")))
        return {adDouble, 8, ValueKind::Double};
    return {adNumeric, 19, ValueKind::Double};
}

} // namespace

ColumnType columnTypeFromDeclared(const QString& declared)
{
    // Group 1 is the name, taken lazily so inner spaces stay and trailing ones drop ("double
    // precision" gives DOUBLE PRECISION, which byAffinity makes adDouble). Group 2 is the first
    // word after an opening parenthesis, so "DECIMAL(18,4)" yields 18.
    static const QRegularExpression shape(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_ ]*?)\\s*(?:\\(\\s*(\\w+).*)?$"));
    const auto m = shape.match(declared);
    // A blank declaration, or one that does not fit the shape (such as a bracketed name), returns
    // the default: adVarChar, size 0, ValueKind::Inferred.
    if (declared.trimmed().isEmpty() || !m.hasMatch())
        return {};
    const QString name = m.captured(1).toUpper();
    const auto known = knownTypes().constFind(name);
    if (known == knownTypes().cend())
        return byAffinity(name);
    ColumnType out{known->type, known->size, known->kind};
    // Only length-taking types reach here; fixed types keep their table size, so DECIMAL(18,4)
    // stays at 19.
    if (out.size < 0) {
        const QString length = m.captured(2);
        bool ok = false;
        const long n = length.toLong(&ok);
        // A number is taken as given (VARCHAR(25) gives 25). MAX in any letter case switches to a
        // long type of size kMaxText: NVARCHAR(MAX) becomes adLongVarWChar, VARBINARY(MAX)
        // adLongVarBinary, and VARCHAR(MAX) adLongVarChar.
        if (length.compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0)
            out = {out.type == adVarWChar ? adLongVarWChar : out.type == adVarBinary ? adLongVarBinary : adLongVarChar,
                   kMaxText, out.kind};
        else
            out.size = ok ? n : 8000; // no length given: the widest plain text
    }
    return out;
}

} // namespace ado::sqlite
