#pragma once

#include <QApplication>

#include <functional>

namespace ui {

// The program's application object. A failure that no handler expected (an
// allocation that cannot be made, an index out of range, any std::exception
// or VbError) stops where the event loop called the program: it is shown in
// an error box naming the widget that received the event (for a key, the
// focused one) and the error, and the program goes on with the next event.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs `deliver` (`event`, when known, handed to `receiver`) the same
    // way: an escaping failure is shown and answered false.
    static bool guarded(const QObject* receiver, const std::function<bool()>& deliver,
                        const QEvent* event = nullptr);
};

} // namespace ui
