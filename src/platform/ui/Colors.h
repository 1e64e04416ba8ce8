#pragma once

#include <QColor>

namespace ui {

// A colour that comes to us as a number (a setting, a grid cell's colour,
// a constant the suite fixes) is a classic BGR number (255 red, 65535 yellow,
// 16711680 blue); this is the one place such a number meets QColor.
QColor colorFromBgr(long bgr);
constexpr long kWhite = 16777215;
long bgrFromColor(const QColor& color);

} // namespace ui
