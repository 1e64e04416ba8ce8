#include "platform/ui/GuardedApplication.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// The widget whose platform window is `window`, if any.
QWidget* widgetOfWindow(const QWindow* window)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window)
            return top;
    }
    return nullptr;
}

// A window's platform window receives each key before Qt hands it to the
// focused widget, and a window may act on it there (its function keys): the
// failure is reported against that widget, else against the window itself.
const QObject* receivingObject(const QObject* receiver, const QEvent* event)
{
    const auto* window = qobject_cast<const QWindow*>(receiver);
    QWidget* top = window ? widgetOfWindow(window) : nullptr;
    if (!top)
        return receiver;
    if (event && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
                  || event->type() == QEvent::ShortcutOverride)) {
        if (QWidget* focused = top->focusWidget())
            return focused;
    }
    return top;
}

// "window.object", or the class when the object has no name.
QString handlerName(const QObject* receiver)
{
    if (!receiver)
        return QStringLiteral("?");
    const QString own = receiver->objectName().isEmpty() ? QString::fromLatin1(receiver->metaObject()->className())
                                                         : receiver->objectName();
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    const QWidget* window = widget ? widget->window() : nullptr;
    if (!window || window == widget || window->objectName().isEmpty())
        return own;
    return window->objectName() + QLatin1Char('.') + own;
}

void showUnexpected(const QObject* receiver, const QEvent* event, const QString& error)
{
    prompter().MsgBox(QStringLiteral("Ha ocurrido un error inesperado en ")
                          + handlerName(receivingObject(receiver, event))
                          + QStringLiteral(":\r\n") + error,
                      style::vbCritical + style::vbOKOnly, QStringLiteral("Aviso al operador!!!"));
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return guarded(receiver, [&] { return QApplication::notify(receiver, event); }, event);
}

bool GuardedApplication::guarded(const QObject* receiver, const std::function<bool()>& deliver,
                                 const QEvent* event)
{
    try {
        return deliver();
    } catch (const vb::VbError& error) {
        showUnexpected(receiver, event, QStringLiteral("(") + QString::number(error.number()) + QStringLiteral(") ")
                                     + error.description());
    } catch (const std::bad_alloc&) {
        showUnexpected(receiver, event, QStringLiteral("No hay memoria suficiente para completar la operación."));
    } catch (const std::exception& error) {
        showUnexpected(receiver, event, QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace ui
