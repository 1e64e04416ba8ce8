#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace ado {

// "KEY=VALUE;" pairs of a connection string. Keys are compared without regard
// to case and to blanks around "=" ("Database =X" names Database); a value may
// be quoted with "..." or '...' (the quote doubled inside). A malformed text
// raises vb::VbError (E_FAIL) naming what is wrong.
class ConnectionString {
public:
    static ConnectionString parse(const QString& text);

    bool contains(const QString& key) const;
    // The value of the first key found among `keys`, empty when none is present.
    QString value(std::initializer_list<const char*> keys) const;
    QString value(const QString& key) const;
    const QList<QPair<QString, QString>>& items() const { return m_items; }

private:
    QList<QPair<QString, QString>> m_items;
};

// Whether a provider (or ODBC driver) name is an Oracle one.
bool isOracleProvider(const QString& name);

// Whether a connection string chooses Oracle: its Provider names Oracle, or,
// with no Provider (an ODBC string), its Driver does. The other values (a server, a user, a
// password such as "oracle2024") never count. A malformed text chooses
// nothing.
bool choosesOracle(const QString& connectionString);

// Quotes a value only when it needs it (a ";", a quote, or a blank at either
// end), so a plain value is written as it stands.
QString quoteConnectionValue(const QString& value);

} // namespace ado
