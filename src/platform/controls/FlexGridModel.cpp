/*
 * Keeps the grid's cells as rows of texts with optional numbers, colours in sparse maps keyed by
 * row then column, and one alignment per column, and serves them to Qt views with each view row
 * shifted by headerRows, so grid row 0 becomes the horizontal header when there are fixed rows.
 * Rows added and cells written below the header while a Batch lives are only recorded, in
 * m_unannouncedFrom and m_pending; the outermost Batch's end announces the rows first, then the
 * written cells as one range. Column counts, fixed counts, colours and clearing are signalled at
 * once.
 */
#include "platform/controls/FlexGridModel.h"

#include "platform/controls/AlignmentSettings.h"
#include "platform/ui/Colors.h"
#include "platform/vb/NumberText.h"
#include "platform/win/Regional.h"

#include <QBrush>
#include <QPalette>

namespace controls {

namespace {

// What the general alignment takes for a number: an optional sign, digits
// (group separators among them) and the regional decimal part.
bool readsAsNumber(const QString& text)
{
    // With '.' as decimal and ',' as group separator, "1,234.5" and "-12" read as numbers, "1.2.3"
    // fails at its second '.', "1.234,5" fails at the ',' after the decimal part, and "-" alone
    // fails for want of a digit.
    const win::Regional& regional = win::regional();
    const QString t = text.trimmed();
    qsizetype i = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    bool digits = false;
    bool decimals = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit())
            digits = true;
        else if (c == regional.decimalSeparator && !decimals)
            decimals = true;
        else if (c != regional.groupSeparator || decimals)
            return false;
    }
    return digits;
}

// Classic codes (AlignmentSettings) run left, centre, right in threes of
// top, centre, bottom.
Qt::Alignment qtAlignment(int code, const QString& text)
{
    // Any code outside 0 .. flexAlignGeneral - 1 takes the general rule, which looks at each
    // cell's text, so one column may align its cells differently.
    if (code < 0 || code >= flexAlignGeneral)
        return (readsAsNumber(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Code 4 gives 4 / 3 = 1 and 4 % 3 = 1, centred both ways; code 6 gives right and top.
    return horizontal[code / 3] | vertical[code % 3];
}

const QList<int>& displayRole()
{
    static const QList<int> roles{Qt::DisplayRole};
    return roles;
}

const QColor& fixedColor()
{
    static const QColor grey(0xC0, 0xC0, 0xC0);
    return grey;
}

} // namespace

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void FlexGridModel::setRows(int rows)
{
    const int old = this->rows();
    if (rows == old)
        return;
    if (rows > old) {
        // Only the first unannounced row is kept, so rows added earlier in the same batch keep
        // their place and one later insertion covers them all.
        if (m_unannouncedFrom < 0)
            m_unannouncedFrom = old;
        // Each new row made empty in place, not copied from a model row.
        m_cells.resize(rows);
        for (auto row = m_cells.begin() + old; row != m_cells.end(); ++row)
            row->resize(m_cols);
        if (m_batches == 0)
            announceRows();
        return;
    }
    // Rows added during a batch and dropped before its end were never shown:
    // the views are not told of them at all.
    const bool unannounced = m_unannouncedFrom >= 0 && rows >= m_unannouncedFrom;
    if (unannounced && rows == m_unannouncedFrom)
        m_unannouncedFrom = -1;
    if (!unannounced)
        announceRows();
    const int shown = headerRows();
    const bool removing = !unannounced && old - 1 >= shown;
    if (removing)
        beginRemoveRows({}, qMax(rows - shown, 0), old - 1 - shown);
    m_cells.resize(rows);
    dropRowColors(rows);
    if (removing)
        endRemoveRows();
    if (rows < shown)
        emit headerDataChanged(Qt::Horizontal, 0, qMax(m_cols - 1, 0));
}

void FlexGridModel::announceRows()
{
    if (m_unannouncedFrom < 0)
        return;
    const int shown = headerRows();
    // The last view row: with a header, pending from 1 and 5 grid rows gives view rows 0 .. 3; a
    // grid holding only the header row gives -1, so no insertion is signalled.
    const int last = rows() - 1 - shown;
    // The views count the rows they know of until the insertion is done.
    if (last >= 0)
        beginInsertRows({}, qMax(m_unannouncedFrom - shown, 0), last);
    // Cleared between begin and end: from here announcedRows, and so rowCount, gives the full
    // count that endInsertRows reports.
    m_unannouncedFrom = -1;
    if (last >= 0)
        endInsertRows();
}

void FlexGridModel::setCols(int cols)
{
    const int old = m_cols;
    if (cols == old)
        return;
    if (cols > old)
        beginInsertColumns({}, old, cols - 1);
    else
        beginRemoveColumns({}, cols, old - 1);
    m_cols = cols;
    for (auto& row : m_cells)
        row.resize(cols);
    m_alignments.resize(cols, flexAlignGeneral);
    if (cols < old)
        dropColColors(cols);
    if (cols > old)
        endInsertColumns();
    else
        endRemoveColumns();
}

void FlexGridModel::setFixedRows(int rows)
{
    announceRows();
    // The header offset can change with the fixed rows, renumbering every view row, hence a reset;
    // pending rows are announced before it so none stay unknown.
    beginResetModel();
    m_fixedRows = rows;
    endResetModel();
}

void FlexGridModel::setFixedCols(int cols)
{
    // Fixed columns do not move view rows, so no reset: every cell is reported changed and its
    // fixed colours follow isFixed.
    m_fixedCols = cols;
    if (rowCount() > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1));
}

void FlexGridModel::setText(int row, int col, const QString& text)
{
    Cell& cell = m_cells[row][col];
    // A cell written as a number counts as changed even when the texts match, as its text may not
    // have been made yet.
    const bool number = !std::isnan(cell.number);
    cell.number = std::numeric_limits<double>::quiet_NaN();
    // A cell given the text it holds (null as null) changes nothing a view
    // shows: a long fill writes many empty cells of new rows.
    if (!number && cell.text.isNull() == text.isNull() && cell.text == text)
        return;
    cell.text = text;
    changed(row, col);
}

void FlexGridModel::setNumber(int row, int col, double number)
{
    Cell& cell = m_cells[row][col];
    cell.number = number;
    cell.text = QString();
    changed(row, col);
}

QString FlexGridModel::numberText(double number)
{
    return vb::CStr(number);
}

void FlexGridModel::changed(int row, int col)
{
    // The header row is never held back; rows below it wait for the batch's end.
    if (row >= headerRows() && m_batches > 0)
        holdBack(row, col);
    else
        announceText(row, col);
}

void FlexGridModel::announceText(int row, int col)
{
    if (row < headerRows()) {
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    const QModelIndex changed = index(row - headerRows(), col);
    emit dataChanged(changed, changed, displayRole());
}

FlexGridModel::Batch::Batch(FlexGridModel& model) : m_model(model)
{
    ++m_model.m_batches;
}

FlexGridModel::Batch::~Batch()
{
    if (--m_model.m_batches == 0) {
        // Rows before cells: index() gives an invalid index beyond rowCount, so the cells' range
        // needs its rows announced first.
        m_model.announceRows();
        m_model.announceBatch();
    }
}

// The cells written during the batch that are still there.
void FlexGridModel::announceBatch()
{
    // Clipped to existing rows below the header, since rows may have been dropped during the
    // batch; the range is the bounding box of the writes, so writes at (3, 0) and (7, 100) report
    // rows 3 .. 7 of columns 0 .. 100.
    const QRect written = m_pending & QRect(0, headerRows(), m_cols, rows() - headerRows());
    m_pending = QRect();
    if (written.isEmpty())
        return;
    emit dataChanged(index(written.top() - headerRows(), written.left()),
                     index(written.bottom() - headerRows(), written.right()), displayRole());
}

std::optional<long> FlexGridModel::backColor(int row, int col) const
{
    const auto it = m_colors.find({row, col});
    if (it == m_colors.end())
        return std::nullopt;
    return it->second;
}

void FlexGridModel::setBackColor(int row, int col, long bgr)
{
    m_colors[{row, col}] = bgr;
    // headerData gives no colours, and unannounced rows are read whole once announced, so only
    // known view rows are signalled.
    if (row >= headerRows() && row < announcedRows())
        emit dataChanged(index(row - headerRows(), col), index(row - headerRows(), col), {Qt::BackgroundRole});
}

std::optional<long> FlexGridModel::foreColor(int row, int col) const
{
    const auto it = m_foreColors.find({row, col});
    if (it == m_foreColors.end())
        return std::nullopt;
    return it->second;
}

void FlexGridModel::setForeColor(int row, int col, long bgr)
{
    m_foreColors[{row, col}] = bgr;
    if (row >= headerRows() && row < announcedRows())
        emit dataChanged(index(row - headerRows(), col), index(row - headerRows(), col), {Qt::ForegroundRole});
}

void FlexGridModel::setAlignment(int col, int code)
{
    m_alignments[col] = code;
    if (rowCount() > 0)
        emit dataChanged(index(0, col), index(rowCount() - 1, col), {Qt::TextAlignmentRole});
}

void FlexGridModel::clear()
{
    // No model reset: the view would forget its column widths.
    for (auto& row : m_cells)
        for (Cell& cell : row)
            cell = Cell();
    m_colors.clear();
    m_foreColors.clear();
    if (rowCount() > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1));
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

void FlexGridModel::dropRowColors(int fromRow)
{
    for (Colors* colors : {&m_colors, &m_foreColors})
        colors->erase(colors->lower_bound({fromRow, 0}), colors->end());
}

void FlexGridModel::dropColColors(int fromCol)
{
    for (Colors* colors : {&m_colors, &m_foreColors})
        std::erase_if(*colors, [&](const auto& color) { return color.first.second >= fromCol; });
}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // Announced grid rows less the header: 10 rows with fixed rows give 9, a grid of only the
    // header gives 0.
    return parent.isValid() ? 0 : qMax(announcedRows() - headerRows(), 0);
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant FlexGridModel::cellData(int row, int col, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return text(row, col);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlignment(m_alignments[col], text(row, col)));
    case Qt::BackgroundRole:
        if (const auto color = backColor(row, col))
            return QBrush(ui::colorFromBgr(*color));
        return isFixed(row, col) ? QVariant(QBrush(fixedColor())) : QVariant();
    case Qt::ForegroundRole:
        if (const auto color = foreColor(row, col))
            return QBrush(ui::colorFromBgr(*color));
        // Fixed cells are disabled so the user cannot make them current;
        // they still read as black, like headers.
        return isFixed(row, col) ? QVariant(QBrush(Qt::black)) : QVariant();
    default:
        return {};
    }
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    return cellData(index.row() + headerRows(), index.column(), role);
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || headerRows() == 0 || rows() == 0 || section >= m_cols)
        return {};
    if (role == Qt::DisplayRole)
        return text(0, section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(qtAlignment(m_alignments[section], text(0, section)));
    return {};
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    // Fixed cells get no flags, neither enabled nor selectable, and no cell is editable.
    if (!index.isValid() || isFixed(index.row() + headerRows(), index.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace controls
