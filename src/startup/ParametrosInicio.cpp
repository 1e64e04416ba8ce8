#include "startup/ParametrosInicio.h"

#include "platform/vb/Strings.h"
#include "platform/win/AppSettings.h"

namespace startup {

QString LeeParametro(const QString& texto, const QString& nombre, const QString& defecto)
{
    // Values never hold ";", so each piece between two ";" is one pair at
    // most; the first pair of that name counts.
    const QStringList piezas = texto.split(QLatin1Char(';'));
    for (const QString& pieza : piezas) {
        const qsizetype igual = pieza.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        if (vb::Trim(pieza.left(igual)).compare(nombre, Qt::CaseInsensitive) == 0)
            return vb::Trim(pieza.mid(igual + 1));
    }
    return defecto;
}

QString ArmaParametrosLanzamiento(const DatosLanzamiento& datos)
{
    return QStringLiteral(" ; @server=") + datos.servidor
        + QStringLiteral("; @dbname=") + datos.baseDatos
        + QStringLiteral("; @usuario=") + datos.usuario
        + QStringLiteral("; @Password=") + datos.password
        + QStringLiteral("; @ParametroAdicional=") + datos.parametroAdicional
        + QStringLiteral("; ") + MarcaLanzamiento()
        + QStringLiteral(" ; @UsuarioLogeado = ") + datos.usuarioLogeado
        + QStringLiteral("; @Caja=") + datos.caja
        + QStringLiteral(";");
}

QString MarcaLanzamiento()
{
    return win::appSetting(QStringLiteral("Inicio"), QStringLiteral("MarcaLanzamiento"));
}

} // namespace startup
