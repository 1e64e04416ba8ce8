#pragma once

#include <QAbstractTableModel>
#include <QRect>
#include <QString>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace controls {

// The cells of a flexible grid: rows of texts (each with the number it was
// written from, when it was), sparse background and text colours
// (classic BGR numbers) and column alignments. Grid rows and columns are
// numbered from 0 as the classic control numbers them; a first fixed row is
// shown as the view's horizontal header, so the view's rows start at the
// first row below it (`headerRows`).
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit FlexGridModel(QObject* parent = nullptr);

    int rows() const { return static_cast<int>(m_cells.size()); }
    int cols() const { return m_cols; }
    // Growing appends empty rows or columns; shrinking drops them with their
    // texts and colours.
    void setRows(int rows);
    void setCols(int cols);

    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int rows);
    void setFixedCols(int cols);
    // 1 when the first grid row is shown as the header, else 0.
    int headerRows() const { return m_fixedRows > 0 ? 1 : 0; }

    // No range check here: the grid checks before it calls. The text of a
    // cell written as a number is made when it is first asked for (shown or
    // read), once.
    const QString& text(int row, int col) const
    {
        const Cell& cell = m_cells[row][col];
        if (cell.text.isNull() && !std::isnan(cell.number))
            cell.text = numberText(cell.number);
        return cell.text;
    }
    void setText(int row, int col, const QString& text);
    // The cell shows the number's text (vb::CStr) and keeps the number: a
    // reader of the number need not read the text back.
    void setNumber(int row, int col, double number);
    // The number the cell's text was written from; none once a text was
    // written by itself.
    std::optional<double> number(int row, int col) const
    {
        const double n = m_cells[row][col].number;
        return std::isnan(n) ? std::nullopt : std::optional<double>(n);
    }
    std::optional<long> backColor(int row, int col) const;
    void setBackColor(int row, int col, long bgr);
    // Text colour, classic BGR; nullopt when none was set.
    std::optional<long> foreColor(int row, int col) const;
    void setForeColor(int row, int col, long bgr);
    // Classic alignment code (0 .. 9, 9 general: numbers to the right).
    int alignment(int col) const { return m_alignments[col]; }
    void setAlignment(int col, int code);

    // Every text and colour emptied; sizes and alignments stay.
    void clear();

    // Rows added during a batch announced now, for a view that must place
    // them before the batch ends.
    void announceRows();

    // While a batch lives, the rows added and the texts written below the
    // header are announced once, when the outermost batch ends, as one range
    // of rows and one of cells: a long fill adds its rows one by one and
    // writes tens of thousands of cells. What the cells hold, and how many
    // rows there are, is read back at once, as ever; views see the rows
    // added when they are announced.
    class Batch {
    public:
        explicit Batch(FlexGridModel& model);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        FlexGridModel& m_model;
    };

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Cell colours by row, then column: the rows dropped from the end are
    // the last entries.
    using Colors = std::map<std::pair<int, int>, long>;

    // A number's text is never null: a null text with a number is one not
    // made yet.
    struct Cell {
        mutable QString text;
        double number = std::numeric_limits<double>::quiet_NaN(); // NaN: none
    };

    static QString numberText(double number);

    bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    // The grid rows the views know of.
    int announcedRows() const { return m_unannouncedFrom >= 0 ? m_unannouncedFrom : rows(); }
    QVariant cellData(int row, int col, int role) const;
    // The batch's range grown by hand: the cells of a fill mostly fall
    // inside it. Once per cell written.
    void holdBack(int row, int col)
    {
        if (m_pending.isNull())
            m_pending.setCoords(col, row, col, row);
        else
            m_pending.setCoords(qMin(m_pending.left(), col), qMin(m_pending.top(), row), qMax(m_pending.right(), col),
                                qMax(m_pending.bottom(), row));
    }
    // Views told of a changed cell, at once or when the batch ends.
    void changed(int row, int col);
    void announceText(int row, int col);
    void dropRowColors(int fromRow);
    void dropColColors(int fromCol);
    void announceBatch();

    std::vector<std::vector<Cell>> m_cells;
    std::vector<int> m_alignments;
    Colors m_colors;
    Colors m_foreColors;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_batches = 0;
    QRect m_pending; // grid rows and columns written during the batch
    int m_unannouncedFrom = -1; // first grid row added and not announced; -1 for none
};

} // namespace controls
