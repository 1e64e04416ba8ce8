/*
 * Lists this process's children from the kernel's per-thread children files under /proc and waits
 * for each one through a process-end watch before reading its exit code. waitForChildren applies
 * that wait to every child listed, so a test can check that nothing it started is still running.
 */
#include "support/ChildProcesses.h"

#include "platform/win/Process.h"
#include "platform/win/ProcessEndWatch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace testkit {

QStringList childProcesses()
{
    QStringList found;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(tasks.filePath(task + QStringLiteral("/children")));
        if (list.open(QIODevice::ReadOnly))
            found += QString::fromLatin1(list.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    found.sort();
    return found;
}

std::optional<int> waitForEnd(qint64 pid, int boundMs)
{
    const win::ProcessEndWatch watch(pid);
    QSignalSpy ended(&watch, &win::ProcessEndWatch::ended);
    if (!ended.wait(boundMs))
        return std::nullopt;
    return win::exitCodeOf(pid);
}

bool waitForChildren(int boundMs)
{
    bool all = true;
    for (const QString& child : childProcesses())
        all = waitForEnd(child.toLongLong(), boundMs).has_value() && all;
    return all;
}

} // namespace testkit
