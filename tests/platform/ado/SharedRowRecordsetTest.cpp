/*
 * Tests a recordset built over one row of a result held through a shared pointer. Each test
 * compares what a reader sees with a recordset opened on a statement that returns that row alone.
 * SetUp fills a three-row table and moves its whole result into `kept`. shared() attaches a
 * RecordsetData over one row of that result to a fresh recordset. walk() records state, field
 * details and error numbers along a fixed order of moves, reads and edits, so two recordsets
 * compare as two lists of strings.
 */
#include "AdoFixture.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/RecordsetData.h"

#include <QStringList>

#include <memory>

namespace en = vb::errnum;
using ado::Recordset;

// A recordset that shows one row of a result kept elsewhere reads, moves and
// refuses edits as the recordset of a statement that returns that row alone.
class SharedRowRecordsetTest : public AdoFixture {
protected:
    void SetUp() override
    {
        AdoFixture::SetUp();
        cnn.Execute(QStringLiteral("CREATE TABLE ART (CODIGO VARCHAR(4) COLLATE SQLSERVER PRIMARY KEY, "
                                   "NOMBRE VARCHAR(30) COLLATE SQLSERVER, CANT DECIMAL(18,4), ALTA DATETIME, "
                                   "ACTIVO BIT, NRO INT)"));
        // The three rows put nulls in different columns: none in row 0, NOMBRE and NRO in row 1,
        // ALTA in row 2.
        cnn.Execute(QStringLiteral("INSERT INTO ART VALUES ('0001', 'Tornillo', 2.5, '2024-01-31 10:20:30', 1, 7)"));
        cnn.Execute(QStringLiteral("INSERT INTO ART VALUES ('0002', NULL, 1, '2024-02-01 00:00:00', 0, NULL)"));
        cnn.Execute(QStringLiteral("INSERT INTO ART VALUES ('0003', 'Arandela', 0, NULL, 1, 9)"));
        Recordset todas;
        todas.Open(QStringLiteral("SELECT * FROM ART ORDER BY CODIGO"), cnn);
        // The opened recordset's result is moved into a shared pointer to const, so every
        // recordset made by shared() can hold the same rows alongside the fixture.
        kept = std::make_shared<const ado::ResultSet>(todas.takeResult());
    }

    // Row `row` of the kept result, in a recordset of its own.
    std::unique_ptr<Recordset> shared(qsizetype row, const QString& source = QStringLiteral("SELECT shown"))
    {
        auto rs = std::make_unique<Recordset>();
        // The source given here is what Source() reports, so the first test passes the real
        // statement and the two recordsets agree on it too.
        rs->attach(&cnn, source, new ado::RecordsetData(kept, row));
        return rs;
    }

    // What a reader sees of a recordset, walking it every way.
    static QStringList walk(Recordset& rs)
    {
        QStringList seen;
        auto state = [&](const char* where) {
            seen << QStringLiteral("%1 bof=%2 eof=%3 count=%4 at=%5")
                        .arg(QLatin1String(where))
                        .arg(rs.BOF())
                        .arg(rs.Eof())
                        .arg(rs.RecordCount())
                        .arg(rs.AbsolutePosition());
        };
        auto row = [&] {
            for (int c = 0; c < rs.fields().Count(); ++c) {
                const ado::Field f = rs.fields().Item(c);
                seen << QStringLiteral("%1 %2 %3 [%4] %5 text=%6 %7")
                            .arg(f.Name())
                            .arg(int(f.Type()))
                            .arg(f.DefinedSize())
                            .arg(f.Value().toString())
                            .arg(f.Value().isNull())
                            .arg(f.Text())
                            .arg(f.ActualSize());
            }
        };
        state("open");
        row();
        // Failures become numbers in the list instead of stopping the walk, so a call that fails
        // in one recordset and not the other shows up as a differing line.
        seen << QString::number(errorOf([&] { rs.MovePrevious(); }));
        state("before the first");
        seen << QString::number(errorOf([&] { rs.value(QStringLiteral("CODIGO")); }));
        // With a single row, the first MoveNext from before the first comes back onto it and the
        // second goes past it to the end.
        rs.MoveNext();
        state("back");
        rs.MoveNext();
        state("after the last");
        seen << QString::number(errorOf([&] { rs.MoveNext(); }));
        rs.MoveFirst();
        state("first");
        rs.MoveLast();
        state("last");
        row();
        // Names written in another case check that fields are found the way the statement's
        // recordset finds them.
        seen << rs.value(QStringLiteral("nombre")).toString() << rs["Nro"].Value().toString();
        seen << QString::number(errorOf([&] { rs.value(QStringLiteral("NOHAY")); }));
        // The edits are recorded with LockType, State and whether a connection is set, so a shared
        // recordset must refuse them with the same errors.
        seen << QString::number(errorOf([&] { rs.AddNew(); }))
             << QString::number(errorOf([&] { rs.fields().Item(0).setValue(QStringLiteral("X")); }))
             << QString::number(errorOf([&] { rs.Delete(); })) << QString::number(rs.LockType())
             << QString::number(rs.State()) << QString::number(rs.ActiveConnection() != nullptr);
        return seen;
    }

    std::shared_ptr<const ado::ResultSet> kept;
};

TEST_F(SharedRowRecordsetTest, ReadsAndMovesAsTheRecordsetOfItsRowAlone)
{
    for (const auto& [row, codigo] : {std::pair{0, "0001"}, std::pair{1, "0002"}, std::pair{2, "0003"}}) {
        const QString sql = QStringLiteral("SELECT * FROM ART WHERE CODIGO = '%1'").arg(QLatin1String(codigo));
        Recordset statement;
        statement.Open(sql, cnn);
        const std::unique_ptr<Recordset> shown = shared(row, sql);
        // Each recordset is walked on its own, and the lists must match line by line.
        EXPECT_EQ(walk(*shown), walk(statement)) << codigo;
        EXPECT_EQ(shown->Source(), sql);
    }
}

TEST_F(SharedRowRecordsetTest, HandsOverItsRowAloneAndClosesAsAnyOther)
{
    const std::unique_ptr<Recordset> rs = shared(1);
    // Only the recordset's own row is handed over, with every column, and the recordset is left
    // closed.
    const ado::ResultSet result = rs->takeResult();
    EXPECT_EQ(rs->State(), ado::adStateClosed);
    EXPECT_EQ(result.columns.size(), kept->columns.size());
    ASSERT_EQ(result.rows.size(), 1);
    EXPECT_EQ(result.rows.row(0), kept->rows.row(1));

    const std::unique_ptr<Recordset> closed = shared(2);
    closed->Close();
    // A closed recordset still answers RecordCount with -1, while BOF raises ObjectClosed.
    EXPECT_EQ(closed->RecordCount(), -1);
    EXPECT_EQ(errorOf([&] { closed->BOF(); }), en::ObjectClosed);
    EXPECT_EQ(kept->rows.size(), 3) << "the kept result is left as it was";
}

// The recordset holds the result with its keeper: rows stay readable after
// the keeper lets go, and two recordsets on one result move on their own.
TEST_F(SharedRowRecordsetTest, OutlivesTheKeeperAndKeepsItsOwnCursor)
{
    const std::unique_ptr<Recordset> first = shared(0);
    const std::unique_ptr<Recordset> third = shared(2);
    // After this reset, the two recordsets are the only holders of the result.
    kept.reset();
    first->MoveNext();
    EXPECT_TRUE(first->Eof());
    EXPECT_EQ(third->value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Arandela"));
    EXPECT_EQ(third->fields().Item(QStringLiteral("CODIGO")).Utf8(), QByteArrayView("0003"));
    first->MoveFirst();
    EXPECT_EQ(first->value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Tornillo"));
    EXPECT_EQ(first->value(QStringLiteral("ALTA")).toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30)));
}

// A source to be written is written once, on the first question, and the
// recordset after NextRecordset is left closed as any other.
TEST_F(SharedRowRecordsetTest, WritesItsSourceWhenFirstAskedFor)
{
    // The counter is static so that the lambda, which captures nothing, can still count its calls.
    static int escrita;
    escrita = 0;
    auto data = std::make_unique<ado::RecordsetData>(kept, 0);
    data->writeSource = [](const QStringList& parts) {
        ++escrita;
        return QStringLiteral("SELECT ") + parts.join(QLatin1Char(','));
    };
    data->sourceParts = {QStringLiteral("a"), QStringLiteral("b")};
    Recordset rs;
    rs.attach(&cnn, QString(), data.release());
    // Attaching does not write the source. The first Source() writes it and the second reuses that
    // text, so the counter ends at one.
    EXPECT_EQ(escrita, 0);
    EXPECT_EQ(rs.Source(), QStringLiteral("SELECT a,b"));
    EXPECT_EQ(rs.Source(), QStringLiteral("SELECT a,b"));
    EXPECT_EQ(escrita, 1);
    EXPECT_EQ(rs.NextRecordset().State(), ado::adStateClosed);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
}
