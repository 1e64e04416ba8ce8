#pragma once

#include "platform/controls/FlexGridModel.h"

#include <QTableView>

#include <optional>
#include <vector>

namespace controls {

// The classic flexible grid: a table of texts addressed by row and column
// from 0, with fixed (header-like) rows and columns, a current cell, cell
// colours as classic BGR numbers and column widths in twips kept exactly as
// set (0 hides a column). Code works on the cells without a repaint per
// write, so a voucher of thousands of 101-column rows stays cheap.
//
// Events: KeyPress with the classic character code (a handler may set it to
// 0 to swallow the key; Qt's own cell editing is off), LeaveCell before every
// change of the current cell (by code or by the user; Row and Col still give
// the cell being left), GotFocus.
class FlexGrid : public QTableView {
    Q_OBJECT

public:
    explicit FlexGrid(QWidget* parent = nullptr);

    FlexGridModel& cells() { return m_model; }
    const FlexGridModel& cells() const { return m_model; }

    int Rows() const { return m_model.rows(); }
    int Cols() const { return m_model.cols(); }
    // Below the fixed rows or columns: error 380.
    void setRows(int rows);
    void setCols(int cols);
    int FixedRows() const { return m_model.fixedRows(); }
    int FixedCols() const { return m_model.fixedCols(); }
    // More than Rows (Cols): error 380.
    void setFixedRows(int rows);
    void setFixedCols(int cols);

    // The current cell; code may put it on a fixed cell, the user cannot.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void setRow(int row);
    void setCol(int col);
    // First scrollable row shown.
    int TopRow() const;
    void setTopRow(int row);

    // Outside the grid: errors 30009 (row) and 30010 (column).
    QString TextMatrix(int row, int col) const;
    // TextMatrix without a copy, good until that cell is written or the
    // grid's rows or columns change.
    const QString& textAt(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The number's text (vb::CStr) into the cell, which keeps the number
    // too: a reader of the number (NumberMatrix) need not read the text
    // back, and the text is made only once someone shows or reads it.
    void setNumberMatrix(int row, int col, double number);
    // The number the cell was last written from; none when its text was
    // written as a text.
    std::optional<double> NumberMatrix(int row, int col) const;
    // Cell number i = row * Cols + col.
    QString TextArray(int index) const;
    void setTextArray(int index, const QString& text);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

    // Background of the current cell (classic BGR); the window colour when
    // none was set.
    long CellBackColor() const;
    void setCellBackColor(long bgr);
    // Text colour of the current cell (classic BGR); the text colour of the
    // window when none was set.
    long CellForeColor() const;
    void setCellForeColor(long bgr);

    // The current cell in twips, relative to the grid, after scrolling.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // Twips as set; the default width until one is set. A negative width
    // is refused with error 380.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // Twips a column gives around its text, in a cell (the text's margins
    // and the grid line) or in the header row, whichever takes more: a
    // column of a text's width, in whole pixels, plus these shows that text
    // whole.
    int TextMargins() const;
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);

    // Every text and colour emptied; sizes and widths stay.
    void Clear();
    void Refresh();

signals:
    void KeyPress(int& KeyAscii);
    void LeaveCell();
    void GotFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // Inline: every cell read and write checks its cell.
    void checkRow(int row) const
    {
        if (row < 0 || row >= Rows())
            invalidRow();
    }
    void checkCol(int col) const
    {
        if (col < 0 || col >= Cols())
            invalidCol();
    }
    void checkCell(int row, int col) const
    {
        checkRow(row);
        checkCol(col);
    }
    [[noreturn]] static void invalidRow();
    [[noreturn]] static void invalidCol();
    void placeRows() const;
    void moveTo(int row, int col);
    void scheduleViewSync();
    void syncView();
    void applyWidth(int col);

    FlexGridModel m_model;
    std::vector<int> m_widths; // twips; -1 default
    int m_row = 0;
    int m_col = 0;
    bool m_syncPending = false;
    bool m_syncing = false;
};

} // namespace controls
