/*
 * Tests the parsing of ado::ConnectionString, the quoting helper quoteConnectionValue and
 * choosesOracle together. parse gives lookups that ignore the case of keys, and it raises a
 * VbError on malformed text. Whatever quoteConnectionValue produces must read back through parse
 * as the same value. choosesOracle must rest on the key that picks the provider, not on words that
 * appear elsewhere in the string.
 */
#include "platform/ado/ConnectionString.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

using ado::ConnectionString;

TEST(ConnectionString, ReadsKeysIgnoringCaseAndBlanksAroundTheEqualsSign)
{
    // Both quote styles are covered. In single quotes a doubled quote stands for one and a
    // semicolon belongs to the value, so Extra reads a;'b with its outer blanks trimmed. In double
    // quotes a doubled double quote stands for one, so Last reads x"y.
    const auto cs = ConnectionString::parse(
        QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV1;Database =GESTION;UId=u;Pwd=p;Extra = 'a;''b' ;Last=\"x\"\"y\""));
    EXPECT_EQ(cs.value(QStringLiteral("provider")), QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(cs.value(QStringLiteral("DATABASE")), QStringLiteral("GESTION"));
    EXPECT_EQ(cs.value(QStringLiteral("Pwd")), QStringLiteral("p"));
    EXPECT_EQ(cs.value(QStringLiteral("extra")), QStringLiteral("a;'b"));
    EXPECT_EQ(cs.value(QStringLiteral("last")), QStringLiteral("x\"y"));
    // With a list of keys, a missing first key does not end the lookup: the value under Database
    // is returned.
    EXPECT_EQ(cs.value({"Initial Catalog", "Database"}), QStringLiteral("GESTION"));
    EXPECT_FALSE(cs.contains(QStringLiteral("Data Source")));
    // Seven pairs, one per keyword: the quoted values count as single pairs despite the semicolons
    // inside them.
    EXPECT_EQ(cs.items().size(), 7);
}

TEST(ConnectionString, EmptyValuesAndTrailingSemicolonsAreFine)
{
    // Password= with nothing after it is still recorded, with an empty value, and the doubled
    // semicolon at the end raises no error.
    const auto cs = ConnectionString::parse(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=GESTION;User Id=u;Password=;;"));
    EXPECT_TRUE(cs.contains(QStringLiteral("password")));
    EXPECT_EQ(cs.value(QStringLiteral("password")), QString());
    EXPECT_EQ(cs.value(QStringLiteral("data source")), QStringLiteral("GESTION"));
}

TEST(ConnectionString, MalformedTextsRaiseWithoutEchoingTheString)
{
    // The four shapes are a segment with no equals sign, an empty key, an unclosed quote, and text
    // after a closing quote. The first carries the word secret so the test can check that the
    // description never echoes the input.
    for (const char* text : {"Provider=SQLOLEDB;secret", "=x;", "Pwd='open", "Pwd=\"a\"b;"}) {
        try {
            ConnectionString::parse(QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const vb::VbError& e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Invalid connection string"))) << text;
            EXPECT_FALSE(e.description().contains(QStringLiteral("secret")));
        }
    }
}

TEST(ConnectionString, QuotesOnlyValuesThatNeedIt)
{
    // Double quotes are added only for a semicolon, a quote of either kind or a leading blank, and
    // embedded double quotes are doubled. An inner blank alone needs none, as with p4ss word.
    const struct {
        const char* value;
        const char* quoted;
    } cases[] = {
        {"SRV1", "SRV1"},
        {"", ""},
        {"p4ss word", "p4ss word"},
        {"a;b", "\"a;b\""},
        {"o'hara", "\"o'hara\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {" lead", "\" lead\""},
    };
    for (const auto& c : cases) {
        const QString value = QString::fromLatin1(c.value);
        const QString quoted = ado::quoteConnectionValue(value);
        EXPECT_EQ(quoted, QString::fromLatin1(c.quoted));
        // and it reads back as the same value, adding no keyword
        const auto cs = ConnectionString::parse(QStringLiteral("Pwd=") + quoted + QStringLiteral(";Server=S;"));
        EXPECT_EQ(cs.value(QStringLiteral("Pwd")), value);
        EXPECT_EQ(cs.items().size(), 2);
    }
}

TEST(ConnectionString, OnlyTheChosenProviderMakesAnOracleConnection)
{
    // The Provider key decides when it is present, so a Driver naming the product under SQLOLEDB
    // does not count, while DRIVER alone does. Words in a server, database, user, password or
    // quoted value never count, and an unclosed quote yields false instead of raising.
    const struct {
        const char* text;
        bool oracle;
    } cases[] = {
        {"Provider=OraOLEDB.Oracle.1;Data Source=GESTION;User Id=u;Password=p;", true},
        {"provider = oraoledb.oracle;Data Source=X;", true},
        {"DRIVER={Oracle in OraClient19Home1};DBQ=X;", true},
        {"PROVIDER=SQLOLEDB;Server=SRV;Database =GESTION;UId=u;Pwd=oracle2024;", false},
        {"PROVIDER=SQLOLEDB;Server=ORACLE;Database =ORACLE;UId=oracle;Pwd=x;Application Name=ORACLE;", false},
        {"PROVIDER=SQLOLEDB;Server=SRV;Pwd=\"a;Provider=OraOLEDB.Oracle\";", false},
        {"PROVIDER=SQLOLEDB;Driver=Oracle;Server=SRV;", false},
        {"Provider=\"unclosed;Oracle", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ado::choosesOracle(QString::fromUtf8(c.text)), c.oracle) << c.text;
}
