/*
 * Keeps the list's cells as spans into one shared text store, laid out row after row with m_stride
 * cells per row. Beside them are per-row vectors for the check mark, colour and bold flag, which
 * grow, shrink and reorder together. Bulk loads go through appendRow inside beginFill/endFill; a
 * lone appendRow sends one insert notification. A change in the number of columns goes through
 * restride, and sorting applies one permutation to every per-row array.
 */
#include "platform/controls/RowListModel.h"

#include "platform/ui/Colors.h"
#include "platform/vb/Collation.h"

#include <QBrush>

#include <algorithm>
#include <numeric>

namespace controls {

RowListModel::RowListModel(QObject* parent) : QAbstractTableModel(parent) {}

int RowListModel::addColumn(const QString& caption)
{
    const int column = m_captions.size();
    beginInsertColumns({}, column, column);
    m_captions.append(caption);
    // The stride never drops below one, because the first cell holds the row text even with no
    // columns. Adding the first column keeps stride 1, and adding the second makes it 2.
    restride(std::max(1, static_cast<int>(m_captions.size())));
    endInsertColumns();
    return column;
}

void RowListModel::clearColumns()
{
    beginResetModel();
    m_captions.clear();
    restride(1);
    endResetModel();
}

QString RowListModel::caption(int column) const
{
    return column >= 0 && column < m_captions.size() ? m_captions[column] : QString();
}

// Keeps each row's cells when the number of columns changes.
void RowListModel::restride(int newColumns)
{
    if (newColumns == m_stride)
        return;
    // Example: 3 rows going from stride 2 to 3 copy cells 0 and 1 of each row into a 9-cell block,
    // and each new third cell is an empty span; shrinking drops the trailing cells.
    std::vector<TextStore::Span> cells(static_cast<std::size_t>(rows()) * newColumns);
    const int keep = std::min(m_stride, newColumns);
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < keep; ++c)
            cells[static_cast<std::size_t>(r) * newColumns + c] = m_cells[static_cast<std::size_t>(r) * m_stride + c];
    m_cells = std::move(cells);
    m_stride = newColumns;
}

void RowListModel::beginFill(int expectedRows)
{
    beginResetModel();
    // While filling, appendRow and the setters emit no row or data signals; the single reset that
    // endFill ends covers all of them.
    m_filling = true;
    m_cells.reserve(static_cast<std::size_t>(rows() + expectedRows) * m_stride);
    m_checked.reserve(rows() + expectedRows);
    m_colors.reserve(rows() + expectedRows);
    m_bold.reserve(rows() + expectedRows);
}

void RowListModel::endFill()
{
    // Sorting runs inside the still-open reset, so views see the rows only in their final order.
    if (m_sorted)
        sortRows();
    m_filling = false;
    endResetModel();
}

int RowListModel::appendRow(QStringView text)
{
    const int row = rows();
    if (!m_filling)
        beginInsertRows({}, row, row);
    // Every new row gets m_stride empty spans; only the first, the row text, is set here.
    m_cells.resize(m_cells.size() + m_stride);
    m_cells[static_cast<std::size_t>(row) * m_stride] = m_texts.append(text);
    m_checked.push_back(0);
    m_colors.push_back(NoColor);
    m_bold.push_back(0);
    if (!m_filling)
        endInsertRows();
    return row;
}

void RowListModel::clearRows()
{
    beginResetModel();
    m_cells.clear();
    m_texts.clear();
    m_checked.clear();
    m_colors.clear();
    m_bold.clear();
    endResetModel();
}

void RowListModel::setCell(int row, int column, QStringView text)
{
    // Columns outside the stride are ignored; the row must already exist, because storeCell
    // indexes it directly.
    if (column >= 0 && column < m_stride)
        storeCell(row, column, m_texts.append(text));
}

void RowListModel::setCellUtf8(int row, int column, QByteArrayView utf8)
{
    if (column >= 0 && column < m_stride)
        storeCell(row, column, m_texts.appendUtf8(utf8));
}

void RowListModel::storeCell(int row, int column, TextStore::Span text)
{
    m_cells[static_cast<std::size_t>(row) * m_stride + column] = text;
    if (!m_filling)
        emit dataChanged(index(row, column), index(row, column));
}

void RowListModel::setChecked(int row, bool on)
{
    m_checked[row] = on ? 1 : 0;
    if (!m_filling)
        emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

void RowListModel::setRowStyle(int row, long bgrColor, bool bold)
{
    m_colors[row] = bgrColor;
    m_bold[row] = bold ? 1 : 0;
    // Colour and weight apply to the whole row, so every column of the row is reported as changed.
    if (!m_filling)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RowListModel::setCheckboxes(bool on)
{
    beginResetModel();
    m_checkboxes = on;
    endResetModel();
}

void RowListModel::setSorted(bool on)
{
    m_sorted = on;
    // Turning sorting off leaves the current order as it is; during a fill the sort waits for
    // endFill.
    if (on && !m_filling) {
        beginResetModel();
        sortRows();
        endResetModel();
    }
}

void RowListModel::setSortKey(int column)
{
    // Changing the key or the order does not re-sort by itself; a later setSorted(true) or endFill
    // applies it.
    m_sortKey = column;
}

void RowListModel::setSortOrder(Qt::SortOrder order)
{
    m_sortOrder = order;
}

// One stable permutation of every row's cells, mark and colour.
void RowListModel::sortRows()
{
    const int n = rows();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    const int key = m_sortKey;
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    // stable_sort keeps rows with equal keys in their earlier order, so sorting by one column and
    // then by another keeps the first as a tiebreak. A key past the stride compares empty texts
    // for every row and leaves the order unchanged.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int cmp = vb::CompareSpanish(cellView(a, key), cellView(b, key));
        return descending ? cmp > 0 : cmp < 0;
    });
    std::vector<TextStore::Span> cells(m_cells.size());
    std::vector<char> checked(n);
    std::vector<long> colors(n);
    std::vector<char> bold(n);
    for (int i = 0; i < n; ++i) {
        // Row i of the result takes everything from row order[i]; for example, order {2,0,1} moves
        // the old third row to the top.
        const int from = order[i];
        for (int c = 0; c < m_stride; ++c)
            cells[static_cast<std::size_t>(i) * m_stride + c] = m_cells[static_cast<std::size_t>(from) * m_stride + c];
        checked[i] = m_checked[from];
        colors[i] = m_colors[from];
        bold[i] = m_bold[from];
    }
    m_cells = std::move(cells);
    m_checked = std::move(checked);
    m_colors = std::move(colors);
    m_bold = std::move(bold);
}

int RowListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows();
}

int RowListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_captions.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return cell(row, index.column());
    case Qt::CheckStateRole:
        if (m_checkboxes && index.column() == 0)
            return m_checked[row] ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        if (m_colors[row] != NoColor)
            return QBrush(ui::colorFromBgr(m_colors[row]));
        return {};
    case Qt::FontRole:
        if (m_bold[row])
            return m_boldFont;
        return {};
    default:
        return {};
    }
}

bool RowListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || !m_checkboxes)
        return false;
    // Only a check-state change is accepted, and it goes through setChecked so the usual
    // notification is emitted.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return caption(section);
    return {};
}

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_checkboxes && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace controls
