#pragma once

#include <QStyledItemDelegate>

namespace controls {

class ListView;

// Draws the list's cells with the classic options: without full-row select
// only the row text shows the selection; grid lines frame every cell.
class ListViewDelegate : public QStyledItemDelegate {
public:
    explicit ListViewDelegate(ListView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    ListView* m_view;
};

} // namespace controls
