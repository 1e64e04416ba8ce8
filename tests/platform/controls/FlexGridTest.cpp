#include "platform/controls/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "support/RegionalProfile.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <tuple>

using controls::FlexGrid;

namespace {

long errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

// A grid of 10 rows and 4 columns, one fixed row and one fixed column.
class FlexGridTest : public ::testing::Test {
protected:
    FlexGridTest()
    {
        grid.setRows(10);
        grid.setCols(4);
    }

    FlexGrid grid;
};

TEST_F(FlexGridTest, StartsAsTheClassicGrid)
{
    FlexGrid fresh;
    EXPECT_EQ(fresh.Rows(), 2);
    EXPECT_EQ(fresh.Cols(), 2);
    EXPECT_EQ(fresh.FixedRows(), 1);
    EXPECT_EQ(fresh.FixedCols(), 1);
    EXPECT_EQ(fresh.Row(), 1);
    EXPECT_EQ(fresh.Col(), 1);
}

TEST_F(FlexGridTest, ShrinkingThenGrowingGivesEmptyCells)
{
    grid.setTextMatrix(7, 3, QStringLiteral("gone"));
    grid.setTextMatrix(2, 1, QStringLiteral("kept"));
    // Colours of cells cut off by rows or by columns go; the others stay.
    const auto colour = [&](int row, int col, long back, long fore) {
        grid.setRow(row);
        grid.setCol(col);
        grid.setCellBackColor(back);
        grid.setCellForeColor(fore);
    };
    colour(7, 3, 255, 254);
    colour(7, 1, 253, 252);
    colour(2, 3, 251, 250);
    colour(2, 1, 249, 248);
    grid.setRows(5);
    grid.setCols(3);
    grid.setRows(10);
    grid.setCols(4);
    EXPECT_EQ(grid.TextMatrix(7, 3), QString());
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("kept"));
    for (const auto& [row, col, back, fore] : {std::tuple{7, 3, 255L, 254L}, {7, 1, 253L, 252L}, {2, 3, 251L, 250L}}) {
        grid.setRow(row);
        grid.setCol(col);
        EXPECT_NE(grid.CellBackColor(), back) << row << "," << col;
        EXPECT_NE(grid.CellForeColor(), fore) << row << "," << col;
    }
    grid.setRow(2);
    grid.setCol(1);
    EXPECT_EQ(grid.CellBackColor(), 249);
    EXPECT_EQ(grid.CellForeColor(), 248);
    // Down to the fixed rows is allowed; below them is not.
    grid.setRows(1);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(errorOf([&] { grid.setRows(0); }), vb::errnum::InvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { grid.setCols(0); }), vb::errnum::InvalidPropertyValue);
}

// The current row dropped by a shrink, to below it or to exactly it, moves
// to the last row left: the view's current cell is there, and the clerk's
// typing lands there.
TEST_F(FlexGridTest, ShrinkingBelowTheCurrentRowMovesItIntoTheGrid)
{
    grid.resize(400, 300);
    grid.show();
    for (const auto& [actual, filas] : {std::pair{7, 5}, {5, 5}}) {
        SCOPED_TRACE(actual);
        grid.setRows(10);
        grid.setTextMatrix(4, 2, QString());
        // Code moves and shrinks in one handler; the view catches up after.
        grid.setRow(actual);
        grid.setCol(2);
        grid.setRows(filas);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.Row(), 4);
        EXPECT_EQ(grid.Col(), 2);
        EXPECT_EQ(grid.currentIndex(), grid.model()->index(3, 2));
        grid.setText(QStringLiteral("aquí"));
        EXPECT_EQ(grid.TextMatrix(4, 2), QStringLiteral("aquí"));
    }
}

// Each classic alignment code shows its horizontal and vertical alignment,
// in the cells as the view draws them and in the header row; the general
// one puts an amount to the right and a text to the left.
TEST_F(FlexGridTest, AlignmentCodesShowAsTheyRead)
{
    testkit::SpanishRegional regional;
    struct Delegado : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    const Qt::Alignment esperada[] = {
        Qt::AlignLeft | Qt::AlignTop,        Qt::AlignLeft | Qt::AlignVCenter,    Qt::AlignLeft | Qt::AlignBottom,
        Qt::AlignHCenter | Qt::AlignTop,     Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignBottom,
        Qt::AlignRight | Qt::AlignTop,       Qt::AlignRight | Qt::AlignVCenter,   Qt::AlignRight | Qt::AlignBottom,
    };
    grid.setTextMatrix(0, 2, QStringLiteral("IMPORTE"));
    grid.setTextMatrix(3, 2, QStringLiteral("1500,25"));
    for (int codigo = 0; codigo < 9; ++codigo) {
        SCOPED_TRACE(codigo);
        grid.setColAlignment(2, codigo);
        EXPECT_EQ(grid.ColAlignment(2), codigo);
        QStyleOptionViewItem opcion;
        Delegado().initStyleOption(&opcion, grid.model()->index(2, 2));
        EXPECT_EQ(opcion.displayAlignment, esperada[codigo]);
        const QVariant cabecera = grid.model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole);
        EXPECT_EQ(Qt::Alignment(cabecera.toInt()), esperada[codigo]);
    }
    // General, cell by cell: amounts in the regional form to the right.
    grid.setColAlignment(2, 9);
    EXPECT_EQ(Qt::Alignment(grid.model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt()),
              Qt::AlignLeft | Qt::AlignVCenter);
    const std::pair<const char*, Qt::Alignment> generales[] = {
        {"1500,25", Qt::AlignRight}, {"-1.500,25", Qt::AlignRight}, {"7", Qt::AlignRight},
        {"SN-4401", Qt::AlignLeft},  {"12 cajas", Qt::AlignLeft},  {"", Qt::AlignLeft},
    };
    for (const auto& [texto, horizontal] : generales) {
        SCOPED_TRACE(texto);
        grid.setTextMatrix(3, 2, QString::fromUtf8(texto));
        QStyleOptionViewItem opcion;
        Delegado().initStyleOption(&opcion, grid.model()->index(2, 2));
        EXPECT_EQ(opcion.displayAlignment, horizontal | Qt::AlignVCenter);
    }
}

// A view hears of every text that changed a cell, and reads it back as
// written: an empty text stays apart from a cell never written.
TEST_F(FlexGridTest, ACellChangedIsAnnouncedAndReadsBackAsWritten)
{
    QSignalSpy changes(&grid.cells(), &QAbstractItemModel::dataChanged);
    grid.setTextMatrix(3, 2, QStringLiteral("a"));
    grid.setTextMatrix(3, 2, QStringLiteral("a"));
    grid.setTextMatrix(3, 2, QStringLiteral("b"));
    grid.setTextMatrix(4, 2, QString::fromLatin1(""));
    grid.setTextMatrix(4, 2, QString::fromLatin1(""));
    grid.setTextMatrix(5, 2, QString());
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[1][0].value<QModelIndex>(), grid.cells().index(2, 2)) << "below the header row";
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("b"));
    EXPECT_FALSE(grid.TextMatrix(4, 2).isNull());
    EXPECT_TRUE(grid.TextMatrix(5, 2).isNull());
    grid.setTextMatrix(4, 2, QString());
    EXPECT_TRUE(grid.TextMatrix(4, 2).isNull());
    EXPECT_EQ(changes.size(), 4);
}

// A number written into a cell shows as its regional text and is kept as
// the number until a text is written there; a number written over another,
// or rows dropped and grown again, leave nothing of the old one.
TEST_F(FlexGridTest, ANumberWrittenShowsItsTextAndKeepsTheNumber)
{
    testkit::SpanishRegional regional;
    QSignalSpy changes(&grid.cells(), &QAbstractItemModel::dataChanged);
    const std::tuple<double, const char*> casos[] = {
        {1234.5, "1234,5"}, {-0.25, "-0,25"}, {0, "0"}, {1e15, "1E+15"}, {0.1 + 0.2, "0,3"},
    };
    for (const auto& [numero, texto] : casos) {
        grid.setNumberMatrix(3, 2, numero);
        EXPECT_EQ(grid.NumberMatrix(3, 2), std::optional<double>(numero)) << texto;
        EXPECT_EQ(grid.cells().data(grid.cells().index(2, 2), Qt::DisplayRole).toString(), QString::fromLatin1(texto));
        EXPECT_EQ(grid.TextMatrix(3, 2), QString::fromLatin1(texto));
    }
    EXPECT_EQ(changes.size(), int(std::size(casos)));
    EXPECT_EQ(grid.cells().data(grid.cells().index(2, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    grid.setTextMatrix(3, 2, QStringLiteral("0,3"));
    EXPECT_EQ(grid.NumberMatrix(3, 2), std::nullopt);
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("0,3"));
    EXPECT_EQ(grid.NumberMatrix(4, 2), std::nullopt) << "a cell never written";
    grid.setNumberMatrix(4, 2, 7);
    grid.setRows(4);
    grid.setRows(10);
    EXPECT_EQ(grid.NumberMatrix(4, 2), std::nullopt);
    EXPECT_TRUE(grid.TextMatrix(4, 2).isEmpty());
    grid.setNumberMatrix(5, 1, 8);
    grid.Clear();
    EXPECT_EQ(grid.NumberMatrix(5, 1), std::nullopt);
    EXPECT_TRUE(grid.TextMatrix(5, 1).isEmpty());
    EXPECT_EQ(errorOf([&] { grid.setNumberMatrix(10, 0, 1); }), vb::errnum::InvalidRowValue);
    EXPECT_EQ(errorOf([&] { return grid.NumberMatrix(0, 4); }), vb::errnum::InvalidColValue);
}

// Texts written during a batch read back at once and are announced when the
// outermost batch ends, as the one range they span among the rows still
// there; the header row is announced as ever.
TEST_F(FlexGridTest, ABatchAnnouncesItsCellsOnceWhenItEnds)
{
    QSignalSpy changes(&grid.cells(), &QAbstractItemModel::dataChanged);
    QSignalSpy header(&grid.cells(), &QAbstractItemModel::headerDataChanged);
    {
        const controls::FlexGridModel::Batch batch(grid.cells());
        {
            const controls::FlexGridModel::Batch inner(grid.cells());
            grid.setTextMatrix(2, 3, QStringLiteral("a"));
        }
        grid.setTextMatrix(0, 1, QStringLiteral("title"));
        grid.setTextMatrix(7, 1, QStringLiteral("b"));
        grid.setTextMatrix(9, 2, QStringLiteral("gone"));
        EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("a"));
        EXPECT_TRUE(changes.isEmpty());
        grid.setRows(8);
    }
    EXPECT_EQ(header.size(), 1);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>(), grid.cells().index(1, 1));
    EXPECT_EQ(changes[0][1].value<QModelIndex>(), grid.cells().index(6, 3));

    { // nothing written, nothing announced
        const controls::FlexGridModel::Batch batch(grid.cells());
        grid.setTextMatrix(7, 1, QStringLiteral("b"));
    }
    EXPECT_EQ(changes.size(), 1);
}

// Rows added during a batch count for the grid at once and reach the views
// in one insertion when the batch ends, or earlier when a view must place a
// row; the model stays consistent for a view all along.
TEST_F(FlexGridTest, ABatchAnnouncesItsRowsOnceWhenItEnds)
{
    QAbstractItemModelTester tester(&grid.cells(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&grid.cells(), &QAbstractItemModel::rowsInserted);
    const auto fill = [&](int to) {
        for (int rows = grid.Rows() + 1; rows <= to; ++rows) {
            grid.setRows(rows);
            grid.setTextMatrix(rows - 1, 1, QString::number(rows));
            grid.setRow(rows - 1);
            grid.setCellBackColor(255);
        }
    };
    {
        const controls::FlexGridModel::Batch batch(grid.cells());
        fill(14);
        EXPECT_EQ(grid.Rows(), 14);
        EXPECT_EQ(grid.TextMatrix(13, 1), QStringLiteral("14"));
        EXPECT_EQ(grid.cells().rowCount(), 9);
        EXPECT_TRUE(inserted.isEmpty());
    }
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 9);
    EXPECT_EQ(inserted[0][2].toInt(), 12);
    EXPECT_EQ(grid.cells().data(grid.cells().index(12, 1), Qt::DisplayRole).toString(), QStringLiteral("14"));
    const int top = grid.CellTop();

    grid.setRows(10);
    {
        const controls::FlexGridModel::Batch batch(grid.cells());
        fill(14);
        EXPECT_EQ(grid.CellTop(), top) << "placed before the batch ends";
        fill(16);
        grid.setRows(12);
        EXPECT_EQ(grid.cells().rowCount(), 11) << "rows removed reach the views at once";
    }
    EXPECT_EQ(grid.cells().rowCount(), 11);
    EXPECT_EQ(grid.TextMatrix(11, 1), QStringLiteral("12"));
}

// A row added and dropped within one batch (a merged timber line) never
// reaches the views; the rows that stay reach them when the batch ends.
TEST_F(FlexGridTest, RowsDroppedWithinABatchNeverReachTheViews)
{
    QAbstractItemModelTester tester(&grid.cells(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&grid.cells(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&grid.cells(), &QAbstractItemModel::rowsRemoved);
    {
        const controls::FlexGridModel::Batch batch(grid.cells());
        grid.setRows(11);
        grid.setTextMatrix(10, 1, QStringLiteral("merged"));
        grid.setRows(10);
        grid.setRows(12);
        grid.setTextMatrix(11, 1, QStringLiteral("merged too"));
        grid.setRows(11);
        EXPECT_TRUE(inserted.isEmpty());
        EXPECT_TRUE(removed.isEmpty());
        EXPECT_EQ(grid.cells().rowCount(), 9);
    }
    EXPECT_TRUE(removed.isEmpty());
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 9);
    EXPECT_EQ(inserted[0][2].toInt(), 9);
    EXPECT_EQ(grid.cells().rowCount(), 10);
    EXPECT_EQ(grid.TextMatrix(10, 1), QString());
}

TEST_F(FlexGridTest, ColumnWidthsComeBackInTwipsAsSet)
{
    for (int twips : {0, 1, 7, 22, 1234, 1441, 5775}) {
        grid.setColWidth(2, twips);
        EXPECT_EQ(grid.ColWidth(2), twips);
        EXPECT_EQ(grid.isColumnHidden(2), twips == 0) << twips;
    }
    grid.setColWidth(1, 1500);
    EXPECT_EQ(grid.columnWidth(1), 100);
    EXPECT_EQ(errorOf([&] { grid.setColWidth(1, -1); }), vb::errnum::InvalidPropertyValue);
    // Clear keeps sizes and widths, empties texts and colours.
    grid.setTextArray(5, QStringLiteral("x"));
    grid.setCellBackColor(65535);
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_NE(grid.CellBackColor(), 65535);
    EXPECT_EQ(grid.ColWidth(1), 1500);
    EXPECT_EQ(grid.Rows(), 10);
}

TEST_F(FlexGridTest, TextArrayNumbersCellsRowByRow)
{
    grid.setTextArray(2, QStringLiteral("header 2"));
    grid.setTextArray(9, QStringLiteral("row 2 col 1"));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("header 2"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("row 2 col 1"));
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("header 2"));
    grid.setRow(2);
    EXPECT_EQ(grid.Text(), QStringLiteral("row 2 col 1"));
}

// The header row is one row high whatever its texts; the layout asks its
// size hint after every change and gets that height, not a measure of them.
TEST_F(FlexGridTest, TheHeaderRowIsOneRowHighWhateverItsTexts)
{
    QHeaderView* header = grid.horizontalHeader();
    const int alto = header->height();
    grid.setTextMatrix(0, 1, QStringLiteral("one\ntwo\nthree\nfour"));
    grid.setTextMatrix(0, 2, QString(300, QLatin1Char('W')));
    EXPECT_EQ(header->sizeHint().height(), alto);
    EXPECT_EQ(header->sizeHint().width(), header->length());
    EXPECT_FALSE(header->sectionsClickable());
    grid.resize(400, 300);
    grid.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(header->height(), alto);
    EXPECT_EQ(grid.viewport()->y(), header->geometry().bottom() + 1) << "the rows begin just below the header";
}

TEST_F(FlexGridTest, LeaveCellComesBeforeEveryMove)
{
    std::vector<std::pair<int, int>> left;
    QObject::connect(&grid, &FlexGrid::LeaveCell, [&] { left.emplace_back(grid.Row(), grid.Col()); });
    grid.setRow(3);
    grid.setRow(3); // no move, no event
    grid.setCol(0); // code may make a fixed cell current
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], std::make_pair(1, 1));
    EXPECT_EQ(left[1], std::make_pair(3, 1));

    grid.setCol(2);
    grid.resize(400, 300);
    grid.show();
    QCoreApplication::processEvents();
    left.clear();
    QTest::keyClick(&grid, Qt::Key_Down);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], std::make_pair(3, 2));
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Col(), 2);

    // A click moves too, except onto a fixed cell (grid row 6 is view row 5).
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(5, 0)).center());
    EXPECT_EQ(left.size(), 1u);
    EXPECT_EQ(grid.Col(), 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(5, 3)).center());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1], std::make_pair(4, 2));
    EXPECT_EQ(grid.Row(), 6);
    EXPECT_EQ(grid.Col(), 3);
}

TEST_F(FlexGridTest, KeyPressGivesClassicCharacterCodes)
{
    std::vector<int> codes;
    QObject::connect(&grid, &FlexGrid::KeyPress, [&](int& KeyAscii) { codes.push_back(KeyAscii); });
    QTest::keyClick(&grid, Qt::Key_A);
    QTest::keyClick(&grid, Qt::Key_5);
    QTest::keyClick(&grid, Qt::Key_Backspace);
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Enter);
    QTest::keyClick(&grid, Qt::Key_Space);
    // Characters as the keyboard layout delivers them.
    for (const auto& [key, text] : {std::pair{Qt::Key_A, "A"}, std::pair{Qt::Key_Ntilde, "ñ"}, std::pair{Qt::Key_Comma, ","}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromUtf8(text));
        QCoreApplication::sendEvent(&grid, &press);
    }
    QTest::keyClick(&grid, Qt::Key_Left); // no character
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_EQ(codes, (std::vector<int>{97, 53, 8, 13, 13, 32, 65, 241, 44}));
    EXPECT_EQ(grid.Row(), 1); // typing never edits or moves
}

TEST_F(FlexGridTest, CellGeometryFollowsTheScroll)
{
    grid.setRows(60);
    grid.resize(400, 200);
    grid.show();
    grid.setRow(3);
    const int top3 = grid.CellTop();
    grid.setRow(0);
    const int header = grid.CellTop();
    EXPECT_LT(header, top3);
    grid.setTopRow(10);
    EXPECT_EQ(grid.TopRow(), 10);
    grid.setRow(12);
    EXPECT_EQ(grid.CellTop(), top3);
    grid.setRow(10);
    EXPECT_EQ(grid.CellTop(), header + grid.CellHeight());
    grid.setColWidth(0, 900);
    grid.setColWidth(1, 1500);
    grid.setRow(0);
    grid.setCol(1);
    EXPECT_EQ(grid.CellWidth(), 1500);
    const int left1 = grid.CellLeft();
    grid.setCol(2);
    EXPECT_EQ(grid.CellLeft() - left1, 1500);
}

TEST_F(FlexGridTest, CellsOutsideTheGridRaiseTheGridsErrors)
{
    const std::pair<std::function<void()>, long> casos[] = {
        {[&] { grid.TextMatrix(-1, 0); }, vb::errnum::InvalidRowValue},
        {[&] { grid.TextMatrix(10, 0); }, vb::errnum::InvalidRowValue},
        {[&] { grid.setTextMatrix(0, 4, {}); }, vb::errnum::InvalidColValue},
        {[&] { grid.setRow(10); }, vb::errnum::InvalidRowValue},
        {[&] { grid.setCol(-1); }, vb::errnum::InvalidColValue},
        {[&] { grid.setTopRow(10); }, vb::errnum::InvalidRowValue},
        {[&] { grid.TextArray(40); }, vb::errnum::InvalidRowValue},
        {[&] { grid.setColWidth(4, 10); }, vb::errnum::InvalidColValue},
    };
    for (const auto& [accion, numero] : casos)
        EXPECT_EQ(errorOf(accion), numero);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
}

} // namespace
