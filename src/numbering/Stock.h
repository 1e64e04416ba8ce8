#pragma once

#include <QString>

#include <vector>

// The suite's shared stock routines: stock voucher identifiers and the
// automatic allocation of lots.
namespace numbering {

// A production input of an article, or a lot taken for a quantity (the lot
// number then stands in IdArticuloInsumo and the unit is blank). The codes
// are fixed-width fields: a text put in is cut or padded with blanks, and an
// unset code is all blanks.
struct Insumo {
    static constexpr int AnchoArticulo = 25;
    static constexpr int AnchoUnidad = 4;

    Insumo() = default;
    Insumo(const QString& articulo, const QString& unidad, double cantidad);

    QString IdArticuloInsumo = QString(AnchoArticulo, QLatin1Char(' '));
    QString IdUnidadInsumo = QString(AnchoUnidad, QLatin1Char(' '));
    double Cantidad = 0;
};

// The identifier (branch, number, letter) of a new stock voucher: the type's
// next number, or one above the highest number of the type, branch and letter
// in the stock movements when that one is taken. The branch and letter the
// numbering settles on come back in the caller's variables. Empty when the
// user leaves on an error. Nothing is reserved.
QString AsignarNumeroComprobante(const QString& TC, QString& Sucursal, QString& Letra);

// Spreads `Cantidad` of the article over its lots with stock in the deposit,
// in lot-number order: one element per lot taken (every lot whole but the
// last), then one element without a lot for what the lots leave uncovered.
// False when there is no such lot (one element, no lot, the whole quantity)
// or for the deposit "ELDELGRID" (the array untouched).
bool ArticuloTieneLotes(const QString& IdArticulo, const QString& IdDeposito, std::vector<Insumo>& LotesAsignados,
                        double Cantidad);

} // namespace numbering
