#pragma once

#include "numbering/TalonariosEnUso.h"

#include <QString>
#include <QVariant>

#include <optional>

// The voucher numbering module shared by the suite's voucher windows: next
// number proposals from the receipt books, validation of a number against
// its book and recording of used numbers.
namespace numbering {

// The receipt book in use per voucher type and branch. Nothing resets it.
extern TalonariosEnUso gTalonario;

// The date last chosen in the suite library's calendar.
extern QString gFechaCalendario;

// The fixed upper limit of purchase-voucher numbers.
inline const QString LimiteNumeracion = QStringLiteral("99999999");

// How a number proposal ended: with a number, with every receipt book of the
// type used up (the user has been told), or without a number for another
// reason (an error the user answered, no book valid on the date, a control
// row that could not be removed).
enum class ResultadoPropuesta { Propuesto, TalonariosAgotados, NoObtenido };

// The vouchers of a type stored in one of the program's tables (never a
// name from outside): a book's next number moves past those stored under
// it, inside the book's range, and a book whose numbers up to its last are
// all stored counts as used up.
struct Guardados {
    QString Tabla;
    QString TC;
};

// Next branch, number and letter of a voucher type. The type's numbering alias
// chooses the receipt book; with VerificaUsados the number is moved past the
// numbers already stored for the type. With `TablaGuardados` the book's
// number first moves past the type's vouchers stored there (see Guardados),
// so the proposal never leaves a usable book's range. The seventh argument
// is not read.
ResultadoPropuesta Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             short& ModificaNumeracion, bool VerificaUsados, const QString& Reservado,
                             const QString& UNegocio, const QString& TablaGuardados = QString());

// The voucher type whose receipt books and numbering `TC` uses: the setting
// "NUM_" + type when it is not blank, else `TC` as passed. A read of the
// setting that failed raises LecturaFallida.
QString AliasNumeracion(const QString& TC);

// True when the voucher has an accounting entry; `Asiento` then receives
// "MM - NNNNNN" (month and entry number). Purchase orders ("OC") never have one.
// Nothing when the entries could not be read (its box has told).
std::optional<bool> ExisteAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                                             const QString& Letra, QString& Asiento, const QString& Cuenta,
                                             bool SinBloqueo);

// "C" unless the company's VAT condition is 1; then "B" for a counterpart
// condition above 2 and "A" otherwise.
QString ObtieneLetraComprobante(const QString& CondIvaEmpresa, const QString& CondIvaCliente);

// Chooses the receipt book a new voucher takes its number from and hands back
// its branch, next number, letter, last number and renumbering flag (-1/0).
// A leading "*" on the branch or letter filters the books by it.
ResultadoPropuesta Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero,
                                      QString& Letra, short& ModificaNumeracion, const QString& Fecha,
                                      const QString& UNegocio, QString& NroHasta);
// The same selection for a caller that must stop where it stopped: nothing
// when it was left on an error (its box has told). With `guardados` a book
// proposes its first number not stored there (see Guardados).
std::optional<ResultadoPropuesta> EligeTalonario(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                                 short& ModificaNumeracion, const QString& Fecha,
                                                 const QString& UNegocio, QString& NroHasta,
                                                 const Guardados* guardados = nullptr);

// Finds the book of the type, branch and letter whose range holds the number
// (it becomes the type's and branch's book in use) and checks the number
// against the book in use. False with the
// reasons in `Mensaje`. An empty letter becomes "X" in the caller's variable.
// Books that cannot be read raise LecturaFallida (their read's box has told).
bool ValidaTalonario(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                     QString& Mensaje, const QString& Fecha);

// Records a used number on its receipt book: `Numero` is the book's new next
// number (the used number plus one). Direct mode updates the book row;
// statement mode (DevuelveSQL) hands the statements back in SentenciasSQL.
// The book is the one in use for the type and branch, chosen by the book
// selection when there is none. A book's counter never moves backwards.
// Direct mode saves in a transaction of its own unless the caller holds one.
// False when the routine was left on an error (shown), or the save did not
// stand.
bool ActualizaNumeracion(const QString& TC, const QString& SistemaCpte, const QString& Sucursal,
                         const QString& Numero, QString& Letra, bool DevuelveSQL, QString& SentenciasSQL,
                         bool RegistraControl, bool SoloControl);

// The subledger (registration type) under which the accounting entries of a
// voucher type are posted; four blanks when the type has none, what is stored
// (blank too) otherwise; nothing when the routine was left on an error (shown).
std::optional<QString> ObtieneTipoRegCont(const QString& TC);

// The next free accounting-entry number of an operative month, registration
// type and period, moved past a number that a cost-centre entry already uses.
// Month and period are numbers or number texts; an empty or missing
// registration type counts the entries of the default types. 0 when the user
// leaves on an error.
long ValidaTCRegistraciones(const QVariant& MesOperativo, const QVariant& Periodo,
                            const QVariant& TipoReg = QVariant());

// The identifier (branch, number, letter) of a new stock voucher: the type's
// next number, or one above the highest number of the type, branch and letter
// in the stock movements when that one is taken. The branch and letter the
// numbering settles on come back in the caller's variables. Empty when the
// user leaves on an error. Nothing is reserved.
QString AsignarNumeroComprobante(const QString& TC, QString& Sucursal, QString& Letra);

} // namespace numbering
