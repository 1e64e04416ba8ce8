/*
 * Presents a table view as a classic grid whose rows and columns are addressed in grid numbers,
 * fixed rows included, with the model's header rows drawn by the horizontal header, so a grid row
 * minus the header rows gives the view row. The current cell lives in m_row and m_col; moves raise
 * LeaveCell and only queue a view update, which syncView carries out once. Column widths are kept
 * in twips, -1 meaning unset. Invalid values throw numbered errors, and character keys come out as
 * KeyPress.
 */
#include "platform/controls/FlexGrid.h"

#include "platform/controls/FlexGridHeader.h"
#include "platform/controls/TextMargins.h"
#include "platform/controls/Twips.h"
#include "platform/ui/Colors.h"
#include "platform/vb/VbError.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>

namespace controls {

namespace {

// A column whose stored width is -1 (never set) reports and is laid out at this width.
constexpr int kDefaultWidthTwips = 960;
constexpr int kRowHeightPixels = 20;

// Each failed check ends here, throwing the numbered error with its standard text and FlexGrid as
// its source.
[[noreturn]] void invalid(long number)
{
    throw vb::VbError(number, vb::errnum::text(number), QStringLiteral("FlexGrid"));
}

// The classic character code of a key, 0 for keys that are no character.
int asciiOf(const QKeyEvent* event)
{
    // Backspace and Enter carry no printable text, so they get their codes here before the text
    // check.
    switch (event->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Space:
        return 32;
    default:
        break;
    }
    const QString text = event->text();
    // No text, several characters or a control character give 0, which hands the key to the view's
    // own handling.
    if (text.size() != 1 || !text.at(0).isPrint())
        return 0;
    return text.at(0).unicode();
}

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent)
{
    setModel(&m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeightPixels);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalHeader(new FlexGridHeader(kRowHeightPixels, this));
    horizontalHeader()->hide();
    // Rows and columns first: setFixedRows and setFixedCols refuse counts above Rows and Cols, so
    // this order is needed.
    setRows(2);
    setCols(2);
    setFixedRows(1);
    setFixedCols(1);
    // Set directly rather than through moveTo, so construction raises no LeaveCell.
    m_row = 1;
    m_col = 1;
}

void FlexGrid::invalidRow()
{
    invalid(vb::errnum::InvalidRowValue);
}

void FlexGrid::invalidCol()
{
    invalid(vb::errnum::InvalidColValue);
}

void FlexGrid::setRows(int rows)
{
    if (rows < FixedRows())
        invalid(vb::errnum::InvalidPropertyValue);
    m_model.setRows(rows);
    // Shrinking past the current row moves it to the last row, or to 0 when no rows remain; no
    // LeaveCell is raised.
    if (m_row >= rows)
        m_row = qMax(rows - 1, 0);
}

void FlexGrid::setCols(int cols)
{
    if (cols < FixedCols())
        invalid(vb::errnum::InvalidPropertyValue);
    m_model.setCols(cols);
    // New columns get -1, the unset width.
    m_widths.resize(cols, -1);
    if (m_col >= cols)
        m_col = qMax(cols - 1, 0);
    for (int c = 0; c < cols; ++c)
        applyWidth(c);
}

void FlexGrid::setFixedRows(int rows)
{
    if (rows < 0 || rows > Rows())
        invalid(vb::errnum::InvalidPropertyValue);
    m_model.setFixedRows(rows);
    horizontalHeader()->setVisible(m_model.headerRows() > 0);
    for (int c = 0; c < Cols(); ++c)
        applyWidth(c);
}

void FlexGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > Cols())
        invalid(vb::errnum::InvalidPropertyValue);
    m_model.setFixedCols(cols);
}

void FlexGrid::moveTo(int row, int col)
{
    // A move to the current cell does nothing; LeaveCell fires before the position changes, so its
    // handlers still see the cell being left.
    if (row == m_row && col == m_col)
        return;
    emit LeaveCell();
    m_row = row;
    m_col = col;
    scheduleViewSync();
}

void FlexGrid::setRow(int row)
{
    checkRow(row);
    moveTo(row, m_col);
}

void FlexGrid::setCol(int col)
{
    checkCol(col);
    moveTo(m_row, col);
}

// The view follows the current cell once code is done with it, so a row of
// cell writes costs no repaint or scroll per cell.
void FlexGrid::scheduleViewSync()
{
    // Any number of moves before control returns to the event loop queue one syncView, which uses
    // the last position.
    if (m_syncPending)
        return;
    m_syncPending = true;
    QMetaObject::invokeMethod(this, [this] { syncView(); }, Qt::QueuedConnection);
}

void FlexGrid::syncView()
{
    m_syncPending = false;
    m_model.announceRows();
    // With one header row, grid row 3 is view row 2; a header row gives an invalid index, clearing
    // the view's current item.
    const int viewRow = m_row - m_model.headerRows();
    const QModelIndex index = viewRow >= 0 ? m_model.index(viewRow, m_col) : QModelIndex();
    // m_syncing keeps currentChanged from calling moveTo again, and autoscroll is off so placing
    // the index does not scroll the view.
    m_syncing = true;
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolls);
    m_syncing = false;
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A click or arrow key lands here outside a sync; the view row is turned back into a grid row
    // and recorded through moveTo.
    if (!m_syncing && current.isValid())
        moveTo(current.row() + m_model.headerRows(), current.column());
    QTableView::currentChanged(current, previous);
}

int FlexGrid::TopRow() const
{
    // The scroll bar counts view rows, so the header rows are added to give a grid row.
    return verticalScrollBar()->value() + m_model.headerRows();
}

void FlexGrid::setTopRow(int row)
{
    checkRow(row);
    // The scroll range follows rows added since the last layout.
    m_model.announceRows();
    // The range is recomputed before the value is set, so a row beyond the old range is not
    // clamped.
    updateGeometries();
    verticalScrollBar()->setValue(row - m_model.headerRows());
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    return textAt(row, col);
}

const QString& FlexGrid::textAt(int row, int col) const
{
    checkCell(row, col);
    return m_model.text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(row, col);
    m_model.setText(row, col, text);
}

void FlexGrid::setNumberMatrix(int row, int col, double number)
{
    checkCell(row, col);
    m_model.setNumber(row, col, number);
}

std::optional<double> FlexGrid::NumberMatrix(int row, int col) const
{
    checkCell(row, col);
    return m_model.number(row, col);
}

QString FlexGrid::TextArray(int index) const
{
    if (Cols() == 0)
        invalid(vb::errnum::InvalidColValue);
    // Cells are numbered row by row: with 3 columns, index 7 is row 2, column 1.
    return TextMatrix(index / Cols(), index % Cols());
}

void FlexGrid::setTextArray(int index, const QString& text)
{
    if (Cols() == 0)
        invalid(vb::errnum::InvalidColValue);
    setTextMatrix(index / Cols(), index % Cols(), text);
}

long FlexGrid::CellBackColor() const
{
    checkCell(m_row, m_col);
    // A cell with no colour of its own reports the palette's base colour as a BGR value.
    return m_model.backColor(m_row, m_col).value_or(ui::bgrFromColor(palette().color(QPalette::Base)));
}

void FlexGrid::setCellBackColor(long bgr)
{
    checkCell(m_row, m_col);
    m_model.setBackColor(m_row, m_col, bgr);
}

long FlexGrid::CellForeColor() const
{
    checkCell(m_row, m_col);
    return m_model.foreColor(m_row, m_col).value_or(ui::bgrFromColor(palette().color(QPalette::Text)));
}

void FlexGrid::setCellForeColor(long bgr)
{
    checkCell(m_row, m_col);
    m_model.setForeColor(m_row, m_col, bgr);
}

int FlexGrid::CellLeft() const
{
    checkCell(m_row, m_col);
    // The viewport's offset plus the column's scrolled position gives the left edge within the
    // grid widget.
    return pixelsToTwips(viewport()->x() + columnViewportPosition(m_col));
}

// The view places only the rows it was told of.
void FlexGrid::placeRows() const
{
    // The const getters announce rows the model holds but the view has not yet been told of, so
    // positions cover them.
    const_cast<FlexGridModel&>(m_model).announceRows();
}

int FlexGrid::CellTop() const
{
    checkCell(m_row, m_col);
    placeRows();
    // Every header row reports the header's own top.
    if (m_row < m_model.headerRows())
        return pixelsToTwips(horizontalHeader()->y());
    return pixelsToTwips(viewport()->y() + rowViewportPosition(m_row - m_model.headerRows()));
}

int FlexGrid::CellWidth() const
{
    checkCell(m_row, m_col);
    return pixelsToTwips(columnWidth(m_col));
}

int FlexGrid::CellHeight() const
{
    checkCell(m_row, m_col);
    placeRows();
    if (m_row < m_model.headerRows())
        return pixelsToTwips(horizontalHeader()->height());
    return pixelsToTwips(rowHeight(m_row - m_model.headerRows()));
}

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    return m_widths[col] < 0 ? kDefaultWidthTwips : m_widths[col];
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    if (twips < 0)
        invalid(vb::errnum::InvalidPropertyValue);
    m_widths[col] = twips;
    applyWidth(col);
}

void FlexGrid::applyWidth(int col)
{
    const int twips = ColWidth(col);
    // A width of 0 hides the column instead of sizing it, while ColWidth still reads back 0.
    setColumnHidden(col, twips == 0);
    if (twips > 0)
        setColumnWidth(col, twipsToPixels(twips));
}

// What the style asks for around a text, beyond the text itself: in a
// header section, and in a cell (with the grid line beside it).
int FlexGrid::TextMargins() const
{
    QStyleOptionViewItem cell;
    initViewItemOption(&cell);
    // The grid line takes one pixel beside the cell text; the larger of the header and cell
    // margins is used.
    const int item = cellTextMargin(cell, this) + (showGrid() ? 1 : 0);
    return pixelsToTwips(qMax(headerTextMargin(horizontalHeader()), item));
}

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return m_model.alignment(col);
}

void FlexGrid::setColAlignment(int col, int code)
{
    checkCol(col);
    m_model.setAlignment(col, code);
}

void FlexGrid::Clear()
{
    m_model.clear();
}

void FlexGrid::Refresh()
{
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    int ascii = asciiOf(event);
    // Keys with no character code go to the view, which moves the current cell; character keys
    // become KeyPress and are consumed, so the view runs no keyboard search.
    if (ascii == 0) {
        QTableView::keyPressEvent(event);
        return;
    }
    emit KeyPress(ascii);
    event->accept();
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // GotFocus follows the base handling, so the view already has focus when handlers run.
    emit GotFocus();
}

} // namespace controls
