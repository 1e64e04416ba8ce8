/*
 * Tests the ODBC backend against real drivers. A fixture writes a [Servidores] mapping to the
 * SQLite ODBC driver into a temporary program folder, opens a backend through it and creates the
 * articulo table before each test. Each test then drives execute, the transaction calls, the
 * schema calls and the catalog calls, and checks what comes back. Failures are caught as
 * ProviderFailure and their VB numbers, SQL states, native codes and sources are compared with
 * fixed values. A last test aims the SQL Server mapping at a local port nobody listens on and
 * checks the errors a failed link reports.
 */
#include "OdbcTestFolder.h"

#include "platform/ado/odbc/OdbcBackend.h"
#include "platform/vb/VbError.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ado;

namespace {

// The backend over the SQLite ODBC driver, reached through a [Servidores] mapping.
class OdbcSqliteBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Server LOCALODBC is the mapping key written by folder, and {db} in its Database path
        // takes the value prueba, so every backend opened this way reaches one SQLite file,
        // prueba.sqlite, under data's path.
        backend = openOdbcBackend({QStringLiteral("PROVIDER=SQLOLEDB;Server=LOCALODBC;Database =prueba;"), {}, {}, 3});
        backend->execute(QStringLiteral("CREATE TABLE articulo (id INTEGER PRIMARY KEY, nombre VARCHAR(30), "
                                        "precio DOUBLE, alta DATETIME, nota TEXT)"),
                         {}, 5);
    }

    // The count comes back as the first cell of the first row and is converted with toLongLong.
    long countRows()
    {
        return backend->execute(QStringLiteral("SELECT COUNT(*) FROM articulo"), {}, 5).rows.value(0, 0).toLongLong();
    }

    // When nothing throws, the test is marked failed but keeps running, and the caller gets a
    // failure built from number 0 and an empty error list.
    ProviderFailure failureOf(const QString& sql, const QVariantList& params = {})
    {
        try {
            backend->execute(sql, params, 5);
        } catch (const ProviderFailure& failure) {
            return failure;
        }
        ADD_FAILURE() << "no error for " << sql.toStdString();
        return ProviderFailure(0, {});
    }

    // Declared before folder because folder's initializer reads data.path(). Members are destroyed
    // in reverse order, so backend closes first, then the program folder is reset, then the SQLite
    // files are removed.
    QTemporaryDir data;
    OdbcTestFolder folder{OdbcTestFolder::sqliteMapping(data.path())};
    std::unique_ptr<Backend> backend;
};

// Five positional parameters in column order. Each call binds a five-value list, and an empty
// QVariant binds NULL.
const QString insert = QStringLiteral("INSERT INTO articulo (id, nombre, precio, alta, nota) VALUES (?, ?, ?, ?, ?)");

TEST_F(OdbcSqliteBackend, BoundParametersReadBackWithTypesNullAndUtf8)
{
    // A leap day with whole seconds, so the DATETIME column must give back exactly this value.
    const QDateTime alta(QDate(2024, 2, 29), QTime(13, 45, 10));
    EXPECT_EQ(backend->execute(insert, {1, QStringLiteral("Sí ñandú"), 12.5, alta, QVariant()}, 5).recordsAffected, 1);
    // The empty name must read back as a non-null empty string. The quote and semicolon are bound
    // as data, so the table survives and the text returns unchanged.
    backend->execute(insert, {2, QString(""), -0.25, QVariant(), QStringLiteral("O'Hara; DROP TABLE articulo")}, 5);

    // The non-ASCII pattern matches only row 1, and id = 2 adds row 2, so both rows arrive in id
    // order.
    const ResultSet result = backend->execute(QStringLiteral("SELECT * FROM articulo WHERE nombre LIKE ? OR id = ? "
                                                             "ORDER BY id"),
                                              {QStringLiteral("Sí%"), 2}, 5);
    ASSERT_TRUE(result.hasRows);
    ASSERT_EQ(result.columns.size(), 5);
    EXPECT_EQ(result.columns[0].name, "id");
    // Declared SQL types come back as ADO type constants, and VARCHAR(30) reports a definedSize of
    // 30.
    EXPECT_EQ(result.columns[0].type, adInteger);
    EXPECT_EQ(result.columns[1].type, adVarChar);
    EXPECT_EQ(result.columns[1].definedSize, 30);
    EXPECT_EQ(result.columns[2].type, adDouble);
    EXPECT_EQ(result.columns[3].type, adDBTimeStamp);

    ASSERT_EQ(result.rows.size(), 2);
    const Row& first = result.rows.row(0);
    EXPECT_EQ(first[0], QVariant(1));
    EXPECT_EQ(first[1].toString(), QStringLiteral("Sí ñandú"));
    EXPECT_DOUBLE_EQ(first[2].toDouble(), 12.5);
    EXPECT_EQ(first[3].toDateTime(), alta);
    EXPECT_TRUE(first[4].isNull());
    const Row& second = result.rows.row(1);
    EXPECT_FALSE(second[1].isNull());
    EXPECT_EQ(second[1].toString(), QString());
    EXPECT_TRUE(second[3].isNull());
    EXPECT_EQ(second[4].toString(), QStringLiteral("O'Hara; DROP TABLE articulo"));
}

TEST_F(OdbcSqliteBackend, LongTextArrivesWholeAcrossPieces)
{
    // Two-byte characters across the driver's 4 KB pieces must not be cut.
    const QString nota = QStringLiteral("x") + QString(5000, QChar(0x00F1));
    backend->execute(insert, {1, QStringLiteral("a"), 1.0, QVariant(), nota}, 5);
    const ResultSet result = backend->execute(QStringLiteral("SELECT nota FROM articulo"), {}, 5);
    EXPECT_EQ(result.rows.value(0, 0).toString(), nota);
}

TEST_F(OdbcSqliteBackend, UpdateReportsRowsAffected)
{
    backend->execute(insert, {1, QStringLiteral("a"), 1.0, QVariant(), QVariant()}, 5);
    backend->execute(insert, {2, QStringLiteral("b"), 1.0, QVariant(), QVariant()}, 5);
    // With no WHERE, both rows are updated. A DELETE that matches nothing reports 0 and raises no
    // error.
    const ResultSet update = backend->execute(QStringLiteral("UPDATE articulo SET precio = ?"), {3.5}, 5);
    EXPECT_FALSE(update.hasRows);
    EXPECT_EQ(update.recordsAffected, 2);
    EXPECT_EQ(backend->execute(QStringLiteral("DELETE FROM articulo WHERE id = ?"), {99}, 5).recordsAffected, 0);
}

// name becomes the instance's test-name suffix; number is expected on both the failure and its
// single Error.
struct ErrorCase {
    const char* name;
    const char* sql;
    long number;
    const char* state;
    long native;
};

class OdbcSqliteErrors : public OdbcSqliteBackend, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(OdbcSqliteErrors, GiveTheServerNumbersCallersTest)
{
    const ErrorCase& c = GetParam();
    // Row id 1 must exist so that the DuplicateKey case has a key to collide with.
    backend->execute(insert, {1, QStringLiteral("a"), 1.0, QVariant(), QVariant()}, 5);
    const ProviderFailure failure = failureOf(QString::fromUtf8(c.sql));
    ASSERT_EQ(failure.errors().size(), 1);
    const Error& error = failure.errors().first();
    EXPECT_EQ(failure.number(), c.number);
    EXPECT_EQ(error.Number, c.number);
    EXPECT_EQ(error.SQLState, c.state);
    EXPECT_EQ(error.NativeError, c.native);
    EXPECT_FALSE(error.Description.isEmpty());
    // Errors raised by this SQLite link give the source "ODBC", unlike the provider name the SQL
    // Server test below expects.
    EXPECT_EQ(error.Source, "ODBC");
}

// The lambda names each instance after ErrorCase::name, for example
// Cases/OdbcSqliteErrors.GiveTheServerNumbersCallersTest/DuplicateKey.
INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcSqliteErrors,
    ::testing::Values(
        ErrorCase{"DuplicateKey", "INSERT INTO articulo (id, nombre) VALUES (1, 'b')",
                  vb::errnum::DB_E_INTEGRITYVIOLATION, "23000", 2627},
        ErrorCase{"MissingTable", "SELECT * FROM nada", vb::errnum::DB_E_NOTABLE, "42S02", 208},
        ErrorCase{"SyntaxError", "SELEC * FROM articulo", vb::errnum::DB_E_ERRORSINCOMMAND, "42000", 102}),
    [](const auto& info) { return std::string(info.param.name); });

// The SQLite ODBC driver runs one statement per call: a batch is refused as a
// whole with a clear message, and none of it runs.
TEST_F(OdbcSqliteBackend, RefusedBatchLeavesAClearErrorAndRunsNothing)
{
    // In the batch, the first statement would add id 2 and the second would collide with id 1.
    // countRows staying at 1 shows that not even the first statement ran.
    backend->execute(insert, {1, QStringLiteral("a"), 1.0, QVariant(), QVariant()}, 5);
    const ProviderFailure failure =
        failureOf(QStringLiteral("INSERT INTO articulo (id, nombre) VALUES (2, 'b'); "
                                 "INSERT INTO articulo (id, nombre) VALUES (1, 'c')"));
    ASSERT_EQ(failure.errors().size(), 1);
    EXPECT_TRUE(failure.errors().first().Description.contains(QLatin1String("only one SQL statement")))
        << failure.errors().first().Description.toStdString();
    EXPECT_EQ(countRows(), 1);
}

TEST_F(OdbcSqliteBackend, TransactionsCommitAndRollBack)
{
    // Three phases: the rollback drops id 1, the commit keeps id 2, and id 3 is left inside an
    // open transaction when the backend is destroyed.
    backend->beginTransaction(30);
    backend->execute(insert, {1, QStringLiteral("a"), 1.0, QVariant(), QVariant()}, 5);
    backend->rollbackTransaction();
    EXPECT_EQ(countRows(), 0);

    backend->beginTransaction(30);
    backend->execute(insert, {2, QStringLiteral("b"), 1.0, QVariant(), QVariant()}, 5);
    backend->commitTransaction();
    backend->beginTransaction(30);
    backend->execute(insert, {3, QStringLiteral("c"), 1.0, QVariant(), QVariant()}, 5);
    backend.reset();   // closing with a transaction open rolls it back

    // Reopening through the same mapping reaches the same file, so a count of 1 means only the
    // committed row 2 was kept.
    backend = openOdbcBackend({QStringLiteral("PROVIDER=SQLOLEDB;Server=LOCALODBC;Database =prueba;"), {}, {}, 3});
    EXPECT_EQ(countRows(), 1);
}

TEST_F(OdbcSqliteBackend, SchemaTablesColumnsAndKey)
{
    // The two table names differ only where TA_USUARIOS has "_". A lookup that treated "_" as a
    // one-character wildcard would also match TAXUSUARIOS.
    backend->execute(QStringLiteral("CREATE TABLE TA_USUARIOS (nombre VARCHAR(20) NOT NULL, clave INTEGER, "
                                    "PRIMARY KEY (nombre, clave))"),
                     {}, 5);
    backend->execute(QStringLiteral("CREATE TABLE TAXUSUARIOS (x INTEGER)"), {}, 5);

    // The lower-case name still finds TA_USUARIOS, so table names match regardless of case.
    const ResultSet tables = backend->schemaTables(QStringLiteral("ta_usuarios"));
    ASSERT_EQ(tables.columns.size(), 4);
    EXPECT_EQ(tables.columns[2].name, "TABLE_NAME");
    ASSERT_EQ(tables.rows.size(), 1);   // "_" is no wildcard
    EXPECT_EQ(tables.rows.value(0, 2).toString(), "TA_USUARIOS");
    EXPECT_EQ(tables.rows.value(0, 3).toString(), "TABLE");
    // An empty name lists every table: articulo, TA_USUARIOS and TAXUSUARIOS.
    EXPECT_EQ(backend->schemaTables({}).rows.size(), 3);

    // Rows come in declared column order. The checks read index 4 as the ordinal, 5 as
    // nullability, 6 as the ADO type and 7 as the size, which is null for INTEGER.
    const ResultSet columns = backend->schemaColumns(QStringLiteral("TA_USUARIOS"), {});
    ASSERT_EQ(columns.columns.size(), 8);
    ASSERT_EQ(columns.rows.size(), 2);
    EXPECT_EQ(columns.rows.value(0, 3).toString(), "nombre");
    EXPECT_EQ(columns.rows.value(0, 4).toInt(), 1);
    EXPECT_EQ(columns.rows.value(0, 5).toBool(), false);
    EXPECT_EQ(columns.rows.value(0, 6).toInt(), int(adVarChar));
    EXPECT_EQ(columns.rows.value(0, 7).toInt(), 20);
    EXPECT_EQ(columns.rows.value(1, 4).toInt(), 2);
    EXPECT_EQ(columns.rows.value(1, 6).toInt(), int(adInteger));
    EXPECT_TRUE(columns.rows.value(1, 7).isNull());
    // The column filter CLAVE matches the column clave regardless of case.
    EXPECT_EQ(backend->schemaColumns(QStringLiteral("TA_USUARIOS"), QStringLiteral("CLAVE")).rows.size(), 1);

    // Key columns are listed in key order; a table without a key gives an empty list.
    EXPECT_EQ(backend->primaryKey(QStringLiteral("TA_USUARIOS")), QStringList({"nombre", "clave"}));
    EXPECT_TRUE(backend->primaryKey(QStringLiteral("TAXUSUARIOS")).isEmpty());
}

// SQLite has one level, serializable, and the driver keeps it whatever is
// asked ("option value changed"): each level is taken, and the link still
// reads only what another link has committed.
TEST_F(OdbcSqliteBackend, IsolationLevels)
{
    // Row 1 is committed here, while the other link adds row 2 inside a transaction it never
    // commits. Every level must count 1, never 2.
    backend->execute(insert, {1, QStringLiteral("a"), 1.0, QVariant(), QVariant()}, 5);
    const std::unique_ptr<Backend> other =
        openOdbcBackend({QStringLiteral("PROVIDER=SQLOLEDB;Server=LOCALODBC;Database =prueba;"), {}, {}, 3});
    other->beginTransaction(30);
    other->execute(insert, {2, QStringLiteral("b"), 1.0, QVariant(), QVariant()}, 5);
    for (long level : {long(adXactReadUncommitted), long(adXactReadCommitted), long(adXactSerializable),
                       long(adXactUnspecified)}) {
        backend->setIsolationLevel(level);
        EXPECT_EQ(countRows(), 1) << level;
    }
    // Ends the other link's transaction before that link is destroyed at the end of the test.
    other->rollbackTransaction();
}

TEST_F(OdbcSqliteBackend, OneFileHoldsOneDatabase)
{
    // The catalog is the Database value from the connection text. The same name in another case is
    // accepted, while any other name throws.
    EXPECT_EQ(backend->currentCatalog(), "prueba");
    backend->setCurrentCatalog(QStringLiteral("PRUEBA"));
    EXPECT_THROW(backend->setCurrentCatalog(QStringLiteral("otra")), ProviderFailure);
}

// A port nobody listens on: bound once to learn a free number, then closed.
int closedPort()
{
    // sin_port is left 0 by the zeroing {}, so bind lets the system choose a free port, which
    // getsockname reads back; after close nothing listens on it.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

TEST(OdbcFreeTds, ClosedPortFailsWithTheLinkErrors)
{
    OdbcTestFolder folder;
    // The port follows the host after a comma, the form the mapping tests turn into a PORT=
    // keyword.
    const QString text = QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =GESTION;UId=u;Pwd=p;")
                             .arg(closedPort());
    try {
        // This folder's ini is empty, so the SQLOLEDB text goes to the default SQL Server driver
        // rather than a mapping.
        openOdbcBackend({text, {}, {}, 2});
        FAIL() << "connected to a closed port";
    } catch (const ProviderFailure& failure) {
        // The test expects exactly two errors, in order 08S01 then 08001. Each names the OLE DB
        // provider as its source, not ODBC.
        EXPECT_EQ(failure.number(), vb::errnum::E_FAIL);
        QStringList states;
        for (const Error& error : failure.errors()) {
            states << error.SQLState;
            EXPECT_FALSE(error.Description.isEmpty());
            EXPECT_EQ(error.Source, "Microsoft OLE DB Provider for SQL Server");
        }
        ASSERT_EQ(states.size(), 2);
        EXPECT_EQ(states, QStringList({"08S01", "08001"}));
        EXPECT_EQ(failure.errors().first().NativeError, 20009);
    }
}

} // namespace

namespace {

// The driver reads the text only up to a NUL: such a text is refused whole.
TEST_F(OdbcSqliteBackend, AStatementHoldingANulIsRefusedWholeBeforeItRuns)
{
    // Both rows are priced 1.0. Cut at the NUL, the text would become an UPDATE with no WHERE that
    // hits both rows, so a count of 0 at price 2 proves nothing ran.
    backend->execute(insert, {1, QStringLiteral("a"), 1.0, QVariant(), QVariant()}, 5);
    backend->execute(insert, {2, QStringLiteral("b"), 1.0, QVariant(), QVariant()}, 5);
    const ProviderFailure failure =
        failureOf(QStringLiteral("UPDATE articulo SET precio = 2") + QChar(0) + QStringLiteral(" WHERE id = 1"));
    EXPECT_EQ(failure.number(), vb::errnum::DB_E_ERRORSINCOMMAND);
    ASSERT_FALSE(failure.errors().isEmpty());
    EXPECT_TRUE(failure.errors().first().Description.contains(QStringLiteral("NUL character")));
    EXPECT_EQ(backend->execute(QStringLiteral("SELECT COUNT(*) FROM articulo WHERE precio = 2"), {}, 5)
                  .rows.value(0, 0).toInt(), 0);
}

} // namespace
