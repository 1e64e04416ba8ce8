/*
 * A horizontal header of fixed height whose size hint sums its section lengths instead of
 * measuring texts.
 */
#include "platform/controls/FlexGridHeader.h"

namespace controls {

FlexGridHeader::FlexGridHeader(int height, QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setFixedHeight(height);
    setHighlightSections(false);
    setSectionsClickable(false);
}

QSize FlexGridHeader::sizeHint() const
{
    return {length(), height()};
}

} // namespace controls
