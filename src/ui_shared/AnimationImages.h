#pragma once

#include <QPixmap>
#include <QSize>
#include <QVector>

namespace ui_shared {

// The progress sign's animation: `count` frames of a wheel of spokes, each
// frame with the bright spoke one step further round, drawn at `size`.
QVector<QPixmap> animationImages(int count, QSize size);

} // namespace ui_shared
