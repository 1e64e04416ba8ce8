#pragma once

#include <QString>

namespace vouchers {

class ClsCmnCptes;

// Stock sign of a voucher type (+1 takes goods in, -1 out) or, with
// `LibroIVA`, its VAT-book sign. 0 when the type is not in V_TA_CPTE (after
// the message) or when the user leaves its error box.
short ObtieneSignoComprobante(const ClsCmnCptes& cmn, const QString& TC, bool LibroIVA = false);

// The next automatic lot: one above the highest stored lot that starts with
// a blank (automatic lots are stored right-aligned), "1" when none. A lot a
// user typed with digits only is stored the same way and counts too.
QString ObtieneLoteAutomatico();

// True when stock rows of type 'spnl' were made from the voucher.
bool TieneSPNL(const QString& Tcp, const QString& IdCptep);

} // namespace vouchers
