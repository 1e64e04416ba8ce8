#pragma once

class QHeaderView;
class QStyleOptionViewItem;
class QWidget;

namespace controls {

// Pixels the style keeps around a text beyond the text itself: in a section
// of `header`, and in a cell of `view` laid out as `cell` says (an option
// the view has filled in for its items).
int headerTextMargin(const QHeaderView* header);
int cellTextMargin(QStyleOptionViewItem cell, const QWidget* view);

} // namespace controls
