/*
 * A QTreeWidget made into a flat, single-selection report list with classic events.
 * ColumnHeaderList and ListItemList are small handles holding the view, working on its columns,
 * alignments, rows and key table m_keyed. The program's own changes run inside ProgramChange, so
 * onItemChanged reports only user ticks. Mouse and key handling goes through runUserEvent, which
 * holds ItemCheck and ItemClick until the base handler returns, then raises one. Sorting is
 * deferred: new rows and sort-column texts call sortLater, which queues one applyPendingSort, and
 * every read by position applies it first.
 */
#include "platform/controls/ListView.h"

#include "platform/controls/KeyCodes.h"
#include "platform/controls/ListViewDelegate.h"
#include "platform/controls/Twips.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QMouseEvent>

#include <memory>

namespace controls {

namespace {

Qt::Alignment qtAlignment(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlignment::Left:
        break;
    }
    // Left and any other value align left.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

bool textMatches(const QString& candidate, const QString& text, bool partial)
{
    // Partial matching is a prefix test ignoring case; otherwise the whole text must match.
    return partial ? candidate.startsWith(text, Qt::CaseInsensitive)
                   : vb::SameText(candidate, text);
}

} // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    // No tree lines or indentation: every row is top-level.
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // No columns until ColumnHeaders().Add creates them.
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    // Lets a column shrink to one pixel, below the header's default minimum.
    header()->setMinimumSectionSize(1);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItemDelegate(new ListViewDelegate(this));

    // itemChanged is the only path by which a user tick reaches onItemChanged.
    connect(this, &QTreeWidget::itemChanged, this, &ListView::onItemChanged);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { onItemClicked(item); });
    // Header section numbers are column numbers, so 0 is the row text, as for SortKey.
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit ColumnClick(column); });
}

// ---- columns ----

int ListView::ColumnHeaderList::Add(const QString& text, int widthTwips,
                                    ColumnAlignment alignment)
{
    // The alignment vector grows in step with the columns so alignmentOf can read the new column.
    const int column = m_view->columnCount();
    m_view->setColumnCount(column + 1);
    m_view->m_alignments.resize(column + 1, ColumnAlignment::Left);
    // The row text stays left-aligned whatever its column says.
    m_view->m_alignments[column] = column == 0 ? ColumnAlignment::Left : alignment;
    m_view->headerItem()->setText(column, text);
    m_view->headerItem()->setTextAlignment(column, qtAlignment(m_view->m_alignments[column]));
    // Width 0 hides the new column at once.
    setWidth(column, widthTwips);
    return column;
}

int ListView::ColumnHeaderList::Count() const
{
    return m_view->columnCount();
}

void ListView::ColumnHeaderList::Clear()
{
    // Rows stay; with no alignments stored, alignmentOf answers Left for every column.
    m_view->setColumnCount(0);
    m_view->m_alignments.clear();
}

QString ListView::ColumnHeaderList::Text(int column) const
{
    return m_view->headerItem()->text(column);
}

int ListView::ColumnHeaderList::Width(int column) const
{
    // A hidden column answers 0, whatever width the base still keeps.
    if (m_view->isColumnHidden(column))
        return 0;
    return pixelsToTwips(m_view->columnWidth(column));
}

void ListView::ColumnHeaderList::setWidth(int column, int widthTwips)
{
    // Width 0 (or a width worked out below 0) hides the column; its values
    // stay readable, which is how the lists carry their keys.
    const int pixels = widthTwips > 0 ? twipsToPixels(widthTwips) : 0;
    m_view->setColumnHidden(column, pixels == 0);
    // A hidden column keeps its previous pixel width.
    if (pixels > 0)
        m_view->setColumnWidth(column, pixels);
}

ColumnAlignment ListView::ColumnHeaderList::Alignment(int column) const
{
    return m_view->alignmentOf(column);
}

ColumnAlignment ListView::alignmentOf(int column) const
{
    // Columns outside the stored range read as Left.
    return column >= 0 && column < static_cast<int>(m_alignments.size()) ? m_alignments[column]
                                                                           : ColumnAlignment::Left;
}

// ---- rows ----

ListItem* ListView::asListItem(QTreeWidgetItem* item)
{
    // Rows of any other item type answer nullptr.
    return item && item->type() == ListItem::ItemType ? static_cast<ListItem*>(item) : nullptr;
}

ListItem* ListView::ListItemList::Add(const QString& text, const QString& key)
{
    auto* item = new ListItem;
    // Set through the base because the row is in no list yet; applyCheckbox then gives it its tick
    // state before it joins.
    item->QTreeWidgetItem::setText(0, text);
    m_view->applyCheckbox(item);
    return insert(item, key);
}

ListItem* ListView::ListItemList::AddFilled(const QStringList& texts, bool checked, const QString& key, int smallIcon)
{
    return insert(filled(texts, checked, smallIcon).release(), key);
}

std::unique_ptr<ListItem> ListView::ListItemList::filled(const QStringList& texts, bool checked, int smallIcon) const
{
    // Fewer texts than columns are allowed; more raise error 380.
    if (texts.size() > m_view->columnCount())
        throw vb::VbError(vb::errnum::InvalidPropertyValue);
    auto item = std::make_unique<ListItem>();
    // smallIconPicture may throw here; the unique_ptr then frees the row.
    item->fill(texts, m_view->smallIconPicture(smallIcon));
    item->m_smallIcon = smallIcon;
    // Only columns with a text get an alignment stored.
    for (int column = 0; column < texts.size(); ++column)
        item->placeAlignment(column, m_view->alignmentOf(column));
    item->m_checked = checked;
    m_view->applyCheckbox(item.get());
    return item;
}

ListView::ListItemList::Batch::~Batch()
{
    Join();
}

void ListView::ListItemList::Batch::Add(const QStringList& texts, bool checked, int smallIcon)
{
    // A short-lived ListItemList only builds the row; m_rows owns it until Join.
    m_rows.append(ListItemList(m_view).filled(texts, checked, smallIcon).release());
}

void ListView::ListItemList::Batch::Join()
{
    if (m_rows.isEmpty())
        return;
    {
        // One insertion for all kept rows, as the program's change.
        ProgramChange change(m_view);
        m_view->addTopLevelItems(m_rows);
    }
    // Emptied so the destructor's Join adds nothing twice.
    m_rows.clear();
    m_view->sortLater();
}

// A new row joins the list: its key checked, sorted later.
ListItem* ListView::ListItemList::insert(ListItem* item, const QString& key)
{
    // The key test ignores case; the row never joined, so it is deleted here before error 35602.
    if (!key.isEmpty() && Item(key)) {
        delete item;
        throw vb::VbError(vb::errnum::KeyNotUnique);
    }
    item->m_key = key;
    {
        ProgramChange change(m_view);
        m_view->addTopLevelItem(item);
    }
    if (!key.isEmpty())
        m_view->m_keyed.insert(key.toCaseFolded(), item);
    m_view->sortLater();
    return item;
}

ListItem* ListView::ListItemList::Item(int index) const
{
    // Sorting first keeps numbering in shown order; index 1 is top-level row 0.
    m_view->applyPendingSort();
    if (index < 1 || index > m_view->topLevelItemCount())
        throw vb::VbError(vb::errnum::IndexOutOfBounds);
    return asListItem(m_view->topLevelItem(index - 1));
}

ListItem* ListView::ListItemList::Item(const QString& key) const
{
    if (key.isEmpty())
        return nullptr;
    return m_view->m_keyed.value(key.toCaseFolded(), nullptr);
}

int ListView::ListItemList::Count() const
{
    return m_view->topLevelItemCount();
}

void ListView::ListItemList::Remove(int index)
{
    Remove(Item(index));
}

void ListView::forgetKey(const ListItem* item)
{
    // Called from the row's destructor, while it is still in the list.
    if (!item->m_key.isEmpty())
        m_keyed.remove(item->m_key.toCaseFolded());
}

void ListView::ListItemList::Remove(ListItem* item)
{
    // A row of another list, or of none, raises the error.
    if (!item || item->treeWidget() != m_view)
        throw vb::VbError(vb::errnum::ElementNotFound);
    // Cleared so runUserEvent never raises an event for a deleted row.
    if (m_view->m_pendingCheck == item)
        m_view->m_pendingCheck = nullptr;
    if (m_view->m_pendingClick == item)
        m_view->m_pendingClick = nullptr;
    // The row's destructor frees its key through forgetKey.
    delete item;
}

void ListView::ListItemList::Clear()
{
    m_view->m_pendingCheck = nullptr;
    m_view->m_pendingClick = nullptr;
    // Keys and pending rows go before clear() deletes the rows.
    m_view->m_keyed.clear();
    m_view->clear();
    // A list filled again starts at its first row, also when it is rebuilt
    // while hidden behind another tab.
    m_view->verticalScrollBar()->setValue(0);
}

// ---- check boxes ----

void ListView::applyCheckbox(ListItem* item)
{
    // Marks the write so onItemChanged does not take it for a user tick.
    ProgramChange change(this);
    Qt::ItemFlags flags = item->flags();
    flags.setFlag(Qt::ItemIsUserCheckable, m_checkboxes);
    // Flags are written only when they differ.
    if (flags != item->flags())
        item->setFlags(flags);
    if (m_checkboxes)
        item->setCheckState(0, item->m_checked ? Qt::Checked : Qt::Unchecked);
    else if (item->data(0, Qt::CheckStateRole).isValid()) // a new row has none to remove
        item->setData(0, Qt::CheckStateRole, QVariant());
}

void ListView::setCheckboxes(bool on)
{
    m_checkboxes = on;
    // m_checked is kept while boxes are off, so turning them back on restores each tick.
    const int count = topLevelItemCount();
    for (int i = 0; i < count; ++i)
        if (ListItem* item = asListItem(topLevelItem(i)))
            applyCheckbox(item);
}

void ListView::onItemChanged(QTreeWidgetItem* changed, int column)
{
    ListItem* item = asListItem(changed);
    // Skips program changes, columns other than the row text, lists without boxes and rows that
    // are not ListItems.
    if (m_programChange > 0 || column != 0 || !m_checkboxes || !item)
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // A repeated state raises nothing.
    if (checked == item->m_checked)
        return;
    item->m_checked = checked;
    // Inside a user event the tick waits for runUserEvent.
    if (m_userEventDepth > 0)
        m_pendingCheck = item;
    else
        emit ItemCheck(item);
}

// ---- user events ----

void ListView::onItemClicked(QTreeWidgetItem* clicked)
{
    ListItem* item = asListItem(clicked);
    if (!item)
        return;
    // Held back as the tick is, so runUserEvent can drop the click when the same event ticked a
    // row.
    if (m_userEventDepth > 0)
        m_pendingClick = item;
    else
        emit ItemClick(item);
}

void ListView::runUserEvent(const std::function<void()>& baseHandler)
{
    // The depth allows nesting; only the outermost call raises the held events.
    ++m_userEventDepth;
    baseHandler();
    if (--m_userEventDepth > 0)
        return;
    // Both are cleared before emitting, so a handler that starts a new event finds none pending.
    ListItem* checked = std::exchange(m_pendingCheck, nullptr);
    ListItem* clicked = std::exchange(m_pendingClick, nullptr);
    // A click that ticks a row is the tick only.
    if (checked)
        emit ItemCheck(checked);
    else if (clicked)
        emit ItemClick(clicked);
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    runUserEvent([&] { QTreeWidget::mousePressEvent(event); });
    // Buttons other than these report 0.
    int button = 0;
    if (event->button() == Qt::LeftButton)
        button = 1;
    else if (event->button() == Qt::RightButton)
        button = 2;
    else if (event->button() == Qt::MiddleButton)
        button = 4;
    const QPoint at = event->position().toPoint();
    // Raised after the base handler and any held events, with pixels turned into twips.
    emit MouseDown(button, vbShiftState(event->modifiers()), pixelsToTwips(at.x()), pixelsToTwips(at.y()));
}

int ListView::SmallIcon(const ListItem* item) const
{
    return item->m_smallIcon;
}

void ListView::setSmallIcon(ListItem* item, int index)
{
    // Looked up before anything changes, so a bad position throws with the row untouched.
    const QIcon icon = smallIconPicture(index);
    ProgramChange change(this);
    item->m_smallIcon = index;
    item->setIcon(0, icon);
}

QIcon ListView::smallIconPicture(int index) const
{
    // Position 0 needs no image list.
    if (index == 0)
        return {};
    if (!m_smallIcons)
        throw vb::VbError(vb::errnum::IndexOutOfBounds);
    return m_smallIcons->Picture(index);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    // Release goes through runUserEvent so its click and tick events are held like the rest.
    runUserEvent([&] { QTreeWidget::mouseReleaseEvent(event); });
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    runUserEvent([&] { QTreeWidget::mouseDoubleClickEvent(event); });
    // Raised after the base handler and any events it held.
    emit DblClick();
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    int keyCode = vbKeyCode(*event);
    // Only keys with a classic code raise KeyDown; a handler that sets the code to 0 swallows the
    // key.
    if (keyCode != 0) {
        emit KeyDown(keyCode, vbShiftState(event->modifiers()));
        if (keyCode == 0) {
            event->accept();
            return;
        }
    }
    ListItem* current = asListItem(currentItem());
    // Written with no ProgramChange, so onItemChanged treats the toggle as the user's tick and
    // runUserEvent raises ItemCheck.
    if (keyCode == vbkey::Space && m_checkboxes && current) {
        // The space bar ticks the focused row whichever cell has the focus.
        runUserEvent([&] {
            current->setCheckState(0, current->m_checked ? Qt::Unchecked : Qt::Checked);
        });
        event->accept();
        return;
    }
    runUserEvent([&] {
        // The row before the base handler tells a move from a key that kept the row.
        QTreeWidgetItem* before = currentItem();
        QTreeWidget::keyPressEvent(event);
        // A row reached by the arrows or the page keys counts as clicked.
        if (ListItem* reached = asListItem(currentItem()); reached && reached != before)
            m_pendingClick = reached;
    });
}

// ---- look and selection ----

void ListView::setFullRowSelect(bool on)
{
    m_fullRowSelect = on;
    // Focus and selection then span every column.
    setAllColumnsShowFocus(on);
    viewport()->update();
}

void ListView::setGridLines(bool on)
{
    m_gridLines = on;
    // Redrawn so the change shows at once.
    viewport()->update();
}

ListItem* ListView::SelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // Single selection leaves at most one row.
    return selected.isEmpty() ? nullptr : asListItem(selected.first());
}

void ListView::setSelectedItem(ListItem* item)
{
    // In single selection, making the row current also selects it.
    if (item)
        setCurrentItem(item);
    else
        clearSelection();
}

ListItem* ListView::FindItem(const QString& text, FindWhere where, int start, bool partial)
{
    applyPendingSort();
    const int count = topLevelItemCount();
    // A start below 1 counts as 1; one past Count finds nothing.
    for (int i = std::max(start, 1) - 1; i < count; ++i) {
        ListItem* item = asListItem(topLevelItem(i));
        if (!item)
            continue;
        switch (where) {
        case FindWhere::Text:
            if (textMatches(item->text(0), text, partial))
                return item;
            break;
        case FindWhere::Tag:
            if (textMatches(item->m_tag, text, partial))
                return item;
            break;
        case FindWhere::SubItem:
            // Sub-items include hidden columns, so a key column can be searched.
            for (int column = 1; column < columnCount(); ++column)
                if (textMatches(item->text(column), text, partial))
                    return item;
            break;
        }
    }
    return nullptr;
}

// ---- sorting ----
// A sorted list stays sorted: rows added or texts changed in the sort column
// are put in place before the rows are next read by number or drawn, so a
// long fill sorts once.

void ListView::setSorted(bool on)
{
    m_sorted = on;
    // Turning sorting off drops a queued sort and leaves rows in their current order.
    m_sortPending = false;
    if (on)
        sortNow();
}

void ListView::setSortKey(int column)
{
    m_sortKey = column;
    if (m_sorted)
        sortNow();
}

void ListView::setSortOrder(controls::SortOrder order)
{
    m_sortOrder = order;
    if (m_sorted)
        sortNow();
}

void ListView::textChanged(int column)
{
    // Only texts in the sort column can move a row.
    if (column == m_sortKey)
        sortLater();
}

void ListView::sortLater()
{
    // At most one queued call: a thousand Add calls in one handler sort once.
    if (!m_sorted || m_sortPending)
        return;
    m_sortPending = true;
    // Queued, so it runs after the current handler returns unless a read by position runs it
    // first.
    QMetaObject::invokeMethod(this, &ListView::applyPendingSort, Qt::QueuedConnection);
}

void ListView::applyPendingSort()
{
    if (!m_sortPending)
        return;
    m_sortPending = false;
    // Sorted may have been turned off since the call was queued.
    if (m_sorted)
        sortNow();
}

// The column's texts decide whether it sorts as numbers, dates or words.
void ListView::sortNow()
{
    QStringList texts;
    const int count = topLevelItemCount();
    texts.reserve(count);
    for (int i = 0; i < count; ++i)
        texts << topLevelItem(i)->text(m_sortKey);
    m_sort.classify(texts);
    // sortItems compares rows with ListItem::operator<, which comes back to lessInSortColumn.
    sortItems(m_sortKey, m_sortOrder == controls::SortOrder::Descending ? Qt::DescendingOrder
                                                                        : Qt::AscendingOrder);
}

bool ListView::lessInSortColumn(const ListItem& a, const QTreeWidgetItem& b) const
{
    return m_sort.less(a.text(m_sortKey), b.text(m_sortKey));
}

} // namespace controls
