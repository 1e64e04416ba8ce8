/*
 * Turns a variant into list text: floating values go through CStr, dates and date-times through a
 * pattern built from the regional short date order, with the time only when it is not midnight,
 * and anything else through QVariant's own conversion.
 */
#include "purchase_requests/ListText.h"

#include "platform/vb/Format.h"
#include "platform/vb/NumberText.h"
#include "platform/win/Regional.h"

#include <QDateTime>

namespace purchase_requests {

namespace {

QString datePattern()
{
    QString pattern;
    // Each letter of the regional order gives one field, "/"-joined, so an order "dmy" gives
    // "dd/mm/yyyy"; any letter other than d or m becomes the year.
    for (const QChar part : win::regional().shortDateOrder) {
        if (!pattern.isEmpty())
            pattern += QLatin1Char('/');
        pattern += part == QLatin1Char('d') ? QStringLiteral("dd")
                   : part == QLatin1Char('m') ? QStringLiteral("mm")
                                              : QStringLiteral("yyyy");
    }
    return pattern;
}

QString dateText(const QDateTime& value)
{
    // A value at exactly midnight shows as a date alone, so a QDate, which listText puts at
    // midnight, prints the same as a midnight QDateTime.
    const QString pattern = value.time() == QTime(0, 0) ? datePattern() : datePattern() + QStringLiteral(" hh:nn:ss");
    return vb::Format(value, pattern);
}

} // namespace

QString listText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::CStr(value.toDouble());
    case QMetaType::QDate:
        return dateText(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return dateText(value.toDateTime());
    default:
        return value.toString();
    }
}

} // namespace purchase_requests
