#pragma once

namespace ui_shared {

class Dll_Display;

// The program's one progress sign, created on first use. Creating it hands
// its release to the global module's clean-up at exit.
Dll_Display& gDisplay();
// Releases the sign (and its window, when loaded); the next use creates a
// new one.
void releaseDisplay();

} // namespace ui_shared
