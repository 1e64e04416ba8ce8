#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QThread>

// Writes one line per argument (UTF-8) to $AVRELON_LAUNCH_LOG, then exits with
// $AVRELON_LAUNCH_EXIT after sleeping $AVRELON_LAUNCH_SLEEP_MS and, when
// $AVRELON_LAUNCH_WAIT_FOR names a file, once that file exists (a test
// creates it when it is done with the running program; a minute at most).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString log = qEnvironmentVariable("AVRELON_LAUNCH_LOG");
    if (!log.isEmpty()) {
        QFile out(log);
        if (out.open(QIODevice::WriteOnly | QIODevice::Append)) {
            const QStringList args = app.arguments().mid(1);
            for (const QString& a : args)
                out.write(a.toUtf8() + '\n');
        }
    }
    const int sleepMs = qEnvironmentVariableIntValue("AVRELON_LAUNCH_SLEEP_MS");
    if (sleepMs > 0)
        QThread::msleep(sleepMs);
    const QString waitFor = qEnvironmentVariable("AVRELON_LAUNCH_WAIT_FOR");
    for (int i = 0; !waitFor.isEmpty() && !QFile::exists(waitFor) && i < 6000; ++i)
        QThread::msleep(10);
    return qEnvironmentVariableIntValue("AVRELON_LAUNCH_EXIT");
}
