/*
 * Shows a menu modally with exec, or lets an installed handler choose an item and triggers that
 * item as a click would.
 */
#include "ui_shared/PopupMenu.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace ui_shared {

namespace {
PopupHandler& installed()
{
    static PopupHandler handler;
    return handler;
}
} // namespace

QAction* PopupMenu(QMenu& menu, const QPoint& at)
{
    // A copy is taken, so a handler that replaces itself while it runs stays alive.
    const PopupHandler handler = installed();
    if (!handler)
        return menu.exec(at);
    QAction* elegida = handler(menu);
    if (elegida)
        elegida->trigger();
    return elegida;
}

PopupHandler setPopupHandler(PopupHandler handler)
{
    return std::exchange(installed(), std::move(handler));
}

} // namespace ui_shared
