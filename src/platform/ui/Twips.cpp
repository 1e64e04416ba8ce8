/*
 * Twips round to pixels and pixels multiply back: 22 twips give 1 pixel, 23 give 2.
 */
#include "platform/ui/Twips.h"

#include <cmath>

namespace ui {

int twipsToPixels(int twips)
{
    return static_cast<int>(std::nearbyint(twips / static_cast<double>(TwipsPerPixel)));
}

int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

} // namespace ui
