#include "platform/win/ProcessEndWatch.h"

#include <QSocketNotifier>

#include <sys/syscall.h>
#include <unistd.h>

namespace win {

ProcessEndWatch::ProcessEndWatch(qint64 pid, QObject* parent) : QObject(parent)
{
    // 0 and -1 would not name one process.
    m_descriptor = pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)) : -1;
    if (m_descriptor < 0) {
        QMetaObject::invokeMethod(this, [this] { emit ended(); }, Qt::QueuedConnection);
        return;
    }
    m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // The descriptor stays readable once the process has ended.
        m_notifier->setEnabled(false);
        emit ended();
    });
}

ProcessEndWatch::~ProcessEndWatch()
{
    if (m_descriptor < 0)
        return;
    delete m_notifier; // no longer watching before the descriptor closes
    ::close(m_descriptor);
}

} // namespace win
