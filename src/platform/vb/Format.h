#pragma once

#include "platform/vb/Currency.h"

#include <QChar>
#include <QDateTime>
#include <QString>

namespace vb {

// The separators the classic Format writes for "." "," "/" and ":" in a
// pattern, and the order of day, month and year of the short date: the
// regional ones. The regional settings install them.
struct FormatSymbols {
    QChar decimal = QLatin1Char('.');
    QChar group = QLatin1Char(',');
    QChar date = QLatin1Char('/');
    QChar time = QLatin1Char(':');
    QString dateOrder = QStringLiteral("dmy");
};
const FormatSymbols& formatSymbols();
FormatSymbols setFormatSymbols(const FormatSymbols& symbols);

// Classic date patterns, case ignored: d dd (day), m mm (month, or minutes
// right after an hour token), mmm mmmm and ddd dddd (names), yy yyyy, y (day
// of the year), h hh (24-hour), n nn (minutes), s ss; "/" and ":" are the
// regional separators; \x and "text" are literal, anything else is copied.
QString Format(const QDateTime& value, const QString& pattern);

// Classic number patterns: "0" a required digit, "#" a digit when there is
// one, "." the regional decimal point, "," anywhere in the whole part turns on
// regional grouping; text before and after the digits is copied. Rounds
// halves away from zero, as the classic Format does.
QString Format(double value, const QString& pattern);
QString Format(qint64 value, const QString& pattern);
QString Format(int value, const QString& pattern);
QString Format(Currency value, const QString& pattern);

} // namespace vb
