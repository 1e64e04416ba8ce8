/*
 * Tells where the program and its files are, and the executable's name, with overrides for tests
 * held under one mutex. An empty override leaves the running executable to decide.
 */
#include "platform/win/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace win {

namespace {

QMutex mutex;
QString folderOverride;
QString nameOverride;

// The running executable: the application's file, or /proc/self/exe when no
// application object exists (tools, early start-up).
QString executablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Resolves a link to the executable's real path; the result is empty when the path cannot be
    // resolved.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

QString programFolder()
{
    QMutexLocker lock(&mutex);
    if (!folderOverride.isEmpty())
        return folderOverride;
    return QFileInfo(executablePath()).absolutePath();
}

void setProgramFolder(const QString& folder)
{
    QMutexLocker lock(&mutex);
    // A relative folder is made absolute against the current folder at the time of this call, not
    // at the time of later reads.
    folderOverride = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

QString inProgramFolder(const QString& path)
{
    return QDir::isAbsolutePath(path) ? path : QDir(programFolder()).filePath(path);
}

QString executableName()
{
    QMutexLocker lock(&mutex);
    if (!nameOverride.isEmpty())
        return nameOverride;
    return QFileInfo(executablePath()).fileName();
}

void setExecutableName(const QString& name)
{
    QMutexLocker lock(&mutex);
    nameOverride = name;
}

} // namespace win
