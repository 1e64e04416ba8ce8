/*
 * Processes the pending events once, while an application-wide filter drops any user input that is
 * not aimed at the given window or one of its children. All other events pass, so painting and
 * timers keep running.
 */
#include "ui_shared/PendingEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui_shared {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

class InputOnlyFor : public QObject {
public:
    explicit InputOnlyFor(QWidget* window)
        : m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        // Non-input events are never filtered, so the window keeps repainting and animating.
        if (!isUserInput(event->type()))
            return false;
        const QWidget* widget = qobject_cast<QWidget*>(target);
        // The QPointer becomes null if the window is destroyed during processing, and a null
        // window drops all input. A target that is not a widget is dropped as well.
        const bool ours = m_window && widget && (widget == m_window || m_window->isAncestorOf(widget));
        return !ours;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void runPendingEventsFor(QWidget* window)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object, no events are processed.
    if (!app)
        return;
    InputOnlyFor filter(window);
    // The filter lives on the stack and is removed before it goes out of scope.
    app->installEventFilter(&filter);
    QCoreApplication::processEvents();
    app->removeEventFilter(&filter);
}

} // namespace ui_shared
