/*
 * Builds one registered-connection line and appends it to BASES.TXT. The line holds name,
 * database, user, an empty password field and server, with '#' marking Oracle and an optional
 * alias and port suffix. Every value is checked before anything is written. The file path is
 * resolved from the program folder on first use when it is blank.
 */
#include "db/LBM_Common.h"

#include "db/BaseRegistrada.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace db {

const QString kMensajeComa = QStringLiteral(
    "No se puede registrar la conexion: el servidor, la base de datos y el usuario no pueden contener comas.");

QString gRutaBases;
QString gPuertoServidor;

void GrabaBaseRegistrada(const QString& Nombre, const QString& Base, const QString& Usuario,
                         const QString& /*Password*/, const QString& Servidor, const QString& Alias, bool Oracle)
{
    QString sufijo;
    // With Alias "ORCL" and port "1521" the suffix is "/ORCL:1521". An alias with an empty port
    // still gets its colon: "/ORCL:".
    if (!Alias.isEmpty())
        sufijo = QLatin1Char('/') + Alias + QLatin1Char(':') + gPuertoServidor;
    else if (!gPuertoServidor.isEmpty())
        sufijo = QLatin1Char(':') + gPuertoServidor;
    // The '#' goes into the value that is checked and written, so it becomes part of the server
    // field itself.
    const QString servidor = Oracle ? QLatin1Char('#') + Servidor : Servidor;
    // The file has no quoting: a comma would split the line into other fields.
    for (const QString& valor : {Nombre, Base, Usuario, servidor, Alias}) {
        if (BaseRegistrada::valorNoRegistrable(valor))
            throw vb::VbError(vb::errnum::InvalidProcedureCall, kMensajeComa);
    }
    if (vb::Trim(gRutaBases).isEmpty())
        gRutaBases = ArchivoDelPrograma(QStringLiteral("BASES.TXT"));
    const QChar coma = QLatin1Char(',');
    // With Nombre " A ", Base "B", Usuario "U", Servidor "S", Oracle and no alias or port, the
    // line reads "A,B,U,,#S".
    AgregaLineaBases(gRutaBases, vb::Trim(Nombre) + coma + vb::Trim(Base) + coma + vb::Trim(Usuario) + coma + coma
                                     + vb::Trim(servidor) + sufijo);
}

} // namespace db
