/*
 * Creates a fresh SQLite database file in a folder and runs an embedded schema on it through the
 * data layer's connection. createDatabase first reads the schema resource, then finds the server
 * whose [Servidores] setting points at the folder. It replaces the database file and its side
 * files with one empty file, and opens a connection by server and database name. Finally it runs
 * the schema's statements, as split by schemaStatements, inside one transaction. Every failure
 * raises vb::VbError.
 */
#include "data/DatabaseBuilder.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"
#include "platform/win/AppSettings.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace data {

namespace {

const QString kSource = QStringLiteral("DatabaseBuilder");

[[noreturn]] void fail(const QString& description)
{
    throw vb::VbError(vb::errnum::E_FAIL, description, kSource);
}

QString normalFolder(const QString& folder)
{
    // The path is made absolute and then cleaned, so that "x/./y/" and "x/y" compare equal; a
    // relative folder is resolved against the current directory.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString readResource(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("The schema %1 is not part of this build").arg(name));
    return QString::fromUtf8(file.readAll());
}

// A database file that the backend will open: it does not create missing
// files, so an empty one (a valid empty SQLite database) is put in place.
void replaceWithEmptyFile(const QString& path)
{
    // The journal and WAL side files are removed too, so that none left from an earlier database
    // is applied to the new empty file.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString name = path + QLatin1String(suffix);
        if (QFileInfo::exists(name) && !QFile::remove(name))
            fail(QStringLiteral("Cannot replace %1").arg(name));
    }
    // Opening for writing creates a zero-length file, which SQLite accepts as an empty database;
    // QFile closes it when it goes out of scope.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
}

void runSchema(ado::Connection& connection, const QString& schema)
{
    // All statements share one transaction. When one of them throws, the exception leaves before
    // CommitTrans is reached.
    connection.BeginTrans();
    for (const QString& statement : schemaStatements(schema)) {
        try {
            connection.Execute(statement);
        } catch (const vb::VbError& e) {
            const QString head = statement.section(QLatin1Char('\n'), 0, 0);
            // The error is rethrown with its number and source unchanged, and with the first line
            // of the failing statement appended to the description.
            throw vb::VbError(e.number(), e.description() + QStringLiteral(" (in: ") + head + QLatin1Char(')'),
                              e.source());
        }
    }
    connection.CommitTrans();
}

} // namespace

QString sqliteServerFor(const QString& folder)
{
    const QString wanted = normalFolder(folder);
    const QString prefix = QStringLiteral("sqlite:");
    const QString section = QStringLiteral("Servidores");
    // Every key of the section is checked, and the first match wins. A value must start with
    // "sqlite:" in any letter case; the rest is trimmed, resolved through the program folder and
    // normalised before it is compared. For example, "DEMO=sqlite:." maps to the program folder
    // itself.
    for (const QString& server : win::appSettingKeys(section)) {
        const QString value = win::appSetting(section, server);
        if (value.startsWith(prefix, Qt::CaseInsensitive)
            && normalFolder(win::inProgramFolder(value.mid(prefix.size()).trimmed())) == wanted)
            return server;
    }
    return {};
}

QString connectionString(const QString& server, const QString& dbName)
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =%2;UId=;Pwd=;").arg(server, dbName);
}

void createDatabase(const QString& folder, const QString& dbName, const QString& schemaResource)
{
    const QString schema = readResource(schemaResource);
    const QString server = sqliteServerFor(folder);
    if (server.isEmpty())
        fail(QStringLiteral("No server of [Servidores] in %1/avrelon.ini names the folder %2")
                 .arg(win::programFolder(), folder));
    replaceWithEmptyFile(QDir(folder).filePath(dbName + QStringLiteral(".sqlite")));

    ado::Connection connection;
    connection.Open(connectionString(server, dbName));
    runSchema(connection, schema);
    connection.Close();
}

// A single scan that tracks whether it is inside a quote. Inside quotes, every character is copied
// until the closing one, so ";" and "--" there are kept. Given "a;-- x\nb;" the result is "a" and
// "b".
QStringList schemaStatements(const QString& schemaText)
{
    QStringList statements;
    QString current;
    QChar quote;                    // the quote character we are inside, if any
    const qsizetype n = schemaText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = schemaText[i];
        if (!quote.isNull()) {
            current += c;
            // A doubled quote such as 'it''s' closes and then immediately reopens the quote, so
            // the text stays whole.
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('-') && i + 1 < n && schemaText[i + 1] == QLatin1Char('-')) {
            // The scan stops on the newline; the outer ++i then skips it, and one newline is added
            // so that the words on either side stay apart.
            while (i < n && schemaText[i] != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
        } else if (c == QLatin1Char(';')) {
            statements += current.trimmed();
            current.clear();
        } else {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            else if (c == QLatin1Char('['))
                quote = QLatin1Char(']');
            current += c;
        }
    }
    statements += current.trimmed();
    // Blank pieces are removed, such as the empty text after a final ";" or a statement that was
    // only a comment.
    statements.removeAll(QString());
    return statements;
}

} // namespace data
