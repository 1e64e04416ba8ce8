#include "numbering/Stock.h"

#include "numbering/NumberingText.h"
#include "numbering/ast.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "startup/GlobalModule.h"

namespace numbering {

namespace {

constexpr double kMayorNumero = 99999999;

QString sentenciaUsado(const QString& TC, const QString& identificador)
{
    return QStringLiteral("SELECT TC,IDCOMPROBANTE From V_MV_STOCK  with(nolock) WHERE TC = '") + Texto(TC)
        + QStringLiteral("' AND IDCOMPROBANTE = '") + Texto(identificador) + QLatin1Char('\'');
}

QString sentenciaUltimo(const QString& TC, const QString& Sucursal, const QString& Letra)
{
    return QStringLiteral("SELECT MAX(IDCOMPROBANTE) AS ULTIMO From V_MV_STOCK  with(nolock) WHERE TC = '")
        + Texto(TC) + QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE, 1, 4)= '") + Texto(Sucursal)
        + QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE, 13, 1)= '") + Texto(Letra) + QLatin1Char('\'');
}

// The number after the highest identifier's (characters 5 to 12). A ninth
// digit would make an identifier the stock rows cannot hold: that is an
// overflow, not a number.
QString siguienteAlUltimo(const ado::Recordset& rs)
{
    const QVariant ultimo = rs.Eof() ? QVariant() : rs.value(QStringLiteral("Ultimo"));
    if (ultimo.isNull())
        return FormatoNumero(1.0);
    const double numero = vb::Val(ultimo.toString().mid(4, 8)) + 1;
    if (numero > kMayorNumero)
        throw vb::VbError(vb::errnum::Overflow, QStringLiteral("Overflow"));
    return FormatoNumero(numero);
}

} // namespace

QString AsignarNumeroComprobante(const QString& TC, QString& Sucursal, QString& Letra)
{
    db::DB_Dll& db = startup::gDB();
    QString numero;
    bool usado = false;
    ado::Recordset rs;
    vb::StepRunner runner(vb::OnError::Report, ReporteDe(QStringLiteral("AsignarNumeroComprobante")));
    const bool completo = runner.run({
        [&] {
            short modifica = 0;
            Obtener_Nro_Comprobante(TC, Sucursal, numero, Letra, modifica, true, QString(), startup::gUNegocio);
        },
        [&] { AbreLectura(sentenciaUsado(TC, Sucursal + numero + Letra), rs); },
        [&] { usado = !rs.Eof(); },
        [&] {
            if (usado)
                AbreLectura(sentenciaUltimo(TC, Sucursal, Letra), rs);
        },
        [&] {
            if (usado)
                numero = siguienteAlUltimo(rs);
        },
    });
    db.CierraRecordset(rs);
    return completo ? Sucursal + numero + Letra : QString();
}

} // namespace numbering
