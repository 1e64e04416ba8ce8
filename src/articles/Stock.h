#pragma once

#include <QString>

#include <optional>
#include <vector>

// The suite's shared stock routines: automatic lot allocation, production
// inputs, unit equivalences and stock balances.
namespace articles {

class GridCells;
class EquivalenciasLeidas;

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


// Spreads `Cantidad` of the article over its lots with stock in the deposit,
// in lot-number order: one element per lot taken (every lot whole but the
// last), then one element without a lot for what the lots leave uncovered.
// False when there is no such lot (one element, no lot, the whole quantity)
// or for the deposit "ELDELGRID" (the array untouched). Nothing when the
// routine was left on an error (shown).
std::optional<bool> ArticuloTieneLotes(const QString& IdArticulo, const QString& IdDeposito,
                                       std::vector<Insumo>& LotesAsignados, double Cantidad);

// The production inputs the stock posting loads, one article at a time.
extern std::vector<Insumo> gInsumos;

// Loads the article's production inputs into `Insumos`, which always ends with
// one unset element (readers skip elements whose code is blank). With
// SoloVerifica it only answers and leaves just that element. Nothing when the
// routine was left on an error (shown).
std::optional<bool> IdArticuloTieneInsumos(const QString& IdArticulo, std::vector<Insumo>& Insumos, bool SoloVerifica);

// The article's base unit, trimmed. An article without a row is an error for
// the caller; a read that failed raises LecturaFallida.
QString UnidadBaseArticulo(const QString& IdArticulo);

// Finds how one unit of the base unit relates to `UdEquiv`: Operador "/" when
// the equivalence row starts from the base unit, "*" when it starts from the
// other unit. An empty UdBase is looked up and handed back; SinUnidadBase
// tells that the article has none.
// `Leidas`, when given, is the caller's read-ahead of equivalences.
bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& UdEquiv, QString& Operador,
                                  QString& UdBase, double& Coeficiente, bool& SinUnidadBase,
                                  const EquivalenciasLeidas* Leidas = nullptr);

// `Cantidad` in the base unit expressed in UdEquiv, rounded to four decimals;
// 0 when the units have no equivalence.
double ConvierteAEquivalencia(const QString& IdArticulo, QString& UdBase, double Cantidad, const QString& UdEquiv,
                              const EquivalenciasLeidas* Leidas = nullptr);

// `Cantidad` given in UdEquiv expressed in the base unit; unchanged when the
// units have no equivalence.
double ConvierteUnidades(const QString& IdArticulo, QString& UdBase, double Cantidad, const QString& UdEquiv,
                          const EquivalenciasLeidas* Leidas = nullptr);

// The article's stock in the deposit and unit (every deposit when the deposit
// is blank) into CantidadStock; a blank article leaves it untouched. False
// when the routine was left on an error (shown), CantidadStock untouched.
bool ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad,
                  double& CantidadStock);

// Fills the volume, package and weight quantities (columns 62, 63 and 64) of
// the article grid's current row from its unit, quantity and equivalence.
void CalculaPesoVolumenFila(GridCells& Grilla, const EquivalenciasLeidas* Leidas = nullptr);

} // namespace articles
