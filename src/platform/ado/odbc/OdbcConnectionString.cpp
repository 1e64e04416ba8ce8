/*
 * Turns the OLE DB connection string of a request into the ODBC connection string, provider name
 * and database the backend connects with. odbcTarget parses the string into key/value pairs, picks
 * SQL Server or Oracle by the Provider value, and passes a copy of the pairs to sqlServer or
 * oracle. Those functions take out the keywords they translate, so only the leftovers reach
 * extraKeywords, which drops OLE DB-only or malformed keys. Every value written goes through
 * quoteOdbcValue. Bad input raises vb::VbError, and a missing Oracle driver raises
 * ProviderFailure.
 */
#include "platform/ado/odbc/OdbcConnectionString.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/ServerMapping.h"
#include "platform/ado/odbc/OdbcDiagnostics.h"
#include "platform/vb/VbError.h"
#include "platform/win/AppSettings.h"

#include <QList>
#include <QPair>

#include <algorithm>

namespace ado::odbc {

namespace {

// Used only when the SqlServerDriver setting of section [ODBC] is empty.
const char* const defaultSqlServerDriver = "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so";

using Pairs = QList<QPair<QString, QString>>;

// The last value given under any of the names (ignoring case); the pairs
// found are removed so that what is left are the extra keywords.
QString take(Pairs& pairs, std::initializer_list<const char*> names)
{
    // Matching pairs are erased as they are met, so a key given twice is consumed whole and the
    // later value wins. With "User ID=a;uid=b", take(pairs, {"uid", "user id"}) returns "b" and
    // leaves neither pair.
    QString value;
    for (auto it = pairs.begin(); it != pairs.end();) {
        bool match = false;
        for (const char* name : names)
            match = match || it->first.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        if (match) {
            value = it->second;
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    return value;
}

// Builds one "NAME=value;" piece. keyword("PWD", "p;w") gives "PWD={p;w};", so the semicolon stays
// inside the value.
QString keyword(const char* name, const QString& value)
{
    return QLatin1String(name) + QLatin1Char('=') + quoteOdbcValue(value) + QLatin1Char(';');
}

void refuse(const QString& text)
{
    throw vb::VbError(vb::errnum::InvalidProcedureCall, text);
}

// A database name goes into a file name of the mapping: it must not leave
// the mapped folder or end the value.
QString checkedDatabaseName(const QString& name)
{
    // The name is pasted unquoted into the mapping. Separators, braces, "=", slashes and control
    // characters are refused, so "a;b" and "x/y" throw while "Sales" passes. An empty name
    // contains none of them and passes.
    static const QString forbidden = QStringLiteral(";{}=/\\");
    for (const QChar c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            refuse(QStringLiteral("Invalid database name \"%1\".").arg(name));
    }
    // These two names hold no forbidden character, yet they would name the mapped folder itself or
    // its parent.
    if (name == QLatin1String("..") || name == QLatin1String("."))
        refuse(QStringLiteral("Invalid database name \"%1\".").arg(name));
    return name;
}

// Keywords an ODBC driver does not know or that the backend sets otherwise.
bool isOleDbOnly(const QString& key)
{
    static const char* const names[] = {"provider", "persist security info", "connect timeout",
                                        "connection timeout", "integrated security"};
    for (const char* name : names) {
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    // extraKeywords writes keys unquoted. A key that contains any of these characters, or an empty
    // key, is therefore dropped rather than passed to the driver.
    static const QString special = QStringLiteral("[]{}(),;?*=!@");
    for (const QChar c : key) {
        if (special.contains(c))
            return true;
    }
    return key.isEmpty();
}

QString extraKeywords(const Pairs& pairs)
{
    QString text;
    for (const auto& [key, value] : pairs) {
        if (!isOleDbOnly(key))
            text += key + QLatin1Char('=') + quoteOdbcValue(value) + QLatin1Char(';');
    }
    return text;
}

QString credentials(const QString& user, const QString& password)
{
    // Both keywords are always written, even when empty: no user and no password give
    // "UID=;PWD=;".
    return keyword("UID", user) + keyword("PWD", password);
}

OdbcTarget mappedServer(const QString& mapping, const QString& database, const QString& user,
                        const QString& password)
{
    // mid(5) drops the five characters of the "odbc:" prefix that the caller matched. For the
    // mapping "odbc: DSN=x;Database={db}" and database Sales, the text becomes
    // "DSN=x;Database=Sales;".
    QString text = mapping.mid(5).trimmed();
    // checkedDatabaseName runs even when the mapping has no {db} placeholder, so a bad database
    // name is refused either way.
    text.replace(QLatin1String("{db}"), checkedDatabaseName(database), Qt::CaseInsensitive);
    if (!text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    // Credentials are added only for a non-empty user, so a mapping that carries its own UID and
    // PWD is left alone when the request gives none.
    if (!user.isEmpty())
        text += credentials(user, password);
    return {text, QStringLiteral("ODBC"), database};
}

OdbcTarget sqlServer(Pairs pairs, const ConnectionRequest& request)
{
    // pairs is a copy, so removing the server keys here does not touch the caller's list, and
    // those keys never reach extraKeywords.
    const QString server = serverName(pairs);
    pairs.removeIf([](const auto& pair) { return isServerKey(pair.first); });
    const QString database = take(pairs, {"database", "initial catalog"});
    QString user = take(pairs, {"uid", "user id", "user"});
    QString password = take(pairs, {"pwd", "password"});
    if (!request.user.isEmpty())
        user = request.user;
    if (!request.password.isEmpty())
        password = request.password;

    // A server mapped with an "odbc:" prefix skips the driver, port, TDS and extra keywords below.
    // Only the mapping text and the credentials are used.
    const QString mapping = serverMapping(server);
    if (mapping.startsWith(QLatin1String("odbc:"), Qt::CaseInsensitive))
        return mappedServer(mapping, database, user, password);

    QString host = server;
    QString port;
    // The last comma splits "host,port": "db01, 1433" gives host "db01" and port "1433". A port
    // that does not parse as an unsigned short, such as "abc" or "70000", is refused.
    const int comma = server.lastIndexOf(QLatin1Char(','));
    if (comma >= 0) {
        host = server.left(comma).trimmed();
        port = server.mid(comma + 1).trimmed();
        bool numeric = false;
        port.toUShort(&numeric);
        if (!numeric)
            refuse(QStringLiteral("Invalid port \"%1\" in server name \"%2\".").arg(port, server));
    }
    QString driver = win::appSetting(QStringLiteral("ODBC"), QStringLiteral("SqlServerDriver"));
    if (driver.isEmpty())
        driver = QLatin1String(defaultSqlServerDriver);

    QString text = keyword("DRIVER", driver) + keyword("SERVER", host);
    if (!port.isEmpty())
        text += keyword("PORT", port);
    if (!database.isEmpty())
        text += keyword("DATABASE", database);
    text += credentials(user, password);
    // APP and WSID are taken out before extraKeywords runs, so they are written once under their
    // ODBC names and not again as extras.
    const QString application = take(pairs, {"app", "application name"});
    if (!application.isEmpty())
        text += keyword("APP", application);
    const QString workstation = take(pairs, {"wsid", "workstation id"});
    if (!workstation.isEmpty())
        text += keyword("WSID", workstation);
    text += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;") + extraKeywords(pairs);
    return {text, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), database};
}

OdbcTarget oracle(Pairs pairs, const ConnectionRequest& request)
{
    const QString driver = win::appSetting(QStringLiteral("ODBC"), QStringLiteral("OracleDriver"));
    // Oracle has no default driver. An empty setting fails before the string is read, as a
    // ProviderFailure with E_FAIL.
    if (driver.isEmpty()) {
        throwErrors({Error{vb::errnum::E_FAIL,
                           QStringLiteral("No Oracle ODBC driver is configured: name it under "
                                          "OracleDriver in section [ODBC] of avrelon.ini."),
                           QStringLiteral("OraOLEDB"), QString(), 0}});
    }
    const QString dataSource = take(pairs, {"data source", "dbq"});
    QString user = take(pairs, {"user id", "uid"});
    QString password = take(pairs, {"password", "pwd"});
    if (!request.user.isEmpty())
        user = request.user;
    if (!request.password.isEmpty())
        password = request.password;
    const QString text = keyword("DRIVER", driver) + keyword("DBQ", dataSource)
                         + credentials(user, password) + extraKeywords(pairs);
    return {text, QStringLiteral("OraOLEDB"), dataSource};
}

} // namespace

QString quoteOdbcValue(const QString& value)
{
    // Plain values go as they are: some drivers (PostgreSQL's) take braces as
    // part of the value. Anything that could end the value or add a keyword
    // is braced.
    static const QString special = QStringLiteral("[]{}(),;?*=!@");
    const bool plain = std::none_of(value.begin(), value.end(), [](QChar c) {
        return special.contains(c) || c.isSpace() || c.unicode() < 0x20;
    });
    if (plain)
        return value;
    QString text = value;
    // Only the closing brace is doubled, so "ab}c;" becomes "{ab}}c;}". An empty value contains no
    // character and goes as empty.
    text.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + text + QLatin1Char('}');
}

OdbcTarget odbcTarget(const ConnectionRequest& request)
{
    const Pairs pairs = ConnectionString::parse(request.connectionString).items();
    QString provider;
    // When several Provider pairs are given, the last one wins.
    for (const auto& [key, value] : pairs) {
        if (key.compare(QLatin1String("provider"), Qt::CaseInsensitive) == 0)
            provider = value;
    }
    // Matching is by case-insensitive prefix, so "SQLOLEDB.1" goes to SQL Server and
    // "OraOLEDB.Oracle.1" to Oracle. The Provider pair stays in the list and is dropped later by
    // isOleDbOnly.
    if (provider.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive))
        return sqlServer(pairs, request);
    if (provider.startsWith(QLatin1String("OraOLEDB"), Qt::CaseInsensitive))
        return oracle(pairs, request);
    throw vb::VbError(vb::errnum::ProviderNotFound,
                      provider.isEmpty()
                          ? QStringLiteral("The connection string names no provider.")
                          : QStringLiteral("Provider cannot be found: \"%1\".").arg(provider));
}

} // namespace ado::odbc
