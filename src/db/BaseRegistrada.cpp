#include "db/BaseRegistrada.h"

#include "platform/vb/Cp1252.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

BaseRegistrada BaseRegistrada::desdeLinea(const QString& linea)
{
    const QStringList campos = linea.split(QLatin1Char(','));
    return {campos.value(0), campos.value(1), campos.value(2), campos.value(3), campos.value(4)};
}

bool BaseRegistrada::valorNoRegistrable(const QString& valor)
{
    return valor.contains(QLatin1Char(',')) || valor.contains(QLatin1Char('\r')) || valor.contains(QLatin1Char('\n'));
}

QString ArchivoDelPrograma(const QString& nombre)
{
    const QDir carpeta(win::programFolder());
    const QStringList presentes = carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& presente : presentes) {
        if (vb::SameText(presente, nombre))
            return carpeta.filePath(presente);
    }
    return carpeta.filePath(nombre);
}

namespace {

[[noreturn]] void errorDeArchivo(const QString& accion, const QString& ruta, const QString& causa)
{
    throw vb::VbError(vb::errnum::PathFileAccessError, accion + ruta + QStringLiteral(": ") + causa);
}

// The bytes of the file. Only a regular file is read: a FIFO or a device
// under the name must not block or feed the program.
QByteArray leeArchivoRegular(const QString& ruta, const QString& accion)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        errorDeArchivo(accion, ruta, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errorDeArchivo(accion, ruta, QStringLiteral("no es un archivo comun"));
    }
    QFile archivo;
    if (!archivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errorDeArchivo(accion, ruta, archivo.errorString());
    }
    const QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        errorDeArchivo(accion, ruta, archivo.errorString());
    return bytes;
}

} // namespace

QList<BaseRegistrada> LeeBasesRegistradas(const QString& ruta)
{
    static const QRegularExpression finDeLinea(QStringLiteral("\r\n|\r|\n"));
    QStringList lineas = vb::fromCp1252(leeArchivoRegular(ruta, QStringLiteral("No se puede leer "))).split(finDeLinea);
    if (!lineas.isEmpty() && lineas.constLast().isEmpty())
        lineas.removeLast();
    QList<BaseRegistrada> bases;
    for (const QString& linea : lineas)
        bases << BaseRegistrada::desdeLinea(linea);
    return bases;
}

// The old lines and the new one go into a new file beside the old, which
// takes its name only once every byte is written: a full disk leaves the old
// file as it was and no part of the new line anywhere.
void AgregaLineaBases(const QString& ruta, const QString& linea)
{
    const QString accion = QStringLiteral("No se puede escribir ");
    const bool existe = QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink();
    const QByteArray bytes = (existe ? leeArchivoRegular(ruta, accion) : QByteArray()) + vb::toCp1252(linea) + "\r\n";
    // Unbuffered: a write the disk refuses must fail here, not in a flush
    // whose failure the commit would not see.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || archivo.write(bytes) != bytes.size() || !archivo.commit())
        errorDeArchivo(accion, ruta, archivo.errorString());
}

} // namespace db
