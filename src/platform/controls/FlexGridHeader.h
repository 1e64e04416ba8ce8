#pragma once

#include <QHeaderView>

namespace controls {

// The header that shows a grid's fixed rows: as high as one row whatever
// its texts say. Its size hint is that height, worked out without measuring
// the texts; a plain header measures up to two hundred of them at every
// layout after any cell of the grid changed, which a long fill pays for at
// each pass of pending events.
class FlexGridHeader : public QHeaderView {
    Q_OBJECT

public:
    FlexGridHeader(int height, QWidget* parent);

    QSize sizeHint() const override;
};

} // namespace controls
