#pragma once

namespace ui {

// Window measures are twips at every interface: 1440 to the inch, 15 to the
// pixel at 96 dpi (Qt's logical pixel). Pixels round to the nearest (a
// whole number of twips is never half-way).
constexpr int TwipsPerPixel = 15;

int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

} // namespace ui
