/*
 * Drives ado::Connection through AdoFixture, whose cnn is already open and whose databases are
 * SQLite files in a folder, reached through the server names in the connection strings. The tests
 * cover the error numbers and Errors entries raised for a wrong state and for bad strings, and
 * Execute over multi-statement texts and bound parameters. They also cover transactions followed
 * both through the methods and through SQL text, timeouts, switching the default database, and
 * OpenSchema.
 */
#include "AdoFixture.h"

#include "platform/ado/Backend.h"

#include <QDateTime>

namespace en = vb::errnum;
using ado::Recordset;

using Connection = AdoFixture;

TEST_F(Connection, RaisesTheClassicNumbersForTheWrongState)
{
    // cnn is open from the start, so a second Open raises ObjectOpen. Once it is closed, Close,
    // Execute, BeginTrans and a Recordset opened on it each raise their own number.
    EXPECT_EQ(errorOf([&] { cnn.Open(connectionString()); }), en::ObjectOpen);
    cnn.Close();
    EXPECT_EQ(cnn.State(), ado::adStateClosed);
    EXPECT_EQ(errorOf([&] { cnn.Close(); }), en::ObjectClosed);
    EXPECT_EQ(errorOf([&] { cnn.Execute(QStringLiteral("SELECT 1")); }), en::ConnectionUnusable);
    EXPECT_EQ(errorOf([&] { cnn.BeginTrans(); }), en::ConnectionUnusable);
    Recordset rs;
    EXPECT_EQ(errorOf([&] { rs.Open(QStringLiteral("SELECT 1"), cnn); }), en::ConnectionUnusable);
    cnn.Open(); // the string kept from the first opening
    EXPECT_EQ(cnn.State(), ado::adStateOpen);
}

TEST_F(Connection, BadConnectionRequestsGiveAClearErrorAndAnErrorsEntry)
{
    // OTHER is created under dbs so the relative mapping at the end of the test finds it.
    QDir(dir.path()).mkdir(QStringLiteral("dbs"));
    createDatabase(QStringLiteral("OTHER"), dir.path() + QStringLiteral("/dbs"));
    // Each kind of failure carries its own number and description. A malformed string fails before
    // any provider is looked up, an unknown provider gets a number of its own, and a missing
    // database or file gets E_FAIL.
    const struct {
        QString text;
        long number;
        const char* describes;
    } cases[] = {
        {QStringLiteral("PROVIDER=SQLOLEDB;Server"), en::E_FAIL, "Invalid connection string"},
        {QStringLiteral("Provider=NoSuch.Provider;Data Source=x;"), 3706, "Provider cannot be found"},
        {connectionString(QStringLiteral("TEST"), QStringLiteral("MISSING")), en::E_FAIL, "Cannot open database \"MISSING\""},
        {QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source =nofile.mdb;"), en::E_FAIL, "Cannot open database"},
    };
    for (const auto& c : cases) {
        ado::Connection other;
        try {
            other.Open(c.text);
            ADD_FAILURE() << qPrintable(c.text);
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), c.number) << qPrintable(c.text);
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.describes))) << qPrintable(e.description());
            // The raised error is also recorded as exactly one Errors entry on that connection,
            // with the same description, and the connection stays closed.
            ASSERT_EQ(other.errors().Count(), 1);
            EXPECT_EQ(other.errors()[0].Description, e.description());
        }
        EXPECT_EQ(other.State(), ado::adStateClosed);
    }
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("MISSING.sqlite")))) << "opening never creates";
    // The failures on other connections leave cnn's Errors empty: each connection keeps its own
    // collection.
    EXPECT_EQ(cnn.errors().Count(), 0);

    ado::Connection relative; // RELATIVE=sqlite:dbs resolves against the program folder
    relative.Open(connectionString(QStringLiteral("relative"), QStringLiteral("other")));
    // The name reads back as written in the string, even though the file was created as OTHER.
    EXPECT_EQ(relative.DefaultDatabase(), QStringLiteral("other"));
}

// The server is read from any key that names it, its blanks trimmed, and
// its mapping to a folder of files holds whichever key named it.
TEST_F(Connection, AServerMappedToFilesIsFoundUnderEveryKeyThatNamesIt)
{
    // The padded value ' test ' must be trimmed under every one of these keys before it can match
    // the server the fixture maps to files.
    for (const char* key : {"Server", "Data Source", "Address", "Addr", "Network Address"}) {
        ado::Connection other;
        const QString text = QStringLiteral("PROVIDER=SQLOLEDB;%1= test ;Database=GESTION;UId=u;Pwd=p;").arg(QLatin1String(key));
        EXPECT_NO_THROW(other.Open(text)) << key;
        EXPECT_EQ(other.State(), ado::adStateOpen) << key;
    }
}

TEST_F(Connection, MissingDatabaseCarriesTheServerNumbers)
{
    ado::Connection other;
    // The missing database raises E_FAIL. Its single Errors entry keeps the SQLState, NativeError
    // and Source reported for the server.
    EXPECT_EQ(errorOf([&] { other.Open(connectionString(QStringLiteral("TEST"), QStringLiteral("NONE"))); }), en::E_FAIL);
    ASSERT_EQ(other.errors().Count(), 1);
    EXPECT_EQ(other.errors()[0].SQLState, QStringLiteral("08001"));
    EXPECT_EQ(other.errors()[0].NativeError, 4060);
    EXPECT_EQ(other.errors()[0].Source, QStringLiteral("SQLOLEDB"));
}

TEST_F(Connection, JetProviderOpensTheFileNamedByDataSource)
{
    ado::Connection jet;
    // Data Source names the file directly, including the blank before the equals sign. The table
    // made through jet is then counted through scalar, which shows it is the fixture's own GESTION
    // file.
    jet.Open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =GESTION.sqlite;Admin=u;Pwd=p;"));
    EXPECT_EQ(jet.Provider(), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    jet.Execute(QStringLiteral("CREATE TABLE J (A INT)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'J'")).toInt(), 1);
}

TEST_F(Connection, ExecuteReportsRecordsAffectedAndReturnsTheFirstResult)
{
    long affected = 0;
    cnn.Execute(QStringLiteral("CREATE TABLE T (A INT, B VARCHAR(10) COLLATE SQLSERVER)"));
    // The text is split into statements at CR, LF or CR LF, and the counts of affected rows add up
    // across them: three single-row inserts give 3.
    cnn.Execute(QStringLiteral("INSERT INTO T VALUES (1, 'a')\rINSERT INTO T VALUES (2, 'b')\r\nINSERT INTO T VALUES (3, 'c')"), &affected);
    EXPECT_EQ(affected, 3);
    cnn.Execute(QStringLiteral("UPDATE T SET B = 'z' WHERE A > 1"), &affected);
    EXPECT_EQ(affected, 2);
    // The DELETE yields no rows, so the recordset holds the first SELECT's count of 2, not the
    // later SELECT 99.
    Recordset rs = cnn.Execute(QStringLiteral("DELETE T WHERE A = 3\rSELECT COUNT(*) FROM T\rSELECT 99"), &affected);
    EXPECT_EQ(rs.fields().Item(0).Value().toInt(), 2);
    // A text with no rows to return yields a closed Recordset, not an error.
    Recordset none = cnn.Execute(QStringLiteral("UPDATE T SET A = A"));
    EXPECT_EQ(none.State(), ado::adStateClosed);
}

TEST_F(Connection, BoundParametersReachTheDatabaseAsValues)
{
    cnn.Execute(QStringLiteral("CREATE TABLE P (A VARCHAR(20) COLLATE SQLSERVER, N INT, F DATETIME)"));
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 30, 0));
    // The text with a quote and a semicolon is bound as a value, so it is stored as written and no
    // table is dropped. The QDateTime must come back exactly.
    cnn.Execute(QStringLiteral("INSERT INTO P VALUES (?, ?, ?)"), {QStringLiteral("O'Hara; DROP TABLE P"), 7, when});
    EXPECT_EQ(scalar(QStringLiteral("SELECT A FROM P WHERE N = ?"), {7}).toString(), QStringLiteral("O'Hara; DROP TABLE P"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F FROM P")).toDateTime(), when);
    // Two placeholders with only one value raise the number the test expects and leave exactly one
    // Errors entry.
    EXPECT_EQ(errorOf([&] { cnn.Execute(QStringLiteral("SELECT ? + ?"), {1}); }), -2147217904);
    EXPECT_EQ(cnn.errors().Count(), 1);
}

TEST_F(Connection, TransactionTextAcrossSeparateExecutes)
{
    cnn.Execute(QStringLiteral("CREATE TABLE T (A INT)"));
    for (const bool commit : {true, false}) {
        cnn.Execute(QStringLiteral("DELETE FROM T"));
        // BEGIN, COMMIT and ROLLBACK sent as text in separate Execute calls still move
        // InTransaction, and the count shows whether the insert was kept.
        cnn.Execute(QStringLiteral("BEGIN TRANSACTION"));
        EXPECT_TRUE(cnn.InTransaction());
        cnn.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        cnn.Execute(commit ? QStringLiteral("COMMIT TRANSACTION") : QStringLiteral("ROLLBACK TRANSACTION"));
        EXPECT_FALSE(cnn.InTransaction());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), commit ? 1 : 0) << commit;
    }
    // BeginTrans returns the nesting level it opens, 1 when none was open.
    EXPECT_EQ(cnn.BeginTrans(), 1);
    cnn.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    cnn.RollbackTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE A = 2")).toInt(), 0);
    cnn.BeginTrans();
    cnn.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    cnn.CommitTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE A = 2")).toInt(), 1);
    EXPECT_NE(errorOf([&] { cnn.CommitTrans(); }), 0); // none open
    // CommitTrans with nothing open raises, and the Errors entry carries the native number the
    // test expects.
    EXPECT_EQ(cnn.errors()[0].NativeError, 3902);
}

// Only the words themselves move the nesting: inside a text, a quoted name
// or a comment they are no SQL; blanks and comments may stand between BEGIN
// and TRAN.
TEST_F(Connection, TransactionWordsCountOnlyAsSql)
{
    cnn.Execute(QStringLiteral("CREATE TABLE T (A INT)"));
    cnn.Execute(QStringLiteral("SELECT 'BEGIN TRANSACTION', 1 AS [BEGIN TRAN] /* BEGIN TRAN */ -- BEGIN TRAN"));
    EXPECT_FALSE(cnn.InTransaction());
    // BEGIN and TRANSACTION with a comment and line ends between them still open a transaction,
    // and the INSERT after CR CR runs inside it.
    cnn.Execute(QStringLiteral("BEGIN /* the script */\r\n  TRANSACTION\r\r INSERT INTO T VALUES (1)"));
    EXPECT_TRUE(cnn.InTransaction());
    // COMMIT and ROLLBACK as quoted texts and in a trailing comment leave the transaction open.
    // The lowercase commit below ends it and keeps both rows.
    cnn.Execute(QStringLiteral("INSERT INTO T SELECT 2 WHERE 'COMMIT' <> 'ROLLBACK' -- COMMIT"));
    EXPECT_TRUE(cnn.InTransaction());
    cnn.Execute(QStringLiteral("commit transaction"));
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

// A rollback to a name the text did not save may end the transaction or go
// back to a savepoint only: the server's nesting is unknown. The transaction
// is lost for its owner to roll back, and the link ends, taking along
// whatever the server still held; with none open, only the link ends.
TEST_F(Connection, ATextWhoseTransactionWordsCannotBeFollowedEndsItsLink)
{
    cnn.Execute(QStringLiteral("CREATE TABLE T (A INT)"));
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "inside a transaction" : "outside");
        cnn.Execute(QStringLiteral("DELETE FROM T"));
        if (open)
            cnn.BeginTrans();
        cnn.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        // linkNumber identifies the current link to the database. A ROLLBACK that cannot be
        // followed must replace the link, so the number goes up by exactly one in both runs.
        const quint64 link = cnn.linkNumber();
        EXPECT_NE(errorOf([&] { cnn.Execute(QStringLiteral("ROLLBACK TRAN s")); }), 0);
        // Inside a transaction it is marked lost but stays open, and every statement fails with
        // E_FAIL until RollbackTrans. The earlier row is then gone, while outside a transaction
        // the row already committed stays.
        EXPECT_EQ(cnn.TransactionLost(), open);
        EXPECT_EQ(cnn.InTransaction(), open);
        if (open) {
            EXPECT_EQ(errorOf([&] { cnn.Execute(QStringLiteral("INSERT INTO T VALUES (2)")); }), en::E_FAIL);
            cnn.RollbackTrans();
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), open ? 0 : 1);
        EXPECT_EQ(cnn.linkNumber(), link + 1);
        EXPECT_FALSE(cnn.InTransaction());
    }
}

TEST_F(Connection, CommandTimeoutInterruptsALongStatement)
{
    // The recursive query never ends, so the one-second timeout interrupts it with DB_E_TIMEOUT
    // and SQLState HYT00.
    cnn.setCommandTimeout(1);
    const QString endless = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c");
    EXPECT_EQ(errorOf([&] { cnn.Execute(endless); }), en::DB_E_TIMEOUT);
    EXPECT_EQ(cnn.errors()[0].SQLState, QStringLiteral("HYT00"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT 1")).toInt(), 1) << "the connection stays usable";
}

// SQLite rolls a transaction back by itself when a write inside it is
// interrupted (as on a full disk): the connection treats it as lost, so no
// later statement of the save runs outside it.
TEST_F(Connection, ATransactionTheProviderEndedStaysLostUntilRolledBack)
{
    cnn.Execute(QStringLiteral("CREATE TABLE T (A INT)"));
    cnn.BeginTrans();
    cnn.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    // The timeout is set only after the first insert, so the statement interrupted is the endless
    // one inside the transaction.
    cnn.setCommandTimeout(1);
    EXPECT_EQ(errorOf([&] {
                  cnn.Execute(QStringLiteral("INSERT INTO T SELECT x FROM (WITH RECURSIVE c(x) AS "
                                             "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c)"));
              }),
              en::DB_E_TIMEOUT);
    EXPECT_TRUE(cnn.TransactionLost());
    // Once the transaction is lost, statements are refused with E_FAIL until RollbackTrans. The
    // rollback also discards the first row, and after it statements run again outside any
    // transaction.
    EXPECT_EQ(errorOf([&] { cnn.Execute(QStringLiteral("INSERT INTO T VALUES (2)")); }), en::E_FAIL);
    cnn.RollbackTrans();
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
    cnn.Execute(QStringLiteral("INSERT INTO T VALUES (3)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1) << "the connection goes on";
}

TEST_F(Connection, DefaultDatabaseSwitchesFilesInTheFolder)
{
    // TQ_ESTADISTICAS is a second file in the same folder, and it is reached below by its
    // lowercase name.
    createDatabase(QStringLiteral("TQ_ESTADISTICAS"));
    cnn.Execute(QStringLiteral("CREATE TABLE ONLY_IN_GESTION (A INT)"));
    EXPECT_EQ(cnn.DefaultDatabase(), QStringLiteral("GESTION"));
    cnn.setDefaultDatabase(QStringLiteral("tq_estadisticas"));
    // After the switch, the table made in GESTION is no longer found.
    EXPECT_EQ(errorOf([&] { cnn.Execute(QStringLiteral("SELECT * FROM ONLY_IN_GESTION")); }), en::DB_E_NOTABLE);
    EXPECT_EQ(errorOf([&] { cnn.setDefaultDatabase(QStringLiteral("NOPE")); }), en::E_FAIL);
    EXPECT_EQ(cnn.DefaultDatabase(), QStringLiteral("tq_estadisticas")) << "a failed switch keeps the database";
    cnn.setDefaultDatabase(QStringLiteral("GESTION"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ONLY_IN_GESTION")).toInt(), 0);
}

TEST_F(Connection, IsolationLevelIsKeptAndApplied)
{
    cnn.setIsolationLevel(ado::adXactReadUncommitted);
    EXPECT_EQ(cnn.IsolationLevel(), 256);
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA read_uncommitted")).toInt(), 1);
}

TEST_F(Connection, OpenSchemaListsTablesAndColumns)
{
    cnn.Execute(QStringLiteral("CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(25) COLLATE SQLSERVER PRIMARY KEY, SALDO DECIMAL(18,4))"));
    cnn.Execute(QStringLiteral("CREATE VIEW VT_CUENTAS AS SELECT * FROM MA_CUENTAS"));
    // The restrictions are positional: catalog, schema, table name, table type. An empty QVariant
    // leaves its position open, and the name ma_cuentas still matches MA_CUENTAS.
    Recordset tables = cnn.OpenSchema(ado::adSchemaTables, {QVariant(), QVariant(), QStringLiteral("ma_cuentas")});
    ASSERT_EQ(tables.RecordCount(), 1);
    EXPECT_EQ(tables.value(QStringLiteral("TABLE_NAME")).toString(), QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(tables.value(QStringLiteral("TABLE_TYPE")).toString(), QStringLiteral("TABLE"));
    // Restricting the fourth position, the table type, to VIEW finds only the view.
    Recordset views = cnn.OpenSchema(ado::adSchemaTables, {QVariant(), QVariant(), QVariant(), QStringLiteral("VIEW")});
    ASSERT_EQ(views.RecordCount(), 1);
    EXPECT_EQ(views.value(QStringLiteral("TABLE_NAME")).toString(), QStringLiteral("VT_CUENTAS"));

    // For columns the fourth position is the column name. codigo matches CODIGO, whose VARCHAR(25)
    // is reported as adVarChar of length 25 at ordinal 1.
    Recordset columns = cnn.OpenSchema(ado::adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("MA_CUENTAS"), QStringLiteral("codigo")});
    ASSERT_EQ(columns.RecordCount(), 1);
    EXPECT_EQ(columns.value(QStringLiteral("DATA_TYPE")).toInt(), ado::adVarChar);
    EXPECT_EQ(columns.value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toInt(), 25);
    EXPECT_EQ(columns.value(QStringLiteral("ORDINAL_POSITION")).toInt(), 1);
    // Without a column name, both columns of the table are listed.
    EXPECT_EQ(cnn.OpenSchema(ado::adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("MA_CUENTAS")}).RecordCount(), 2);
}
