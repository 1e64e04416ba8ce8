#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vb {

// Where a value's text goes. Both forms write numbers as CStr does (up to 15
// significant digits, the regional decimal separator, the exponent outside
// 1E-04 .. 1E+15; whole numbers with all their digits), dates in the regional
// short date order with the time when it is not midnight, a time of day as a
// date's time reads (hh:nn:ss), Null as "" and
// texts as they stand. They differ where a statement cannot take what a
// clerk reads.
enum class TextForm {
    List, // what a clerk reads: lists, grids, sheets, reports, messages; a flag is "True"/"False"
    Sql,  // a value pasted into a statement; a flag is "1"/"0", as a BIT column takes it
};

QString ValueText(const QVariant& value, TextForm form);

// A date in the regional short date order and separator, with " hh:nn:ss"
// (the regional time separator) when its time is not midnight.
QString DateText(const QDateTime& value);

} // namespace vb
