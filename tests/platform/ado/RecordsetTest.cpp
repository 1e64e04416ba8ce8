/*
 * Tests Recordset over two tables the fixture makes for each test: KEYED, with a primary key and a
 * column of each common type, and LOOSE, with no key. Each recordset is opened forward-only on the
 * fixture's connection, read-only unless a test edits. The tests walk its rows and read fields by
 * name in any case, each with its declared type. They write back through AddNew, Update and
 * Delete, and the row is found by its key or, without one, by the values first read. A failure
 * shows as the number errorOf returns and as entries in the connection's errors.
 */
#include "AdoFixture.h"

#include <QDateTime>

namespace en = vb::errnum;
using ado::Recordset;

class RecordsetTest : public AdoFixture {
protected:
    void SetUp() override
    {
        AdoFixture::SetUp();
        // Each KEYED column maps to its own DataTypeEnum in the field test below, and the CHECK
        // holds NOMBRE to 30 characters.
        cnn.Execute(QStringLiteral(
            "CREATE TABLE KEYED (CODIGO VARCHAR(4) COLLATE SQLSERVER PRIMARY KEY, "
            "NOMBRE VARCHAR(30) COLLATE SQLSERVER CONSTRAINT len_KEYED_NOMBRE CHECK (length(NOMBRE) <= 30), "
            "CANT DECIMAL(18,4), ALTA DATETIME, ACTIVO BIT, NRO INT, IMPORTE MONEY)"));
        cnn.Execute(QStringLiteral("CREATE TABLE LOOSE (A VARCHAR(10) COLLATE SQLSERVER, B INT)"));
        cnn.Execute(QStringLiteral("INSERT INTO KEYED VALUES ('0001', 'Tornillo', 2.5, '2024-01-31 10:20:30', 1, 7, 10.25)"));
        cnn.Execute(QStringLiteral("INSERT INTO KEYED VALUES ('0002', 'Tuerca', 1, '2024-02-01 00:00:00', 0, 8, 0)"));
    }

    // Only adLockOptimistic lets a test edit; the read-only default refuses AddNew and setValue.
    Recordset open(const QString& sql, ado::LockTypeEnum lock = ado::adLockReadOnly)
    {
        Recordset rs;
        rs.Open(sql, cnn, ado::adOpenForwardOnly, lock);
        return rs;
    }
};

TEST_F(RecordsetTest, EmptyResultIsBothBofAndEof)
{
    Recordset rs = open(QStringLiteral("SELECT * FROM KEYED WHERE 1 = 0"));
    EXPECT_TRUE(rs.BOF());
    // With no rows both flags hold at once, and every move or read raises the same BofOrEof,
    // MoveFirst included.
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), en::BofOrEof);
    EXPECT_EQ(errorOf([&] { rs.MoveFirst(); }), en::BofOrEof);
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("CODIGO")); }), en::BofOrEof);
}

TEST_F(RecordsetTest, WalksRowsAndRaisesPastTheEnd)
{
    Recordset rs = open(QStringLiteral("SELECT CODIGO FROM KEYED ORDER BY CODIGO"));
    // The count is known right after opening, and the backward moves further down still work on
    // this forward-only recordset.
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_FALSE(rs.BOF());
    EXPECT_EQ(rs.value(QStringLiteral("codigo")).toString(), QStringLiteral("0001"));
    rs.MoveNext();
    // AbsolutePosition counts from 1, so the second row reads 2.
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), en::BofOrEof);
    rs.MoveFirst();
    // MovePrevious from the first row lands on BOF rather than raising.
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    rs.MoveLast();
    EXPECT_EQ(rs.value(QStringLiteral("CODIGO")).toString(), QStringLiteral("0002"));
}

TEST_F(RecordsetTest, FieldsByNameIgnoreCaseAndCarryTheirDeclaredTypes)
{
    Recordset rs = open(QStringLiteral("SELECT * FROM KEYED WHERE CODIGO = '0001'"));
    const struct {
        const char* name;
        ado::DataTypeEnum type;
        long size;
        QVariant value;
    } cases[] = {
        {"codigo", ado::adVarChar, 4, QStringLiteral("0001")},
        {"Nombre", ado::adVarChar, 30, QStringLiteral("Tornillo")},
        {"CANT", ado::adNumeric, 19, 2.5},
        {"alta", ado::adDBTimeStamp, 16, QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30))},
        {"ACTIVO", ado::adBoolean, 2, true},
        {"nro", ado::adInteger, 4, 7},
        {"importe", ado::adCurrency, 8, 10.25},
    };
    // The sizes checked below come from the declared type, not from the value: BIT reports 2 and
    // DECIMAL(18,4) reports 19.
    ASSERT_EQ(rs.fields().Count(), 7);
    for (const auto& c : cases) {
        const ado::Field f = rs.fields().Item(QString::fromLatin1(c.name));
        EXPECT_EQ(f.Type(), c.type) << c.name;
        EXPECT_EQ(f.DefinedSize(), c.size) << c.name;
        EXPECT_EQ(f.Value(), c.value) << c.name;
        // Equality alone could pass between numbers of different types, so the type id is checked
        // too: NRO must come back as an int, CANT as a double.
        EXPECT_EQ(f.Value().typeId(), c.value.typeId()) << c.name;
    }
    EXPECT_EQ(errorOf([&] { rs.fields().Item(QStringLiteral("NOPE")); }), en::ItemNotFound);
    // Item by index counts from 0, so with seven columns, 7 is out of range.
    EXPECT_EQ(errorOf([&] { rs.fields().Item(7); }), en::ItemNotFound);
    // A lookup in any case returns the name as declared.
    EXPECT_EQ(rs.fields().Item(QStringLiteral("CODIGO")).Name(), QStringLiteral("CODIGO"));
}

TEST_F(RecordsetTest, ComputedColumnsTakeTheirTypeFromTheirValues)
{
    // None of these columns has a declared type, so each takes its type from its value: COUNT an
    // integer, MAX(ALTA) a timestamp, MAX(NOMBRE) text. The NULL column reads as an invalid
    // QVariant.
    Recordset rs = open(QStringLiteral("SELECT COUNT(*) AS N, MAX(ALTA) AS ULTIMA, MAX(NOMBRE) AS M, NULL AS X FROM KEYED"));
    EXPECT_EQ(rs[QStringLiteral("N")].Type(), ado::adInteger);
    EXPECT_EQ(rs.value(QStringLiteral("N")).toInt(), 2);
    EXPECT_EQ(rs[QStringLiteral("ULTIMA")].Type(), ado::adDBTimeStamp);
    EXPECT_EQ(rs.value(QStringLiteral("ULTIMA")).toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    EXPECT_EQ(rs[QStringLiteral("M")].Type(), ado::adVarChar);
    EXPECT_FALSE(rs.value(QStringLiteral("X")).isValid()) << "Null";
}

// Text and IsText read the current row as Value() would, also while the
// row is being edited; Utf8 gives a text's bytes and nothing for the rest.
TEST_F(RecordsetTest, FieldTextIsTheValueAsText)
{
    // Opened optimistic, so the same fields can be edited further down and read in the middle of
    // the edit.
    Recordset rs = open(QStringLiteral("SELECT * FROM KEYED ORDER BY CODIGO"), ado::adLockOptimistic);
    const ado::Fields campos = rs.fields();
    for (int i = 0; i < campos.Count(); ++i) {
        SCOPED_TRACE(campos[i].Name().toStdString());
        EXPECT_EQ(campos[i].Text(), campos[i].Value().toString());
        EXPECT_EQ(campos[i].IsText(), campos[i].Value().typeId() == QMetaType::QString);
        // Utf8 gives bytes only for a text value that is not Null; every other field must give a
        // null QByteArray.
        const bool texto = campos[i].IsText() && !campos[i].Value().isNull();
        EXPECT_EQ(campos[i].Utf8().isNull(), !texto);
        EXPECT_EQ(QString::fromUtf8(campos[i].Utf8()), texto ? campos[i].Text() : QString());
        EXPECT_EQ(campos[i].Cell().kind == ado::ResultRows::Kind::Null, campos[i].Value().isNull());
        EXPECT_EQ(campos[i].IsNull(), campos[i].Value().isNull());
    }
    EXPECT_EQ(rs[QStringLiteral("NOMBRE")].Text(), QStringLiteral("Tornillo"));
    EXPECT_TRUE(rs[QStringLiteral("NOMBRE")].IsText());
    EXPECT_FALSE(rs[QStringLiteral("NRO")].IsText());

    // Setting "nueve" on the integer column is accepted while editing. The pending value is text,
    // so Text and IsText follow it and not the column's type.
    rs[QStringLiteral("NRO")].setValue(QStringLiteral("nueve"));
    EXPECT_EQ(rs[QStringLiteral("NRO")].Text(), QStringLiteral("nueve"));
    EXPECT_TRUE(rs[QStringLiteral("NRO")].IsText());
    // While a row is being edited, every field is read from the edit's values, even one left
    // unchanged, so Utf8 gives nothing and Cell reports Kind::Variant.
    EXPECT_TRUE(rs[QStringLiteral("NOMBRE")].Utf8().isNull()) << "an edited row is read with Value()";
    EXPECT_EQ(rs[QStringLiteral("NOMBRE")].Cell().kind, ado::ResultRows::Kind::Variant);
    rs[QStringLiteral("NOMBRE")].setValue(QVariant());
    EXPECT_TRUE(rs[QStringLiteral("NOMBRE")].IsNull()) << "an edited row answers from its values";
    EXPECT_FALSE(rs[QStringLiteral("NRO")].IsNull());
    // After CancelUpdate, MoveLast and then MoveNext leave the cursor at EOF, where each reader
    // raises BofOrEof instead of returning an empty value.
    rs.CancelUpdate();
    rs.MoveLast();
    rs.MoveNext();
    EXPECT_EQ(errorOf([&] { rs[QStringLiteral("NOMBRE")].Text(); }), en::BofOrEof);
    EXPECT_EQ(errorOf([&] { rs[QStringLiteral("NOMBRE")].IsText(); }), en::BofOrEof);
    EXPECT_EQ(errorOf([&] { rs[QStringLiteral("NOMBRE")].Utf8(); }), en::BofOrEof);
    EXPECT_EQ(errorOf([&] { rs[QStringLiteral("NOMBRE")].Cell(); }), en::BofOrEof);
    EXPECT_EQ(errorOf([&] { rs[QStringLiteral("NOMBRE")].IsNull(); }), en::BofOrEof);

    // Only a true NULL is Null: neither a text nor a zero is.
    Recordset nulos = open(QStringLiteral("SELECT NULL AS N, 'x' AS T, 0 AS Z"));
    EXPECT_TRUE(nulos[QStringLiteral("N")].IsNull());
    EXPECT_FALSE(nulos[QStringLiteral("T")].IsNull());
    EXPECT_FALSE(nulos[QStringLiteral("Z")].IsNull());
}

TEST_F(RecordsetTest, AddNewAndUpdateWithAPrimaryKey)
{
    // The query has lower case, doubled blanks, TOP and a with(nolock) hint, and it still opens as
    // an editable recordset over KEYED.
    Recordset rs = open(QStringLiteral("select  top 1 * from KEYED  with(nolock) WHERE CODIGO = '0001'"), ado::adLockOptimistic);
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), ado::adEditAdd);
    rs[QStringLiteral("CODIGO")].setValue(QStringLiteral("0003"));
    rs[QStringLiteral("nombre")].setValue(QStringLiteral("Arandela"));
    rs.Update();
    // The added row joins the recordset after Update, so the count goes from 1 to 2.
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM KEYED WHERE CODIGO = '0003'")).toString(), QStringLiteral("Arandela"));

    // MoveFirst goes back to row 0001. Setting a field starts an edit with no explicit call, and
    // OriginalValue keeps the value first read.
    rs.MoveFirst();
    rs[QStringLiteral("NOMBRE")].setValue(QStringLiteral("Tornillo largo"));
    EXPECT_EQ(rs[QStringLiteral("NOMBRE")].OriginalValue().toString(), QStringLiteral("Tornillo"));
    rs.Update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM KEYED WHERE CODIGO = '0001'")).toString(), QStringLiteral("Tornillo largo"));
    // Only the row found by key 0001 was written; 0002 keeps its name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM KEYED WHERE CODIGO = '0002'")).toString(), QStringLiteral("Tuerca"));

    rs[QStringLiteral("NOMBRE")].setValue(QStringLiteral("no"));
    // CancelUpdate drops the pending value, and the field reads the last one saved.
    rs.CancelUpdate();
    EXPECT_EQ(rs.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Tornillo largo"));
}

TEST_F(RecordsetTest, UpdateWithoutAPrimaryKeyLocatesTheRowByItsOriginalValues)
{
    // Statements joined by "\r" run as one batch from a single Execute.
    cnn.Execute(QStringLiteral("INSERT INTO LOOSE VALUES ('a', 1)\rINSERT INTO LOOSE VALUES ('b', 1)\rINSERT INTO LOOSE VALUES (NULL, 2)"));
    Recordset rs = open(QStringLiteral("SELECT * FROM LOOSE ORDER BY B, A"), ado::adLockOptimistic);
    // This row's original A is Null, so the update succeeds only if locating by the original
    // values also matches a Null.
    rs.MoveLast(); // (NULL, 2)
    rs[QStringLiteral("A")].setValue(QStringLiteral("c"));
    rs.Update();
    rs.MoveFirst(); // ('a', 1)
    rs[QStringLiteral("B")].setValue(5);
    rs.Update();
    // Traced: 'a' now has B 5, 'b' keeps its 1, and the Null row became 'c' with its 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(A || B, ',') FROM (SELECT A, B FROM LOOSE ORDER BY A)")).toString(),
              QStringLiteral("a5,b1,c2"));
    rs.AddNew();
    rs[QStringLiteral("A")].setValue(QStringLiteral("d"));
    // Only A is set on the new row, so B is left Null.
    rs.Update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LOOSE WHERE A = 'd' AND B IS NULL")).toInt(), 1);
}

// A column whose name holds "]" is written and read back like any other,
// on a new row, through its key and through its original values.
TEST_F(RecordsetTest, AColumnNamedWithAClosingBracketIsWrittenAndReadBack)
{
    // RARO is reached through its key ID, and RARO_SIN_CLAVE through the values first read, each
    // with "]" inside a column name.
    cnn.Execute(QStringLiteral("CREATE TABLE RARO (ID INTEGER PRIMARY KEY, \"PRECIO]LISTA\" VARCHAR(10))\r"
                               "CREATE TABLE RARO_SIN_CLAVE (\"A]B\" VARCHAR(10), N INT)"));
    Recordset rs = open(QStringLiteral("SELECT * FROM RARO"), ado::adLockOptimistic);
    rs.AddNew();
    rs[QStringLiteral("ID")].setValue(1);
    rs[QStringLiteral("PRECIO]LISTA")].setValue(QStringLiteral("uno"));
    rs.Update();
    // Setting a field right after Update edits the row just added again, found through its key 1.
    rs[QStringLiteral("PRECIO]LISTA")].setValue(QStringLiteral("dos"));
    rs.Update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"PRECIO]LISTA\" FROM RARO WHERE ID = 1")).toString(), QStringLiteral("dos"));

    Recordset suelto = open(QStringLiteral("SELECT * FROM RARO_SIN_CLAVE"), ado::adLockOptimistic);
    suelto.AddNew();
    suelto[QStringLiteral("A]B")].setValue(QStringLiteral("x"));
    suelto[QStringLiteral("N")].setValue(1);
    suelto.Update();
    suelto[QStringLiteral("N")].setValue(2);
    suelto.Update(); // the row is found by "A]B" = 'x'
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"A]B\" || N FROM RARO_SIN_CLAVE")).toString(), QStringLiteral("x2"));
}

TEST_F(RecordsetTest, UpdateWithoutAKeyRefusesTwinRows)
{
    // Two identical rows both match the values first read, so the update is refused with one error
    // and neither row changes.
    cnn.Execute(QStringLiteral("INSERT INTO LOOSE VALUES ('a', 1)\rINSERT INTO LOOSE VALUES ('a', 1)"));
    Recordset rs = open(QStringLiteral("SELECT * FROM LOOSE"), ado::adLockOptimistic);
    rs[QStringLiteral("B")].setValue(9);
    EXPECT_EQ(errorOf([&] { rs.Update(); }), en::E_FAIL);
    EXPECT_EQ(cnn.errors().Count(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LOOSE WHERE B = 9")).toInt(), 0);
    // The refused edit stays pending until it is cancelled.
    rs.CancelUpdate();
}

TEST_F(RecordsetTest, DeleteRemovesTheRowAndTheNextMoveLandsAfterIt)
{
    Recordset rs = open(QStringLiteral("SELECT * FROM KEYED ORDER BY CODIGO"), ado::adLockOptimistic);
    // Delete leaves the cursor on the removed row, where reads raise BofOrEof. MoveNext then lands
    // on the row after it, 0002.
    rs.Delete();
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("CODIGO")); }), en::BofOrEof);
    rs.MoveNext();
    EXPECT_EQ(rs.value(QStringLiteral("CODIGO")).toString(), QStringLiteral("0002"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KEYED")).toInt(), 1);
}

// Optimistic locking: a keyed row is written back by its key and the values
// read of the columns being changed; a row another user changed (in those
// columns) or deleted since it was read affects no row, which is a conflict:
// the other's row stays as it is and the edit stays pending.
TEST_F(RecordsetTest, ARowAnotherUserChangedOrDeletedIsAConflict)
{
    // The number raised when the write-back affects no row.
    constexpr long kRowNotFound = -2147217864; // 0x80040E38
    // A second connection acts as the other user, changing rows between this side's read and its
    // write-back.
    ado::Connection other;
    other.Open(connectionString());
    const struct {
        const char* other;  // run by another connection after the read
        const char* column; // changed here; empty: the row is deleted here
        QVariant value;
        long error;
        const char* after;  // the column afterwards ("-" when the row is gone)
    } cases[] = {
        {"", "NOMBRE", QStringLiteral("Mio"), 0, "Mio"},
        {"UPDATE KEYED SET NOMBRE = 'Otro' WHERE CODIGO = '0001'", "NOMBRE", QStringLiteral("Mio"), kRowNotFound, "Otro"},
        {"UPDATE KEYED SET CANT = 9 WHERE CODIGO = '0001'", "NOMBRE", QStringLiteral("Mio"), 0, "Mio"},
        // a counter read as 7, raised to 9 by the other, must not go back to 8
        {"UPDATE KEYED SET NRO = 9 WHERE CODIGO = '0001'", "NRO", 8, kRowNotFound, "9"},
        {"UPDATE KEYED SET NRO = 9 WHERE CODIGO = '0002'", "NRO", 8, 0, "8"},
        {"DELETE FROM KEYED WHERE CODIGO = '0001'", "NOMBRE", QStringLiteral("Mio"), kRowNotFound, "-"},
        {"DELETE FROM KEYED WHERE CODIGO = '0001'", "", {}, kRowNotFound, "-"},
        {"", "", {}, 0, "-"},
    };
    // Each case starts from the same two rows. Traced: the other sets CANT to 9 while this side
    // writes NOMBRE. The row is still found by CODIGO and by the NOMBRE first read, Tornillo, so
    // the write lands and NOMBRE reads Mio. Had the other set NOMBRE to Otro, no row would match:
    // kRowNotFound is raised and Otro stays.
    for (const auto& c : cases) {
        cnn.Execute(QStringLiteral("DELETE FROM KEYED\r"
                                   "INSERT INTO KEYED VALUES ('0001', 'Tornillo', 2.5, '2024-01-31 10:20:30', 1, 7, 10.25)\r"
                                   "INSERT INTO KEYED VALUES ('0002', 'Tuerca', 1, '2024-02-01 00:00:00', 0, 8, 0)"));
        Recordset rs = open(QStringLiteral("SELECT * FROM KEYED WHERE CODIGO = '0001'"), ado::adLockOptimistic);
        // An empty other means nothing happens between the read and the write.
        if (*c.other)
            other.Execute(QString::fromUtf8(c.other));
        const QString column = QString::fromLatin1(c.column);
        const long error = errorOf([&] {
            // An empty column means the case deletes the row instead of editing it.
            if (column.isEmpty()) {
                rs.Delete();
                return;
            }
            rs[column].setValue(c.value);
            rs.Update();
        });
        EXPECT_EQ(error, c.error) << c.other << " / " << c.column;
        EXPECT_EQ(cnn.errors().Count(), c.error ? 1 : 0) << c.other;
        if (!column.isEmpty()) {
            // A conflict leaves the edit pending as adEditInProgress, while a success ends it.
            EXPECT_EQ(rs.EditMode(), c.error ? ado::adEditInProgress : ado::adEditNone) << c.other;
        }
        // The outer SELECT turns a missing row into Null, shown as "-", where the bare lookup
        // would give no row at all.
        const QVariant now = scalar(QStringLiteral("SELECT (SELECT %1 FROM KEYED WHERE CODIGO = '0001')").arg(column.isEmpty() ? QStringLiteral("NOMBRE") : column));
        EXPECT_EQ(now.isNull() ? QStringLiteral("-") : now.toString(), QString::fromLatin1(c.after)) << c.other;
        // A pending conflict is cancelled before the next case reloads the table.
        if (rs.EditMode() != ado::adEditNone)
            rs.CancelUpdate();
    }
}

TEST_F(RecordsetTest, ReadOnlyAndJoinedSourcesRefuseEdits)
{
    Recordset ro = open(QStringLiteral("SELECT * FROM KEYED"));
    // A read-only source refuses AddNew and even a single setValue, before any Update is tried.
    EXPECT_EQ(errorOf([&] { ro.AddNew(); }), 3251);
    EXPECT_EQ(errorOf([&] { ro[QStringLiteral("NOMBRE")].setValue(QStringLiteral("x")); }), 3251);
    // With two tables in FROM there is no single table to write to, so even optimistic locking
    // refuses AddNew.
    Recordset joined = open(QStringLiteral("SELECT * FROM KEYED, LOOSE"), ado::adLockOptimistic);
    EXPECT_EQ(errorOf([&] { joined.AddNew(); }), 3251);
}

TEST_F(RecordsetTest, DuplicateKeyFillsErrorsAndTheNextOperationClearsThem)
{
    Recordset rs = open(QStringLiteral("SELECT * FROM KEYED"), ado::adLockOptimistic);
    rs.AddNew();
    rs[QStringLiteral("CODIGO")].setValue(QStringLiteral("0001"));
    // The new row repeats key 0001, which the primary key refuses.
    EXPECT_EQ(errorOf([&] { rs.Update(); }), en::DB_E_INTEGRITYVIOLATION);
    ASSERT_EQ(cnn.errors().Count(), 1);
    EXPECT_EQ(cnn.errors()[0].NativeError, 2627);
    EXPECT_EQ(cnn.errors()[0].SQLState, QStringLiteral("23000"));
    EXPECT_EQ(cnn.errors()[0].Source, QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(rs.EditMode(), ado::adEditAdd) << "the failed row is still pending";
    // Close is refused while the added row is pending. After CancelUpdate it closes, and a second
    // Close raises ObjectClosed.
    EXPECT_EQ(errorOf([&] { rs.Close(); }), en::OperationNotAllowed);
    rs.CancelUpdate();
    rs.Close();
    EXPECT_EQ(errorOf([&] { rs.Close(); }), en::ObjectClosed);
    // Any later operation on the connection empties its errors; here a plain SELECT does it.
    cnn.Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(cnn.errors().Count(), 0);
}

TEST_F(RecordsetTest, OpenRaisesWhenAlreadyOpenAndOpensABareTableName)
{
    // A bare table name opens the whole table, two rows.
    Recordset rs = open(QStringLiteral("KEYED"));
    EXPECT_EQ(rs.RecordCount(), 2);
    // A recordset that is already open raises ObjectOpen rather than opening again.
    EXPECT_EQ(errorOf([&] { rs.Open(QStringLiteral("KEYED"), cnn); }), en::ObjectOpen);
    Recordset bound;
    // The values given after the connection are bound to "?" in order.
    bound.Open(QStringLiteral("SELECT NOMBRE FROM KEYED WHERE CODIGO = ?"), cnn, {QStringLiteral("0002")});
    EXPECT_EQ(bound.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Tuerca"));
}

// The result handed over holds every row and column as fetched, whatever row
// the recordset stood on; the recordset is closed after it, and a closed or
// edited one hands nothing over.
TEST_F(RecordsetTest, TakeResultHandsOverTheRowsAndClosesTheRecordset)
{
    Recordset rs = open(QStringLiteral("SELECT CODIGO, NOMBRE, ALTA FROM KEYED ORDER BY CODIGO"));
    // Standing on the second row does not shorten the result: both rows come back, starting from
    // index 0.
    rs.MoveNext();
    const ado::ResultSet result = rs.takeResult();
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    ASSERT_EQ(result.columns.size(), 3);
    EXPECT_EQ(result.columns[1].name, QStringLiteral("NOMBRE"));
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_EQ(result.rows.value(0, 0).toString(), QStringLiteral("0001"));
    EXPECT_EQ(result.rows.value(1, 1).toString(), QStringLiteral("Tuerca"));
    EXPECT_EQ(result.rows.value(0, 2).toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30)));
    // takeResult has closed the recordset, so a second call finds it closed.
    EXPECT_EQ(errorOf([&] { rs.takeResult(); }), en::ObjectClosed);

    Recordset editado = open(QStringLiteral("SELECT * FROM KEYED"), ado::adLockOptimistic);
    editado.AddNew();
    // A pending AddNew blocks the hand-over, just as it blocks Close.
    EXPECT_EQ(errorOf([&] { editado.takeResult(); }), en::OperationNotAllowed);
}
