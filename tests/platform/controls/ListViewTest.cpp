/*
 * Drives a list view through its classic collection interface. Columns are sized in twips, and
 * rows are numbered from 1, with sub-items and keys that ignore case. Sorting compares words by
 * collation and numbers and dates by value, and batches join many rows in one insertion. Events
 * cover ticks, clicks, keys and header clicks. Every test gets the same four columns from the
 * fixture. Helpers read the keys back in list order and find the pixel of a row's check box or
 * text, so mouse events land where the style draws them.
 */
#include "platform/controls/ListView.h"
#include "platform/vb/VbError.h"
#include "support/RegionalProfile.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using controls::ListItem;
using controls::ListView;
using controls::SortOrder;

namespace {

// Sub-item number of the hidden column that holds each row's key; the helpers read the list's
// order back through it.
constexpr int KeyColumn = 3;

// A list like the request lists: check box column, two data columns and a
// hidden key column.
class ListViewTest : public ::testing::Test {
protected:
    // Column 0 holds the check box and the row text, 300 twips wide; the key column gets width 0
    // and so starts hidden.
    void SetUp() override
    {
        view.resize(600, 300);
        view.setCheckboxes(true);
        auto headers = view.ColumnHeaders();
        headers.Add("", 300);
        headers.Add("Usuario", 1500);
        headers.Add("Cantidad", 1500, controls::ColumnAlignment::Right);
        headers.Add("NroSolicitud", 0);
    }

    // Adds an empty row and only then sets its sub-items, so each text goes through the same path
    // as a change to a row already listed; in a sorted list the row moves as its sort column is
    // set.
    ListItem* addRow(const QString& user, const QString& quantity, const QString& key)
    {
        ListItem* item = view.ListItems().Add();
        item->setSubItems(1, user);
        item->setSubItems(2, quantity);
        item->setSubItems(KeyColumn, key);
        return item;
    }

    // Reads the key column from row 1 to Count, giving the list's current order as key strings.
    QStringList keysInOrder()
    {
        QStringList keys;
        for (int i = 1; i <= view.ListItems().Count(); ++i)
            keys << view.ListItems()(i)->SubItems(KeyColumn);
        return keys;
    }

    void showView()
    {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Centre of the check box of `item`, in viewport coordinates.
    QPoint checkBoxOf(ListItem* item)
    {
        // Builds a style option for column 0 of the row with a check indicator, then asks the
        // style where it draws that indicator, so the click follows the style's own layout rather
        // than a fixed offset.
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        QRect row = view.visualItemRect(item);
        option.rect = QRect(view.header()->sectionViewportPosition(0), row.top(),
                            view.columnWidth(0), row.height());
        return view.style()
            ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view)
            .center();
    }

    // Points 5 pixels inside the column's left edge, at the row's vertical centre; for column 1
    // that is inside the cell and clear of the check box in column 0.
    QPoint textOf(ListItem* item, int column)
    {
        QRect row = view.visualItemRect(item);
        return QPoint(view.header()->sectionViewportPosition(column) + 5, row.center().y());
    }

    ListView view;
};

TEST_F(ListViewTest, ZeroWidthColumnIsHiddenButKeepsItsValue)
{
    ListItem* row = addRow("ana", "5", "0001000000011");
    auto headers = view.ColumnHeaders();
    EXPECT_EQ(headers.Count(), 4);
    EXPECT_TRUE(view.isColumnHidden(KeyColumn));
    EXPECT_EQ(headers.Width(KeyColumn), 0);
    EXPECT_EQ(headers.Width(1), 1500);
    // 300 twips at 15 twips per pixel gives 20 pixels.
    EXPECT_EQ(view.columnWidth(0), 20); // 300 twips
    EXPECT_EQ(row->SubItems(KeyColumn), "0001000000011");

    // A later width shows it again; a width worked out below 0 hides it.
    headers.setWidth(KeyColumn, 750);
    EXPECT_FALSE(view.isColumnHidden(KeyColumn));
    EXPECT_EQ(headers.Width(KeyColumn), 750);
    // A negative width hides the column, as 0 does, and raises no error.
    headers.setWidth(1, -400);
    EXPECT_TRUE(view.isColumnHidden(1));
}

TEST_F(ListViewTest, SubItemsAreNumberedFromOneAndTextIsColumnZero)
{
    ListItem* row = addRow("ana", "5", "k");
    row->setText("t");
    EXPECT_EQ(row->Text(), "t");
    EXPECT_EQ(row->text(0), "t");
    EXPECT_EQ(row->SubItems(1), "ana");
    EXPECT_EQ(row->text(2), "5");
    EXPECT_EQ(view.ColumnHeaders().Alignment(2), controls::ColumnAlignment::Right);
    EXPECT_EQ(row->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // 0 is the row text rather than a sub-item, 4 is past the four columns and -1 is below them,
    // so each is refused for writing and for reading alike.
    for (int bad : {0, 4, -1}) {
        try {
            row->setSubItems(bad, "x");
            ADD_FAILURE() << "sub-item " << bad << " accepted";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 380);
        }
        EXPECT_THROW(row->SubItems(bad), vb::VbError);
    }
}

struct SortCase {
    const char* name;
    int key;
    SortOrder order;
    QStringList expectedKeys;
};

TEST_F(ListViewTest, SortsByColumnIgnoringCaseAsText)
{
    addRow("b", "9", "1");
    addRow("A", "10", "2");
    addRow("c", "100", "3");
    addRow("B", "2", "4");
    // The rows added as b, A, c, B carry keys 1 to 4. Ascending gives A, then b and B in their
    // added order, then c. Descending gives c, b, B, A: ties keep their added order both ways, so
    // descending is not a plain reversal. Quantities 9, 10, 100, 2 descend by value as 100, 10, 9,
    // 2.
    const SortCase cases[] = {
        // Equal texts keep their order; "A" sorts before "b" (not "B" before "a").
        {"user ascending", 1, SortOrder::Ascending, {"2", "1", "4", "3"}},
        {"user descending", 1, SortOrder::Descending, {"3", "1", "4", "2"}},
        // Quantities sort by value.
        {"quantity descending", 2, SortOrder::Descending, {"3", "2", "1", "4"}},
        {"quantity ascending", 2, SortOrder::Ascending, {"4", "1", "2", "3"}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        view.setSortOrder(c.order);
        view.setSortKey(c.key);
        view.setSorted(true);
        EXPECT_EQ(keysInOrder(), c.expectedKeys);
        view.setSorted(false);
    }
}

// What a clerk expects of a sorted column: words in Spanish dictionary order
// with case ignored, numbers and dates by value, blanks first.
TEST_F(ListViewTest, SortsWordsBySpanishCollationAndNumbersAndDatesByValue)
{
    testkit::SpanishRegional regional;
    struct Case {
        const char* name;
        QStringList texts; // in the order added; keys are their positions from 1
        QStringList ascendingKeys;
    };
    // Ángulo and Arco sort together among the A's, and Ñandú comes after nube and before Oso.
    // Amounts read with a decimal comma and dot grouping: blank, -3, 17, 168, 171,5, 1.200,25.
    // Dates read day first: 01/02/2024, then 15/12/2024, then that day at 10:30, then 02/01/2025.
    // The last case has a non-number, so all three sort as text and 10 precedes 9.
    const Case cases[] = {
        {"accented and Ñ initials among their letters",
         {"ZÓCALO", "ángulo", "Ñandú", "nube", "Oso", "Arco"},
         {"2", "6", "4", "3", "5", "1"}},
        {"amounts with decimal comma and grouping", {"171,5", "17", "168", "1.200,25", "-3", ""},
         {"6", "5", "2", "3", "1", "4"}},
        {"small and large numbers in exponent form", {"0,001", "5E-05", "-1,5E-07", "1,5E+15", "2"},
         {"3", "2", "1", "5", "4"}},
        {"dates day first", {"02/01/2025", "15/12/2024", "01/02/2024", "15/12/2024 10:30:00"},
         {"3", "2", "4", "1"}},
        {"mixed texts sort as words", {"10", "9", "A1"}, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.ListItems().Clear();
        for (int i = 0; i < c.texts.size(); ++i)
            addRow(c.texts[i], "", QString::number(i + 1));
        view.setSortKey(1);
        view.setSortOrder(SortOrder::Ascending);
        view.setSorted(true);
        EXPECT_EQ(keysInOrder(), c.ascendingKeys);
        view.setSortOrder(SortOrder::Descending);
        // No case has ties, so descending must be the exact reverse of ascending.
        QStringList reversed(c.ascendingKeys.rbegin(), c.ascendingKeys.rend());
        EXPECT_EQ(keysInOrder(), reversed);
        view.setSorted(false);
    }
}

TEST_F(ListViewTest, SortedListPutsNewRowsAndChangedTextsInPlace)
{
    addRow("m", "", "1");
    addRow("x", "", "2");
    view.setSortKey(1);
    view.setSorted(true);
    ListItem* added = addRow("a", "", "3");
    // With the list sorted, "a" lands at position 1, ahead of m and x, and its Index follows.
    EXPECT_EQ(keysInOrder(), QStringList({"3", "1", "2"}));
    EXPECT_EQ(added->Index(), 1);
    // Changing the sort column's text moves the same row to the end, behind x.
    added->setSubItems(1, "z");
    EXPECT_EQ(view.ListItems()(3), added);

    // Unsorted again: rows stay where they are added.
    view.setSorted(false);
    addRow("0", "", "4");
    EXPECT_EQ(view.ListItems()(4)->SubItems(KeyColumn), "4");
}

// A row filled before it joins the list reads back as one filled through
// the classic accessors: texts, alignment, tick, key and sorted place.
TEST_F(ListViewTest, RowFilledBeforeJoiningReadsLikeOneFilledAfter)
{
    QSignalSpy checks(&view, &ListView::ItemCheck);
    QSignalSpy changes(view.model(), &QAbstractItemModel::dataChanged);
    addRow("m", "", "1");
    view.setSortKey(1);
    view.setSorted(true);
    changes.clear();
    // The three texts fill the row text and sub-items 1 and 2, true ticks the row, and "clave"
    // becomes its list key; the key column stays empty. Filling the row before it joins emits no
    // dataChanged.
    ListItem* row = view.ListItems().AddFilled({"t", "a", "7"}, true, "clave");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(row->Text(), "t");
    EXPECT_EQ(row->SubItems(2), "7");
    EXPECT_EQ(row->SubItems(KeyColumn), "");
    EXPECT_EQ(row->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(row->Checked());
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    EXPECT_EQ(view.ListItems().Item("CLAVE"), row);
    // Sub-item 1 is "a", which sorts before "m", so the row joins at position 1.
    EXPECT_EQ(row->Index(), 1);
    row->setChecked(false);
    EXPECT_EQ(row->checkState(0), Qt::Unchecked);
    // Neither the tick given through AddFilled nor the untick by code raises ItemCheck.
    EXPECT_EQ(checks.count(), 0);
    // A text changed once the row is in the list reaches the view.
    changes.clear();
    row->setSubItems(2, "8");
    EXPECT_EQ(row->SubItems(2), "8");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(view.model()->index(row->Index() - 1, 2).data().toString(), "8");

    const struct {
        QStringList texts;
        QString key;
        int error;
    } refused[] = {{{"", "b", "1", "k", "de más"}, "", 380}, {{"", "b"}, "clave", 35602}};
    for (const auto& c : refused) {
        try {
            view.ListItems().AddFilled(c.texts, false, c.key);
            ADD_FAILURE() << "accepted " << c.error;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
    EXPECT_EQ(view.ListItems().Count(), 2);
}

// A batch keeps its rows apart until it joins them, in one insertion; they
// then read like rows added one by one, sorted in place.
TEST_F(ListViewTest, BatchJoinsItsRowsAtOnceAndInPlace)
{
    QSignalSpy checks(&view, &ListView::ItemCheck);
    QSignalSpy inserts(view.model(), &QAbstractItemModel::rowsInserted);
    addRow("m", "", "1");
    view.setSortKey(1);
    view.setSorted(true);
    inserts.clear();
    {
        ListView::ListItemList::Batch batch(&view);
        batch.Add({"t", "z", "7"}, true);
        batch.Add({"u", "a"}, false);
        EXPECT_THROW(batch.Add({"", "b", "1", "k", "de más"}, false), vb::VbError);
        // Batch rows stay outside the list until Join, so only the row added before the batch
        // counts; the refused five-text row never counts at all.
        EXPECT_EQ(view.ListItems().Count(), 1);
        batch.Join();
        EXPECT_EQ(inserts.count(), 1);
        // A row added after Join waits for the batch to end, which joins it in a second insertion.
        batch.Add({"v", "n"}, false);
    }
    EXPECT_EQ(inserts.count(), 2);
    QStringList rows;
    for (int i = 1; i <= view.ListItems().Count(); ++i)
        rows << view.ListItems()(i)->Text() + view.ListItems()(i)->SubItems(1);
    // Rows sort by sub-item 1 as a, m, n, z, so the batch rows land on either side of the row
    // added first.
    EXPECT_EQ(rows, QStringList({"ua", "m", "vn", "tz"}));
    ListItem* ticked = view.ListItems()(4);
    EXPECT_TRUE(ticked->Checked());
    EXPECT_EQ(ticked->checkState(0), Qt::Checked);
    EXPECT_EQ(view.ListItems()(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(ticked->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(checks.count(), 0);
}

TEST_F(ListViewTest, CheckedByCodeNeverRaisesItemCheck)
{
    QSignalSpy checks(&view, &ListView::ItemCheck);
    ListItem* row = addRow("ana", "1", "1");
    row->setChecked(true);
    EXPECT_TRUE(row->Checked());
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    row->setChecked(false);
    row->setSubItems(1, "otra");
    view.setCheckboxes(false);
    view.setCheckboxes(true);
    // Ticks set by code, text changes, and turning the check boxes off and on all leave ItemCheck
    // silent.
    EXPECT_EQ(checks.count(), 0);
}

TEST_F(ListViewTest, UserTickRaisesItemCheckOnlyAndClickRaisesItemClick)
{
    addRow("ana", "1", "1");
    ListItem* row = addRow("luis", "2", "2");
    showView();
    QSignalSpy checks(&view, &ListView::ItemCheck);
    QSignalSpy clicks(&view, &ListView::ItemClick);

    // A click on the check box ticks the row and raises ItemCheck, but not ItemClick.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, checkBoxOf(row));
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.at(0).at(0).value<ListItem*>(), row);
    EXPECT_TRUE(row->Checked());
    EXPECT_EQ(clicks.count(), 0);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, textOf(row, 1));
    EXPECT_EQ(checks.count(), 1);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<ListItem*>(), row);
    EXPECT_EQ(view.SelectedItem(), row);

    // The space bar ticks the current row off again.
    QTest::keyClick(&view, Qt::Key_Space);
    // Space toggles the row the text click selected, and raises a second ItemCheck.
    EXPECT_EQ(checks.count(), 2);
    EXPECT_FALSE(row->Checked());
}

TEST_F(ListViewTest, RowReachedByTheKeyboardRaisesItemClick)
{
    ListItem* first = addRow("ana", "1", "1");
    ListItem* second = addRow("luis", "2", "2");
    showView();
    view.setFocus();
    view.setCurrentItem(first);
    QSignalSpy clicks(&view, &ListView::ItemClick);

    QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<ListItem*>(), second);
    EXPECT_EQ(view.SelectedItem(), second);
    // A key that leaves the row where it is raises nothing.
    QTest::keyClick(&view, Qt::Key_Down);
    // The second Down finds no row below the last one, so it raises no ItemClick.
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(&view, Qt::Key_Up);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).value<ListItem*>(), first);
}

TEST_F(ListViewTest, HandlerMayRebuildTheListDuringATick)
{
    ListItem* row = addRow("ana", "1", "1");
    addRow("luis", "2", "2");
    showView();
    bool seenChecked = false;
    // The handler sees the row already ticked, then clears the list and adds a new row while the
    // click is still being handled; afterwards only that new row must remain.
    QObject::connect(&view, &ListView::ItemCheck, [&](ListItem* item) {
        seenChecked = item->Checked();
        view.ListItems().Clear();
        addRow("nueva", "3", "3")->setChecked(true);
    });
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, checkBoxOf(row));
    EXPECT_TRUE(seenChecked);
    ASSERT_EQ(view.ListItems().Count(), 1);
    EXPECT_EQ(view.ListItems()(1)->SubItems(1), "nueva");
}

TEST_F(ListViewTest, DisabledListCannotBeTicked)
{
    ListItem* row = addRow("ana", "1", "1");
    showView();
    view.setEnabled(false);
    QSignalSpy checks(&view, &ListView::ItemCheck);
    // The click lands on the check box of a disabled list, so the row stays unticked and nothing
    // is raised.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, checkBoxOf(row));
    EXPECT_FALSE(row->Checked());
    EXPECT_EQ(checks.count(), 0);
}

TEST_F(ListViewTest, ListWithoutCheckBoxesShowsNone)
{
    view.setCheckboxes(false);
    ListItem* row = addRow("ana", "1", "1");
    // Without check boxes the row has no check state at all, not merely Unchecked, so no indicator
    // is drawn.
    EXPECT_FALSE(row->data(0, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(row->flags().testFlag(Qt::ItemIsUserCheckable));
}

TEST_F(ListViewTest, HeaderClickReportsTheColumnNumber)
{
    showView();
    QSignalSpy columns(&view, &ListView::ColumnClick);
    QHeaderView* header = view.header();
    // Clicks the middle of section 2; ColumnClick must report 2, the column's place in the header.
    const int x = header->sectionViewportPosition(2) + header->sectionSize(2) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    ASSERT_EQ(columns.count(), 1);
    EXPECT_EQ(columns.at(0).at(0).toInt(), 2);
}

TEST_F(ListViewTest, KeyDownGivesTheClassicCodeAndCanSwallowTheKey)
{
    addRow("ana", "1", "1");
    ListItem* second = addRow("luis", "2", "2");
    view.setSelectedItem(view.ListItems()(1));
    int seen = 0;
    // Setting the code to 0 swallows the key, so Down (code 40) never makes the second row
    // current.
    QObject::connect(&view, &ListView::KeyDown, [&](int& keyCode, int) {
        seen = keyCode;
        keyCode = 0;
    });
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(seen, 40);
    EXPECT_NE(view.currentItem(), second);
}

TEST_F(ListViewTest, FindsRowsByKeySubItemAndTag)
{
    ListItem* a = view.ListItems().Add("", "K1");
    a->setSubItems(1, "Ana");
    a->setTag("t-a");
    ListItem* b = view.ListItems().Add("", "K2");
    b->setSubItems(2, "ANA");

    // Keys match regardless of case, and an unknown key gives nullptr rather than an error.
    EXPECT_EQ(view.ListItems().Item("k2"), b);
    EXPECT_EQ(view.ListItems().Item("K3"), nullptr);
    // Whole sub-item texts match without regard to case, so "ana" finds a; with 2 as the third
    // argument it finds b, at row 2. The partial "an" matches only when the fourth argument is
    // true.
    EXPECT_EQ(view.FindItem("ana", controls::FindWhere::SubItem), a);
    EXPECT_EQ(view.FindItem("ana", controls::FindWhere::SubItem, 2), b);
    EXPECT_EQ(view.FindItem("T-A", controls::FindWhere::Tag), a);
    EXPECT_EQ(view.FindItem("an", controls::FindWhere::SubItem), nullptr);
    EXPECT_EQ(view.FindItem("an", controls::FindWhere::SubItem, 1, true), a);
    try {
        view.ListItems().Add("", "k1");
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 35602);
    }
}

// A row that leaves the list, however it leaves, frees its key for a new row;
// the rows that stay are still found by theirs.
TEST_F(ListViewTest, KeyOfARowThatLeftTheListCanBeUsedAgain)
{
    const struct {
        const char* how;
        std::function<void(ListView&, ListItem*)> remove;
        bool othersStay;
    } cases[] = {
        {"removed by number", [](ListView& v, ListItem* row) { v.ListItems().Remove(row->Index()); }, true},
        {"removed as a row", [](ListView& v, ListItem* row) { v.ListItems().Remove(row); }, true},
        {"deleted", [](ListView&, ListItem* row) { delete row; }, true},
        {"list cleared", [](ListView& v, ListItem*) { v.ListItems().Clear(); }, false},
    };
    // Each case starts from an empty list with two keyed rows; only clearing the list also drops
    // the other row's key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        view.ListItems().Clear();
        ListItem* other = view.ListItems().Add("otra", "K1");
        ListItem* leaving = view.ListItems().Add("sale", "Clave");
        c.remove(view, leaving);
        EXPECT_EQ(view.ListItems().Item("CLAVE"), nullptr);
        ListItem* again = view.ListItems().Add("nueva", "clave");
        EXPECT_EQ(view.ListItems().Item("Clave"), again);
        if (c.othersStay)
            EXPECT_EQ(view.ListItems().Item("k1"), other);
        else
            EXPECT_EQ(view.ListItems().Item("k1"), nullptr);
    }
}

TEST_F(ListViewTest, RowsAreNumberedFromOneAndRemovedByNumber)
{
    addRow("a", "", "1");
    addRow("b", "", "2");
    addRow("c", "", "3");
    view.ListItems().Remove(2);
    EXPECT_EQ(keysInOrder(), QStringList({"1", "3"}));
    // The rows after the removed one renumber, so the old row 3 now reports Index 2.
    EXPECT_EQ(view.ListItems()(2)->Index(), 2);
    for (int bad : {0, 3}) {
        try {
            view.ListItems()(bad);
            ADD_FAILURE() << "row " << bad << " accepted";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 35600);
        }
    }
    view.ListItems().Clear();
    EXPECT_EQ(view.ListItems().Count(), 0);
    // Clearing the rows leaves the columns, which have a Clear of their own.
    EXPECT_EQ(view.ColumnHeaders().Count(), 4);
    view.ColumnHeaders().Clear();
    EXPECT_EQ(view.ColumnHeaders().Count(), 0);
}

} // namespace
