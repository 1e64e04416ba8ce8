/*
 * Checks a voucher number against the receipt books of its type. ValidaTalonario validates the
 * letter and accepts any number for a type marked external. Otherwise buscaTalonario walks the
 * books of the branch and letter and records in gTalonario the last book whose range holds the
 * number; the book then in use for the type and branch (0 when none was ever set) is read back and
 * checked for expiry and range. Failures build Mensaje and success clears it. A type whose EXTERNO
 * cannot be read throws LecturaFallida.
 */
#include "numbering/ast.h"

#include "numbering/NumberingText.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

namespace numbering {

namespace {

// Message lines are separated by carriage returns.
const QString kCr = QStringLiteral("\r");

// A renumerable book with both bounds 0 takes any number.
bool aceptaCualquierNumero(const ado::Recordset& rs, const QString& letra)
{
    // NumeroDe yields an optional, so a missing bound never equals 0.0 and the book does not take
    // any number.
    return Verdadero(rs.value(QStringLiteral("Modificanumeracion")))
        && NumeroDe(rs.value(ColumnaLetra(letra, QStringLiteral("%1_NRO_DESDE")))) == 0.0
        && NumeroDe(rs.value(ColumnaLetra(letra, QStringLiteral("%1_NRO_HASTA")))) == 0.0;
}

bool externoDelTipo(const QString& TC)
{
    db::DB_Dll& db = startup::gDB();
    const db::DatoLeido valor = db.DatosTabla(QStringLiteral("V_TA_CPTE"), vb::Trim(TC), QStringLiteral("EXTERNO"),
                                              QStringLiteral("CODIGO"), 8, QString(), true, false);
    // A type whose row could not be read is not taken for an internal one.
    if (valor.fallido())
        throw LecturaFallida();
    const QString texto = startup::gUtil().ValorCampo(valor.valor).toString();
    // A blank EXTERNO counts as an internal type.
    return !vb::Trim(texto).isEmpty() && startup::TextoABooleano(texto, true);
}

// Walks the books of the branch and letter: the last one whose range holds
// the number becomes the type's and branch's book in use. Answers whether the
// walk stopped on an external or a free book.
bool buscaTalonario(const QString& TC, const QString& codigo, const QString& Sucursal, double numero,
                    const QString& letra)
{
    ado::Recordset rs;
    // The branch goes in as its numeric value, so "0001" matches 1.
    LeeOSale(QStringLiteral("Select * from v_ta_cpte  with(nolock)  where codigo = ") + codigo
                 + QStringLiteral(" and ") + ColumnaLetra(letra, QStringLiteral("%1_SUC_DEFAULT"))
                 + QStringLiteral(" = ") + startup::gUtil().ValorMoneda(Sucursal).toString(),
             rs);
    bool externo = false;
    while (!rs.Eof()) {
        externo = Verdadero(rs.value(QStringLiteral("Externo")));
        // The walk stops at the first external or any-number book; books after it are not looked
        // at for the range.
        if (externo || aceptaCualquierNumero(rs, letra))
            break;
        const std::optional<double> desde = NumeroDe(rs.value(ColumnaLetra(letra, QStringLiteral("%1_NRO_DESDE"))));
        const std::optional<double> hasta = NumeroDe(rs.value(ColumnaLetra(letra, QStringLiteral("%1_NRO_HASTA"))));
        // A later match overwrites an earlier one. Example: for number 60 with books of ranges
        // 1-100 then 50-200, the second book becomes the one in use.
        if (desde && hasta && numero >= *desde && numero <= *hasta)
            gTalonario.Asigna(TC, Sucursal,
                              static_cast<short>(vb::CInt(ValDe(rs.value(QStringLiteral("Talonario"))))));
        rs.MoveNext();
    }
    startup::gDB().CierraRecordset(rs);
    return externo;
}

QString lineaDeLimite(double numero, const QVariant& limite, const char* parametro, short talonario)
{
    return kCr + QStringLiteral("El Número de comprobante (") + QString::number(numero, 'g', 15)
        + QStringLiteral(") no respeta el parametro ") + QLatin1String(parametro)
        + QStringLiteral(" del comprobante (") + startup::gUtil().ValorCampo(limite).toString()
        + QStringLiteral(") , Nro de Control: ") + QString::number(talonario);
}

} // namespace

bool ValidaTalonario(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                     QString& Mensaje, const QString& Fecha)
{
    // A non-numeric or zero number fails; then no bound line is added, only the closing hint.
    const double numero = vb::Val(Numero);
    bool valida = numero > 0;
    // Only a single letter of the set: the letter becomes part of column names.
    if (!vb::Trim(Letra).isEmpty() && !EsLetraValida(Letra)) {
        Mensaje = QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + LetrasComprobante;
        return false;
    }
    // A blank letter becomes "X", and this is written back to the caller.
    if (vb::Trim(Letra).isEmpty())
        Letra = QStringLiteral("X");
    const QString letra = vb::Trim(Letra);
    if (externoDelTipo(TC)) {
        Mensaje.clear();
        return true;
    }
    const QString codigo = db::Literal(startup::gUtil().FormateaCodigo(vb::Trim(TC), 4));
    const bool externo = buscaTalonario(TC, codigo, Sucursal, numero, letra);
    const short talonario = gTalonario.De(TC, Sucursal);

    ado::Recordset rs;
    LeeOSale(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") + codigo
                 + QStringLiteral(" and Talonario = ") + QString::number(talonario),
             rs);
    // No book row for the book in use, including book 0, means the numbering is not set up.
    if (SinFilas(rs)) {
        Mensaje = QStringLiteral("Debe configurar la numeracióN de Comprobantes");
        return false;
    }
    // A walk that stopped on an external or any-number book accepts the number, whatever book is
    // read here.
    if (externo || aceptaCualquierNumero(rs, letra)) {
        Mensaje.clear();
        return true;
    }
    // Expiry replaces any earlier message and clears `valida`, so the range lines that follow are
    // skipped.
    if (VenceAntesDe(rs.value(ColumnaLetra(letra, QStringLiteral("Vence%1"))), Fecha)) {
        Mensaje = QStringLiteral("El rango de numeracion del comprobante ") + TC + QStringLiteral(" Control nro: ")
            + QString::number(talonario)
            + QStringLiteral(" se encuenta vencida...! Debe dar de alta un nuevo talonario para el comprobante ") + TC;
        valida = false;
    }
    const QVariant desde = rs.value(ColumnaLetra(letra, QStringLiteral("%1_NRO_DESDE")));
    const QVariant hasta = rs.value(ColumnaLetra(letra, QStringLiteral("%1_NRO_HASTA")));
    // A bound is checked only while the number is still valid, so at most one bound line is added;
    // a missing bound does not constrain the number.
    if (valida && NumeroDe(desde) && numero < *NumeroDe(desde)) {
        Mensaje += lineaDeLimite(numero, desde, "NRO DESDE", talonario);
        valida = false;
    }
    if (valida && NumeroDe(hasta) && numero > *NumeroDe(hasta)) {
        Mensaje += lineaDeLimite(numero, hasta, "NRO HASTA", talonario);
        valida = false;
    }
    startup::gDB().CierraRecordset(rs);
    if (valida) {
        Mensaje.clear();
        return true;
    }
    // Every failure that reaches this point ends with the hint to check the voucher table.
    Mensaje += kCr + kCr + QStringLiteral("Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
    return false;
}

} // namespace numbering
