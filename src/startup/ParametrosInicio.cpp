/*
 * Reads and builds the text of ";"-separated "@name=value" pairs that the suite's programs pass
 * one another. LeeParametro scans the pieces for the first name that matches.
 * ArmaParametrosLanzamiento first checks every value and then the launch marker, throwing VbError
 * 5 through lineaRechazada on either fault, and only after both checks pass does it join the line.
 * MarcaLanzamiento reads the marker from the [Inicio] section of the settings.
 */
#include "startup/ParametrosInicio.h"

#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "platform/win/AppSettings.h"

#include <QRegularExpression>

namespace startup {

namespace {

vb::VbError lineaRechazada(const QString& motivo)
{
    // Every rejection shares this error number and source; only the message tells the causes
    // apart.
    return vb::VbError(vb::errnum::InvalidProcedureCall, QStringLiteral("No se puede lanzar el programa: ") + motivo,
                       QStringLiteral("ArmaParametrosLanzamiento"));
}

// The receivers read the line as it is: a ";" in a value would end it, and
// an "@name=" inside it would set another parameter.
bool cambiaLaLinea(const QString& valor)
{
    // Matches "@", then any run of characters other than "=", then "=": "a@b=c" is refused, while
    // a lone "@" or a plain "x=y" is not.
    static const QRegularExpression parametro(QStringLiteral("@[^=]*="));
    return valor.contains(QLatin1Char(';')) || valor.contains(parametro);
}

// Only the parameter is named: the value may be the password.
void verificaValores(const DatosLanzamiento& d)
{
    // Names as they appear in the built line; the loop stops at the first offending value, so only
    // one is reported.
    const std::pair<const char*, const QString*> valores[] = {
        {"@server", &d.servidor},           {"@dbname", &d.baseDatos},
        {"@usuario", &d.usuario},           {"@Password", &d.password},
        {"@ParametroAdicional", &d.parametroAdicional},
        {"@UsuarioLogeado", &d.usuarioLogeado}, {"@Caja", &d.caja},
    };
    for (const auto& [nombre, valor] : valores) {
        if (cambiaLaLinea(*valor))
            throw lineaRechazada(QStringLiteral("el valor de %1 contiene \";\" o \"@...=\", que cambiarían "
                                                "los parámetros que recibe.").arg(QString::fromLatin1(nombre)));
    }
}

QString marcaValida()
{
    const QString marca = MarcaLanzamiento();
    // "ABCD@" passes; "ABC@" (four characters) and "ABCDE" (no "@") both throw.
    if (marca.size() != 5 || !marca.endsWith(QLatin1Char('@')))
        throw lineaRechazada(QStringLiteral("falta la marca de lanzamiento (MarcaLanzamiento, sección [Inicio] de "
                                            "avrelon.ini) o no tiene cinco caracteres terminados en \"@\"."));
    return marca;
}

} // namespace

QString LeeParametro(const QString& texto, const QString& nombre, const QString& defecto)
{
    // Values never hold ";", so each piece between two ";" is one pair at
    // most; the first pair of that name counts.
    const QStringList piezas = texto.split(QLatin1Char(';'));
    for (const QString& pieza : piezas) {
        // A piece without "=", such as the blank before the first ";" of a built line, is skipped.
        const qsizetype igual = pieza.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        // The name is trimmed and compared without regard to case; the value starts after the
        // first "=" only, so "@x=a=b" read as "@x" yields "a=b".
        if (vb::SameText(vb::Trim(pieza.left(igual)), nombre))
            return vb::Trim(pieza.mid(igual + 1));
    }
    return defecto;
}

QString ArmaParametrosLanzamiento(const DatosLanzamiento& datos)
{
    // The values are checked before the marker is read, so a bad value is reported even when the
    // marker is also missing.
    verificaValores(datos);
    const QString marca = marcaValida();
    // " ; @UsuarioLogeado = " puts blanks around "=", which LeeParametro trims on reading.
    return QStringLiteral(" ; @server=") + datos.servidor
        + QStringLiteral("; @dbname=") + datos.baseDatos
        + QStringLiteral("; @usuario=") + datos.usuario
        + QStringLiteral("; @Password=") + datos.password
        + QStringLiteral("; @ParametroAdicional=") + datos.parametroAdicional
        + QStringLiteral("; ") + marca
        + QStringLiteral(" ; @UsuarioLogeado = ") + datos.usuarioLogeado
        + QStringLiteral("; @Caja=") + datos.caja
        + QStringLiteral(";");
}

QString LimpiaValorCarga(const QString& texto)
{
    QString limpio = texto;
    // "A;B|C@D" becomes "ABCD".
    return limpio.remove(QLatin1Char(';')).remove(QLatin1Char('|')).remove(QLatin1Char('@'));
}

QString MarcaLanzamiento()
{
    return win::appSetting(QStringLiteral("Inicio"), QStringLiteral("MarcaLanzamiento"));
}

} // namespace startup
