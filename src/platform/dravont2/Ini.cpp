/*
 * Reads one value from one of the suite's INI files. The file is located with case-insensitive
 * name matching, decoded from Windows-1252, and scanned line by line for the section and then the
 * key. A missing or unopenable file, section or key gives the caller's default rather than an
 * error.
 */
#include "platform/dravont2/Ini.h"

#include "platform/vb/Cp1252.h"
#include "platform/vb/Strings.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace dravont2 {

namespace {

// Linux names are case-sensitive; the suite names its files in any case.
// The exact name wins, else the first entry that differs only in case.
QString resolveFile(const QString& path)
{
    // A relative name is resolved against the program folder, not the working directory.
    const QFileInfo info(QDir::isAbsolutePath(path) ? path : win::programFolder() + QLatin1Char('/') + path);
    if (info.isFile())
        return info.filePath();
    const QDir folder = info.dir();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    // Reached only when the exact name is missing. The first entry in listing order that matches
    // ignoring case wins; no match gives an empty path.
    for (const QString& entry : entries)
        if (vb::SameText(entry, info.fileName()))
            return folder.filePath(entry);
    return {};
}

QString trimmedLine(const QString& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    // Only space, tab and CR count as blanks, so CRLF files read like LF files.
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r'); };
    while (begin < end && blank(line.at(begin)))
        ++begin;
    while (end > begin && blank(line.at(end - 1)))
        --end;
    return line.mid(begin, end - begin);
}

// A value written between double quotes is read without them.
QString unquoted(const QString& value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

std::optional<QString> findValue(const QString& text, const QString& section, const QString& key)
{
    bool inSection = false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = trimmedLine(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
            // The name is the text between "[" and the last "]", so it may itself hold "]". With
            // no "]", the rest of the line is taken.
            const QString name = trimmedLine(line.mid(1, (close < 0 ? line.size() : close) - 1));
            if (inSection)
                return std::nullopt;    // the first section of that name is the one read
            inSection = vb::SameText(name, trimmedLine(section));
            continue;
        }
        // Split at the first "=", so a value may contain "=". Lines outside the section, or
        // without "=", are skipped, and the first matching key wins.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0)
            continue;
        if (vb::SameText(trimmedLine(line.left(equals)), trimmedLine(key)))
            return unquoted(trimmedLine(line.mid(equals + 1)));
    }
    return std::nullopt;
}

} // namespace

QString Ini::LeeValor(const QString& archivo, const QString& seccion, const QString& clave,
                      const QString& defecto) const
{
    const QString path = resolveFile(archivo);
    if (path.isEmpty())
        return defecto;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return defecto;
    // The whole file is decoded at once; when findValue finds nothing, defecto is returned.
    return findValue(vb::fromCp1252(file.readAll()), seccion, clave).value_or(defecto);
}

} // namespace dravont2
