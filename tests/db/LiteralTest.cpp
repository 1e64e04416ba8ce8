/*
 * Tests DB_Dll::SQLValue under Spanish regional settings, the three literal writers in Literal.h,
 * the ADO field-type classes, and the routines that split, bracket and strip object and file
 * names.
 */
#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/vb/VbError.h"
#include "support/RegionalProfile.h"

#include <QDateTime>

#include <gtest/gtest.h>

using db::DB_Dll;

namespace {

TEST(DbLiterals, SqlValueByMarker)
{
    // The cases assume Spanish settings: under "@", "1.234,56" is read as 1234.56, while a double
    // under "'" is written with a comma, as '1,5'.
    testkit::SpanishRegional spanish;
    DB_Dll db;
    // Under "@", empty and null give 0. Under "'", the apostrophe is doubled, and null gives an
    // unquoted NULL. "" passes text through raw. Dates come out as dd/MM/yyyy.
    struct Case {
        QVariant value;
        QString marker, expected;
    } cases[] = {
        {QStringLiteral("1.234,56"), "@", "1234.56"},
        {QStringLiteral("12,5"), "@", "12.5"},
        {QStringLiteral("0,0001"), "@", "0.0001"},
        {QStringLiteral("-0,25"), "@", "-0.25"},
        {QStringLiteral(""), "@", "0"},
        {QVariant(), "@", "0"},
        {QStringLiteral("O'Neil"), "'", "'O''Neil'"},
        {QStringLiteral(""), "'", "''"},
        {QVariant(), "'", "NULL"},
        {QStringLiteral("GETDATE()"), "", "GETDATE()"},
        {QVariant(), "", "NULL"},
        {QStringLiteral("x'y"), "N", "x'y"},
        {QDate(2024, 3, 7), "'", "'07/03/2024'"},
        {QDateTime(QDate(2024, 3, 7), QTime(9, 5, 0)), "'", "'07/03/2024 09:05:00'"},
        {0.00005, "", "5E-05"},
        {1.5, "'", "'1,5'"},
        {true, "", "1"},
        {false, "'", "'0'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db.SQLValue(c.value, c.marker), c.expected) << c.value.toString().toStdString() << " " << c.marker.toStdString();
}

// The three forms write the same literal; a text needing no change is kept.
TEST(DbLiterals, OneWriterForEveryForm)
{
    // A NUL character is dropped, so "a", NUL, "'b", NUL becomes a''b. An empty text gives an
    // empty inside and ''.
    const QChar nul(u'\0');
    struct Case {
        QString text, inside;
    } cases[] = {
        {QStringLiteral("O'Hara"), QStringLiteral("O''Hara")},
        {QStringLiteral("''"), QStringLiteral("''''")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QString(), QString()},
        {QStringLiteral("a") + nul + QStringLiteral("'b") + nul, QStringLiteral("a''b")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db::TextoEnLiteral(c.text), c.inside) << c.text.toStdString();
        EXPECT_EQ(db::Literal(c.text), QLatin1Char('\'') + c.inside + QLatin1Char('\'')) << c.text.toStdString();
        // AgregaLiteral appends to the text it gets and must match Literal exactly.
        QString sql = QStringLiteral("X = ");
        db::AgregaLiteral(sql, c.text);
        EXPECT_EQ(sql, QStringLiteral("X = ") + db::Literal(c.text));
    }
}

TEST(DbLiterals, FieldTypeClasses)
{
    // Every date type is quoted with an apostrophe. Type 3, which is numeric, gets no quote. Types
    // 6 and 11 are currency and boolean, not numeric. The last five types belong to no class.
    for (int t : {7, 64, 133, 134, 135, 137}) {
        EXPECT_TRUE(DB_Dll::adodate(t)) << t;
        EXPECT_EQ(DB_Dll::ADOComilla(t), QStringLiteral("'")) << t;
    }
    for (int t : {8, 129, 130, 200, 201, 202, 203})
        EXPECT_TRUE(DB_Dll::ADOText(t)) << t;
    for (int t : {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131})
        EXPECT_TRUE(DB_Dll::ADONumeric(t)) << t;
    EXPECT_FALSE(DB_Dll::ADONumeric(6));
    EXPECT_FALSE(DB_Dll::ADONumeric(11));
    EXPECT_TRUE(DB_Dll::ADOCurrency(6));
    EXPECT_TRUE(DB_Dll::ADOBoolean(11));
    EXPECT_EQ(DB_Dll::ADOComilla(3), QString());
    for (int t : {72, 128, 139, 204, 205})
        EXPECT_FALSE(DB_Dll::adodate(t) || DB_Dll::ADOText(t) || DB_Dll::ADONumeric(t) || DB_Dll::ADOCurrency(t)
                     || DB_Dll::ADOBoolean(t)) << t;
}

TEST(DbLiterals, NameRoutines)
{
    // stSTF returns the part before the dot for index 0 and after it for 1. With two dots it drops
    // the first part and writes the shorter name back into the argument. Without a dot it throws.
    QString name = QStringLiteral("A.B");
    EXPECT_EQ(DB_Dll::stSTF(name, 0), QStringLiteral("A"));
    EXPECT_EQ(DB_Dll::stSTF(name, 1), QStringLiteral("B"));
    name = QStringLiteral("O.A.B");
    EXPECT_EQ(DB_Dll::stSTF(name, 0), QStringLiteral("A.B"));
    EXPECT_EQ(name, QStringLiteral("A.B"));
    name = QStringLiteral("SINPUNTO");
    EXPECT_THROW(DB_Dll::stSTF(name, 0), vb::VbError);

    // Brackets are added only for a space, an already bracketed name is kept, and "]" is doubled.
    // StripOwner rewrites its argument, and StripFileName accepts both separators and returns
    // empty without one.
    EXPECT_EQ(DB_Dll::AddBrackets("A B"), QStringLiteral("[A B]"));
    EXPECT_EQ(DB_Dll::AddBrackets("[A B]"), QStringLiteral("[A B]"));
    EXPECT_EQ(DB_Dll::AddBrackets("AB"), QStringLiteral("AB"));
    EXPECT_EQ(DB_Dll::AddBrackets("A]B C"), QStringLiteral("[A]]B C]"));   // the closing bracket doubled
    EXPECT_EQ(DB_Dll::StripBrackets("[A]]B C]"), QStringLiteral("A]B C"));
    EXPECT_EQ(DB_Dll::StripConnect("CLIENTES ->BASE2"), QStringLiteral("CLIENTES"));
    EXPECT_EQ(DB_Dll::StripConnect("CLIENTES"), QStringLiteral("CLIENTES"));
    EXPECT_THROW(DB_Dll::StripConnect("->X"), vb::VbError);
    EXPECT_EQ(DB_Dll::StripBrackets("[NUMERO ASIENTO]"), QStringLiteral("NUMERO ASIENTO"));
    EXPECT_THROW(DB_Dll::StripBrackets("["), vb::VbError);
    QString owner = QStringLiteral("dbo.CLIENTES");
    EXPECT_EQ(DB_Dll::StripOwner(owner), QStringLiteral("CLIENTES"));
    EXPECT_EQ(owner, QStringLiteral("CLIENTES"));
    EXPECT_EQ(DB_Dll::StripFileName("C:\\SISTEMA\\BASES.TXT"), QStringLiteral("C:\\SISTEMA"));
    EXPECT_EQ(DB_Dll::StripFileName("/opt/avrelon/BASES.TXT"), QStringLiteral("/opt/avrelon"));
    EXPECT_EQ(DB_Dll::StripFileName("BASES.TXT"), QString());
    EXPECT_EQ(DB_Dll::StripFileName(""), QString());
}

} // namespace
