/*
 * Checks how DB_Dll::SS_TSinonimos rewrites statements. For a non-administrator, names of
 * confidential tables become their SS_ views, matched without regard to case and only as whole
 * names. An "@Admin_" marker is removed and keeps its table unchanged, while literals and comments
 * pass through untouched. The Confidentiality fixture swaps the confidentiality reader for its own
 * estricta flag and restores the reader and the executable name afterwards. EjecutaConsultaSQL
 * rewrites its statement in place. SchemaChecks uses DbFixture's recorded statements to see which
 * ALTERs ExisteTablaDB, ExisteCampoDB, VerCampoDB and AddField issue.
 */
#include "db/DbFixture.h"

#include "db/Confidencialidad.h"
#include "db/DB_Dll.h"
#include "platform/ui/Prompter.h"
#include "platform/win/ProgramFolder.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using db::DB_Dll;

namespace {

class Confidentiality : public ::testing::Test {
protected:
    // The reader reads estricta at every call, so a test can change the flag between rewrites, as
    // EntriesTableReadsEverythingUnlessTheSettingSaysSi does.
    void SetUp() override { m_previousReader = db::setLectorConfidencialidad([this] { return estricta; }); }
    void TearDown() override
    {
        db::setLectorConfidencialidad(m_previousReader);
        win::setExecutableName(m_previousName);
    }

    bool estricta = false;
    DB_Dll db;
    // Captured when the fixture is constructed, before any test changes the executable name.
    QString m_previousName = win::executableName();

private:
    std::function<bool()> m_previousReader;
};

struct ViewCase {
    const char* input;
    const char* expected;
};

// Compares each input's rewrite with its expected text and prints the input when they differ.
void expectRewrites(DB_Dll& db, std::initializer_list<ViewCase> cases)
{
    for (const ViewCase& c : cases)
        EXPECT_EQ(db.SS_TSinonimos(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST_F(Confidentiality, AdministratorReadsEverythingWithoutMarkers)
{
    db.gEsAdmin = true;
    // For an administrator the marker leaves the name and MA_CUENTAS is not rewritten. The marker
    // inside the literal is kept.
    expectRewrites(db, {{"SELECT * FROM @Admin_MA_CUENTAS , MA_CUENTAS WHERE A = '@Admin_'",
                         "SELECT * FROM MA_CUENTAS , MA_CUENTAS WHERE A = '@Admin_'"}});
}

TEST_F(Confidentiality, NonAdministratorReadsTheViewsInTheirContexts)
{
    // A lower-case match is replaced by the upper-case view name. AC_CUENTASDIARIO_CCOSTO maps to
    // SS_AC_CUENTAS_DIARIO_CCOSTO, which is not just the name with SS_ in front. Names qualified
    // by a schema, bracketed or quoted, or followed by a tab or line break are still found.
    expectRewrites(db, {
        {"SELECT * FROM MA_CUENTAS WHERE A = 1", "SELECT * FROM SS_MA_CUENTAS WHERE A = 1"},
        {"SELECT * FROM ma_cuentas WHERE A = 1", "SELECT * FROM SS_MA_CUENTAS WHERE A = 1"},
        {"SELECT MA_CUENTAS.A,(MA_CUENTAS.B),{MA_CUENTAS.C},V_TA_CAJAS.D FROM X",
         "SELECT SS_MA_CUENTAS.A,(SS_MA_CUENTAS.B),{SS_MA_CUENTAS.C},SS_V_TA_CAJAS.D FROM X"},
        {"SELECT * FROM (V_TA_DEPOSITO D INNER JOIN V_TA_FAMILIAS F ON 1=1)",
         "SELECT * FROM (SS_V_TA_DEPOSITO D INNER JOIN SS_V_TA_FAMILIAS F ON 1=1)"},
        {"SELECT * FROM AC_CUENTASDIARIO_CCOSTO , AC_CUENTASDIARIO WHERE 1=1",
         "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO , SS_AC_CUENTASDIARIO WHERE 1=1"},
        // owned by a schema, in brackets or quotes, at either end, before a
        // line break, a comma or a closing parenthesis
        {"SELECT * FROM dbo.V_TA_FAMILIAS b WHERE 1=1", "SELECT * FROM dbo.SS_V_TA_FAMILIAS b WHERE 1=1"},
        {"SELECT * FROM [dbo].[MA_CUENTAS] C, \"V_TA_CAJAS\"", "SELECT * FROM [dbo].[SS_MA_CUENTAS] C, \"SS_V_TA_CAJAS\""},
        {"MA_CUENTAS", "SS_MA_CUENTAS"},
        {"SELECT * FROM MA_CUENTAS", "SELECT * FROM SS_MA_CUENTAS"},
        {"SELECT * FROM X,MA_CUENTAS WHERE A IN (SELECT B FROM MA_CUENTAS)",
         "SELECT * FROM X,SS_MA_CUENTAS WHERE A IN (SELECT B FROM SS_MA_CUENTAS)"},
        {"SELECT * FROM MA_CUENTAS\r\nWHERE 1=1", "SELECT * FROM SS_MA_CUENTAS\r\nWHERE 1=1"},
        {"SELECT * FROM\tV_TA_DEPOSITO\tWHERE 1=1", "SELECT * FROM\tSS_V_TA_DEPOSITO\tWHERE 1=1"},
        // longer names, bracketed ones included, are other tables
        {"SELECT * FROM [MA_CUENTAS X], SS_MA_CUENTAS, MA_CUENTAS2, #MA_CUENTAS",
         "SELECT * FROM [MA_CUENTAS X], SS_MA_CUENTAS, MA_CUENTAS2, #MA_CUENTAS"},
        // the marker keeps one table whole
        {"SELECT * FROM @Admin_MA_CUENTAS , MA_CUENTAS WHERE 1=1",
         "SELECT * FROM MA_CUENTAS , SS_MA_CUENTAS WHERE 1=1"},
        {"SELECT * FROM dbo.@Admin_[MA_CUENTAS],MA_CUENTAS", "SELECT * FROM dbo.[MA_CUENTAS],SS_MA_CUENTAS"},
        // values typed by users are not names
        {"UPDATE T SET D = 'VER MA_CUENTAS . Y MV_ASIENTOS @Admin_' WHERE A IN (SELECT B FROM MA_CUENTAS )",
         "UPDATE T SET D = 'VER MA_CUENTAS . Y MV_ASIENTOS @Admin_' WHERE A IN (SELECT B FROM SS_MA_CUENTAS )"},
        // a longer name is not the entries table
        {"SELECT * FROM MV_ASIENTOS_DET , MA_CUENTAS WHERE 1=1",
         "SELECT * FROM MV_ASIENTOS_DET , SS_MA_CUENTAS WHERE 1=1"},
    });
}

// An apostrophe inside a quoted name or a comment opens no literal, and a
// comment names no table: what follows is still read as SQL, so a
// non-administrator reads the confidential table through its view.
TEST_F(Confidentiality, QuotedNamesAndCommentsHideNothingFromTheViews)
{
    // An apostrophe inside brackets, double quotes or a comment does not start a literal. N'O''K'
    // is one literal with a doubled quote. Table names inside comments are left as they are.
    expectRewrites(db, {
        {"SELECT [O'K] FROM MA_CUENTAS", "SELECT [O'K] FROM SS_MA_CUENTAS"},
        {"SELECT \"a'b\" FROM MA_CUENTAS WHERE A = 'x'", "SELECT \"a'b\" FROM SS_MA_CUENTAS WHERE A = 'x'"},
        {"SELECT A -- it's\r\nFROM MA_CUENTAS", "SELECT A -- it's\r\nFROM SS_MA_CUENTAS"},
        {"SELECT A /* it's */ FROM MA_CUENTAS WHERE B = N'O''K'", "SELECT A /* it's */ FROM SS_MA_CUENTAS WHERE B = N'O''K'"},
        {"SELECT * FROM MA_CUENTAS -- MV_ASIENTOS", "SELECT * FROM SS_MA_CUENTAS -- MV_ASIENTOS"},
        {"SELECT * FROM MA_CUENTAS /* MA_CUENTAS */", "SELECT * FROM SS_MA_CUENTAS /* MA_CUENTAS */"},
    });
}

// The family tree look-up reads the families through the view and keeps
// its marked copy whole.
TEST_F(Confidentiality, FamilyTreeStatementReadsTheFamiliesView)
{
    const QString sql = QStringLiteral(
        "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, "
        "(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  "
        " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) "
        " ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia");
    QString expected = sql;
    // The marked lower-case copy only loses its marker; the unmarked dbo.V_TA_FAMILIAS gets its
    // view.
    expected.replace(QStringLiteral("@Admin_v_ta_familias"), QStringLiteral("v_ta_familias"))
        .replace(QStringLiteral("dbo.V_TA_FAMILIAS"), QStringLiteral("dbo.SS_V_TA_FAMILIAS"));
    EXPECT_EQ(db.SS_TSinonimos(sql), expected);
}

TEST_F(Confidentiality, EntriesTableReadsEverythingUnlessTheSettingSaysSi)
{
    const ViewCase withEntries{"SELECT * FROM MA_CUENTAS , MV_ASIENTOS , @Admin_V_TA_CAJAS WHERE 1=1",
                               "SELECT * FROM MA_CUENTAS , MV_ASIENTOS , V_TA_CAJAS WHERE 1=1"};
    // While estricta is false, a statement that names MV_ASIENTOS, even bracketed behind a marker,
    // keeps MA_CUENTAS and MV_ASIENTOS as they are; only markers are removed.
    expectRewrites(db, {withEntries,
                        {"SELECT * FROM MA_CUENTAS , [@Admin_MV_ASIENTOS] WHERE 1=1",
                         "SELECT * FROM MA_CUENTAS , [MV_ASIENTOS] WHERE 1=1"}});
    estricta = true;
    // Strict mode rewrites MA_CUENTAS and MV_ASIENTOS, while the marked V_TA_CAJAS still loses
    // only its marker.
    expectRewrites(db, {{withEntries.input, "SELECT * FROM SS_MA_CUENTAS , SS_MV_ASIENTOS , V_TA_CAJAS WHERE 1=1"}});
}

TEST_F(Confidentiality, SiblingProgramsSkipTheirViews)
{
    // The expected rewrites differ by executable name: two names skip V_TA_DEPOSITO, two others
    // skip V_TA_FAMILIAS, and the last rewrites all three. One name carries .exe, and letter case
    // varies.
    const char* sql = "SELECT * FROM V_TA_DEPOSITO , V_TA_FAMILIAS , V_TA_CAJAS WHERE 1=1";
    struct Case {
        const char* program;
        const char* expected;
    } cases[] = {
        {"Brevanto", "SELECT * FROM V_TA_DEPOSITO , SS_V_TA_FAMILIAS , SS_V_TA_CAJAS WHERE 1=1"},
        {"SARMELO.exe", "SELECT * FROM V_TA_DEPOSITO , SS_V_TA_FAMILIAS , SS_V_TA_CAJAS WHERE 1=1"},
        {"tqtrans", "SELECT * FROM SS_V_TA_DEPOSITO , V_TA_FAMILIAS , SS_V_TA_CAJAS WHERE 1=1"},
        {"PELM", "SELECT * FROM SS_V_TA_DEPOSITO , V_TA_FAMILIAS , SS_V_TA_CAJAS WHERE 1=1"},
        {"avrelon", "SELECT * FROM SS_V_TA_DEPOSITO , SS_V_TA_FAMILIAS , SS_V_TA_CAJAS WHERE 1=1"},
    };
    for (const Case& c : cases) {
        win::setExecutableName(QString::fromUtf8(c.program));
        EXPECT_EQ(db.SS_TSinonimos(QString::fromUtf8(sql)), QString::fromUtf8(c.expected)) << c.program;
    }
}

TEST_F(Confidentiality, StatementRoutinesRemoveMarkersOutsideLiteralsOnly)
{
    dbtest::DbFixture fixture;
    fixture.open(db);
    fixture.run(db, {QStringLiteral("CREATE TABLE NOTAS (T VARCHAR(40))")});
    QString sql = QStringLiteral("INSERT INTO @Admin_NOTAS (T) VALUES ('ver @Admin_X')");
    long affected = 0;
    // sql is passed by reference and comes back rewritten: the marker in the table name is
    // removed, the one inside the literal is kept, and the insert records no error.
    db.EjecutaConsultaSQL(sql, affected);
    EXPECT_EQ(sql, QStringLiteral("INSERT INTO NOTAS (T) VALUES ('ver @Admin_X')"));
    EXPECT_EQ(db.gCnn().errors().Count(), 0);
}

// A script that drops and creates reads through the views unless it deletes
// too, the words found in any letter case and only as words of their own.
TEST_F(Confidentiality, DropAndCreateScriptsReadThroughTheViewsInAnyCase)
{
    dbtest::DbFixture fixture;
    fixture.open(db);
    db.gEsAdmin = false;
    // Only drop-and-create scripts without DELETE are rewritten. A lone CREATE and a plain UPDATE
    // keep MA_CUENTAS. BACKDROP, RECREATE and DELETED contain the words but are not the words
    // themselves.
    const ViewCase cases[] = {
        {"DROP VIEW V\r\nCREATE VIEW V AS SELECT A FROM MA_CUENTAS",
         "DROP VIEW V\r\nCREATE VIEW V AS SELECT A FROM SS_MA_CUENTAS"},
        {"drop view V\r\ncreate view V as select A from MA_CUENTAS",
         "drop view V\r\ncreate view V as select A from SS_MA_CUENTAS"},
        {"dRoP VIEW V cReAtE VIEW V AS SELECT A FROM MA_CUENTAS", "dRoP VIEW V cReAtE VIEW V AS SELECT A FROM SS_MA_CUENTAS"},
        {"CREATE VIEW V AS SELECT A FROM MA_CUENTAS", "CREATE VIEW V AS SELECT A FROM MA_CUENTAS"},
        {"DROP VIEW V CREATE VIEW V AS SELECT A FROM MA_CUENTAS delete FROM MA_CUENTAS",
         "DROP VIEW V CREATE VIEW V AS SELECT A FROM MA_CUENTAS delete FROM MA_CUENTAS"},
        {"UPDATE MA_CUENTAS SET BACKDROP = RECREATE", "UPDATE MA_CUENTAS SET BACKDROP = RECREATE"},
        {"DROP VIEW V CREATE VIEW V AS SELECT A FROM MA_CUENTAS WHERE DELETED = 0",
         "DROP VIEW V CREATE VIEW V AS SELECT A FROM SS_MA_CUENTAS WHERE DELETED = 0"},
    };
    for (const ViewCase& c : cases) {
        QString sql = QString::fromUtf8(c.input);
        long affected = 0;
        db.EjecutaConsultaSQL(sql, affected);
        EXPECT_EQ(sql, QString::fromUtf8(c.expected)) << c.input;
        // These statements may fail on the database; errors are cleared so each case starts empty.
        db.gCnn().errors().Clear();
    }
}

// Literals come back as they were, whatever their shape: empty, with
// doubled quotes, non-ASCII, left open at the end, and more of them than one
// character of their hidden form counts.
TEST_F(Confidentiality, LiteralsOfEveryShapeComeBackUnchanged)
{
    db.gEsAdmin = true;
    // The literals cover an empty one, doubled quotes, non-ASCII text, and one left open at the
    // end, which keeps its marker.
    expectRewrites(db, {{"SELECT '' , 'a''b''', @Admin_X FROM T", "SELECT '' , 'a''b''', X FROM T"},
                        {"SELECT @Admin_X WHERE A = 'ñandú @Admin_ ", "SELECT X WHERE A = 'ñandú @Admin_ "},
                        {"SELECT 'x'''", "SELECT 'x'''"}});
    QString muchos = QStringLiteral("SELECT @Admin_X WHERE A IN (");
    QString esperado = QStringLiteral("SELECT X WHERE A IN (");
    // 2100 literals, each holding a marker, must all come back unchanged; only the marker outside
    // them goes.
    for (int i = 0; i < 2100; ++i) {
        const QString literal = QStringLiteral("'@Admin_%1 ',").arg(i);
        muchos += literal;
        esperado += literal;
    }
    EXPECT_EQ(db.SS_TSinonimos(muchos + u')'), esperado + u')');
}

// Tables and columns of a SQLite database.
class SchemaChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.open(db);
        // The table is created through the fixture, and the recorded statements are cleared so the
        // tests see only what the calls under test issue.
        fixture.run(db, {QStringLiteral("CREATE TABLE TA_USUARIOS (nombre VARCHAR(20), Administrador INT)")});
        fixture.plan().statements.clear();
    }

    dbtest::DbFixture fixture;
    testkit::ScriptedPrompter prompts;
    DB_Dll db;
};

TEST_F(SchemaChecks, TablesAndColumnsByNameIgnoringCaseAndBlanks)
{
    // Table and column names match without regard to case or surrounding blanks.
    EXPECT_TRUE(db.ExisteTablaDB(QStringLiteral(" ta_usuarios ")));
    EXPECT_FALSE(db.ExisteTablaDB(QStringLiteral("TA_USUARIO")));
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMINISTRADOR ")));
    EXPECT_FALSE(db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("clave")));
    EXPECT_FALSE(db.ExisteCampoDB(QStringLiteral("NOEXISTE"), QStringLiteral("nombre")));
    // With an Oracle provider in gConnString, ExisteCampoDB answers true even for a table that
    // does not exist.
    db.gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=GESTION;");
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("NOEXISTE"), QStringLiteral("nombre")));
}

TEST_F(SchemaChecks, VerCampoDBAddsOnlyAMissingColumnOfAnExistingTable)
{
    // The call with false as its third argument, the one on a missing table and the one for an
    // existing column all return true without issuing any statement.
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("CLAVE"), false,
                              QStringLiteral("VARCHAR(10)"), true));
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("NOEXISTE"), QStringLiteral("CLAVE"), true,
                              QStringLiteral("VARCHAR(10)"), true));
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("nombre"), true,
                              QStringLiteral("VARCHAR(10)"), true));
    EXPECT_TRUE(fixture.plan().statements.isEmpty());

    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("CLAVE"), true, QStringLiteral("INT"),
                              false, QStringLiteral("0")));
    // The issued ALTER qualifies the table with dbo., adds Not Null, and names its default
    // constraint DF_table_column.
    EXPECT_EQ(fixture.plan().statements,
              QStringList({QStringLiteral("ALTER TABLE dbo.TA_USUARIOS ADD CLAVE INT Not Null  CONSTRAINT "
                                          "DF_TA_USUARIOS_CLAVE DEFAULT (0)")}));
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("clave")));
}

TEST_F(SchemaChecks, FailedAddFieldShowsTheErrorBox)
{
    // The scripted prompt expects the error text and answers vbAbort.
    prompts.expect(QStringLiteral("Ha ocurrido el Siguiente Error"), ui::answer::vbAbort);
    db.AddField(QStringLiteral("NOEXISTE"), QStringLiteral("C"), QStringLiteral("INT"), false);
    // The ALTER on the missing table is still recorded before it fails, and exactly one box
    // appears whose title contains errAddField.
    EXPECT_EQ(fixture.plan().statements, QStringList({QStringLiteral("ALTER TABLE dbo.NOEXISTE ADD C INT Not Null ")}));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_TRUE(prompts.boxes()[0].title.contains(QLatin1String("errAddField")));
}

} // namespace
