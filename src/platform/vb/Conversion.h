#pragma once

#include <QString>
#include <QtGlobal>

namespace vb {

// The numeric value of a text: blanks, tabs and line feeds anywhere are
// ignored; an optional sign, digits with "." as the only decimal point and an
// optional exponent are read up to the first other character; "&H" and "&O"
// read hexadecimal and octal numbers. A text that starts with no number reads 0.
double Val(const QString& text);

// Whole numbers of 16 and 32 bits, rounded to the nearest with halves to even;
// a value out of range raises VbError 6 "Overflow".
int CInt(double value);
qint32 CLng(double value);

// A number as SQL text takes it: plain decimal digits with "." as the point,
// never an exponent ("0.00001", not "1e-05"), to 15 significant digits with
// no trailing zeros. An infinite or undefined value raises VbError 6.
QString plainDecimal(double value);

} // namespace vb
