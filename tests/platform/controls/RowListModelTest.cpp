/*
 * Tests a text store that returns spans into one buffer, and a row list model. The store tests
 * append UTF-8 and UTF-16 texts and read each back by its span. One of them appends a span taken
 * from the store itself while the buffer grows. The model tests build a fixture with beginFill,
 * appendRow, setCellUtf8 and endFill, then read cells, replace one, add a column and sort.
 */
#include "platform/controls/RowListModel.h"
#include "platform/controls/TextStore.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using controls::RowListModel;
using controls::TextStore;

namespace {

TEST(TextStoreTest, KeepsEveryTextWhateverItsForm)
{
    TextStore store;
    const TextStore::Span ascii = store.appendUtf8("Tornillo 1/4");
    const TextStore::Span acentos = store.appendUtf8(QByteArrayView("Ñandú añejo"));
    // Plain letters, eight at a time, until an accent midway.
    const TextStore::Span mezcla = store.appendUtf8(QByteArrayView("Tornillo hexagonal de cabeza, año 2024"));
    // An empty UTF-8 view must still give a span, and its text reads back empty.
    const TextStore::Span vacio = store.appendUtf8(QByteArrayView("", 0));
    const TextStore::Span plano = store.append(u"Tuerca");
    EXPECT_EQ(store.text(ascii), QStringLiteral("Tornillo 1/4"));
    EXPECT_EQ(store.text(acentos), QString::fromUtf8("Ñandú añejo"));
    EXPECT_EQ(store.text(mezcla), QString::fromUtf8("Tornillo hexagonal de cabeza, año 2024"));
    EXPECT_TRUE(store.text(vacio).isEmpty());
    EXPECT_EQ(store.view(plano), u"Tuerca");
}

// A text of the store copied into it again while the buffer grows (and
// moves: large buffers are mapped anew).
TEST(TextStoreTest, CopiesItsOwnTextsSafely)
{
    TextStore store;
    const QString largo(100000, QLatin1Char('x'));
    TextStore::Span copia = store.append(largo);
    for (int i = 0; i < 8; ++i)
        copia = store.append(store.view(copia));
    EXPECT_EQ(store.view(copia), largo);
}

class RowListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.addColumn(QStringLiteral("Código"));
        model.addColumn(QStringLiteral("Descripción"));
        // Three rows are announced before the fill; appendRow returns the new row's index with its
        // first cell set, and the description goes into column 1.
        model.beginFill(3);
        for (const auto& [codigo, descripcion] : {std::pair{"b2", "bulón"}, {"A1", "Arandela"}, {"c3", "Clavo"}}) {
            const int fila = model.appendRow(QString::fromLatin1(codigo));
            model.setCellUtf8(fila, 1, descripcion);
        }
        model.endFill();
    }
    QStringList columna(int c) const
    {
        QStringList v;
        for (int r = 0; r < model.rows(); ++r)
            v.append(model.cell(r, c));
        return v;
    }
    RowListModel model;
};

TEST_F(RowListModelTest, CellsReadAsTextsViewsAndDisplayData)
{
    EXPECT_EQ(model.cell(0, 1), QString::fromUtf8("bulón"));
    EXPECT_EQ(model.cellView(1, 0), u"A1");
    EXPECT_EQ(model.data(model.index(2, 1), Qt::DisplayRole).toString(), QStringLiteral("Clavo"));
    EXPECT_TRUE(model.cell(0, 5).isNull()) << "a column out of range";
}

TEST_F(RowListModelTest, ReplacedCellsAndNewColumnsKeepTheOtherCells)
{
    QSignalSpy cambios(&model, &RowListModel::dataChanged);
    // The source is a view into the model's own text, read while a cell of the same model is
    // replaced; one dataChanged is expected for the one cell.
    model.setCell(1, 1, model.cellView(0, 1));
    EXPECT_EQ(cambios.count(), 1);
    model.addColumn(QStringLiteral("Cantidad"));
    model.setCell(2, 2, u"3,5");
    EXPECT_EQ(columna(1), (QStringList{QString::fromUtf8("bulón"), QString::fromUtf8("bulón"), "Clavo"}));
    // Rows filled before column 2 existed read back null there, not empty text.
    EXPECT_EQ(columna(2), (QStringList{QString(), QString(), "3,5"}));
}

TEST_F(RowListModelTest, SortingIgnoresLetterCaseAndMovesWholeRows)
{
    model.setChecked(0, true);
    model.setSortKey(0);
    model.setSortOrder(Qt::DescendingOrder);
    model.setSorted(true);
    EXPECT_EQ(columna(0), (QStringList{"c3", "b2", "A1"}));
    // Column 1 follows column 0, so whole rows move together.
    EXPECT_EQ(columna(1), (QStringList{"Clavo", QString::fromUtf8("bulón"), "Arandela"}));
    // Row b2 was checked at row 0 before the sort and is at row 1 after it, so the check mark
    // moves with its row.
    EXPECT_TRUE(model.checked(1));
}

} // namespace
