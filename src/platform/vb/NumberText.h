#pragma once

#include <QString>

namespace vb {

// Number texts in the regional form (the decimal and group separators in
// force, formatSymbols()), as the classic CStr and CDbl write and read them.

// Up to 15 significant digits, the regional decimal separator, no grouping;
// exponent form ("1E+15", "1,5E-05") outside 1E-04 .. 1E+15.
QString CStr(double value);

// Strict reading: blanks around the text, an optional sign, digits with group
// separators in the whole part, the regional decimal separator and an
// optional exponent. Anything else, the empty text included, raises VbError
// 13 (type mismatch); a value out of range raises 6 (overflow).
double CDbl(const QString& text);

} // namespace vb
