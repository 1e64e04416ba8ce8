#include "numbering/NumberingText.h"
#include "numbering/ast.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "startup/GlobalModule.h"

#include <algorithm>

namespace numbering {

namespace {

QString sentenciaUsado(const QString& TC, const QString& identificador)
{
    return QStringLiteral("SELECT TC,IDCOMPROBANTE From V_MV_STOCK  with(nolock) WHERE TC = ") + db::Literal(TC)
        + QStringLiteral(" AND IDCOMPROBANTE = ") + db::Literal(identificador);
}

QString sentenciaUltimo(const QString& TC, const QString& Sucursal, const QString& Letra)
{
    return QStringLiteral("SELECT MAX(IDCOMPROBANTE) AS ULTIMO From V_MV_STOCK  with(nolock) WHERE TC = ")
        + db::Literal(TC) + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE, 1, 4)= ") + db::Literal(Sucursal)
        + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE, 13, 1)= ") + db::Literal(Letra);
}

// The number after the highest identifier's (characters 5 to 12); a branch
// and letter whose last number is stored have none left, which the error
// says in the clerk's words.
QString siguienteAlUltimo(const ado::Recordset& rs, const QString& TC, const QString& Sucursal, const QString& Letra)
{
    const QVariant ultimo = rs.Eof() ? QVariant() : rs.value(QStringLiteral("Ultimo"));
    if (ultimo.isNull())
        return QStringLiteral("00000001");
    return NumeroSiguiente(startup::gUtil().ValorMoneda(ultimo.toString().mid(4, 8)),
                           QStringLiteral("Los números del comprobante %1 de la sucursal %2, letra %3, están agotados")
                               .arg(vb::Trim(TC), Sucursal, Letra));
}

// Digits brought to their width with leading zeros: the book selection hands
// back "1" and "1" for a type without books. Anything else would make an
// identifier other than 13 characters, which the stock rows cannot hold.
QString alAncho(const QString& texto, int ancho, const QString& que)
{
    const QString cifras = vb::Trim(texto);
    const bool soloCifras = !cifras.isEmpty()
        && std::all_of(cifras.cbegin(), cifras.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (soloCifras && cifras.size() > ancho)
        throw vb::VbError(vb::errnum::Overflow);
    if (!soloCifras)
        throw vb::VbError(vb::errnum::InvalidProcedureCall,
                          QStringLiteral("%1 \"%2\" del comprobante no es un número de %3 cifras")
                              .arg(que, texto)
                              .arg(ancho));
    return cifras.rightJustified(ancho, QLatin1Char('0'));
}

} // namespace

QString AsignarNumeroComprobante(const QString& TC, QString& Sucursal, QString& Letra)
{
    QString numero;
    bool usado = false;
    ado::Recordset rs;
    vb::StepRunner runner(vb::OnError::Report, ReporteDe(QStringLiteral("AsignarNumeroComprobante")));
    // A book selection that failed or found every book used up leaves no
    // number; it has shown why, and the caller gets nothing to post under.
    ResultadoPropuesta propuesta = ResultadoPropuesta::NoObtenido;
    if (!runner.run({[&] {
            short modifica = 0;
            propuesta = Obtener_Nro_Comprobante(TC, Sucursal, numero, Letra, modifica, true, QString(),
                                                startup::gUNegocio);
        }})
        || propuesta == ResultadoPropuesta::NoObtenido || vb::Trim(numero).isEmpty())
        return QString();
    const bool completo = runner.run({
        [&] { Sucursal = alAncho(Sucursal, 4, QStringLiteral("La sucursal")); },
        [&] { numero = alAncho(numero, 8, QStringLiteral("El número")); },
        [&] {
            if (Letra.size() != 1 || !EsLetraValida(Letra))
                throw vb::VbError(vb::errnum::InvalidProcedureCall,
                                  QStringLiteral("La letra \"%1\" del comprobante no es una de %2")
                                      .arg(Letra, LetrasComprobante));
        },
        [&] { LeeOSale(sentenciaUsado(TC, Sucursal + numero + Letra), rs); },
        [&] { usado = !rs.Eof(); },
        [&] {
            if (usado)
                LeeOSale(sentenciaUltimo(TC, Sucursal, Letra), rs);
        },
        [&] {
            if (usado)
                numero = siguienteAlUltimo(rs, TC, Sucursal, Letra);
        },
    });
    startup::gDB().CierraRecordset(rs);
    return completo ? Sucursal + numero + Letra : QString();
}

} // namespace numbering
