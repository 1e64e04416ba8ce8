/*
 * Parses "key=value;" connection text into an ordered list of key/value pairs and reads values
 * back by key. A malformed text raises vb::VbError E_FAIL naming the reason but never echoing the
 * text. parse walks the text one part at a time: a part with no "=" must be blank, an unquoted
 * value runs to the next ";", and a quoted value goes to readQuoted. Lookups ignore case and stop
 * at the first match, so a repeated key keeps its first value. choosesOracle and
 * quoteConnectionValue follow the same rules.
 */
#include "platform/ado/ConnectionString.h"

#include "platform/vb/VbError.h"

namespace ado {

namespace {

// The text may hold a password: name the fault, never echo the string.
[[noreturn]] void malformed(const QString& why)
{
    throw vb::VbError(vb::errnum::E_FAIL,
                      QStringLiteral("Invalid connection string: %1.").arg(why),
                      QStringLiteral("ADODB.Connection"));
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Reads a quoted value starting at `i` (on the quote); leaves `i` after the
// closing quote and any blanks before the ";".
QString readQuoted(const QString& text, qsizetype& i)
{
    const QChar quote = text[i++];
    QString value;
    for (;;) {
        if (i >= text.size())
            malformed(QStringLiteral("a quoted value is not closed"));
        if (text[i] == quote) {
            // A quote doubled inside the value stands for one quote, so "a""b" reads a"b; the
            // other quote character is kept as written.
            if (i + 1 < text.size() && text[i + 1] == quote) {
                value += quote;
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        value += text[i++];
    }
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // After the closing quote only blanks may come before ";" or the end, so "'x' y" is refused
    // rather than read as x.
    if (i < text.size() && text[i] != u';')
        malformed(QStringLiteral("text follows a quoted value"));
    return value;
}

} // namespace

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        // A part whose ";" comes before any "=", or with no "=" left at all, is accepted only when
        // blank, so "a=1;;b=2" and a trailing ";" pass while "a=1;junk;" raises.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            const QString piece = text.mid(i, semi < 0 ? -1 : semi - i).trimmed();
            if (!piece.isEmpty())
                malformed(QStringLiteral("a part has no \"=\""));
            i = semi < 0 ? text.size() : semi + 1;
            continue;
        }
        // trimmed() drops whitespace on both sides of the key, so "Database =X" yields the key
        // "Database".
        const QString key = text.mid(i, eq - i).trimmed();
        if (key.isEmpty())
            malformed(QStringLiteral("a value has no keyword"));
        i = eq + 1;
        while (i < text.size() && isBlank(text[i]))
            ++i;
        QString value;
        // Blanks after "=" are skipped before the quote test, so "Pwd= 'a;b'" reads a;b with its
        // ";" kept.
        if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
            value = readQuoted(text, i);
        } else {
            const qsizetype end = text.indexOf(u';', i);
            value = text.mid(i, end < 0 ? -1 : end - i);
            // Leading blanks were skipped above and trailing ones go here, while inner blanks
            // stay: "Server= my host ;" gives "my host".
            while (!value.isEmpty() && isBlank(value.back()))
                value.chop(1);
            // i is left on the ";" (or at the end) so the shared step below moves past it.
            i = end < 0 ? text.size() : end;
        }
        if (i < text.size())
            ++i; // the ";"
        // Duplicate keys are all kept in order, and value() returns the first.
        out.m_items.append({key, value});
    }
    return out;
}

bool ConnectionString::contains(const QString& key) const
{
    for (const auto& item : m_items) {
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ConnectionString::value(const QString& key) const
{
    for (const auto& item : m_items) {
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return item.second;
    }
    return {};
}

// The first key present wins even when its value is empty; later keys are then not tried.
QString ConnectionString::value(std::initializer_list<const char*> keys) const
{
    for (const char* key : keys) {
        if (contains(QLatin1String(key)))
            return value(QLatin1String(key));
    }
    return {};
}

bool isOracleProvider(const QString& name)
{
    return name.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive);
}

bool choosesOracle(const QString& connectionString)
{
    try {
        const ConnectionString cs = ConnectionString::parse(connectionString);
        // A Provider key, even an empty one, decides; Driver is only read when there is no
        // Provider.
        if (cs.contains(QStringLiteral("Provider")))
            return isOracleProvider(cs.value(QStringLiteral("Provider")));
        return isOracleProvider(cs.value(QStringLiteral("Driver")));
    } catch (const vb::VbError&) {
        return false;
    }
}

QString quoteConnectionValue(const QString& value)
{
    // Only double quotes are doubled because the value is wrapped in double quotes; a single quote
    // inside is literal there. Example: a;b becomes "a;b".
    const bool needs = value.contains(u';') || value.contains(u'"') || value.contains(u'\'')
        || (!value.isEmpty() && (isBlank(value.front()) || isBlank(value.back())));
    if (!needs)
        return value;
    QString doubled = value;
    doubled.replace(u'"', QLatin1String("\"\""));
    return u'"' + doubled + u'"';
}

} // namespace ado
