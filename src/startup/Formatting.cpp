/*
 * Text helpers for the startup code: truth words, stored date and time patterns, amount
 * formatting, conversion between hour texts and minutes, lookups in gTotalesControl and string
 * lists, text cleaning and a file check. Amounts are rounded on Currency's four-decimal scaled
 * integer with halves to even, so no floating-point rounding enters. Decimal counts, the hour
 * separator and date order are read from gCantidadDecimales, the "SeparadorHora" setting and the
 * regional settings on each call. Bad input raises VbError with VB run-time numbers: subscript out
 * of range, invalid use of null, type mismatch or invalid procedure call.
 */
#include "startup/Formatting.h"

#include "startup/Cfg.h"
#include "startup/GlobalModule.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "platform/win/Regional.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace startup {

namespace {

// Padding and line-feed characters stripped by IndiceTotalControl and LimpiaTexto.
const QString kChr0 = QString(QChar(0));
const QString kChr255 = QString(QChar(0xFF));
const QString kChr10 = QStringLiteral("\n");

[[noreturn]] void subscriptOutOfRange()
{
    throw vb::VbError(vb::errnum::SubscriptOutOfRange);
}

[[noreturn]] void invalidUseOfNull()
{
    throw vb::VbError(vb::errnum::InvalidUseOfNull);
}

// ---- amounts ----------------------------------------------------------------

// The amount rounded to n decimals, halves to the even digit (Currency keeps
// four, so n of 4 or more leaves it as it is).
vb::Currency roundToDecimals(vb::Currency amount, int n)
{
    if (n >= 4)
        return amount;
    qint64 divisor = 1;
    // divisor is 10^(4-n): for n = 2 it is 100.
    for (int i = n; i < 4; ++i)
        divisor *= 10;
    const qint64 scaled = amount.scaled();
    qint64 quotient = scaled / divisor;
    // C++ division truncates toward zero, so the remainder is made positive and the quotient moves
    // by the sign. -12.355 gives -1235, then -1236.
    const qint64 remainder = std::llabs(scaled % divisor);
    // 12.345 to 2 decimals: scaled 123450, quotient 1234, remainder 50 is half and 1234 is even,
    // so 12.34. 12.355 gives quotient 1235, odd, so 12.36.
    if (2 * remainder > divisor || (2 * remainder == divisor && quotient % 2 != 0))
        quotient += scaled < 0 ? -1 : 1;
    return vb::Currency::fromScaled(quotient * divisor);
}

// ---- hours ------------------------------------------------------------------

// Hours and minutes of a text split at its first ":" (hours alone without one).
double splitMinutes(const QString& text)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return 60 * vb::Val(text);
    // "1:30" gives 30 + 60 = 90. Val stops at the second colon, so "1:30:15" also gives 90, and
    // "2" alone gives 120.
    return vb::Val(text.mid(colon + 1)) + 60 * vb::Val(text.left(colon));
}

bool readNumber(const QString& part, int low, int high, int& value)
{
    bool ok = false;
    value = part.toInt(&ok);
    // More than four characters fails, so a year reads at most 9999.
    return ok && !part.isEmpty() && part.size() <= 4 && value >= low && value <= high;
}

// A time of day: hours, minutes and optional seconds, with the regional time
// separator or ":".
bool readTimeOfDay(const QString& text, int& hour, int& minute)
{
    QString t = text;
    // With "." as the regional time separator, "10.30" reads as 10:30.
    t.replace(win::regional().timeSeparator, QLatin1Char(':'));
    const QStringList parts = t.split(QLatin1Char(':'));
    int second = 0;
    // "24:00" fails on the hour. Seconds are range-checked and then dropped.
    return (parts.size() == 2 || parts.size() == 3) && readNumber(parts[0], 0, 23, hour)
        && readNumber(parts[1], 0, 59, minute)
        && (parts.size() == 2 || readNumber(parts[2], 0, 59, second));
}

// A date in the regional short-date order (the year may be left out).
bool readDate(const QString& text)
{
    const QStringList parts = text.split(win::regional().dateSeparator);
    if (parts.size() != 2 && parts.size() != 3)
        return false;
    QString order = win::regional().shortDateOrder;
    // With order "dmy", "29/02" has no year, keeps year 2000 and is valid. A two-digit year such
    // as 99 becomes 2099.
    if (parts.size() == 2)
        order.remove(QLatin1Char('y'));
    int day = 0, month = 0, year = 2000, value = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QChar kind = order[i];
        if (!readNumber(parts[i], 0, 9999, value))
            return false;
        if (kind == QLatin1Char('d'))
            day = value;
        else if (kind == QLatin1Char('m'))
            month = value;
        else
            year = value < 100 ? 2000 + value : value;
    }
    // QDate rejects day 0, month 13 and other values that the 0-9999 reads let through.
    return QDate(year, month, day).isValid();
}

// Whether the text reads as a date or a time of day in the regional format;
// the hour and minute of it (0 for a date alone).
bool readRegionalDateTime(const QString& text, int& hour, int& minute)
{
    const QString t = vb::Trim(text);
    hour = minute = 0;
    // A time alone is tried first. Otherwise the text is a date, or a date then a blank and a
    // time: "31/12/24 08:15" gives 8 and 15.
    if (readTimeOfDay(t, hour, minute))
        return true;
    const int blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return readDate(t);
    return readDate(t.left(blank)) && readTimeOfDay(vb::Trim(t.mid(blank + 1)), hour, minute);
}

double minutesOf(const QVariant& Minutos)
{
    if (Minutos.isNull())
        invalidUseOfNull();
    bool ok = false;
    // Text goes through ValorDoble. Any other type must convert to double or it raises type
    // mismatch.
    const double value = Minutos.typeId() == QMetaType::QString
        ? gUtil().ValorDoble(Minutos)
        : Minutos.toDouble(&ok);
    if (Minutos.typeId() != QMetaType::QString && !ok)
        throw vb::VbError(vb::errnum::TypeMismatch);
    return value;
}

} // namespace

bool TextoABooleano(const QString& Texto, bool PorDefecto)
{
    static const QStringList falsos = {QStringLiteral("FALSE"), QStringLiteral("FALSO"),
                                       QStringLiteral("0"), QStringLiteral("NO"),
                                       QStringLiteral("N")};
    static const QStringList verdaderos = {QStringLiteral("TRUE"), QStringLiteral("VERDADERO"),
                                           QStringLiteral("1"), QStringLiteral("SI"),
                                           QStringLiteral("S")};
    const auto esUnoDe = [&Texto](const QStringList& palabras) {
        return std::any_of(palabras.begin(), palabras.end(),
                           [&Texto](const QString& palabra) { return vb::SameText(Texto, palabra); });
    };
    // Words are matched whole: with default true "maybe" gives true, and with default false " SI"
    // (leading blank) gives false.
    return PorDefecto ? !esUnoDe(falsos) : esUnoDe(verdaderos);
}

QString FmtFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FmtFecha() { return QStringLiteral("dd/mm/yy"); }
QString FmtHora() { return QStringLiteral("hh:mm"); }

QString FmtMoneda(const QString& Texto, int Decimales, bool SeparadorMiles)
{
    // -3 returns the text before any check or conversion.
    if (Decimales == -3)
        return Texto;
    // A configured 0 then falls through to the regional currency decimals, and a configured -2 to
    // none, just as the literal arguments do.
    int n = Decimales == -1 ? vb::CInt(vb::Val(gCantidadDecimales)) : Decimales;
    if (n == 0)
        n = win::regional().currencyDecimals;
    if (n == -2)
        n = 0;
    // Any other negative, such as -4, raises invalid procedure call.
    if (n < 0)
        throw vb::VbError(vb::errnum::InvalidProcedureCall);
    // For n = 2 with separators the pattern is "###,###,###,###0.00".
    const QString pattern = (SeparadorMiles ? QStringLiteral("###,###,###,###0.")
                                            : QStringLiteral("############0."))
        + QString(n, QLatin1Char('0'));
    QString text = vb::Format(roundToDecimals(gUtil().ValorMoneda(Texto), n), pattern);
    // With n = 0 the pattern ends in the decimal point, so a trailing '.' or ',' (by region) is
    // chopped: "12." becomes "12".
    if (n == 0 && (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(','))))
        text.chop(1);
    return text;
}

double HoraAMinutos(const QString& Hora, const QString& Horas, const QString& Minutos,
                    bool SoloDosPuntos)
{
    // Only the colon split is used here: "1.30" gives 60 * 1.3 = 78, not 90.
    if (SoloDosPuntos)
        return splitMinutes(Hora);
    int hour = 0, minute = 0;
    if (readRegionalDateTime(Hora, hour, minute))
        return 60.0 * hour + minute;
    // Text that is not a valid regional time still gets split: "1:75" fails the minute range and
    // gives 75 + 60 = 135.
    if (!vb::Trim(Hora).isEmpty())
        return splitMinutes(Hora);
    const double horas = vb::Val(Horas);
    const double minutos = vb::Val(Minutos);
    // Both parts zero or negative give 0: "-1" and "0" give 0.
    return (horas > 0 || minutos > 0) ? 60 * horas + minutos : 0;
}

QString MinutosAHora(const QVariant& Minutos, long& Horas, long& Resto, bool SoloDosPuntos)
{
    QString separador = Cfg(QStringLiteral("SeparadorHora"));
    if (SoloDosPuntos || vb::Trim(separador).isEmpty())
        separador = QStringLiteral(":");
    const double minutos = minutesOf(Minutos);
    if (separador == QLatin1String(".")) {
        // 90 minutes gives 1.5, shown "1.50". The comma swap keeps '.' in regions whose decimal is
        // a comma.
        const QString text = vb::Format(minutos / 60, QStringLiteral("#####.00"));
        return gUtil().Reemplaza(text, QStringLiteral(","), QStringLiteral("."));
    }
    // Integer division and remainder work on the value rounded to a whole number.
    const qint32 whole = vb::CLng(minutos);
    // For 135 minutes: Horas 2, Resto 15, text "02:15".
    Horas = whole / 60;
    Resto = whole % 60;
    return vb::Format(static_cast<qint64>(Horas), QStringLiteral("#####00")) + separador
        + vb::Format(static_cast<qint64>(Resto), QStringLiteral("#####00"));
}

long IndiceTotalControl(const QString& Clave)
{
    // An empty table raises rather than answering -1; a filled table without the key gives -1.
    if (gTotalesControl.empty())
        subscriptOutOfRange();
    const QString clave = vb::Trim(Clave);
    for (size_t i = 0; i < gTotalesControl.size(); ++i) {
        // Names lose their chr 255 and chr 0 padding, are trimmed and compared case-blind.
        const QString nombre = vb::Trim(
            gUtil().QuitaCaracteres(gTotalesControl[i].CampoNombre, kChr255, kChr0));
        if (vb::SameText(nombre, clave))
            return static_cast<long>(i);
    }
    return -1;
}

QString LimpiaTexto(const QVariant& Valor)
{
    if (Valor.isNull())
        invalidUseOfNull();
    return vb::Trim(gUtil().QuitaCaracteres(Valor.toString(), kChr0, kChr255, kChr10));
}

bool ExisteArchivo(const QString& Archivo)
{
    // Every double quote is removed, so a quoted path with blanks still works.
    const QString path = QString(Archivo).remove(QLatin1Char('"'));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    // Opening for reading confirms access as well as existence; the file closes when QFile goes
    // out of scope.
    return file.open(QIODevice::ReadOnly);
}

short BuscaEnArreglo(const QStringList& Arreglo, const QString& Buscado, short Desde)
{
    // A negative start raises; a start at or past the end gives -1.
    if (Desde < 0)
        subscriptOutOfRange();
    for (qsizetype i = Desde; i < Arreglo.size(); ++i)
        if (vb::SameText(Arreglo[i], Buscado))
            return static_cast<short>(i);
    return -1;
}

} // namespace startup
