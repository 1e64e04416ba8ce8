#include "platform/vb/NumberText.h"

#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace vb {

namespace {

[[noreturn]] void typeMismatch()
{
    throw VbError(errnum::TypeMismatch);
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Appends the digits at `i` to `out`, skipping group separators when allowed;
// returns how many digits were read.
int readDigits(const QString& text, qsizetype& i, QString& out, QChar group, bool grouping)
{
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            out += c;
            ++digits;
        } else if (!(grouping && c == group && digits > 0)) {
            break;
        }
    }
    return digits;
}

void readSign(const QString& text, qsizetype& i, QString& out)
{
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        out += text.at(i++);
}

} // namespace

QString CStr(double value)
{
    // Negative zero compares equal here too and is written "0".
    if (value == 0)
        return QStringLiteral("0");
    // A whole number under 10^15 is written as its digits, as 'g' with 15
    // digits writes it, without the general conversion's cost.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    const QChar decimal = formatSymbols().decimal;
    if (decimal != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimal);
    return text;
}

double CDbl(const QString& text)
{
    const FormatSymbols& symbols = formatSymbols();
    const QString bare = Trim(text);
    QString plain;
    qsizetype i = 0;
    readSign(bare, i, plain);
    // Grouping is off when group and decimal separators are the same, since the decimal point
    // would otherwise be skipped as a group mark. With decimal "," and group ".", "-1.234,5"
    // becomes "-1234.5".
    int digits = readDigits(bare, i, plain, symbols.group, symbols.group != symbols.decimal);
    if (i < bare.size() && bare.at(i) == symbols.decimal) {
        ++i;
        plain += QLatin1Char('.');
        digits += readDigits(bare, i, plain, symbols.group, false);
    }
    // Digits on either side of the point are enough, so ".5" and "5." are read but "." alone is
    // refused.
    if (digits == 0)
        typeMismatch();
    if (i < bare.size() && (bare.at(i) == QLatin1Char('E') || bare.at(i) == QLatin1Char('e'))) {
        ++i;
        plain += QLatin1Char('E');
        readSign(bare, i, plain);
        if (readDigits(bare, i, plain, symbols.group, false) == 0)
            typeMismatch();
    }
    if (i != bare.size())
        typeMismatch();
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw VbError(errnum::Overflow);
    return value;
}

} // namespace vb
