#include "platform/win/SystemInfo.h"

#include <QDir>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace win {

namespace {

QString& nombreFijado()
{
    static QString nombre;
    return nombre;
}

} // namespace

QString computerName()
{
    const QString& fijado = nombreFijado();
    return fijado.isEmpty() ? QSysInfo::machineHostName() : fijado;
}

void setComputerName(const QString& name)
{
    nombreFijado() = name;
}

// The account of the real user id; $USER only when the account has no entry
// (containers without a passwd line for the user).
QString loginUserName()
{
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

std::optional<QString> environmentVariable(const QString& name)
{
    const QByteArray key = name.toLocal8Bit();
    if (!qEnvironmentVariableIsSet(key.constData()))
        return std::nullopt;
    return qEnvironmentVariable(key.constData());
}

QString tempFolder()
{
    const QString dir = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(dir.isEmpty() ? QStringLiteral("/tmp") : dir);
}

} // namespace win
