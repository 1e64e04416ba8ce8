/*
 * Gathers helpers the numbering routines share: checking a voucher letter and naming its column,
 * formatting and advancing eight-digit numbers, and reading numbers, flags and dates out of
 * nullable values. It also opens recordsets through the main database object. A failed read
 * becomes one tagged error, LecturaFallida, and ReporteDe recognises it, so a routine whose read
 * has already shown its box is aborted without a second box.
 */
#include "numbering/NumberingText.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Prompter.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "platform/win/Regional.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include <QDateTime>
#include <QRegularExpression>

#include <utility>

namespace numbering {

bool EsLetraValida(const QString& letra)
{
    const QString l = vb::Trim(letra);
    // LetrasComprobante keeps commas between its letters, so the comma itself must be refused, or
    // contains would accept it.
    return l.size() == 1 && l != QLatin1String(",")
        && LetrasComprobante.contains(l, Qt::CaseInsensitive);
}

QString ColumnaLetra(const QString& letra, const QString& patron)
{
    if (!EsLetraValida(letra))
        throw vb::VbError(vb::errnum::InvalidProcedureCall,
                          QStringLiteral("La letra \"%1\" no es una letra de comprobante (%2)")
                              .arg(letra, LetrasComprobante));
    // Example: the letter " b" with "%1_ULTIMO_NRO" yields "B_ULTIMO_NRO".
    return patron.arg(vb::Trim(letra).toUpper());
}

QString FormatoNumero(vb::Currency valor)
{
    return vb::Format(valor, QStringLiteral("00000000"));
}

QString FormatoNumero(double valor)
{
    return vb::Format(valor, QStringLiteral("00000000"));
}

QString FormatoSucursal(double valor)
{
    return vb::Format(valor, QStringLiteral("0000"));
}

QString NumeroSiguiente(vb::Currency ultimo, const QString& agotados)
{
    // Both bounds are built in Currency's scaled form, so the comparison stays in Currency.
    // Example: ultimo 99999998 gives "99999999", while 99999999 gives 100000000, which is past
    // mayor and throws Overflow.
    static const vb::Currency uno = vb::Currency::fromScaled(vb::Currency::Scale);
    static const vb::Currency mayor = vb::Currency::fromScaled(99999999 * vb::Currency::Scale);
    const vb::Currency siguiente = ultimo + uno;
    if (siguiente > mayor)
        throw agotados.isEmpty() ? vb::VbError(vb::errnum::Overflow) : vb::VbError(vb::errnum::Overflow, agotados);
    return FormatoNumero(siguiente);
}

std::optional<double> NumeroDe(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return std::nullopt;
    // A text goes through vb::Val, which reads its leading number. A blank text counts as no
    // number rather than 0.
    if (valor.typeId() == QMetaType::QString) {
        const QString text = valor.toString();
        if (vb::Trim(text).isEmpty())
            return std::nullopt;
        return vb::Val(text);
    }
    return valor.toDouble();
}

double ValDe(const QVariant& valor)
{
    return NumeroDe(valor).value_or(0.0);
}

bool Verdadero(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return false;
    return startup::TextoABooleano(valor.toString(), true);
}

namespace {

// Two-digit years as the classic date reading takes them.
int anioCompleto(int anio, int digitos)
{
    // Only one- or two-digit years are widened: 29 becomes 2029 and 30 becomes 1930. A four-digit
    // "0005" stays year 5.
    if (digitos > 2)
        return anio;
    return anio < 30 ? 2000 + anio : 1900 + anio;
}

std::optional<QDate> fechaDeTexto(const QString& texto)
{
    // The pattern is anchored only at the start, so text after the third part, such as the time in
    // "2024-01-05 10:00", is ignored.
    static const QRegularExpression partes(QStringLiteral("^\\s*(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})"));
    const QRegularExpressionMatch m = partes.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
    QDate fecha;
    // A four-digit first part means year-month-day. Otherwise the regional short date order picks
    // month-first or day-first, so "03/04/25" is 3 April 2025 unless that order starts with m.
    if (a.size() == 4) {
        fecha = QDate(a.toInt(), b.toInt(), c.toInt());
    } else if (win::regional().shortDateOrder.startsWith(QLatin1Char('m'))) {
        fecha = QDate(anioCompleto(c.toInt(), int(c.size())), a.toInt(), b.toInt());
    } else {
        fecha = QDate(anioCompleto(c.toInt(), int(c.size())), b.toInt(), a.toInt());
    }
    // Out-of-range parts such as month 13 give an invalid QDate, and so no date.
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

} // namespace

std::optional<QDate> FechaDe(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return std::nullopt;
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    // Any other type is read through its text, so a string column is parsed like typed input.
    return fechaDeTexto(valor.toString());
}

bool VenceAntesDe(const QVariant& vence, const QString& fecha)
{
    // A blank limit or a blank date never counts as expired. Only when both are present does an
    // unreadable one raise TypeMismatch.
    if (vb::Trim(fecha).isEmpty() || vb::Trim(startup::gUtil().ValorCampo(vence).toString()).isEmpty())
        return false;
    const std::optional<QDate> limite = FechaDe(vence);
    const std::optional<QDate> dia = FechaDe(fecha);
    if (!limite || !dia)
        throw vb::VbError(vb::errnum::TypeMismatch);
    // The comparison is strict: a limit on the same day as fecha is not expired.
    return *limite < *dia;
}

db::Lectura AbreLectura(QString sql, ado::Recordset& rs, const QVariantList& valores)
{
    return startup::gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                         ado::adCmdUnspecified, true, valores);
}

db::Lectura AbreEdicion(QString sql, ado::Recordset& rs)
{
    db::DB_Dll& db = startup::gDB();
    return db.AbrirRecordset(sql, rs, &db.gCnn(), ado::adOpenDynamic, ado::adLockOptimistic,
                             ado::adCmdUnspecified, true);
}

namespace {

// The source text tells this failure apart from any other error that carries the same ReadFailed
// number.
const QString kOrigenLectura = QStringLiteral("Avrelon.Lectura");

} // namespace

vb::VbError LecturaFallida()
{
    return vb::VbError(vb::errnum::ReadFailed, QStringLiteral("No se pudo leer la base de datos"), kOrigenLectura);
}

bool EsLecturaFallida(const vb::VbError& error)
{
    // Both the number and the source must match, so a ReadFailed raised elsewhere is still
    // reported normally.
    return error.number() == vb::errnum::ReadFailed && error.source() == kOrigenLectura;
}

void LeeOSale(QString sql, ado::Recordset& rs, const QVariantList& valores)
{
    // Turns a failed read, whose box has already been answered, into the tagged error that
    // ReporteDe recognises.
    if (AbreLectura(std::move(sql), rs, valores) == db::Lectura::Fallida)
        throw LecturaFallida();
}

void EditaOSale(QString sql, ado::Recordset& rs)
{
    if (AbreEdicion(std::move(sql), rs) == db::Lectura::Fallida)
        throw LecturaFallida();
}

bool SinFilas(const ado::Recordset& rs)
{
    // Both flags are needed: EOF alone is also true once the last row of a non-empty result has
    // been passed.
    return rs.BOF() && rs.Eof();
}

vb::ErrorReporter ReporteDe(const QString& rutina)
{
    // The routine's name is captured by value, so the reporter does not depend on the caller's
    // string. An already reported read failure answers vbAbort without another box; every other
    // error goes to TratamientoErrores under that name, and its answer is returned.
    return [rutina](const vb::VbError& error) {
        if (EsLecturaFallida(error))
            return static_cast<int>(ui::answer::vbAbort);
        return static_cast<int>(startup::gDB().TratamientoErrores(error, std::nullopt, rutina));
    };
}

} // namespace numbering
