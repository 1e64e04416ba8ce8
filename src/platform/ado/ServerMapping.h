#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace ado {

// Whether a connection string's key names its server: Server, Data Source,
// Address, Addr or Network Address, in any case.
bool isServerKey(const QString& key);

// The server the pairs of a connection string name, blanks around it
// trimmed: the last value given under a server key, empty when none.
QString serverName(const QList<QPair<QString, QString>>& items);

// What avrelon.ini [Servidores] maps `server` to ("sqlite:FOLDER",
// "odbc:STRING"), blanks around it trimmed; empty for an empty or unmapped
// name.
QString serverMapping(const QString& server);

} // namespace ado
