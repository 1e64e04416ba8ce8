/*
 * Finds the server a connection string's key and value pairs name, and looks up what the app
 * settings section "Servidores" maps that name to.
 */
#include "platform/ado/ServerMapping.h"

#include "platform/win/AppSettings.h"

namespace ado {

bool isServerKey(const QString& key)
{
    for (const char* name : {"Server", "Data Source", "Address", "Addr", "Network Address"}) {
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString serverName(const QList<QPair<QString, QString>>& items)
{
    QString server;
    // The last server key wins: Server=a then Data Source=b gives "b".
    for (const auto& [key, value] : items) {
        if (isServerKey(key))
            server = value;
    }
    return server.trimmed();
}

QString serverMapping(const QString& server)
{
    return server.isEmpty() ? QString() : win::appSetting(QStringLiteral("Servidores"), server).trimmed();
}

} // namespace ado
