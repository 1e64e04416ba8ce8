#include "platform/ado/ResultRows.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

using ado::ResultRows;
using ado::Row;

// Every way a fetch fills a cell reads back with the type and value the
// backends gave before cells were kept compactly.
TEST(ResultRows, CellsReadBackWithTheirTypes)
{
    const QDate day(2024, 2, 29);
    const QTime time(13, 45, 10, 250);
    ResultRows rows(1);
    rows.addInt(-7);
    rows.addBigInt(5000000000LL);
    rows.addDouble(-0.25);
    rows.addBool(true);
    rows.addText(QByteArrayView("S\xC3\xAD \xC3\xB1" "and\xC3\xBA"));
    rows.addText(QByteArrayView("", 0));
    rows.addText(QByteArrayView());
    rows.addNull();
    rows.addDateTime(day, time);
    rows.addDateTime(QDate(2024, 2, 30), QTime(10, 0)); // no such day
    rows.addVariant(QByteArray("\x00\x01", 2));
    rows.addVariant(QTime(8, 30));

    const QVector<QVariant> expected = {
        QVariant(-7), QVariant(qlonglong(5000000000LL)), QVariant(-0.25), QVariant(true),
        QVariant(QStringLiteral("Sí ñandú")), QVariant(QStringLiteral("")), QVariant(QString()), QVariant(),
        QVariant(QDateTime(day, time)), QVariant(QDateTime(QDate(2024, 2, 30), QTime(10, 0))),
        QVariant(QByteArray("\x00\x01", 2)), QVariant(QTime(8, 30))};
    ASSERT_EQ(rows.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        SCOPED_TRACE(r);
        const QVariant v = rows.value(r, 0);
        EXPECT_EQ(v.typeId(), expected[r].typeId());
        EXPECT_EQ(v, expected[r]);
    }
    EXPECT_FALSE(rows.value(5, 0).toString().isNull()); // '' stays an empty text
    EXPECT_TRUE(rows.value(6, 0).toString().isNull());
    EXPECT_EQ(rows.value(8, 0).toDateTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(rows.text(4, 0), QByteArrayView("S\xC3\xAD \xC3\xB1" "and\xC3\xBA"));
}

// hasRow answers as row < size() does, a row being filled cell by cell not
// counted until its last cell is in.
TEST(ResultRows, HasRowIsRowBelowSize)
{
    for (const int columnas : {0, 1, 3}) {
        ResultRows rows(columnas);
        for (int celdas = 0; celdas <= 7; ++celdas) {
            for (qsizetype fila = -1; fila <= 3; ++fila)
                EXPECT_EQ(rows.hasRow(fila), fila >= 0 && fila < rows.size())
                    << columnas << " columns, " << celdas << " cells, row " << fila;
            if (columnas > 0)
                rows.addInt(celdas);
        }
    }
}

// The text read that skips the QVariant gives what the value turns into,
// for every kind of cell, a text repeated down the column included.
TEST(ResultRows, StringIsTheValueAsText)
{
    ResultRows rows(1);
    rows.addInt(-7);
    rows.addBigInt(5000000000LL);
    rows.addDouble(-0.25);
    rows.addBool(true);
    rows.addText(QByteArrayView("S\xC3\xAD"));
    rows.addText(QByteArrayView("S\xC3\xAD"));
    rows.addText(QByteArrayView("otro"));
    rows.addText(QByteArrayView("", 0));
    rows.addText(QByteArrayView());
    rows.addNull();
    rows.addDateTime(QDate(2024, 2, 29), QTime(13, 45, 10));
    rows.addVariant(QStringLiteral("dado"));
    for (int r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        const QString expected = rows.value(r, 0).toString();
        EXPECT_EQ(rows.string(r, 0), expected);
        EXPECT_EQ(rows.string(r, 0).isNull(), expected.isNull());
    }
    EXPECT_EQ(rows.string(6, 0), QStringLiteral("otro"));
}

// A cell's kind and number read without a QVariant are the value's.
TEST(ResultRows, CellValueIsTheKindAndNumberHeld)
{
    ResultRows rows(1);
    rows.addInt(-7);
    rows.addBigInt(-5000000000LL);
    rows.addDouble(-0.25);
    rows.addBool(true);
    rows.addBool(false);
    rows.addText(QByteArrayView("12"));
    rows.addNull();
    rows.addDateTime(QDate(2024, 2, 29), QTime(13, 45, 10));
    rows.addVariant(QByteArray("\x00\x01", 2));
    using Kind = ResultRows::Kind;
    const Kind kinds[] = {Kind::Int, Kind::BigInt, Kind::Double, Kind::Bool, Kind::Bool,
                          Kind::Text, Kind::Null, Kind::DateTime, Kind::Variant};
    ASSERT_EQ(rows.size(), qsizetype(std::size(kinds)));
    for (int r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        const ResultRows::CellValue cell = rows.cellValue(r, 0);
        const QVariant v = rows.value(r, 0);
        EXPECT_EQ(cell.kind, kinds[r]);
        if (cell.kind == Kind::Double) {
            EXPECT_EQ(cell.real, v.toDouble());
        } else if (cell.kind == Kind::Int || cell.kind == Kind::BigInt || cell.kind == Kind::Bool) {
            EXPECT_EQ(cell.integer, v.toLongLong());
        }
    }
}

// Texts around and past the largest block of the text store, among short ones.
TEST(ResultRows, LongTextsReadBackWhole)
{
    const qsizetype block = qsizetype(1) << 24;
    const QList<QByteArray> texts = {QByteArray(70000, 'a'), QByteArray("b"), QByteArray(block - 1, 'c'),
                                     QByteArray(block + 5, 'd'), QByteArray("e")};
    ResultRows rows(1);
    for (const QByteArray& text : texts)
        rows.addText(text);
    for (int r = 0; r < texts.size(); ++r) {
        EXPECT_EQ(rows.text(r, 0), texts[r]) << "row " << r;
        EXPECT_EQ(rows.value(r, 0).toString().size(), texts[r].size()) << "row " << r;
    }
}

// Repeated texts share their bytes and the string made of them: neither may
// leak into another column or survive a change of value.
TEST(ResultRows, RepeatedTextsStayInTheirColumn)
{
    const QStringList cells = {"A", "A", "A", "B", "B", "A", "A", "A", "", "B", "", ""};
    ResultRows rows(2);
    for (const QString& cell : cells)
        rows.addText(cell.toUtf8());
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < cells.size(); ++i)
            EXPECT_EQ(rows.value(i / 2, i % 2).toString(), cells[i]) << "cell " << i << " pass " << pass;
    }
}

// More distinct dates than are kept made, read out of order, twice.
TEST(ResultRows, ManyDistinctDatesReadBackExactly)
{
    const QDateTime first(QDate(2020, 1, 1), QTime(0, 0, 0, 1));
    const int count = 3000;
    ResultRows rows(1);
    for (int i = 0; i < count; ++i) {
        const QDateTime at = first.addSecs(i * 3607LL);
        rows.addDateTime(at.date(), at.time());
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int step = 0; step < count; ++step) {
            const int i = (step * 7919) % count;
            ASSERT_EQ(rows.value(i, 0).toDateTime(), first.addSecs(i * 3607LL)) << "row " << i;
        }
    }
}

// Rows written back by an edit keep the exact values given; a removed row
// lets the later ones move up, across the storage's inner blocks; a copy
// does not share later changes.
TEST(ResultRows, EditedRowsKeepTheirValuesAndOrder)
{
    const int count = 3000; // over 4,000 cells: several blocks
    ResultRows rows(2);
    for (int i = 0; i < count; ++i) {
        rows.addInt(i);
        rows.addText(QByteArray::number(i));
    }
    const Row edited = {QVariant(qlonglong(42)), QVariant(QStringLiteral("cuarenta y dos"))};
    rows.replace(10, edited);
    rows.append({QVariant(), QVariant(QDate(2024, 1, 2))});
    const ResultRows before = rows;
    rows.removeAt(5);

    ASSERT_EQ(rows.size(), count);
    EXPECT_EQ(rows.row(9), edited);
    EXPECT_EQ(rows.value(9, 0).typeId(), QMetaType::LongLong);
    for (int r : {0, 4, 5, 1020, 2047, 2999 - 1}) {
        const int original = r < 5 ? r : r + 1;
        if (original == 10)
            continue;
        EXPECT_EQ(rows.value(r, 0), QVariant(original)) << "row " << r;
        EXPECT_EQ(rows.value(r, 1).toString(), QString::number(original)) << "row " << r;
    }
    EXPECT_EQ(rows.row(count - 1), Row({QVariant(), QVariant(QDate(2024, 1, 2))}));
    EXPECT_EQ(before.size(), count + 1);
    EXPECT_EQ(before.value(5, 0), QVariant(5));
}

} // namespace

// A row copied from another result reads back as it read there, cell by cell
// and kind by kind, whatever rows stand before it in either result.
TEST(ResultRows, RowCopiedFromAnotherReadsBackTheSame)
{
    ResultRows from(6);
    for (int r = 0; r < 3; ++r) {
        from.addInt(r);
        from.addText(r == 1 ? QByteArrayView("S\xC3\xAD \xC3\xB1" "and\xC3\xBA  ") : QByteArrayView("igual"));
        from.addText(r == 1 ? QByteArrayView() : QByteArrayView("", 0));
        from.addDateTime(QDate(2024, 2, 29), QTime(13, 45, r));
        from.addVariant(QByteArray("\x00\x01", 2));
        if (r == 1)
            from.addNull();
        else
            from.addText(QByteArray(70000, char('a' + r)));
    }
    // Enough rows for some of them to straddle the storage's inner blocks.
    const qsizetype origen[] = {2, 1, 0, 0};
    const int filas = 60;
    ResultRows to(6);
    for (int r = 0; r < filas; ++r)
        to.appendRowOf(from, origen[r % 4]);
    ASSERT_EQ(to.size(), filas);
    for (int r = 0; r < filas; ++r) {
        for (int c = 0; c < 6; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            const qsizetype o = origen[r % 4];
            const QVariant esperado = from.value(o, c);
            EXPECT_EQ(to.kind(r, c), from.kind(o, c));
            EXPECT_EQ(to.value(r, c).typeId(), esperado.typeId());
            EXPECT_EQ(to.value(r, c), esperado);
            EXPECT_EQ(to.string(r, c).isNull(), from.string(o, c).isNull());
            EXPECT_EQ(to.text(r, c), from.text(o, c));
        }
    }
}
