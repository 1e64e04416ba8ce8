#include "numbering/fixture/NumberingFixture.h"

#include "articles/LecturaPrevia.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "startup/GlobalModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The key of a code is the code as the collation compares it: codes that
// differ only in letter case and trailing blanks share a key, whether or not
// the text is plain ASCII; leading and inner blanks, tabs and any other
// character tell codes apart.
TEST(ClaveCodigo, CodesShareAKeyWhenTheyDifferOnlyInCaseAndTrailingBlanks)
{
    const std::vector<std::vector<const char*>> grupos = {
        {"", "   "},
        {"abc", "ABC", "aBc  "},
        {"  B00001   ", "  b00001"},
        {"B00001"},
        {"Az[@`{09 x ", "aZ[@`{09 X"},
        {"AZ[@`{09X"},
        {"ÑANDÚ  ", "ñandú", "Ñandú"},
        {"NANDU"},
        {"Straße", "STRAßE"},
        {"STRASSE"},
        {"\u212A9", "K9", "k9 "}, // the Kelvin sign folds to k
        {"A\tB\t", "a\tb\t"},
        {"A\tB"},
    };
    for (std::size_t g = 0; g < grupos.size(); ++g) {
        for (const char* codigo : grupos[g]) {
            const QString clave = articles::ClaveCodigo(QString::fromUtf8(codigo));
            for (std::size_t otro = 0; otro < grupos.size(); ++otro) {
                for (const char* comparado : grupos[otro])
                    EXPECT_EQ(clave == articles::ClaveCodigo(QString::fromUtf8(comparado)), g == otro)
                        << '"' << codigo << "\" and \"" << comparado << '"';
            }
        }
    }
}

} // namespace

namespace {

using LeePorListas = NumberingTest;

// 400 codes fill the first list; the second holds the one code left, padded
// with Null. A code given twice is read once, a quote is part of the value,
// and the padding finds neither a Null nor an empty code.
TEST_F(LeePorListas, ReadsEachCodeOnceAndNothingElse)
{
    run(QStringLiteral("CREATE TABLE C (ID VARCHAR(25) COLLATE SQLSERVER, N INTEGER)"));
    run(QStringLiteral("INSERT INTO C VALUES ('O''B', 1), ('K0', 2), ('k399  ', 3), ('K7', 4), (NULL, 5), ('', 6), "
                       "('X', 7)"));
    QStringList codigos;
    for (int i = 0; i < 400; ++i)
        codigos << QStringLiteral("K%1").arg(i);
    codigos << QStringLiteral("K7") << QStringLiteral("O'B");
    std::vector<QStringList> lecturas;
    EXPECT_TRUE(articles::LeePorListas(QStringLiteral("SELECT N FROM C WHERE ID IN ("), codigos,
                                        [&](ado::Recordset& rs) {
                                            QStringList filas;
                                            for (; !rs.Eof(); rs.MoveNext())
                                                filas << rs[0].Value().toString();
                                            filas.sort();
                                            lecturas.push_back(filas);
                                            return true;
                                        }));
    const std::vector<QStringList> esperadas = {{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                                                {QStringLiteral("1")}};
    EXPECT_EQ(lecturas, esperadas);
}

// A failed list and a reader that gives up both end the read with false,
// without a box and with the connection's errors cleared.
TEST_F(LeePorListas, GivesUpWithoutAWord)
{
    int lecturas = 0;
    EXPECT_FALSE(articles::LeePorListas(QStringLiteral("SELECT N FROM NO_HAY WHERE ID IN ("), {QStringLiteral("a")},
                                         [&](ado::Recordset&) { ++lecturas; return true; }));
    EXPECT_EQ(lecturas, 0);
    EXPECT_EQ(startup::gDB().gCnn().errors().Count(), 0);
    QStringList codigos;
    for (int i = 0; i < 401; ++i)
        codigos << QString::number(i);
    EXPECT_FALSE(articles::LeePorListas(QStringLiteral("SELECT IDARTICULO FROM S_TA_EQUIV WHERE IDARTICULO IN ("),
                                         codigos, [&](ado::Recordset&) { ++lecturas; return false; }));
    EXPECT_EQ(lecturas, 1);
}

} // namespace
