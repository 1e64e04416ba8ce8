/*
 * Converts between BGR numbers and QColor: red is the lowest byte, blue the third; higher bits and
 * alpha are dropped.
 */
#include "platform/ui/Colors.h"

namespace ui {

QColor colorFromBgr(long bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

long bgrFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return static_cast<long>(rgb.red()) | (static_cast<long>(rgb.green()) << 8)
         | (static_cast<long>(rgb.blue()) << 16);
}

} // namespace ui
