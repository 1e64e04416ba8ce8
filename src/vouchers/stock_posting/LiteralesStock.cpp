/*
 * Builds the SQL literals and cell readings of the stock posting. Text goes through db::Literal.
 * Numbers pass through vb::Currency and take its text form. Codes stay as they are when EsCodigo
 * accepts them and are otherwise trimmed and reformatted at width 4 or 25. Dates become ISO text
 * with a midnight time. Cells holding plain whole numbers are read directly, and anything else
 * goes to the regional readers of gUtil.
 */
#include "vouchers/stock_posting/LiteralesStock.h"

#include "numbering/NumberingText.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"

#include <QLocale>

#include <optional>

namespace vouchers::stock {

QString Texto(const QString& valor)
{
    return db::Literal(valor);
}

QString Numero(const QString& valor)
{
    return Numero(Moneda(valor));
}

QString Numero(double valor)
{
    return Numero(vb::Currency::fromDouble(valor));
}

QString Numero(vb::Currency valor)
{
    return valor.toString();
}

bool EsCodigo(const QString& valor, qsizetype ancho)
{
    if (valor.isEmpty())
        return true;
    if (valor.back() == QLatin1Char(' '))
        return false;
    // The trailing-blank check above guarantees a non-blank character, so this scan of leading
    // blanks stops inside the string.
    qsizetype desde = 0;
    while (valor.at(desde) == QLatin1Char(' '))
        ++desde;
    // Any non-digit makes the value a code only when it has no leading blank. At width 4, "AB" and
    // "12345" pass, while " AB", " 12" and " 12345" fail; "  12" passes because its digits end
    // right at the width.
    for (qsizetype i = desde; i < valor.size(); ++i)
        if (valor.at(i) < QLatin1Char('0') || valor.at(i) > QLatin1Char('9'))
            return desde == 0;
    // Digits are right-aligned at the width, or longer with no blank before.
    return valor.size() - desde >= ancho ? desde == 0 : valor.size() == ancho;
}

namespace {

QString codigo(const QString& valor, qsizetype ancho)
{
    if (EsCodigo(valor, ancho))
        return valor;
    return startup::gUtil().FormateaCodigo(vb::Trim(valor), int(ancho));
}

} // namespace

QString Codigo4(const QString& valor)
{
    return codigo(valor, 4);
}

QString Codigo25(const QString& valor)
{
    return codigo(valor, 25);
}

QString Fecha(const QDate& dia)
{
    return Texto(FechaTexto(dia));
}

QString FechaTexto(const QDate& dia)
{
    return dia.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00");
}

std::optional<QDate> LeeFecha(const QString& fecha)
{
    // A blank date gives nullopt before FechaDe is asked.
    if (vb::Trim(fecha).isEmpty())
        return std::nullopt;
    return numbering::FechaDe(vb::Trim(fecha));
}

namespace {

// Most cells read per movement are empty or whole numbers: their value needs
// no regional reading (the same value it would give).
std::optional<qint64> entero(const QString& texto)
{
    if (texto.isEmpty())
        return 0;
    const qsizetype desde = texto.startsWith(QLatin1Char('-')) ? 1 : 0;
    // A lone "-" is rejected, and at most fourteen digits keep the loop's arithmetic within
    // qint64.
    if (texto.size() == desde || texto.size() - desde > 14)
        return std::nullopt;
    qint64 valor = 0;
    for (qsizetype i = desde; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valor = valor * 10 + (c - u'0');
    }
    if (desde && valor == 0)
        return std::nullopt; // "-0" keeps its sign as a double
    return desde ? -valor : valor;
}

} // namespace

vb::Currency Moneda(const QString& texto)
{
    // Whole numbers skip the regional reader; any other text, such as "1,5", goes to ValorMoneda.
    if (const std::optional<qint64> n = entero(texto))
        return vb::Currency::fromScaled(*n * vb::Currency::Scale);
    return startup::gUtil().ValorMoneda(texto);
}

vb::Currency MonedaDeBase(const QVariant& valor)
{
    // A value the database gave as a number goes straight to ValorMoneda.
    if (valor.typeId() != QMetaType::QString)
        return startup::gUtil().ValorMoneda(valor);
    // A comma is never read as grouping here: "1,500" is not 1500.
    static const QLocale invariante = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool esNumero = false;
    const double numero = invariante.toDouble(valor.toString().trimmed(), &esNumero);
    // Text that is not a plain point-decimal number falls back to the cell reading.
    return esNumero ? startup::gUtil().ValorMoneda(numero) : Moneda(valor.toString());
}

double Doble(const QString& texto)
{
    if (const std::optional<qint64> n = entero(texto))
        return static_cast<double>(*n);
    return startup::gUtil().ValorDoble(texto);
}

bool Verdad(const QString& texto, bool porDefecto)
{
    return startup::TextoABooleano(texto, porDefecto);
}

QString SinComillas(const QString& texto)
{
    // Removes every single quote, not just outer ones.
    return QString(texto).remove(QLatin1Char('\''));
}

QString Campo(const ado::Recordset& rs, const char* nombre)
{
    return startup::gUtil().ValorCampo(rs[QLatin1String(nombre)]).toString();
}

} // namespace vouchers::stock
