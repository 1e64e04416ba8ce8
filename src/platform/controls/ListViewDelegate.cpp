/*
 * Paints list cells through the standard delegate, then applies the owning ListView's
 * FullRowSelect and GridLines settings, which are read again at every paint so a change shows on
 * the next repaint.
 */
#include "platform/controls/ListViewDelegate.h"

#include "platform/controls/ListView.h"

#include <QPainter>

namespace controls {

ListViewDelegate::ListViewDelegate(ListView* view) : QStyledItemDelegate(view), m_view(view) {}

void ListViewDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Without full-row select, cells past the first column lose the selected state, so only column
    // 0 shows the highlight.
    if (!m_view->FullRowSelect() && index.column() > 0)
        option->state &= ~QStyle::State_Selected;
}

void ListViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!m_view->GridLines())
        return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    const QRect r = option.rect;
    // Only the right and bottom edges are drawn; the neighbouring cells draw the left and top, so
    // each shared edge is drawn once.
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}

} // namespace controls
