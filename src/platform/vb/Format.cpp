/*
 * Implements the classic Format for dates and numbers over one shared set of regional separators.
 * symbols() builds that set once from the system locale on first use, and setFormatSymbols
 * replaces it and returns the old one. A date pattern is scanned left to right, and each run of
 * one date letter goes to dateToken. Number patterns are split by parseNumberPattern and applied
 * by formatDigits to the DecimalDigits of each numeric type, so rounding follows the written
 * digits.
 */
#include "platform/vb/Format.h"

#include "platform/vb/DecimalDigits.h"

#include <QLocale>

namespace vb {

namespace {

FormatSymbols& symbols()
{
    // Only the first character of the locale's decimal and group strings is kept; date, time and
    // dateOrder keep their defaults.
    static FormatSymbols current = [] {
        const QLocale locale = QLocale::system();
        FormatSymbols s;
        if (!locale.decimalPoint().isEmpty())
            s.decimal = locale.decimalPoint().front();
        if (!locale.groupSeparator().isEmpty())
            s.group = locale.groupSeparator().front();
        return s;
    }();
    return current;
}

QString padded(int value, int width)
{
    // Pads to at least width digits but never cuts, so padded(2024, 2) stays "2024".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// One run of the same date letter ("dd", "yyyy") written for `value`.
// `afterHour` is true while an "m" run means minutes.
QString dateToken(const QDateTime& value, QChar letter, int count, bool& afterHour)
{
    const QDate date = value.date();
    const QTime time = value.time();
    const QLocale locale = QLocale::system();
    // Worked out before afterHour is overwritten: only a run of one or two "m" coming right after
    // an "h" run, with at most literals between, means minutes, so "hh:mm" writes minutes and "h
    // mmm" a month name.
    const bool minutes = letter == QLatin1Char('m') && afterHour && count <= 2;
    afterHour = letter == QLatin1Char('h');
    switch (letter.unicode()) {
    case 'd':
        if (count >= 4)
            return locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        if (count == 3)
            return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        return padded(date.day(), count);
    case 'm':
        if (minutes)
            return padded(time.minute(), count);
        if (count >= 4)
            return locale.monthName(date.month(), QLocale::LongFormat);
        if (count == 3)
            return locale.monthName(date.month(), QLocale::ShortFormat);
        return padded(date.month(), count);
    case 'y':
        if (count == 1)
            return QString::number(date.dayOfYear());
        // Three or more y write the full year padded to four digits.
        return count == 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
    case 'h':
        return padded(time.hour(), qMin(count, 2));
    case 'n':
        return padded(time.minute(), qMin(count, 2));
    default: // 's'
        return padded(time.second(), qMin(count, 2));
    }
}

bool isDateLetter(QChar c)
{
    return QStringLiteral("dmyhns").contains(c);
}

struct NumberPattern {
    QString prefix;
    QString suffix;
    int minWhole = 0;      // "0" in the whole part
    bool grouping = false; // "," in the whole part
    bool point = false;
    int minFraction = 0;   // "0" after the point
    int maxFraction = 0;   // "0" and "#" after the point
};

NumberPattern parseNumberPattern(const QString& pattern)
{
    static const QString placeholders = QStringLiteral("0#.,");
    NumberPattern p;
    // Text before the first placeholder and after the last is copied; other characters between
    // them are ignored, and "#" in the whole part adds nothing because every whole digit is
    // written. "$#,##0.00 USD" gives prefix "$", suffix " USD", minWhole 1, grouping, minFraction
    // 2 and maxFraction 2.
    qsizetype first = 0;
    while (first < pattern.size() && !placeholders.contains(pattern[first]))
        ++first;
    qsizetype last = pattern.size();
    while (last > first && !placeholders.contains(pattern[last - 1]))
        --last;
    p.prefix = pattern.left(first);
    p.suffix = pattern.mid(last);
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = pattern[i];
        // A second "." falls into the fraction branch and counts as neither kind of digit.
        if (c == QLatin1Char('.') && !p.point) {
            p.point = true;
        } else if (p.point) {
            p.minFraction += c == QLatin1Char('0') ? 1 : 0;
            p.maxFraction += (c == QLatin1Char('0') || c == QLatin1Char('#')) ? 1 : 0;
        } else {
            p.minWhole += c == QLatin1Char('0') ? 1 : 0;
            p.grouping = p.grouping || c == QLatin1Char(',');
        }
    }
    return p;
}

QString grouped(const QString& whole, QChar separator)
{
    QString out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A separator goes before each digit that starts a group of three counted from the right,
        // so "1234567" becomes "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += separator;
        out += whole[i];
    }
    return out;
}

QString formatDigits(DecimalDigits digits, const QString& pattern)
{
    const NumberPattern p = parseNumberPattern(pattern);
    const FormatSymbols& sym = formatSymbols();
    // 1.005 with "0.00" has digits "1005"; the dropped "5" always rounds up here, giving "101",
    // written "1.01".
    digits.roundTo(p.maxFraction, false);
    QString whole = QString::fromStdString(digits.integerPart());
    if (whole.size() < p.minWhole)
        whole = QString(p.minWhole - whole.size(), QLatin1Char('0')) + whole;
    // Grouping runs after padding, so zeros added for "0" placeholders are grouped too.
    if (p.grouping)
        whole = grouped(whole, sym.group);
    std::string fraction = digits.fractionPart(p.maxFraction);
    while (static_cast<int>(fraction.size()) > p.minFraction && fraction.back() == '0')
        fraction.pop_back();
    // A value that rounded to zero loses its sign, so -0.004 with "0.00" writes "0.00"; the sign
    // goes before the prefix.
    QString out = (digits.negative && !digits.isZero()) ? QStringLiteral("-") : QString();
    out += p.prefix + whole;
    if (p.point)
        out += sym.decimal + QString::fromStdString(fraction);
    return out + p.suffix;
}

} // namespace

const FormatSymbols& formatSymbols()
{
    return symbols();
}

FormatSymbols setFormatSymbols(const FormatSymbols& s)
{
    return std::exchange(symbols(), s);
}

QString Format(const QDateTime& value, const QString& pattern)
{
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i].toLower();
        // A trailing backslash has nothing to escape and is copied as it stands.
        if (pattern[i] == QLatin1Char('\\') && i + 1 < pattern.size()) {
            out += pattern[++i];
        } else if (pattern[i] == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == QLatin1Char('/')) {
            out += formatSymbols().date;
        } else if (c == QLatin1Char(':')) {
            out += formatSymbols().time;
        } else if (isDateLetter(c)) {
            int count = 1;
            // Case is ignored here too, so "Dd" is one two-letter day run.
            while (i + count < pattern.size() && pattern[i + count].toLower() == c)
                ++count;
            out += dateToken(value, c, count, afterHour);
            i += count - 1;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

QString Format(double value, const QString& pattern)
{
    return formatDigits(DecimalDigits::of(value), pattern);
}

QString Format(qint64 value, const QString& pattern)
{
    return formatDigits(DecimalDigits::ofScaled(value, 0), pattern);
}

QString Format(int value, const QString& pattern)
{
    return Format(static_cast<qint64>(value), pattern);
}

QString Format(Currency value, const QString& pattern)
{
    return formatDigits(DecimalDigits::ofScaled(value.scaled(), 4), pattern);
}

} // namespace vb
