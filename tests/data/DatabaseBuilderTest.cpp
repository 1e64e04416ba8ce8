/*
 * Checks how the two SQLite databases are built. The schema text is split into statements;
 * TempDatabase creates GESTION and TQ_ESTADISTICAS from the embedded schemas; createDatabase
 * rejects a folder that no server entry names and replaces an existing file. The built schema also
 * has to behave like SQL Server: it reports truncation and duplicate keys with that server's
 * native numbers, and compares text without regard to case or trailing blanks. The two helpers run
 * a statement on an ado::Connection and return its first value or the native number of its first
 * error.
 */
#include "data/DatabaseBuilder.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Returns the first column of the first row, or a null QVariant when the query returns no rows.
QVariant scalar(ado::Connection& c, const QString& sql, const QVariantList& params = {})
{
    ado::Recordset rs = c.Execute(sql, params);
    return rs.Eof() ? QVariant() : rs.fields().Item(0).Value();
}

// Returns 0 when the statement succeeds. When it throws VbError, the result is the NativeError of
// the connection's first error, or -1 if the error collection is empty.
long nativeErrorOf(ado::Connection& c, const QString& sql)
{
    try {
        c.Execute(sql);
    } catch (const vb::VbError&) {
        return c.errors().Count() > 0 ? c.errors()[0].NativeError : -1;
    }
    return 0;
}

TEST(SchemaStatements, SplitsAtSemicolonsOutsideQuotesAndComments)
{
    // Semicolons appear inside a comment line, a single-quoted literal, a bracketed name and a
    // double-quoted name, and before a trailing comment. Only the three real ends split the text.
    // Comments and the blank line are dropped, and the last statement is kept although no
    // semicolon ends it.
    const QString text = QStringLiteral(
        "-- header; not a statement\n"
        "CREATE TABLE T (A VARCHAR(4) CHECK (A <> ';')); -- trailing; comment\n"
        "CREATE TABLE [X;Y] (B INT);\n"
        "\n"
        "CREATE VIEW V AS SELECT \"a;b\" FROM T");
    const QStringList statements = data::schemaStatements(text);
    ASSERT_EQ(statements.size(), 3);
    EXPECT_EQ(statements[0], QStringLiteral("CREATE TABLE T (A VARCHAR(4) CHECK (A <> ';'))"));
    EXPECT_EQ(statements[1], QStringLiteral("CREATE TABLE [X;Y] (B INT)"));
    EXPECT_EQ(statements[2], QStringLiteral("CREATE VIEW V AS SELECT \"a;b\" FROM T"));
}

TEST(CreateDatabase, BuildsBothDatabasesFromTheEmbeddedSchemas)
{
    testkit::TempDatabase db;
    for (const QString& name : {QStringLiteral("GESTION.sqlite"), QStringLiteral("TQ_ESTADISTICAS.sqlite")})
        EXPECT_TRUE(QFileInfo(QDir(db.folder()).filePath(name)).isFile()) << name.toStdString();

    // Each listed table must exist in GESTION and be empty; a missing table would throw instead of
    // counting 0.
    for (const char* table : {"TA_CONFIGURACION", "CONTROL_ACCESO", "AUX_ERR", "TA_USUARIOS", "SOLICITUDCPRA",
                                 "SOLICITUDCPRADET", "C_MV_CPTE", "C_MV_CPTEINSUMOS", "V_MV_CPTEACCIONES",
                                 "V_TA_CPTE", "TA_COMPROBANTES", "V_MV_CTROL_CPTE", "MV_ASIENTOS", "V_MA_ARTICULOS",
                                 "V_TA_TIPOARTICULO", "MA_CUENTAS", "VT_PROVEEDORES", "TA_CCOSTO", "VT_MA_ARTICULOS",
                                 "SS_MA_CUENTAS"})
        EXPECT_EQ(scalar(db.gestion(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt(), 0)
            << table;
    EXPECT_EQ(scalar(db.estadisticas(), QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")).toInt(), 0);
    // The statistics database holds its own tables only.
    EXPECT_THROW(db.estadisticas().Execute(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDCPRA")), vb::VbError);
}

TEST(CreateDatabase, RefusesAFolderThatNoServerNames)
{
    testkit::TempDatabase db;
    try {
        // The folder "elsewhere" lies inside the temporary folder, but no [Servidores] entry names
        // it; the error's description must mention that section.
        data::createDatabase(QDir(db.folder()).filePath(QStringLiteral("elsewhere")), QStringLiteral("GESTION"),
                             data::kGestionSchema);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("[Servidores]"))) << e.description().toStdString();
    }
}

TEST(CreateDatabase, ReplacesAnExistingDatabase)
{
    testkit::TempDatabase db;
    db.gestion().Execute(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('   1', 'Compras')"));
    // The gestion connection is closed first. A fresh connection on the same connection string
    // then sees the rebuilt, empty table, not the row inserted above.
    db.gestion().Close();
    data::createDatabase(db.folder(), QStringLiteral("GESTION"), data::kGestionSchema);
    ado::Connection fresh;
    fresh.Open(db.connectionString());
    EXPECT_EQ(scalar(fresh, QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO")).toInt(), 0);
}

struct LengthCase {
    const char* insert;
    long native;          // 0: accepted
};

// Text longer than its column is SQL Server's truncation error 8152; a text
// of exactly the column's length is stored, and so is one whose extra
// characters are only trailing blanks (the server drops those).
TEST(SchemaLengthChecks, OverLongTextGivesTruncationError)
{
    // TC accepts 'SCOT' but not 'SCOTX'. 'SCOT  ' is accepted, because only trailing blanks exceed
    // the length. The 13-character IDCOMPROBANTE fits and 14 characters do not. A 26-character
    // IDARTICULO is too long.
    const LengthCase cases[] = {
        {"INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('SCOTX', '000100000001X')", 8152},
        {"INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('SCOT', '000100000001XX')", 8152},
        {"INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('SCOT', '000100000001X')", 0},
        {"INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('SCOT  ', '000100000002X')", 0},
        {"INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO) "
         "VALUES ('SCOT', '000100000001X', '12345678901234567890123456')", 8152},
        {"INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('SCOT', '0001', '000000001', 'X')",
         8152},
        {"INSERT INTO CONTROL_ACCESO (USUARIO) VALUES ('"  // 129 characters in a column of 128
         "1234567890123456789012345678901234567890123456789012345678901234"
         "56789012345678901234567890123456789012345678901234567890123456789')",
         8152},
    };
    testkit::TempDatabase db;
    // This row gives the UPDATE below a row to change, so its over-long SCOT value actually
    // reaches the length check.
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, IDARTICULO, CANTIDAD) VALUES ('000100000001X', 'A1', 1)"));
    for (const LengthCase& c : cases)
        EXPECT_EQ(nativeErrorOf(db.gestion(), QString::fromLatin1(c.insert)), c.native) << c.insert;
    EXPECT_EQ(nativeErrorOf(db.gestion(), QStringLiteral("UPDATE SOLICITUDCPRADET SET SCOT = '000100000001XY'")),
              8152);
}

// Text columns compare as SQL Server does: case and trailing blanks are
// ignored, leading blanks are not; keys follow the same rule.
TEST(SchemaCollation, TextColumnsIgnoreCaseAndTrailingBlanks)
{
    testkit::TempDatabase db;
    ado::Connection& c = db.gestion();
    c.Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('SCOT', '000100000001X')"));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM C_MV_CPTE WHERE TC = ");
    EXPECT_EQ(scalar(c, count + QStringLiteral("'scot'")).toInt(), 1);
    EXPECT_EQ(scalar(c, count + QStringLiteral("'SCOT  '")).toInt(), 1);
    EXPECT_EQ(scalar(c, count + QStringLiteral("'scot  '")).toInt(), 1);
    EXPECT_EQ(scalar(c, count + QStringLiteral("?"), {QStringLiteral("scot  ")}).toInt(), 1);
    EXPECT_EQ(scalar(c, count + QStringLiteral("'  SCOT'")).toInt(), 0);
    EXPECT_EQ(scalar(c, count + QStringLiteral("'SCO'")).toInt(), 0);
    c.Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('OC', '000100000009X')"));
    // 'oc  ' with '000100000009x' equals the existing key once case and trailing blanks are
    // ignored, so the insert fails with SQL Server's duplicate-key number 2627.
    EXPECT_EQ(nativeErrorOf(c, QStringLiteral(
                                   "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('oc  ', '000100000009x')")),
              2627);
}

// A test binary's databases commit without waiting for the disk: on a busy
// machine the flushes would set the tests' pace.
TEST(TestDatabases, CommitWithoutWaitingForTheDisk)
{
    testkit::TempDatabase db;
    EXPECT_EQ(scalar(db.gestion(), QStringLiteral("PRAGMA synchronous")).toInt(), 0);
    EXPECT_EQ(scalar(db.estadisticas(), QStringLiteral("PRAGMA synchronous")).toInt(), 0);
}

} // namespace
