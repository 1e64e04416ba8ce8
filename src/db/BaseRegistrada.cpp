#include "db/BaseRegistrada.h"

#include "platform/vb/Cp1252.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace db {

namespace {
constexpr long kErrorDeArchivo = 75; // path/file access error
}

BaseRegistrada BaseRegistrada::desdeLinea(const QString& linea)
{
    const QStringList campos = linea.split(QLatin1Char(','));
    return {campos.value(0), campos.value(1), campos.value(2), campos.value(3), campos.value(4)};
}

QString ArchivoDelPrograma(const QString& nombre)
{
    const QDir carpeta(win::programFolder());
    const QStringList presentes = carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& presente : presentes) {
        if (presente.compare(nombre, Qt::CaseInsensitive) == 0)
            return carpeta.filePath(presente);
    }
    return carpeta.filePath(nombre);
}

QList<BaseRegistrada> LeeBasesRegistradas(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw vb::VbError(kErrorDeArchivo, QStringLiteral("No se puede leer ") + ruta + QStringLiteral(": ")
                                               + archivo.errorString());
    static const QRegularExpression finDeLinea(QStringLiteral("\r\n|\r|\n"));
    QStringList lineas = vb::fromCp1252(archivo.readAll()).split(finDeLinea);
    if (!lineas.isEmpty() && lineas.constLast().isEmpty())
        lineas.removeLast();
    QList<BaseRegistrada> bases;
    for (const QString& linea : lineas)
        bases << BaseRegistrada::desdeLinea(linea);
    return bases;
}

void AgregaLineaBases(const QString& ruta, const QString& linea)
{
    QFile archivo(ruta);
    const QByteArray bytes = vb::toCp1252(linea) + "\r\n";
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append) || archivo.write(bytes) != bytes.size())
        throw vb::VbError(kErrorDeArchivo, QStringLiteral("No se puede escribir ") + ruta + QStringLiteral(": ")
                                               + archivo.errorString());
}

} // namespace db
