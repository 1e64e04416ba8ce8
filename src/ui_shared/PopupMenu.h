#pragma once

#include <functional>

class QAction;
class QMenu;
class QPoint;

namespace ui_shared {

// Plays the user on a popup menu: the item to choose, or nullptr to dismiss it.
using PopupHandler = std::function<QAction*(QMenu&)>;

// Shows `menu` at the screen point `at` and returns once the user chose an
// item (whose action has run then) or dismissed the menu (nullptr). While a
// test has installed a handler, the handler chooses instead.
QAction* PopupMenu(QMenu& menu, const QPoint& at);

// Installs a handler (an empty one restores the real menu); returns the previous one.
PopupHandler setPopupHandler(PopupHandler handler);

} // namespace ui_shared
