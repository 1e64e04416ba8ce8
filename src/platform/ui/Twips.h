#pragma once

namespace ui {

// Window measures are twips at every interface: 1440 to the inch, 15 to the
// pixel at 96 dpi. Pixels round to the nearest.
constexpr int TwipsPerPixel = 15;

int twipsToPixels(double twips);
int pixelsToTwips(int pixels);

} // namespace ui
