#pragma once

class QWidget;

namespace ui_shared {

// Runs the window system's pending events. Mouse and key input is handled
// only when it is aimed at `window` (the progress sign's cancel button);
// input aimed at any other window is dropped, so a click on the busy
// program cannot start a second handler half-way through the first.
void runPendingEventsFor(QWidget* window);

} // namespace ui_shared
