#include "platform/ui/GuardedApplication.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

#include <QWidget>

namespace ui {

namespace {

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

void showUnexpected(const QObject* receiver, const QString& error)
{
    prompter().MsgBox(QStringLiteral("Ha ocurrido un error inesperado en ") + handlerName(receiver)
                          + QStringLiteral(":\r\n") + error,
                      style::vbCritical + style::vbOKOnly, QStringLiteral("Aviso al operador!!!"));
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return guarded(receiver, [&] { return QApplication::notify(receiver, event); });
}

bool GuardedApplication::guarded(const QObject* receiver, const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const vb::VbError& error) {
        showUnexpected(receiver, QStringLiteral("(") + QString::number(error.number()) + QStringLiteral(") ")
                                     + error.description());
    } catch (const std::bad_alloc&) {
        showUnexpected(receiver, QStringLiteral("No hay memoria suficiente para completar la operación."));
    } catch (const std::exception& error) {
        showUnexpected(receiver, QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace ui
