/*
 * Reads the regional separators, short date order and currency decimals from the system once, on
 * first use, and hands the separators and order to Format. setRegional replaces them, as tests do
 * with spanish(). dateText writes dates, date-times and date texts through these settings.
 */
#include "platform/win/Regional.h"

#include "platform/vb/Format.h"
#include "platform/vb/ValueText.h"

#include <QDateTime>
#include <QLocale>

#include <climits>
#include <langinfo.h>
#include <locale.h>

namespace win {

namespace {

// Decimals of the local currency, as the C library's monetary locale gives
// them (the environment's LC_MONETARY / LANG); 2 when it says nothing.
int localeCurrencyDecimals()
{
    locale_t loc = newlocale(LC_MONETARY_MASK, "", nullptr);
    if (!loc)
        return 2;
    const char* digits = nl_langinfo_l(FRAC_DIGITS, loc);
    const int value = digits ? static_cast<unsigned char>(digits[0]) : CHAR_MAX;
    freelocale(loc);
    // FRAC_DIGITS is CHAR_MAX when the locale leaves it unset. That value, and any count above 10,
    // fall back to 2.
    return (value == CHAR_MAX || value > 10) ? 2 : value;
}

// First character of `format` that is not a letter or a blank: its separator.
QChar separatorOf(const QString& format, QChar fallback)
{
    // Quotes are skipped along with letters and blanks, so "dd.MM.yyyy" gives '.'. A format made
    // only of letters keeps the fallback.
    for (QChar c : format)
        if (!c.isLetter() && c != QLatin1Char(' ') && c != QLatin1Char('\''))
            return c;
    return fallback;
}

// Order of day, month and year in a Qt date format ("dd/MM/yyyy" -> "dmy").
QString orderOf(const QString& format)
{
    QString order;
    for (QChar c : format) {
        const QChar part = c == QLatin1Char('d') ? QLatin1Char('d')
                         : c == QLatin1Char('M') ? QLatin1Char('m')
                         : c == QLatin1Char('y') ? QLatin1Char('y') : QChar();
        if (!part.isNull() && !order.contains(part))
            order += part;
    }
    // Only the first of each letter counts, so "M/d/yy" gives "mdy". A format that lacks one of
    // the three falls back to "dmy".
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

// The classic Format writes the regional separators too.
void installFormatSymbols(const Regional& r)
{
    vb::setFormatSymbols({r.decimalSeparator, r.groupSeparator, r.dateSeparator, r.timeSeparator, r.shortDateOrder});
}

Regional& current()
{
    // Built once, on the first call. The lambda also installs the system's symbols into Format, so
    // the first read of the settings sets Format up as well.
    static Regional settings = [] {
        Regional r = Regional::fromSystem();
        installFormatSymbols(r);
        return r;
    }();
    return settings;
}

QDateTime asDateTime(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    QDateTime date = value.toDateTime();
    if (!date.isValid())
        date = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return date;
}

} // namespace

Regional Regional::fromSystem()
{
    const QLocale locale = QLocale::system();
    Regional r;
    if (!locale.decimalPoint().isEmpty())
        r.decimalSeparator = locale.decimalPoint().front();
    if (!locale.groupSeparator().isEmpty())
        r.groupSeparator = locale.groupSeparator().front();
    r.currencyDecimals = localeCurrencyDecimals();
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    r.dateSeparator = separatorOf(date, r.dateSeparator);
    r.shortDateOrder = orderOf(date);
    r.timeSeparator = separatorOf(locale.timeFormat(QLocale::ShortFormat), r.timeSeparator);
    return r;
}

Regional Regional::spanish()
{
    Regional r;
    r.decimalSeparator = QLatin1Char(',');
    r.groupSeparator = QLatin1Char('.');
    r.currencyDecimals = 2;
    r.dateSeparator = QLatin1Char('/');
    r.timeSeparator = QLatin1Char(':');
    r.shortDateOrder = QStringLiteral("dmy");
    return r;
}

const Regional& regional()
{
    return current();
}

Regional setRegional(const Regional& settings)
{
    // On its first call current() reads the system and installs its symbols, and the next line
    // then replaces them with the new ones.
    Regional previous = std::exchange(current(), settings); // first use reads the system
    installFormatSymbols(settings);
    return previous;
}

QString dateText(const QVariant& value)
{
    if (value.isNull())
        return {};
    const QDateTime date = asDateTime(value);
    return date.isValid() ? vb::DateText(date) : value.toString();
}

} // namespace win
