#include "numbering/ast.h"

#include "numbering/NumberingText.h"
#include "numbering/TipoEnLista.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

#include <QRegularExpression>

namespace numbering {

namespace {

// Types whose receipt-book proposal stands once no accounting entry has it.
const std::initializer_list<QStringView> kPropuestaFinal{u"OPG", u"PG", u"FC",   u"NC", u"ND",  u"NP",
                                                          u"GF",  u"PR", u"RM",   u"TK", u"TKFC", u"FP",
                                                          u"IR",  u"VS", u"SI",   u"AJP", u"AJN", u"TRP"};
const std::initializer_list<QStringView> kTiposStock{u"AJP", u"AJN", u"VS", u"IR"};

struct Propuesta {
    const QString& TC;
    QString& Sucursal;
    QString& Numero;
    QString& Letra;

    QString identificador() const { return Sucursal + Numero + Letra; }
};

bool hayFila(const QString& sql)
{
    ado::Recordset rs;
    LeeOSale(sql, rs);
    const bool existe = !rs.Eof();
    startup::gDB().CierraRecordset(rs);
    return existe;
}

// ULTIMO of the statement's row; Null without a row.
QVariant ultimo(const QString& sql)
{
    ado::Recordset rs;
    LeeOSale(sql, rs);
    const QVariant valor = rs.Eof() ? QVariant() : rs.value(QStringLiteral("ULTIMO"));
    startup::gDB().CierraRecordset(rs);
    return valor;
}

// The identifiers of one branch. A four-digit branch is a range of the
// identifier, which the (TC, IDCOMPROBANTE) indexes serve; a piece of the
// identifier is not.
QString condicionSucursal(const QString& Sucursal)
{
    static const QRegularExpression cuatroDigitos(QStringLiteral("^[0-9]{4}$"));
    if (cuatroDigitos.match(Sucursal).hasMatch() && Sucursal != QLatin1String("9999")) {
        const QString siguiente = QStringLiteral("%1").arg(Sucursal.toInt() + 1, 4, 10, QLatin1Char('0'));
        return QStringLiteral("IDCOMPROBANTE >= ") + db::Literal(Sucursal) + QStringLiteral(" AND IDCOMPROBANTE < ")
            + db::Literal(siguiente);
    }
    return QStringLiteral("SUBSTRING(IDCOMPROBANTE,1,4)= ") + db::Literal(Sucursal);
}

QString sentenciaGuardado(const QString& tabla, const Propuesta& p)
{
    return QStringLiteral("SELECT * From ") + tabla + QStringLiteral("  with(nolock)  WHERE TC = ") + db::Literal(p.TC)
        + QStringLiteral(" AND IDCOMPROBANTE = ") + db::Literal(p.identificador());
}

QString sentenciaMaximo(const QString& tabla, const Propuesta& p)
{
    return QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") + tabla + QStringLiteral(" WHERE TC = ")
        + db::Literal(p.TC) + QStringLiteral(" AND ") + condicionSucursal(p.Sucursal)
        + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,13,1) = ") + db::Literal(p.Letra);
}

// Moves the number past the highest stored identifier (its characters 5-12).
void pasaMasAlto(const QVariant& identificador, QString& Numero)
{
    if (identificador.isNull())
        return;
    dravont2::Util& util = startup::gUtil();
    const vb::Currency alto = util.ValorMoneda(identificador.toString().mid(4, 8));
    if (util.ValorMoneda(Numero) <= alto)
        Numero = NumeroSiguiente(alto);
}

// The number after the highest stored one; "00000001" when there is none.
QString siguienteA(const QVariant& maximo)
{
    if (maximo.isNull())
        return QStringLiteral("00000001");
    return NumeroSiguiente(startup::gUtil().ValorMoneda(maximo));
}

// Trips and stock movements: a stored proposal moves past the highest stored identifier.
bool verificaGuardados(vb::StepRunner& runner, const QString& tabla, Propuesta& p)
{
    bool guardado = false;
    QVariant alto;
    return runner.run({
        [&] { guardado = hayFila(sentenciaGuardado(tabla, p)); },
        [&] {
            if (guardado)
                alto = ultimo(sentenciaMaximo(tabla, p));
        },
        [&] { pasaMasAlto(alto, p.Numero); },
    });
}

// A voucher already posted takes the number after its type's highest entry.
bool siguienteDeAsientos(vb::StepRunner& runner, Propuesta& p)
{
    QVariant maximo;
    QVariant alto;
    return runner.run({
        [&] {
            maximo = ultimo(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From @Admin_MV_ASIENTOS with(nolock) WHERE TC = ")
                            + db::Literal(p.TC) + QStringLiteral(" AND SUCURSAL= ") + db::Literal(p.Sucursal)
                            + QStringLiteral(" AND LETRA = ") + db::Literal(p.Letra));
        },
        [&] { p.Numero = siguienteA(maximo); },
        [&] {
            if (TipoEnLista(vb::Trim(p.TC), {u"CBFP"}) && !maximo.isNull())
                alto = ultimo(sentenciaMaximo(QStringLiteral("V_MV_CPTE"), p));
        },
        [&] { pasaMasAlto(alto, p.Numero); },
    });
}

// A stored purchase order takes the number after the highest below the limit.
bool verificaOrdenCompra(vb::StepRunner& runner, Propuesta& p)
{
    bool guardado = false;
    return runner.run({
        [&] { guardado = hayFila(sentenciaGuardado(QStringLiteral("C_MV_CPTE"), p)); },
        [&] {
            if (!guardado)
                return;
            const QVariant maximo = ultimo(
                QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = ") + db::Literal(p.TC)
                + QStringLiteral(" AND SUCURSAL = ") + db::Literal(p.Sucursal) + QStringLiteral(" AND NUMERO < ")
                + db::Literal(LimiteNumeracion) + QStringLiteral(" AND LETRA = ") + db::Literal(p.Letra) + QStringLiteral(" "));
            p.Numero = siguienteA(maximo);
        },
    });
}

// A control row left for the proposed number is removed; the proposal stands.
// A removal that fails is an error of the routine: left there, the number
// is not proposed.
bool borraControl(vb::StepRunner& runner, Propuesta& p)
{
    // Ignore on the failed removal leaves the row: the number is not proposed either.
    bool quitado = false;
    const bool borrado = runner.run({[&] {
        QString sql = QStringLiteral("DELETE V_MV_CTROL_CPTE WHERE TC = ") + db::Literal(p.TC)
            + QStringLiteral(" AND SUCURSAL = ") + db::Literal(p.Sucursal) + QStringLiteral(" AND NUMERO = ")
            + db::Literal(p.Numero) + QStringLiteral(" AND LETRA = ") + db::Literal(p.Letra);
        long afectados = 0;
        db::DB_Dll& db = startup::gDB();
        db.EjecutaConsultaSQL(sql, afectados, nullptr);
        const ado::Errors& errores = db.gCnn().errors();
        if (errores.Count() > 0)
            throw vb::VbError(errores.Item(0).Number, errores.Item(0).Description, errores.Item(0).Source);
        quitado = true;
    }});
    if (!borrado || !quitado)
        p.Numero.clear();
    return borrado && quitado;
}

// Moves the proposal past the numbers already stored for the type. False
// when the check was left on an error (shown): the proposal is unchecked.
bool verificaUsados(vb::StepRunner& runner, const QString& TC, QString& Sucursal, QString& Numero, QString& Letra)
{
    Propuesta p{TC, Sucursal, Numero, Letra};
    if (TipoEnLista(vb::Trim(TC), {u"VJ"}))
        return verificaGuardados(runner, QStringLiteral("MV_VIAJES"), p);
    if (TipoEnLista(vb::Trim(TC), kTiposStock))
        return verificaGuardados(runner, QStringLiteral("V_MV_STOCK"), p);
    bool asentado = false;
    if (!runner.run({[&] {
            QString asiento;
            const std::optional<bool> existe = ExisteAsientoComprobante(TC, Sucursal, Numero, Letra, asiento,
                                                                        QString(), true);
            if (!existe)
                throw LecturaFallida();
            asentado = *existe;
        }}))
        return false;
    if (asentado)
        return siguienteDeAsientos(runner, p);
    if (TipoEnLista(vb::Trim(TC), kPropuestaFinal))
        return true;
    if (TipoEnLista(vb::Trim(TC), {u"OC"}))
        return verificaOrdenCompra(runner, p);
    return borraControl(runner, p);
}

} // namespace

ResultadoPropuesta Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                           short& ModificaNumeracion, bool VerificaUsados,
                                           const QString& /*Reservado*/, const QString& UNegocio,
                                           const QString& TablaGuardados)
{
    if (TC.isEmpty())
        return ResultadoPropuesta::NoObtenido;
    vb::StepRunner runner(vb::OnError::Report, ReporteDe(QStringLiteral("Obtener_Nro_Comprobante")));
    ResultadoPropuesta resultado = ResultadoPropuesta::NoObtenido;
    const Guardados guardados{TablaGuardados, TC};
    const bool propuesto = runner.run({[&] {
        QString hasta = LimiteNumeracion;
        const std::optional<ResultadoPropuesta> elegido =
            EligeTalonario(AliasNumeracion(TC), Sucursal, Numero, Letra, ModificaNumeracion, QString(), UNegocio,
                           hasta, TablaGuardados.isEmpty() ? nullptr : &guardados);
        // A selection left on an error proposes nothing: no stored number is
        // checked against it, no control row removed for it.
        if (!elegido)
            throw LecturaFallida();
        resultado = *elegido;
    }});
    if (!propuesto)
        return ResultadoPropuesta::NoObtenido;
    if (VerificaUsados && !verificaUsados(runner, TC, Sucursal, Numero, Letra))
        return ResultadoPropuesta::NoObtenido;
    // A check of the stored numbers can leave the proposal without its number.
    if (resultado == ResultadoPropuesta::Propuesto && vb::Trim(Numero).isEmpty())
        return ResultadoPropuesta::NoObtenido;
    return resultado;
}

} // namespace numbering
