#pragma once

#include <QColor>

namespace ui {

// Colours are the classic BGR numbers at every interface (255 red, 65535
// yellow, 16711680 blue); this is the one place they meet QColor.
QColor colorFromBgr(long bgr);
constexpr long kWhite = 16777215;
long bgrFromColor(const QColor& color);

} // namespace ui
