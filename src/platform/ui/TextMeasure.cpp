/*
 * Measures in fractional pixels and scales by 15 before rounding: 7.4 pixels give 111 twips.
 */
#include "platform/ui/TextMeasure.h"

#include "platform/ui/Twips.h"

#include <QFontMetricsF>

#include <cmath>

namespace ui {

int FontTextMeasure::TextWidth(const QString& text) const
{
    return static_cast<int>(std::nearbyint(QFontMetricsF(m_font).horizontalAdvance(text) * TwipsPerPixel));
}

} // namespace ui
