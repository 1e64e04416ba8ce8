#pragma once

#include "db/Lectura.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StepRunner.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace ado {
class Recordset;
}

// Shared pieces of the numbering routines: letters and their column names,
// number texts, null-safe readings of book columns and the recordsets.
namespace numbering {

// The letters a receipt book has columns for.
inline const QString LetrasComprobante = QStringLiteral("A,B,C,E,R,X,M");

// True for exactly one of A, B, C, E, R, X, M (blanks around and case ignored).
bool EsLetraValida(const QString& letra);

// The column of a letter's group, `patron` holding %1 for the letter
// ("%1_ULTIMO_NRO", "Vence%1"). A letter outside the set never becomes part
// of a name: it raises error 5 instead.
QString ColumnaLetra(const QString& letra, const QString& patron);

// "00000000" and "0000" forms of a number (a longer value keeps its digits).
QString FormatoNumero(vb::Currency valor);
QString FormatoNumero(double valor);
QString FormatoSucursal(double valor);
// The number after `ultimo`, in the "00000000" form. A ninth digit would make
// an identifier longer than 13 characters: past 99999999 it is an overflow,
// raised with `agotados` as its text when one is given.
QString NumeroSiguiente(vb::Currency ultimo, const QString& agotados = {});

// The numeric value of a column or text; nullopt for Null or a blank text.
std::optional<double> NumeroDe(const QVariant& valor);
// The same, 0 when there is none.
double ValDe(const QVariant& valor);
// A flag column: Null is false, anything else is read as a truth word that
// defaults to true.
bool Verdadero(const QVariant& valor);
// True when both dates are given and `vence` is before `fecha` (a date text in
// the regional order, or an ISO text).
bool VenceAntesDe(const QVariant& vence, const QString& fecha);
std::optional<QDate> FechaDe(const QVariant& valor);

// Opens through the main database object: forward-only and read-only, or
// dynamic with optimistic locking for a row that is changed and saved. A read
// that failed has had its box, was answered, and left the recordset closed,
// which is never read as an answer. `valores` are bound to the "?" markers:
// a read asked once per article keeps one statement.
db::Lectura AbreLectura(QString sql, ado::Recordset& rs, const QVariantList& valores = {});
db::Lectura AbreEdicion(QString sql, ado::Recordset& rs);

// A failure whose box has been answered (a read that failed, a routine left
// on an error): what a routine raises to leave on it. ReporteDe leaves the
// routine without asking again.
vb::VbError LecturaFallida();
bool EsLecturaFallida(const vb::VbError& error);
// For the steps of a routine: the read, or LecturaFallida when it failed.
void LeeOSale(QString sql, ado::Recordset& rs, const QVariantList& valores = {});
void EditaOSale(QString sql, ado::Recordset& rs);
// True when the statement returned no row.
bool SinFilas(const ado::Recordset& rs);

// The database object's error box under the routine's name. A failed read
// has had its box: the routine is left without another.
vb::ErrorReporter ReporteDe(const QString& rutina);

} // namespace numbering
