/*
 * Writes a desktop entry that starts the running program into the user's desktop folder. Each path
 * is escaped twice: first as one quoted Exec argument, then as a desktop-entry value. The second
 * escaping keeps backslashes and line breaks from ending the value early. QSaveFile replaces an
 * earlier entry only once the new text is fully written, and the file is then marked readable and
 * runnable.
 */
#include "db/AccesoDirecto.h"

#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QSaveFile>

namespace db {

namespace {

// A path as one argument of a desktop entry's Exec key.
QString argumentoExec(const QString& ruta)
{
    QString escapado;
    for (const QChar c : ruta) {
        // Inside a double-quoted Exec argument these four characters need a backslash in front of
        // them.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escapado += QLatin1Char('\\');
        escapado += c;
    }
    // In Exec a "%" starts a field code, so a literal one is doubled: "a%b" becomes "a%%b".
    escapado.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + escapado + QLatin1Char('"');
}

// Line breaks would end the value early.
QString valorEntrada(QString valor)
{
    // Backslashes are doubled first; otherwise the backslashes added for "\n" and "\r" would be
    // doubled as well.
    return valor.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}

} // namespace

QString CarpetaEscritorio()
{
    // A set variable wins even when the folder is missing, because CreaAccesoDirecto creates it
    // with mkpath.
    const QString xdg = qEnvironmentVariable("XDG_DESKTOP_DIR");
    if (!xdg.isEmpty())
        return xdg;
    return QDir(QDir::homePath()).filePath(QStringLiteral("Desktop"));
}

QString CreaAccesoDirecto()
{
    const QString carpeta = CarpetaEscritorio();
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("Cadrelo.desktop"));
    const QString programa = QDir(win::programFolder()).filePath(win::executableName());
    const QString texto = QStringLiteral("[Desktop Entry]\nType=Application\nName=Cadrelo\nExec=")
        + valorEntrada(argumentoExec(programa)) + QStringLiteral("\nIcon=") + valorEntrada(programa)
        + QStringLiteral("\nPath=") + valorEntrada(win::programFolder()) + QStringLiteral("\nTerminal=false\n");
    QSaveFile archivo(ruta);
    // The chain stops at the first failure. Unbuffered makes a refused write fail in write()
    // itself instead of in a later flush.
    const bool escrito = QDir().mkpath(carpeta) && archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        && archivo.write(texto.toUtf8()) >= 0 && archivo.commit();
    if (!escrito)
        throw vb::VbError(vb::errnum::PathFileAccessError, QStringLiteral("No se puede crear el acceso directo ") + ruta
                                               + QStringLiteral(": ") + archivo.errorString());
    // Only the owner may write; owner, group and others may read, and all may run the entry.
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return ruta;
}

} // namespace db
