#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

namespace win {

// The regional number and date settings the program formats and reads with.
struct Regional {
    QChar decimalSeparator = QLatin1Char('.');
    QChar groupSeparator = QLatin1Char(',');
    int currencyDecimals = 2;           // what the locale gives for currency
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateOrder = QStringLiteral("dmy"); // order of day, month, year

    static Regional fromSystem();       // from the system locale
    static Regional spanish();          // decimal comma, grouping point, 2 decimals, dd/MM/yyyy
};

const Regional& regional();
// Replaces the settings in force (tests); returns the previous ones.
Regional setRegional(const Regional& settings);

// A date value as the classic runtime writes it as text (vb::DateText): the
// regional short date, with the time when it is not midnight. A date, a date and time, or a
// text holding one ("yyyy-MM-dd hh:mm:ss" or ISO); Null gives "" and any
// other text comes back unchanged.
QString dateText(const QVariant& value);

} // namespace win
