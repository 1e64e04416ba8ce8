#include "platform/dravont2/Util.h"

#include "platform/ado/Field.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "platform/win/Regional.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace dravont2 {

namespace {

// The number at the start of a text written with `decimal` and `group`,
// as a plain text with "." as decimal point ("-1234.5"); "0" when the text
// does not begin with a number. Blanks and group separators are skipped.
QString plainNumber(QStringView text, QChar decimal, QChar group)
{
    QChar sign;
    QVarLengthArray<QChar, 32> whole;
    QVarLengthArray<QChar, 32> fraction;
    bool inFraction = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || (!inFraction && c == group && !whole.isEmpty()))
            continue;
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && sign.isNull() && whole.isEmpty() && !inFraction) {
            sign = c;
            continue;
        }
        if (c == decimal && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        (inFraction ? fraction : whole).append(c);
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return QStringLiteral("0");
    QString result;
    result.reserve(whole.size() + fraction.size() + 3);
    if (sign == QLatin1Char('-'))
        result += sign;
    if (whole.isEmpty())
        result += QLatin1Char('0');
    else
        result.append(whole.constData(), whole.size());
    if (!fraction.isEmpty()) {
        result += QLatin1Char('.');
        result.append(fraction.constData(), fraction.size());
    }
    return result;
}

[[noreturn]] void overflow()
{
    throw vb::VbError(vb::errnum::Overflow);
}

// A plain number text ("-1234.56789") kept with four decimals, halves to even.
qint64 scaledByTenThousand(QStringView plain)
{
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QStringView digits = negative ? plain.mid(1) : plain;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? digits : digits.left(point);
    const QStringView fraction = point < 0 ? QStringView() : digits.mid(point + 1);
    // The currency range: -922,337,203,685,477.5808 to 922,337,203,685,477.5807.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    constexpr int kLimitDigits = std::numeric_limits<qint64>::digits10 + 1;
    // The whole digits and four decimals, leading zeros left out; more
    // digits than the limit has overflow before they could wrap around.
    quint64 value = 0;
    int kept = 0;
    const auto keep = [&](QChar c) {
        const int digit = c.digitValue();
        if (kept == 0 && digit == 0)
            return;
        if (++kept > kLimitDigits)
            overflow();
        value = value * 10 + quint64(digit);
    };
    for (const QChar c : whole)
        keep(c);
    for (qsizetype i = 0; i < 4; ++i)
        keep(i < fraction.size() ? fraction[i] : QLatin1Char('0'));
    if (value > limit)
        overflow();
    const int first = fraction.size() > 4 ? fraction[4].digitValue() : 0;
    bool beyondHalf = false;
    for (qsizetype i = 5; i < fraction.size(); ++i)
        beyondHalf = beyondHalf || (fraction[i] >= QLatin1Char('1') && fraction[i] <= QLatin1Char('9'));
    if (first > 5 || (first == 5 && (beyondHalf || value % 2 != 0)))
        ++value;
    if (value > limit)
        overflow();
    return negative ? qint64(0 - value) : qint64(value);
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// A number text of the value: the regional reading for a text, the value's
// own digits for a number.
QString plainNumberOf(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("0");
    if (isNumber(value)) {
        // A finite number's fixed text is plain already; infinity and NaN
        // have no digits, and read as 0.
        const double number = value.toDouble();
        const QString fixed = QString::number(number, 'f', 10);
        return std::isfinite(number) ? fixed : plainNumber(fixed, QLatin1Char('.'), QChar());
    }
    const win::Regional& r = win::regional();
    return plainNumber(value.toString(), r.decimalSeparator, r.groupSeparator);
}

// The value of a plain number text, as QString::toDouble reads it (both
// round correctly), without the locale machinery that costs it a
// microsecond and more per number. A text too long for the buffer, or one
// the reading does not take whole, is left to QString::toDouble.
double plainToDouble(const QString& plain)
{
    std::array<char, 64> ascii;
    if (plain.size() > qsizetype(ascii.size()))
        return plain.toDouble();
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain[i].unicode() > 0x7F)
            return plain.toDouble();
        ascii[size_t(i)] = char(plain[i].unicode());
    }
    const char* const end = ascii.data() + plain.size();
    double value = 0;
    const auto [read, error] = std::from_chars(ascii.data(), end, value);
    return error == std::errc() && read == end ? value : plain.toDouble();
}

bool onlyDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QVariant Util::ValorCampo(const QVariant& valor) const
{
    return valor.isNull() ? QVariant(QString()) : valor;
}

QVariant Util::ValorCampo(const ado::Field& campo) const
{
    return ValorCampo(campo.Value());
}

vb::Currency Util::ValorMoneda(const QVariant& texto) const
{
    return vb::Currency::fromScaled(scaledByTenThousand(plainNumberOf(texto)));
}

double Util::ValorDoble(const QVariant& texto) const
{
    return plainToDouble(plainNumberOf(texto));
}

bool Util::EsNumero(const QVariant& valor) const
{
    return isNumber(valor);
}

qint32 Util::ValorEntero(const QVariant& texto) const
{
    return vb::CLng(ValorDoble(texto));
}

QString Util::FormateaCodigo(const QString& codigo, int ancho) const
{
    const QString bare = vb::Trim(codigo);
    return onlyDigits(bare) ? bare.rightJustified(ancho, QLatin1Char(' ')) : codigo;
}

QString Util::QuitaCaracteres(const QString& texto, const QString& c1, const QString& c2,
                              const QString& c3) const
{
    QString result = texto;
    for (const QString* c : {&c1, &c2, &c3})
        if (!c->isEmpty())
            result.remove(*c);
    return result;
}

QString Util::Reemplaza(const QString& texto, const QString& busca, const QString& pone) const
{
    return busca.isEmpty() ? texto : QString(texto).replace(busca, pone);
}

QString Util::ReemplazaTexto(const QString& texto, const QString& busca, const QString& pone) const
{
    return busca.isEmpty() ? texto : QString(texto).replace(busca, pone, Qt::CaseInsensitive);
}

QString Util::LimitaLargo(const QString& texto, int largo) const
{
    return texto.left(qMax(0, largo));
}

int Util::CuentaPalabras(const QString& texto) const
{
    static const QRegularExpression separators(QStringLiteral("[ \\t\\r\\n]+"));
    return static_cast<int>(texto.split(separators, Qt::SkipEmptyParts).size());
}

// Paths are handed to Linux, where "\" is an ordinary file-name character:
// the folder ends in "/" so that folder + file name names a file inside it.
QString Util::CarpetaConBarra(const QString& carpeta) const
{
    if (carpeta.isEmpty())
        return carpeta;
    QString result = carpeta;
    while (result.size() > 1
           && (result.endsWith(QLatin1Char('/')) || result.endsWith(QLatin1Char('\\'))))
        result.chop(1);
    return result == QStringLiteral("/") ? result : result + QLatin1Char('/');
}

QString Util::Codifica(const QString& texto) const
{
    return QString::fromLatin1(texto.toUtf8().toBase64());
}

QString Util::Decodifica(const QString& codificado) const
{
    const auto decoded = QByteArray::fromBase64Encoding(codificado.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QString::fromUtf8(*decoded) : QString();
}

bool Util::EstaEnLista(const QVariant& valor, const QStringList& lista) const
{
    return lista.contains(valor.toString(), Qt::CaseInsensitive);
}

QString Util::ATexto(const QVariant& valor) const
{
    return vb::Trim(valor.toString());
}

QString Util::AlineaDerecha(const QString& texto, int ancho) const
{
    return texto.rightJustified(ancho, QLatin1Char(' '));
}

QString Util::Recorta(const QString& texto) const
{
    return vb::Trim(texto);
}

} // namespace dravont2
