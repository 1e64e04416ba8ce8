#include "platform/ui/BusyGuard.h"

#include <QCoreApplication>
#include <QVariant>

namespace ui {

namespace {
constexpr char kBusy[] = "avrelonBusy";
}

BusyGuard::BusyGuard(QWidget* window) : m_window(window), m_wasBusy(busy(window))
{
    if (m_window)
        m_window->setProperty(kBusy, true);
}

BusyGuard::~BusyGuard()
{
    // Nested guards on the same window leave it busy for the outer one.
    if (m_window && !m_wasBusy)
        m_window->setProperty(kBusy, false);
}

bool BusyGuard::busy(const QWidget* window)
{
    return window && window->property(kBusy).toBool();
}

bool BusyGuard::letEventsRun()
{
    const bool wasVisible = m_window && m_window->isVisible();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return m_window && (m_window->isVisible() || !wasVisible);
}

} // namespace ui
