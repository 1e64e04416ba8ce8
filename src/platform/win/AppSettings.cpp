#include "platform/win/AppSettings.h"

#include "platform/vb/Cp1252.h"
#include "platform/vb/Strings.h"
#include "platform/win/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>

namespace win {

namespace {

struct Section {
    QStringList keys;                 // as written, in file order
    QHash<QString, QString> values;   // by case-folded key
};

// A settings file holds a few dozen lines; one far larger is not one, and
// reading it whole would hold the start-up for as long as it takes.
constexpr qint64 kLargestFile = 1024 * 1024;

// The parsed file and what it was read from.
struct Settings {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    QHash<QString, Section> sections; // by case-folded section name
    QString problem;                  // why the file was not read
};

QMutex mutex;

// Blanks and tabs around a name or value are not part of it.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [&](qsizetype i) { return text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'); };
    while (begin < end && blank(begin))
        ++begin;
    while (end > begin && blank(end - 1))
        --end;
    return text.mid(begin, end - begin);
}

// The file is UTF-8 when it decodes as such, Windows-1252 otherwise.
QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? vb::fromCp1252(bytes) : text;
}

// Classic INI: "[section]", "key=value", ';' or '#' comments. The first
// occurrence of a key wins, as the classic reader does.
QHash<QString, Section> parse(const QString& text)
{
    QHash<QString, Section> sections;
    Section* section = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = trimBlanks(line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
            const QString name = trimBlanks(line.mid(1, line.indexOf(QLatin1Char(']')) - 1));
            section = &sections[vb::CaseKey(name)];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!section || eq <= 0)
            continue;
        const QString key = trimBlanks(line.left(eq));
        if (key.isEmpty() || section->values.contains(vb::CaseKey(key)))
            continue;
        section->keys.append(key);
        section->values.insert(vb::CaseKey(key), trimBlanks(line.mid(eq + 1)));
    }
    return sections;
}

// A settings file is text: control characters other than tabs and line
// ends (and the old end-of-file mark) are what random bytes or a binary
// file put there.
bool esTexto(const QByteArray& bytes)
{
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != 0x1a)
            return false;
    }
    return true;
}

QString noLeido(const QString& path, const QString& motivo)
{
    return QStringLiteral("El archivo de configuración %1 no se leyó: %2").arg(QDir::toNativeSeparators(path), motivo);
}

// Reads the file into `cache`, or says in its problem why it was not read.
void lee(Settings& cache, const QFileInfo& info)
{
    if (!info.exists()) {
        cache.problem = noLeido(cache.path, QStringLiteral("no existe."));
        return;
    }
    if (!info.isFile()) {
        cache.problem = noLeido(cache.path, QStringLiteral("no es un archivo (hay una carpeta u otra cosa con ese nombre)."));
        return;
    }
    if (cache.size > kLargestFile) {
        cache.problem = noLeido(cache.path, QStringLiteral("mide %1 bytes y un archivo de configuración no puede pasar "
                                                           "de %2 bytes (1 MB).")
                                                .arg(cache.size).arg(kLargestFile));
        return;
    }
    QFile file(cache.path);
    if (!file.open(QIODevice::ReadOnly)) {
        cache.problem = noLeido(cache.path, file.errorString() + QLatin1Char('.'));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        cache.problem = noLeido(cache.path, file.errorString() + QLatin1Char('.'));
    else if (!esTexto(bytes))
        cache.problem = noLeido(cache.path, QStringLiteral("no es un archivo de texto."));
    else
        cache.sections = parse(decode(bytes));
}

// The settings of the file now in force, read again when the program folder
// or the file's time stamp or size changed.
const Settings& settings()
{
    static Settings cache;
    const QString path = programFolder() + QStringLiteral("/avrelon.ini");
    const QFileInfo info(path);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.isFile() ? info.size() : -1;
    if (cache.path == path && cache.modified == modified && cache.size == size)
        return cache;
    cache = Settings{path, modified, size, {}, {}};
    lee(cache, info);
    return cache;
}

} // namespace

QString appSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    QMutexLocker lock(&mutex);
    const Settings& s = settings();
    const auto sec = s.sections.constFind(vb::CaseKey(section));
    if (sec == s.sections.cend())
        return defaultValue;
    return sec->values.value(vb::CaseKey(key), defaultValue);
}

QStringList appSettingKeys(const QString& section)
{
    QMutexLocker lock(&mutex);
    return settings().sections.value(vb::CaseKey(section)).keys;
}

QString appSettingsProblem()
{
    QMutexLocker lock(&mutex);
    return settings().problem;
}

} // namespace win
