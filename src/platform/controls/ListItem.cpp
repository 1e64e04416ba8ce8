/*
 * Rows of the report list, kept in step with their ListView. Text and sub-item writes go through
 * storeText, which marks the change as the program's own so no ItemCheck follows, applies the
 * column's alignment, and lets the list re-sort when the sort column changed. A row filled before
 * joining keeps its texts and icon in m_texts and m_icon, served by data() and kept in step by
 * setData(). Index and EnsureVisible apply a pending sort first, and comparisons go to the list's
 * sort rules.
 */
#include "platform/controls/ListItem.h"

#include "platform/controls/ListView.h"
#include "platform/vb/VbError.h"

namespace controls {

ListItem::ListItem() : QTreeWidgetItem(ItemType)
{
    // Not editable; applyCheckbox adds the user-checkable flag when the list shows check boxes.
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

// A row still in its list (one removed or deleted by the program) frees its
// key there; a list being cleared has let go of its rows and keys already.
ListItem::~ListItem()
{
    if (ListView* view = listView())
        view->forgetKey(this);
}

ListView* ListItem::listView() const
{
    // Null while the row is in no list, which every caller below checks.
    return static_cast<ListView*>(treeWidget());
}

QString ListItem::Text() const
{
    return text(0);
}

void ListItem::setText(const QString& text)
{
    storeText(0, text);
}

void ListItem::checkSubItemIndex(int index) const
{
    const ListView* view = listView();
    // Index 0 is the row text, not a sub-item, and a row outside a list has no columns, so both
    // raise error 380.
    if (index < 1 || !view || index >= view->columnCount())
        throw vb::VbError(vb::errnum::InvalidPropertyValue);
}

QString ListItem::SubItems(int index) const
{
    checkSubItemIndex(index);
    return text(index);
}

void ListItem::setSubItems(int index, const QString& text)
{
    checkSubItemIndex(index);
    storeText(index, text);
}

void ListItem::storeText(int column, const QString& text)
{
    ListView* view = listView();
    // Outside a list there is no alignment to apply or sort to update.
    if (!view) {
        QTreeWidgetItem::setText(column, text);
        return;
    }
    // Keeps onItemChanged from taking this write for the user's tick.
    ListView::ProgramChange change(view);
    placeText(column, text, view->alignmentOf(column));
    // Schedules a sort only when `column` is the sort key.
    view->textChanged(column);
}

// The text with its column's alignment.
void ListItem::placeText(int column, const QString& text, ColumnAlignment alignment)
{
    QTreeWidgetItem::setText(column, text);
    placeAlignment(column, alignment);
}

void ListItem::placeAlignment(int column, ColumnAlignment alignment)
{
    // Left stores nothing and leaves the base default.
    if (alignment != ColumnAlignment::Left)
        setTextAlignment(column, alignment == ColumnAlignment::Right
                                     ? Qt::AlignRight | Qt::AlignVCenter
                                     : Qt::AlignHCenter | Qt::AlignVCenter);
}

void ListItem::fill(QStringList texts, const QIcon& icon)
{
    // Held here rather than per cell, so a filled row stores one list and one icon.
    m_texts = std::move(texts);
    m_icon = icon;
}

QVariant ListItem::data(int column, int role) const
{
    // A row filled with {"Ana", "12"} answers text(1) as "12" from m_texts; columns past the list
    // fall through to the base.
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 && column < m_texts.size())
        return m_texts[column];
    if (role == Qt::DecorationRole && column == 0 && !m_icon.isNull())
        return m_icon;
    return QTreeWidgetItem::data(column, role);
}

// A change reaches the base as well, which tells the list to show it.
void ListItem::setData(int column, int role, const QVariant& value)
{
    // m_texts follows a later text write so data() never returns the filled value; a new icon
    // drops the filled one so the base's value shows.
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 && column < m_texts.size())
        m_texts[column] = value.toString();
    else if (role == Qt::DecorationRole && column == 0)
        m_icon = QIcon();
    QTreeWidgetItem::setData(column, role, value);
}

void ListItem::setChecked(bool checked)
{
    m_checked = checked;
    // applyCheckbox writes the tick as the program's change, so no ItemCheck.
    if (ListView* view = listView())
        view->applyCheckbox(this);
}

int ListItem::Index() const
{
    ListView* view = listView();
    if (!view)
        return 0;
    // Sorting first makes the number match the order shown: the row at top-level position 2
    // answers 3.
    view->applyPendingSort();
    return view->indexOfTopLevelItem(const_cast<ListItem*>(this)) + 1;
}

void ListItem::EnsureVisible()
{
    if (ListView* view = listView()) {
        view->applyPendingSort();
        view->scrollToItem(this);
    }
}

bool ListItem::operator<(const QTreeWidgetItem& other) const
{
    if (const ListView* view = listView())
        return view->lessInSortColumn(*this, other);
    // With no list there is no sort column, so row texts compare ignoring case.
    return QString::compare(text(0), other.text(0), Qt::CaseInsensitive) < 0;
}

} // namespace controls
