#pragma once

#include "platform/controls/RowListModel.h"

#include <QTreeView>

namespace controls {

// A report-style list over a RowListModel: columns with a caption and a
// width in twips, rows numbered from 0, one selected row. A click on a
// column header raises ColumnClick (sorting is the owner's choice); a double
// click on a row raises DblClick.
class RowListView : public QTreeView {
    Q_OBJECT

public:
    explicit RowListView(QWidget* parent = nullptr);

    RowListModel& rows() { return m_model; }
    const RowListModel& rows() const { return m_model; }

    int addColumn(const QString& caption, int widthTwips);
    void clearColumns() { m_model.clearColumns(); }
    int columnWidthTwips(int column) const;
    void setColumnWidthTwips(int column, int widthTwips);
    // The column's left edge in twips from the list's left edge, unscrolled.
    int columnLeftTwips(int column) const;
    // Twips a column gives around its text, in a cell or in its header,
    // whichever takes more: a column of a text's width, in whole pixels,
    // plus these shows that text whole.
    int TextMargins() const;

    bool checkboxes() const { return m_model.checkboxes(); }
    void setCheckboxes(bool on) { m_model.setCheckboxes(on); }

    // -1 when no row is selected.
    int selectedRow() const;
    // Selects the row and scrolls it into view; -1 clears the selection.
    void setSelectedRow(int row);

    // Sorts by `column`, flipping between ascending and descending: one
    // order for the whole list, so the first call sorts descending.
    void sortByColumnClick(int column);

    void setFont(const QFont& font);

signals:
    void ColumnClick(int column);
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    RowListModel m_model;
};

} // namespace controls
