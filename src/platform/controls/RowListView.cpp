/*
 * Wraps a RowListModel it owns in a QTreeView set up as a flat, single-selection list that selects
 * whole rows and has fixed header sections. It converts column widths and positions between twips
 * and pixels and passes header clicks and row double clicks on as signals.
 */
#include "platform/controls/RowListView.h"

#include "platform/controls/TextMargins.h"
#include "platform/controls/Twips.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionViewItem>

namespace controls {

RowListView::RowListView(QWidget* parent) : QTreeView(parent)
{
    setModel(&m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setMinimumSectionSize(1);
    // Header clicks are only re-emitted; nothing is sorted until the owner calls
    // sortByColumnClick.
    connect(header(), &QHeaderView::sectionClicked, this, &RowListView::ColumnClick);
}

int RowListView::addColumn(const QString& caption, int widthTwips)
{
    const int column = m_model.addColumn(caption);
    setColumnWidthTwips(column, widthTwips);
    return column;
}

int RowListView::columnWidthTwips(int column) const
{
    return pixelsToTwips(header()->sectionSize(column));
}

void RowListView::setColumnWidthTwips(int column, int widthTwips)
{
    // Negative widths are clamped to 0 pixels.
    header()->resizeSection(column, std::max(0, twipsToPixels(widthTwips)));
}

int RowListView::columnLeftTwips(int column) const
{
    int left = 0;
    // Pixel widths are summed first and converted once, so rounding happens a single time rather
    // than once per column.
    for (int c = 0; c < column; ++c)
        left += header()->sectionSize(c);
    return pixelsToTwips(left);
}

int RowListView::TextMargins() const
{
    QStyleOptionViewItem cell;
    // The option is filled the way the view fills it for its own items, so the cell margin follows
    // the view's current font and style.
    initViewItemOption(&cell);
    return pixelsToTwips(std::max(headerTextMargin(header()), cellTextMargin(cell, this)));
}

int RowListView::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void RowListView::setSelectedRow(int row)
{
    // Any row outside 0 .. rows()-1, including -1, clears the selection.
    if (row < 0 || row >= m_model.rows()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model.index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void RowListView::sortByColumnClick(int column)
{
    m_model.setSortKey(column);
    m_model.setSortOrder(m_model.sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_model.setSorted(true);
}

void RowListView::setFont(const QFont& font)
{
    QTreeView::setFont(font);
    QFont bold = font;
    bold.setBold(true);
    m_model.setBoldFont(bold);
}

void RowListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    // Only a double click over a row raises DblClick; one on the empty space below the rows does
    // not.
    if (indexAt(event->position().toPoint()).isValid())
        emit DblClick();
}

} // namespace controls
