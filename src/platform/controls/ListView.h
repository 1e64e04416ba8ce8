#pragma once

#include "platform/controls/ListItem.h"
#include "platform/controls/ListSort.h"
#include "platform/controls/ImageList.h"

#include <QHash>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

namespace controls {

// Classic column alignments (lvwColumnLeft, lvwColumnRight, lvwColumnCenter).
enum class ColumnAlignment { Left = 0, Right = 1, Center = 2 };
// Classic sort orders (lvwAscending, lvwDescending).
enum class SortOrder { Ascending = 0, Descending = 1 };
// Where FindItem looks (lvwText, lvwSubItem, lvwTag).
enum class FindWhere { Text = 0, SubItem = 1, Tag = 2 };

// The report-style list: columns with a header, a width in twips and an
// alignment; a column of width 0 is hidden but keeps its values readable (a
// key column). Rows are ListItems numbered from 1; columns from 0.
//
// Events follow the classic control: ItemCheck only for the user's tick
// (never for Checked set by code), ItemClick for a click on a row (not for a
// click that ticks) and for a row reached by the keyboard, ColumnClick with the column number (0 = the row text,
// the same numbering as SortKey), DblClick and KeyDown with the classic key
// code, which a handler may set to 0 to swallow the key.
class ListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit ListView(QWidget* parent = nullptr);

    class ColumnHeaderList {
    public:
        explicit ColumnHeaderList(ListView* view) : m_view(view) {}
        // Adds a column at the end and returns its number.
        int Add(const QString& text, int widthTwips = 1440,
                ColumnAlignment alignment = ColumnAlignment::Left);
        int Count() const;
        // Removes every column (the rows stay, as in the classic control).
        void Clear();
        QString Text(int column) const;
        // Width in twips; 0 for a hidden column.
        int Width(int column) const;
        void setWidth(int column, int widthTwips);
        ColumnAlignment Alignment(int column) const;

    private:
        ListView* m_view;
    };

    class ListItemList {
    public:
        explicit ListItemList(ListView* view) : m_view(view) {}
        // Appends a row (kept in place when the list is sorted). A key that
        // is already used raises error 35602.
        ListItem* Add(const QString& text = {}, const QString& key = {});
        // Appends a row whose texts (the row text, then sub-items 1, 2, ...)
        // and tick are set before it joins the list: one insertion instead of
        // a change per text, for long fills. More texts than columns raise
        // error 380, as SubItems does; no ItemCheck is raised. `smallIcon`
        // is the row's picture in the small-icon list (0 for none).
        ListItem* AddFilled(const QStringList& texts, bool checked, const QString& key = {}, int smallIcon = 0);
        // Rows filled as AddFilled fills them (no key), kept apart and
        // joined to the list together: one insertion for many rows.
        class Batch {
        public:
            explicit Batch(ListView* view) : m_view(view) {}
            // Joins the rows still kept apart.
            ~Batch();
            Batch(const Batch&) = delete;
            Batch& operator=(const Batch&) = delete;
            void Add(const QStringList& texts, bool checked, int smallIcon = 0);
            // The rows added so far join the list, in the order added.
            void Join();

        private:
            ListView* m_view;
            QList<QTreeWidgetItem*> m_rows;
        };

        // Row `index` from 1; error 35600 outside 1 .. Count.
        ListItem* Item(int index) const;
        ListItem* operator()(int index) const { return Item(index); }
        // The row with this key (letter case ignored), nullptr when none.
        ListItem* Item(const QString& key) const;
        int Count() const;
        void Remove(int index);
        void Remove(ListItem* item);
        void Clear();

    private:
        ListItem* insert(ListItem* item, const QString& key);
        // A row with its texts, tick and icon, not yet in the list.
        std::unique_ptr<ListItem> filled(const QStringList& texts, bool checked, int smallIcon) const;

        ListView* m_view;
    };

    ColumnHeaderList ColumnHeaders() { return ColumnHeaderList(this); }
    ListItemList ListItems() { return ListItemList(this); }

    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);
    bool FullRowSelect() const { return m_fullRowSelect; }
    void setFullRowSelect(bool on);
    bool GridLines() const { return m_gridLines; }
    void setGridLines(bool on);

    bool Sorted() const { return m_sorted; }
    void setSorted(bool on);
    int SortKey() const { return m_sortKey; }
    void setSortKey(int column);
    controls::SortOrder SortOrder() const { return m_sortOrder; }
    void setSortOrder(controls::SortOrder order);

    ListItem* SelectedItem() const;
    void setSelectedItem(ListItem* item);

    // First row from `start` (from 1) whose text, any sub-item or tag equals
    // `text` ignoring letter case (or begins with it when `partial`).
    ListItem* FindItem(const QString& text, FindWhere where = FindWhere::Text, int start = 1,
                       bool partial = false);

    // The images rows take their icons from (not owned; nullptr for none).
    const ImageList* SmallIcons() const { return m_smallIcons; }
    void setSmallIcons(const ImageList* images) { m_smallIcons = images; }
    // The row's icon by its position in SmallIcons (0: none). Error 35600
    // for a position the image list lacks.
    int SmallIcon(const ListItem* item) const;
    void setSmallIcon(ListItem* item, int index);

signals:
    void ItemCheck(controls::ListItem* Item);
    void ItemClick(controls::ListItem* Item);
    void ColumnClick(int column);
    void DblClick();
    void KeyDown(int& KeyCode, int Shift);
    // A button pressed over the list: classic Button (1 left, 2 right, 4
    // middle) and Shift, the place in twips.
    void MouseDown(int Button, int Shift, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ListItem;

    // Marks the program's own changes so the item-changed path ignores them.
    class ProgramChange {
    public:
        explicit ProgramChange(ListView* view) : m_view(view) { ++m_view->m_programChange; }
        ~ProgramChange() { --m_view->m_programChange; }
        ProgramChange(const ProgramChange&) = delete;
        ProgramChange& operator=(const ProgramChange&) = delete;

    private:
        ListView* m_view;
    };

    static ListItem* asListItem(QTreeWidgetItem* item);
    // A keyed row deleted from the list frees its key.
    void forgetKey(const ListItem* item);
    void applyCheckbox(ListItem* item);
    void onItemChanged(QTreeWidgetItem* item, int column);
    void onItemClicked(QTreeWidgetItem* item);
    // Runs a base event handler, then raises the events it produced, once
    // Qt is done with the rows (a handler may then remove or rebuild them).
    void runUserEvent(const std::function<void()>& baseHandler);
    void textChanged(int column);
    bool lessInSortColumn(const ListItem& a, const QTreeWidgetItem& b) const;
    void sortLater();
    void applyPendingSort();
    void sortNow();
    ColumnAlignment alignmentOf(int column) const;
    // The picture at `index` in SmallIcons, none for 0; error 35600 for a
    // position the image list lacks.
    QIcon smallIconPicture(int index) const;

    bool m_checkboxes = false;
    bool m_fullRowSelect = false;
    bool m_gridLines = false;
    bool m_sorted = false;
    bool m_sortPending = false;
    int m_sortKey = 0;
    controls::SortOrder m_sortOrder = controls::SortOrder::Ascending;
    ListSort m_sort;
    std::vector<ColumnAlignment> m_alignments;
    int m_programChange = 0;
    int m_userEventDepth = 0;
    ListItem* m_pendingCheck = nullptr;
    ListItem* m_pendingClick = nullptr;
    const ImageList* m_smallIcons = nullptr;
    // The keyed rows by their key with its letter case folded. A row leaves
    // it when it is deleted or the list is cleared.
    QHash<QString, ListItem*> m_keyed;
};

} // namespace controls
