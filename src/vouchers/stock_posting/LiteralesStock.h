#pragma once

#include "platform/vb/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>


namespace ado {
class Recordset;
}

// The SQL literals the stock posting writes: every text through the one
// literal writer (quotes doubled), numbers with a decimal point and
// at most four decimals, codes at their key width.
namespace vouchers::stock {

// A text literal of the value as it stands.
QString Texto(const QString& valor);
// The number literal of a cell or setting read as a currency amount.
QString Numero(const QString& valor);
QString Numero(double valor);
QString Numero(vb::Currency valor);
// Codes brought to their width (blanks trimmed first).
QString Codigo4(const QString& valor);
QString Codigo25(const QString& valor);
// The value is its own code at that width: no blanks to trim, and digits
// already right-aligned.
bool EsCodigo(const QString& valor, qsizetype ancho);
// A date literal every server reads the same whatever its date order, and
// the text it holds.
QString Fecha(const QDate& dia);
QString FechaTexto(const QDate& dia);
// The voucher date typed in the regional short form (or ISO); nullopt when
// it is not a date.
std::optional<QDate> LeeFecha(const QString& fecha);
// Cell readings.
vb::Currency Moneda(const QString& texto);
double Doble(const QString& texto);
// An amount the database gave: a number is that number, and so is the text a
// look-up by text makes of one (decimal point), whatever the regional
// profile; any other text is read as a cell is.
vb::Currency MonedaDeBase(const QVariant& valor);
bool Verdad(const QString& texto, bool porDefecto = true);
// Text without its single quotes.
QString SinComillas(const QString& texto);
// A field of the current row, Null read as empty.
QString Campo(const ado::Recordset& rs, const char* nombre);

} // namespace vouchers::stock
