#pragma once

#include "platform/controls/TextStore.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

namespace controls {

// The rows of a report-style list as plain texts: one flat block of cells
// whose texts share one store, a check mark and a text colour per row. Built
// for lists of a hundred thousand rows: a fill between beginFill and endFill
// is one model reset, a cell's QString is made only when it is shown or
// asked for, and sorting permutes the rows once.
class RowListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr long NoColor = -1;

    explicit RowListModel(QObject* parent = nullptr);

    // ---- columns -------------------------------------------------------
    int addColumn(const QString& caption);   // returns its number, from 0
    void clearColumns();                      // the rows stay, without cells
    QString caption(int column) const;
    int columns() const { return m_captions.size(); }

    // ---- rows ------------------------------------------------------------
    void beginFill(int expectedRows = 0);
    void endFill();
    int appendRow(QStringView text = {});     // returns its number, from 0
    void clearRows();
    int rows() const { return static_cast<int>(m_checked.size()); }
    // A null QString for an empty cell or a column out of range.
    QString cell(int row, int column) const { return m_texts.text(span(row, column)); }
    // The cell without a copy, good until the next cell is set.
    QStringView cellView(int row, int column) const { return m_texts.view(span(row, column)); }
    void setCell(int row, int column, QStringView text);
    void setCellUtf8(int row, int column, QByteArrayView utf8);
    bool checked(int row) const { return m_checked[row] != 0; }
    void setChecked(int row, bool on);
    // Text colour as a classic BGR number (NoColor: the list's own) and bold.
    void setRowStyle(int row, long bgrColor, bool bold);
    long rowColor(int row) const { return m_colors[row]; }
    bool rowBold(int row) const { return m_bold[row] != 0; }

    // The font of a bold row: the list's font made bold.
    void setBoldFont(const QFont& font) { m_boldFont = font; }

    bool checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);

    // Sorting by a column in the Spanish order; a sorted list sorts again
    // after every fill.
    bool sorted() const { return m_sorted; }
    void setSorted(bool on);
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void setSortKey(int column);
    void setSortOrder(Qt::SortOrder order);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TextStore::Span span(int row, int column) const
    {
        return column < 0 || column >= m_stride ? TextStore::Span() : m_cells[static_cast<std::size_t>(row) * m_stride + column];
    }
    void storeCell(int row, int column, TextStore::Span text);
    void sortRows();
    void restride(int newColumns);

    QStringList m_captions;
    int m_stride = 1;                 // cells per row (at least one: the row text)
    std::vector<TextStore::Span> m_cells;
    TextStore m_texts;                // replaced texts stay until the rows are cleared
    std::vector<char> m_checked;
    std::vector<long> m_colors;
    std::vector<char> m_bold;
    QFont m_boldFont;
    bool m_checkboxes = false;
    bool m_filling = false;
    bool m_sorted = false;
    int m_sortKey = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace controls
